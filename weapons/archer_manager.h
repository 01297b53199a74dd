// The player's side of a battle: which units stand on the fortress, taps and idle modes
// turned into shots, the five booster gauges and their boosters, and the booster tutorial.
#pragma once

#include <string>
#include <vector>

#include "core/i_listener.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/ui.h"
#include "weapons/archer_enums.h"
#include "weapons/player_archer.h"
#include "weapons/player_cannon.h"

namespace vd {

// Holds the scene references and the battle state in public fields so that they can be registered
// by name, while the booster waits and gauge helpers stay private. It is also a game listener, but
// of those events only success has an effect.
class ArcherManager : public Behaviour, public IListener {
    VD_COMPONENT(ArcherManager)
  public:
    // Set in both Awake and Start, so the latest manager to run either one is the one found here.
    static Ref<ArcherManager> Instance;

    // Lower bound for the slots in use; stored upgrades are added to it.
    int defaultArchers = 2;
    int defaultCannon = 0;
    // Used by archers only; weapons and cannons are passed ONE and NONE.
    ARCHER_FIRE_ARROWS numberArrow = ARCHER_FIRE_ARROWS::ONE;
    ARCHER_ABILITY ability = ARCHER_ABILITY::NONE;
    // Slots in priority order.
    std::vector<Ref<Player_Archer>> archers;
    // Filled like the archers: the first defaultCannon plus upgrades are active.
    std::vector<Ref<Player_Cannon>> cannons;
    // The four special weapons, unlocked by level progress.
    std::vector<Ref<Player_Cannon>> weapons;
    AudioClipRef switchAbilitySound;
    AudioClipRef switchArrowSound;
    // Each gauge is a button, a ready animation and a fill image. A gauge without its button or
    // image is skipped; the animation is optional.
    Ref<Button> buttonBoosterSkill;
    Ref<Animator> animBoosterSkill;
    Ref<Image> imageBoosterSkill;
    Ref<Button> buttonBoosterShield;
    Ref<Animator> animBoosterShield;
    Ref<Image> imageBoosterShield;
    Ref<Button> buttonBoosterSlow;
    Ref<Animator> animBoosterSlow;
    Ref<Image> imageBoosterSlow;
    Ref<Button> buttonBoosterDamage;
    Ref<Animator> animBoosterDamage;
    Ref<Image> imageBoosterDamage;
    Ref<Button> buttonBoosterArcher;
    Ref<Animator> animBoosterArcher;
    Ref<Image> imageBoosterArcher;
    Ref<GameObject> objSpecialFire;
    Ref<GameObject> objSpecialShield;
    Ref<GameObject> objSpecialSlow;
    Ref<GameObject> objSpecialDamage;
    Ref<GameObject> objShiedlEffect;
    Ref<GameObject> objSlowlEffect;
    Ref<GameObject> objDamagelEffect;
    Ref<GameObject> objBigBallCannon;
    Ref<GameObject> objTutorial1;
    Ref<GameObject> objTutorial2;
    Ref<GameObject> objTutorialText1;
    Ref<GameObject> objTutorialText2;
    Ref<GameObject> objPauseMenu;
    // Overwritten in Start with the name of the active scene.
    std::string nameLevel;
    // False on the tutorial level: the shield, slow and damage gauges stay empty there.
    bool isCanLoadBooster = false;
    // These five only decide whether the ready sound plays when the gauge fills.
    bool isPlaySpecialBosterSkill = true;
    bool isPlaySpecialBosterShield = true;
    bool isPlaySpecialBosterSlow = true;
    bool isPlaySpecialBosterDamage = true;
    bool isPlaySpecialBosterArcher = true;
    float volumeUseBoost = 0.6f;
    // In this mode and the next, gauges charge from the automatic shots instead of taps.
    bool isGameMode100Idle = false;
    bool is25Idle = false;
    bool forceShootManually = false;
    // World position of the last tap in the 25 mode.
    Vec2 shootManuallyPoint;
    bool isShowTutorial = true;
    // Allows one use of the skill on level 4 while time is frozen.
    bool isCanForceUseTutorial = true;
    // May start true, because Update also wants the matching Store key at 1, and Start clears that
    // key.
    bool isUseBoostShield = true;
    bool isUseBoostSlow = true;
    bool isUseBoostDamage = true;
    // Must start false: no Store key guards it, so true would start a wait on the first running
    // Update.
    bool isUseBoostArcher = false;
    // Seconds between shots; lower is faster.
    float shootRate = 0.2f;
    float lastTimeShootNormal = 0;
    float lastTimeShootAuto = 0;
    // Handles of the running waits, kept so that a new use can cancel the old wait.
    Coroutine myWaitToBoosterShield;
    Coroutine myWaitToBoosterSlow;
    Coroutine myWaitToBoosterDamage;
    Coroutine myWaitToBoosterArcher;
    bool shootingRandom = false;

    void SetAbility(ARCHER_ABILITY a);
    void SetNumberArrow(ARCHER_FIRE_ARROWS n);
    void UseBoosterSkill();
    void UseBoosterShield();
    void UseBoosterSlow();
    void UseBoosterDamage();
    void UseBoosterArcher();
    // One charge event for every gauge that may charge.
    void FillSpecialBoosters(float value);
    // The value is a multiplier of the 0.03 step here, unlike in FillSpecialBoosters, where it is
    // a divisor.
    void BoosterSkillFill(bool fill, Image* image, Animator* animator, Button* button, float value,
                          bool isBooster);
    void TutorialController();
    void MyMainShootNormal();
    void ShootNormal();
    void MyMainShootAuto();
    void ShootAutoWeapons();
    void ShootAutoCannon();
    // The pointer's world position becomes the manual aim point.
    void shootPoint();

    void IPlay() override {}
    void ISuccess() override;
    void IPause() override {}
    void IUnPause() override {}
    void IGameOver() override {}
    void IOnRespawn() override {}
    void IOnStopMovingOn() override {}
    void IOnStopMovingOff() override {}

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    Routine WaitToBoosterShield(float time);
    Routine WaitToBoosterSlow(float time);
    Routine WaitToBoosterDamage(float time);
    Routine WaitToBoosterArcher(float time);
    void BindClick(Button* button, const char* op);
    // Accepts null for any of the three parts and resets the others.
    static void EmptyGauge(Image* image, Animator* animator, Button* button);
};

}  // namespace vd
