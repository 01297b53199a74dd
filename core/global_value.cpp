/*
 * Keeps game values in two ways: three plain statics that last as long as the process, and
 * properties that read and write the store on each call, with no copy held here. Each property is
 * a pair of overloads under one name, a getter without a value and a setter with one, mostly
 * generated by two macros. The registration at the end exposes both kinds by name, so a new
 * property needs its declaration, its definition and an entry there.
 */
#include "core/global_value.h"

#include <string>

#include "platform/reflect.h"
#include "platform/store.h"

namespace vd {

// Not saved: a new process starts at level 1 again. GameLevelSetup picks the waves by this number,
// and a victory raises LevelPass to it when it is higher.
int GlobalValue::levelPlaying = 1;
int GlobalValue::finishGameAtLevel = 70;
bool GlobalValue::isFirstOpenMainMenu = true;

// Sound and music are stored inverted: a missing key means on.
bool GlobalValue::isSound() {
    return Store::GetInt("isSound", 0) == 0;
}
void GlobalValue::isSound(bool on) {
    Store::SetInt("isSound", on ? 0 : 1);
}
bool GlobalValue::isMusic() {
    return Store::GetInt("isMusic", 0) == 0;
}
void GlobalValue::isMusic(bool on) {
    Store::SetInt("isMusic", on ? 0 : 1);
}
// Only a stored 1 counts as seen, so a missing key reads as false.
bool GlobalValue::isBattleTutorialSeen() {
    return Store::GetInt("isBattleTutorialSeen", 0) == 1;
}
void GlobalValue::isBattleTutorialSeen(bool seen) {
    Store::SetInt("isBattleTutorialSeen", seen ? 1 : 0);
}

// The key is given apart from the name because the two can differ: SavedCoins is stored under
// "Coins" and LevelPass under "LevelReached". Changing a key makes values already saved under the
// old one read as the default. Setters store what they are given, without a range check.
#define VD_INT_PROPERTY(Name, Key, Default) \
    int GlobalValue::Name() {               \
        return Store::GetInt(Key, Default); \
    }                                       \
    void GlobalValue::Name(int v) {         \
        Store::SetInt(Key, v);              \
    }
#define VD_FLOAT_PROPERTY(Name, Key)       \
    float GlobalValue::Name() {            \
        return Store::GetFloat(Key, 0.0f); \
    }                                      \
    void GlobalValue::Name(float v) {      \
        Store::SetFloat(Key, v);           \
    }

// The default is what a getter returns while its key is missing; reading does not write it. Once
// ItemPoison is set to 0 it stays 0 rather than going back to 1.
VD_INT_PROPERTY(SavedCoins, "Coins", 0)
VD_INT_PROPERTY(LevelPass, "LevelReached", 0)
VD_INT_PROPERTY(ItemDoubleArrow, "ItemDoubleArrow", 0)
VD_INT_PROPERTY(ItemTripleArrow, "ItemTripleArrow", 0)
VD_INT_PROPERTY(ItemPoison, "ItemPoison", 1)
VD_INT_PROPERTY(ItemFreeze, "ItemFreeze", 0)
VD_INT_PROPERTY(UpgradeArcher, "UpgradeArcher", 0)
VD_INT_PROPERTY(UpgradeCannon, "UpgradeCannon", 0)
VD_INT_PROPERTY(UpgradeStrongWall, "UpgradeStrongWall", 0)
VD_FLOAT_PROPERTY(StrongWallExtra, "StrongWallExtra")
VD_INT_PROPERTY(UpgradeLongShoot, "UpgradeLongShoot", 0)
VD_FLOAT_PROPERTY(LongShootExtra, "LongShootExtra")
VD_INT_PROPERTY(SpecialFireEquipped, "SpecialFireEquipped", 0)
VD_INT_PROPERTY(SpecialFireUse, "SpecialFireUse", 0)
VD_INT_PROPERTY(SpecialShieldEquipped, "SpecialShieldEquipped", 0)
VD_INT_PROPERTY(SpecialShieldUse, "SpecialShieldUse", 0)
VD_INT_PROPERTY(SpecialSlowEquipped, "SpecialSlowEquipped", 0)
VD_INT_PROPERTY(SpecialSlowUse, "SpecialSlowUse", 0)
VD_INT_PROPERTY(SpecialDamageEquipped, "SpecialDamageEquipped", 0)
VD_INT_PROPERTY(SpecialDamageUse, "SpecialDamageUse", 0)

#undef VD_INT_PROPERTY
#undef VD_FLOAT_PROPERTY

int GlobalValue::LevelStar(int level) {
    // Level 12 is read from "LevelStars12"; a level without a saved result gives 0.
    return Store::GetInt("LevelStars" + std::to_string(level), 0);
}
// Overwrites the saved count, even a higher one, and does not check the range.
void GlobalValue::LevelStar(int level, int stars) {
    Store::SetInt("LevelStars" + std::to_string(level), stars);
}

// The driver and tests reach the class-wide values and properties by name.
VD_REGISTER_CLASS(GlobalValue) {
    b.staticField("levelPlaying", &GlobalValue::levelPlaying);
    b.staticField("finishGameAtLevel", &GlobalValue::finishGameAtLevel);
    b.staticField("isFirstOpenMainMenu", &GlobalValue::isFirstOpenMainMenu);
    b.staticProperty<bool>("isSound", &GlobalValue::isSound, &GlobalValue::isSound);
    b.staticProperty<bool>("isMusic", &GlobalValue::isMusic, &GlobalValue::isMusic);
    b.staticProperty<bool>("isBattleTutorialSeen", &GlobalValue::isBattleTutorialSeen,
                           &GlobalValue::isBattleTutorialSeen);
// The registered name is the C++ name, not the store key: "SavedCoins" here, "Coins" in the store.
#define VD_INT(Name) b.staticProperty<int>(#Name, &GlobalValue::Name, &GlobalValue::Name)
    VD_INT(SavedCoins);
    VD_INT(LevelPass);
    VD_INT(ItemDoubleArrow);
    VD_INT(ItemTripleArrow);
    VD_INT(ItemPoison);
    VD_INT(ItemFreeze);
    VD_INT(UpgradeArcher);
    VD_INT(UpgradeCannon);
    VD_INT(UpgradeStrongWall);
    VD_INT(UpgradeLongShoot);
    VD_INT(SpecialFireEquipped);
    VD_INT(SpecialFireUse);
    VD_INT(SpecialShieldEquipped);
    VD_INT(SpecialShieldUse);
    VD_INT(SpecialSlowEquipped);
    VD_INT(SpecialSlowUse);
    VD_INT(SpecialDamageEquipped);
    VD_INT(SpecialDamageUse);
#undef VD_INT
    b.staticProperty<float>("StrongWallExtra", &GlobalValue::StrongWallExtra,
                            &GlobalValue::StrongWallExtra);
    b.staticProperty<float>("LongShootExtra", &GlobalValue::LongShootExtra,
                            &GlobalValue::LongShootExtra);
    // The typed pointers choose between the two overloads, which a bare &GlobalValue::LevelStar
    // would leave ambiguous.
    int (*getStar)(int) = &GlobalValue::LevelStar;
    void (*setStar)(int, int) = &GlobalValue::LevelStar;
    b.staticOp("LevelStar", getStar);
    b.staticOp("LevelStar", setStar);
}

}  // namespace vd
