// The player's saved data and the process-wide game values.
#pragma once

namespace vd {

// Typed access to the long-lived persistent values; every read goes to the store.
class GlobalValue {
  public:
    // Number of the level being played (from 1).
    static int levelPlaying;
    // Last playable level; map buttons above it hide.
    static int finishGameAtLevel;
    // True until the home scene's opening has run once in this process.
    static bool isFirstOpenMainMenu;

    // Sound effects on; stored inverted under "isSound" (0 means on).
    static bool isSound();
    static void isSound(bool on);
    // Music on; stored inverted under "isMusic".
    static bool isMusic();
    static void isMusic(bool on);
    // The battle's first hint has been dismissed once, under "isBattleTutorialSeen".
    static bool isBattleTutorialSeen();
    static void isBattleTutorialSeen(bool seen);

    static int SavedCoins();
    static void SavedCoins(int v);
    // Highest level passed; the next open level is LevelPass + 1.
    static int LevelPass();
    static void LevelPass(int v);

    static int ItemDoubleArrow();
    static void ItemDoubleArrow(int v);
    static int ItemTripleArrow();
    static void ItemTripleArrow(int v);
    // A new player owns one poison item.
    static int ItemPoison();
    static void ItemPoison(int v);
    static int ItemFreeze();
    static void ItemFreeze(int v);

    static int UpgradeArcher();
    static void UpgradeArcher(int v);
    static int UpgradeCannon();
    static void UpgradeCannon(int v);
    static int UpgradeStrongWall();
    static void UpgradeStrongWall(int v);
    // Fraction of extra fortress health.
    static float StrongWallExtra();
    static void StrongWallExtra(float v);
    static int UpgradeLongShoot();
    static void UpgradeLongShoot(int v);
    // Extra launch force for archers and cannons.
    static float LongShootExtra();
    static void LongShootExtra(float v);

    static int SpecialFireEquipped();
    static void SpecialFireEquipped(int v);
    static int SpecialFireUse();
    static void SpecialFireUse(int v);
    static int SpecialShieldEquipped();
    static void SpecialShieldEquipped(int v);
    static int SpecialShieldUse();
    static void SpecialShieldUse(int v);
    static int SpecialSlowEquipped();
    static void SpecialSlowEquipped(int v);
    static int SpecialSlowUse();
    static void SpecialSlowUse(int v);
    static int SpecialDamageEquipped();
    static void SpecialDamageEquipped(int v);
    static int SpecialDamageUse();
    static void SpecialDamageUse(int v);

    // Stars (0 to 3) of a level, under "LevelStars" followed by the level number.
    static int LevelStar(int level);
    static void LevelStar(int level, int stars);
};

}  // namespace vd
