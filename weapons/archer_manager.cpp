/*
 * Runs the battle from one component: Start chooses the units in play and what level and progress
 * unlock, then Update turns taps and elapsed time into shots, gauge charge and booster timers.
 * Archers have one shot timer, weapons and cannons share another, and both read shootRate, so the
 * archer booster speeds up both. A gauge that fills makes its button pressable, and the click
 * empties it again. For the shield, slow, damage and archer boosters the click also raises a flag,
 * from which a later Update starts the wait that ends the effect.
 */
#include "weapons/archer_manager.h"

#include <algorithm>
#include <charconv>

#include "core/global_value.h"
#include "core/sound_manager.h"
#include "core/tutorial_hold.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/time.h"

namespace vd {

Ref<ArcherManager> ArcherManager::Instance;

namespace {
// A missing key reads as 0, so a battle counts as still going until something stores a nonzero
// value.
bool GameEnded() {
    return Store::GetInt("isGameEnd", 0) != 0;
}
// The comparison is exact: a paused game at 0 and also any speed other than 1 count as not
// running, which stops shots, tap charging and most boosters.
bool Running() {
    return Time::timeScale() == 1;
}
// A level number in decimal; anything else counts as 0.
int LevelNumber(const std::string& name) {
    // The second test demands that the whole name was consumed: "12" gives 12, but "12b" stops at
    // the b and gives 0. With 0 the level itself unlocks nothing in Start, and only the stored
    // progress counts.
    int n = 0;
    const auto r = std::from_chars(name.data(), name.data() + name.size(), n);
    return r.ec == std::errc() && r.ptr == name.data() + name.size() ? n : 0;
}
// Yields a null clip when there is no sound manager, so callers need not test the instance
// themselves.
AudioClipRef ReadySound() {
    SoundManager* s = SoundManager::Instance.get();
    return s ? s->beginSoundInMainMenu : nullptr;
}
AudioClipRef UseSound() {
    SoundManager* s = SoundManager::Instance.get();
    return s ? s->BTsoundUseBoost : nullptr;
}
// Slot i is used when i < n, n = default + upgrades, kept within [default, slots].
template <class T>
void ActivateSlots(std::vector<Ref<T>>& slots, int byDefault, int upgrades) {
    const int count = static_cast<int>(slots.size());
    // With 2 by default, 1 upgrade and 4 slots, n is 3; with 5 upgrades it is cut to 4. The inner
    // max keeps the upper bound from falling below the lower one, which std::clamp requires, when
    // the scene has fewer slots than the default.
    const int n = std::clamp(byDefault + upgrades, byDefault, std::max(byDefault, count));
    for (int i = 0; i < count; ++i)
        if (T* unit = slots[i].get()) unit->gameObject()->SetActive(i < n);
}
template <class T>
T* FirstFree(const std::vector<Ref<T>>& units) {
    // Slot order decides: the first unit that exists, is available and is active in the scene gets
    // the shot, so slots switched off by ActivateSlots are passed over. Null means that nobody can
    // shoot now.
    for (const Ref<T>& r : units) {
        T* u = r.get();
        if (u && u->isAvailable && u->gameObject()->activeInHierarchy()) return u;
    }
    return nullptr;
}
}  // namespace

void ArcherManager::Awake() {
    Instance = this;
}

void ArcherManager::Start() {
    Instance = this;
    ActivateSlots(archers, defaultArchers, GlobalValue::UpgradeArcher());
    ActivateSlots(cannons, defaultCannon, GlobalValue::UpgradeCannon());
    // Cleared before the level test, so the key is 1 only when this very Start switches the fire
    // on.
    Store::SetInt("objSpecialFire", 0);
    nameLevel = SceneManager::ActiveSceneName();
    // Level "4" skips this whole block: isCanLoadBooster stays as it was, so with its default of
    // false the shield, slow and damage gauges do not charge, and no booster click is bound here.
    if (nameLevel != "4") {
        isCanLoadBooster = true;
        if (GlobalValue::SpecialFireUse() == 1 && objSpecialFire) {
            objSpecialFire->SetActive(true);
            SoundManager::PlayFire();
            Store::SetInt("objSpecialFire", 1);
        }
        // The group and button are references to the manager's own fields, so the table is only a
        // view of them and must not outlive this call.
        struct Special {
            int owned;
            Ref<GameObject>& group;
            Ref<Button>& button;
            const char* op;
        };
        const Special specials[] = {
            {GlobalValue::SpecialShieldUse(), objSpecialShield, buttonBoosterShield,
             "UseBoosterShield"},
            {GlobalValue::SpecialSlowUse(), objSpecialSlow, buttonBoosterSlow, "UseBoosterSlow"},
            {GlobalValue::SpecialDamageUse(), objSpecialDamage, buttonBoosterDamage,
             "UseBoosterDamage"},
        };
        for (const Special& s : specials) {
            // A booster needs both ownership, stored as exactly 1, and a group in the scene;
            // otherwise its group is not shown and its button keeps its existing bindings.
            if (s.owned != 1 || !s.group) continue;
            s.group->SetActive(true);
            BindClick(s.button.get(), s.op);
        }
        BindClick(buttonBoosterArcher.get(), "UseBoosterArcher");
    }
    Store::SetInt("LessCoin", 0);
    const int c = LevelNumber(nameLevel);
    const int passed = GlobalValue::LevelPass();
    // Marks a level that was already passed: with progress 7, level 7 stores 1 and level 8 keeps
    // the 0 set above.
    if (passed >= c) Store::SetInt("LessCoin", 1);
    const int unlockAbove[] = {8, 15, 22, 32};
    for (size_t i = 0; i < weapons.size() && i < 4; ++i) {
        // Either the current level or the stored progress may unlock a weapon, and both must be
        // strictly above the limit. Level 9 passes 8 and shows weapon 0; level 16 also passes 15
        // and shows weapon 1. Replaying level 3 with progress 16 still shows both.
        if (!(c > unlockAbove[i] || passed > unlockAbove[i])) continue;
        if (Player_Cannon* w = weapons[i].get()) w->gameObject()->SetActive(true);
        // Tied to the first weapon so that the sound plays once, however many weapons unlock.
        if (i == 0) SoundManager::PlaySfx(ReadySound());
    }
    const int mode100 = Store::GetInt("GameMode100Idle", 0);
    auto showText = [this](bool first) {
        if (!objTutorial2) return;
        if (objTutorialText1) objTutorialText1->SetActive(first);
        if (objTutorialText2) objTutorialText2->SetActive(!first);
    };
    // The order sets the priority: the 25 mode is looked at only when the 100 key holds neither 0
    // nor 1. If that key is missing it reads as 0, which means normal play.
    if (mode100 == 1) {
        isGameMode100Idle = true;
        showText(false);
    } else if (mode100 == 0) {
        isGameMode100Idle = false;
        showText(true);
    } else if (Store::GetInt("GameMode25Idle", 0) == 1) {
        // Manual aim goes together with this mode, because here archers fire at the point that
        // Update takes from the tap.
        forceShootManually = true;
        is25Idle = true;
        showText(false);
    }
    // In normal play level 4 starts half full so that the tutorial comes soon: a tap adds 0.8 x
    // 0.03 = 0.024, so 21 taps cover the missing 0.5 instead of 42 for an empty gauge.
    if (nameLevel == "4" && imageBoosterSkill)
        imageBoosterSkill->fillAmount = isGameMode100Idle || is25Idle ? 0.0f : 0.5f;
    // Store values outlive the scene object, so a booster flag left at 1 by an earlier battle
    // would otherwise make Update start a timer for a booster nobody used.
    for (const char* key : {"isDamageBoosterEnabled", "isShieldBoosterEnabled",
                            "isSlowBoosterEnabled", "isGetCoin50", "isImproveGetCoin"})
        Store::SetInt(key, 0);
    if (c > 50) {
        Store::SetInt("isImproveGetCoin", 1);
        Store::SetInt("isGetCoin50", 1);
    }
}

// The click goes through a data binding, so the manager's lifetime needs no care.
void ArcherManager::BindClick(Button* button, const char* op) {
    if (!button) return;
    // Cleared first, so that binding the same button again does not make one click run the booster
    // twice.
    button->onClick.clear();
    ClickBinding b;
    b.target = gameObject();
    b.component = "ArcherManager";
    // The operation is found by its text, so this string must match a name registered with b.op at
    // the end of the file; the compiler does not check it.
    b.op = op;
    button->onClick.push_back(b);
}

void ArcherManager::Update() {
    // The tap that ended a tutorial hold is not counted as a battle tap as well, so it neither
    // aims, shoots nor charges a gauge.
    const bool down = Input::pointerDown() && !TutorialHold::EndedThisFrame();
    if (is25Idle) {
        if (down) {
            // The aim point is taken before the shot, so the arrow goes to this tap and not to the
            // previous one. Without a tap this mode fires no archer at all.
            if (Running() && !GameEnded()) shootPoint();
            MyMainShootNormal();
        }
    } else {
        MyMainShootNormal();
    }
    // In normal play the taps charge the gauges; in both idle modes MyMainShootAuto does it
    // instead, so the two sources do not add up.
    if (!isGameMode100Idle && !is25Idle && down && Running() && !GameEnded())
        FillSpecialBoosters(1.0f);
    MyMainShootAuto();
    if (GameEnded() || !Running()) return;

    if (buttonBoosterShield && Store::GetInt("isShieldBoosterEnabled", 0) == 1 &&
        isUseBoostShield) {
        // The click raised the flag and this lowers it, so one use starts one wait rather than a
        // new one every frame. Because this sits below the running check, a pause delays the start
        // but does not lose it.
        isUseBoostShield = false;
        // The old wait is stopped first so that it cannot end a newer use early: used at 0 s and
        // again at 1 s, the shield lasts until about 3.22 s, not 2.22 s.
        StopCoroutine(myWaitToBoosterShield);
        myWaitToBoosterShield = StartCoroutine(WaitToBoosterShield(2.22f));
    }
    if (buttonBoosterSlow && Store::GetInt("isSlowBoosterEnabled", 0) == 1 && isUseBoostSlow) {
        isUseBoostSlow = false;
        StopCoroutine(myWaitToBoosterSlow);
        myWaitToBoosterSlow = StartCoroutine(WaitToBoosterSlow(3.5f));
    }
    if (buttonBoosterDamage && Store::GetInt("isDamageBoosterEnabled", 0) == 1 &&
        isUseBoostDamage) {
        isUseBoostDamage = false;
        StopCoroutine(myWaitToBoosterDamage);
        myWaitToBoosterDamage = StartCoroutine(WaitToBoosterDamage(3.0f));
    }
    // This booster has no Store key, so the flag alone starts its wait.
    if (buttonBoosterArcher && isUseBoostArcher) {
        isUseBoostArcher = false;
        StopCoroutine(myWaitToBoosterArcher);
        myWaitToBoosterArcher = StartCoroutine(WaitToBoosterArcher(3.0f));
    }
}

// Without a main camera the last aim point is kept.
void ArcherManager::shootPoint() {
    if (Camera* cam = Camera::main())
        shootManuallyPoint = Vec2(cam->ScreenToWorldPoint(Vec3(Input::pointerPosition())));
}

void ArcherManager::MyMainShootNormal() {
    // The comparison is strict and the timer is set even if no archer was free, so a missed turn
    // costs a full interval. Quick taps in the 25 mode are limited by the same interval.
    if (Time::time() > lastTimeShootNormal + shootRate && !GameEnded() && Running()) {
        ShootNormal();
        lastTimeShootNormal = Time::time();
    }
}

void ArcherManager::ShootNormal() {
    if (Player_Archer* a = FirstFree(archers))
        a->Shoot(forceShootManually, shootManuallyPoint, numberArrow, ability);
}

// Gives one weapon and one cannon a turn on each tick, with a timer of its own, so archer shots do
// not hold them back. Both always fire single plain shots with automatic aim, whatever arrows and
// ability are selected.
void ArcherManager::MyMainShootAuto() {
    if (Time::time() <= lastTimeShootAuto + shootRate || GameEnded() || !Running()) return;
    ShootAutoWeapons();
    ShootAutoCannon();
    lastTimeShootAuto = Time::time();
    // The value divides the charge, so 1.2 makes each tick smaller while the archer booster has
    // shootRate at 0.1: the skill gauge gains 0.02 instead of 0.024. Ticks come up to twice as
    // often then, so this softens the gain without cancelling it.
    if (isGameMode100Idle || is25Idle) FillSpecialBoosters(shootRate >= 0.2f ? 1.0f : 1.2f);
}

void ArcherManager::ShootAutoWeapons() {
    if (Player_Cannon* w = FirstFree(weapons))
        w->Shoot(false, {}, ARCHER_FIRE_ARROWS::ONE, ARCHER_ABILITY::NONE);
}

void ArcherManager::ShootAutoCannon() {
    if (Player_Cannon* c = FirstFree(cannons))
        c->Shoot(false, {}, ARCHER_FIRE_ARROWS::ONE, ARCHER_ABILITY::NONE);
}

// A larger value charges more slowly. At value 1 one event adds 0.024 to the skill gauge, 0.027 to
// shield, 0.03 to slow, 0.018 to damage and 0.06 to archer, so from empty they need about 42, 38,
// 34, 56 and 17 events. Shield, slow and damage must also be owned and allowed on this level.
void ArcherManager::FillSpecialBoosters(float value) {
    BoosterSkillFill(true, imageBoosterSkill.get(), animBoosterSkill.get(),
                     buttonBoosterSkill.get(), 0.8f / value, isPlaySpecialBosterSkill);
    if (GlobalValue::SpecialShieldUse() == 1 && isCanLoadBooster)
        BoosterSkillFill(true, imageBoosterShield.get(), animBoosterShield.get(),
                         buttonBoosterShield.get(), 0.9f / value, isPlaySpecialBosterShield);
    if (GlobalValue::SpecialSlowUse() == 1 && isCanLoadBooster)
        BoosterSkillFill(true, imageBoosterSlow.get(), animBoosterSlow.get(),
                         buttonBoosterSlow.get(), 1.0f / value, isPlaySpecialBosterSlow);
    if (GlobalValue::SpecialDamageUse() == 1 && isCanLoadBooster)
        BoosterSkillFill(true, imageBoosterDamage.get(), animBoosterDamage.get(),
                         buttonBoosterDamage.get(), 0.6f / value, isPlaySpecialBosterDamage);
    BoosterSkillFill(true, imageBoosterArcher.get(), animBoosterArcher.get(),
                     buttonBoosterArcher.get(), 2.0f / value, isPlaySpecialBosterArcher);
}

// Moves one gauge by a step and switches its button at either end. A full gauge is left alone
// until EmptyGauge resets it; with fill false it would drain by 0.0075 a call.
void ArcherManager::BoosterSkillFill(bool fill, Image* image, Animator* animator, Button* button,
                                     float value, bool isBooster) {
    if (!button || !image) return;
    // A gauge without a ready animation counts as full while its button is pressable.
    const bool full = animator ? animator->enabled() : button->interactable;
    if (!full)
        image->fillAmount =
            std::clamp(image->fillAmount + (fill ? value * 0.03f : -0.0075f), 0.0f, 1.0f);
    // full was read before the step, so this branch runs only on the call that completes the
    // gauge, and the sound and tutorial are not repeated on later calls.
    if (image->fillAmount >= 1 && !full) {
        image->fillAmount = 1;
        button->interactable = true;
        if (animator) animator->setEnabled(true);
        if (isBooster) SoundManager::PlaySfx(ReadySound());
        // Only the big ball's gauge starts the tutorial: it asks for that button, which a
        // gauge filling earlier could not yet offer.
        if (isShowTutorial && image == imageBoosterSkill.get()) {
            // Lowered before the call, so this gauge asks for the tutorial once per manager.
            isShowTutorial = false;
            TutorialController();
        }
    }
    // Also repairs a gauge that starts empty with its animation enabled: that counts as full and
    // gets no charge, but here the animation is switched off, so the next call can fill it.
    if (image->fillAmount <= 0) {
        image->fillAmount = 0;
        button->interactable = false;
        if (animator) animator->setEnabled(false);
        button->transform().setLocalScale({1, 1, 1});
    }
}

// Does nothing without objTutorial2, and opens no tutorial over an open pause menu. Time scale 0
// makes Running false, so the battle stands still until UseBoosterSkill restores the scale and
// releases the hold.
void ArcherManager::TutorialController() {
    if (!objTutorial2) return;
    objTutorial2->SetActive(false);
    if (!objTutorial1 || (objPauseMenu && objPauseMenu->activeInHierarchy())) return;
    objTutorial1->SetActive(true);
    Time::setTimeScale(0);
    TutorialHold::Hold(this);
}

// Switching off the animation and the button matters as much as the zero: BoosterSkillFill reads
// one of them to decide whether the gauge is full, and would refuse to charge it again.
void ArcherManager::EmptyGauge(Image* image, Animator* animator, Button* button) {
    if (image) image->fillAmount = 0;
    if (button) button->interactable = false;
    if (animator) animator->setEnabled(false);
}

void ArcherManager::UseBoosterSkill() {
    // The tutorial has frozen time when it asks for this button, so level 4 allows a use while not
    // running. The flag is spent by the first use, and after that the normal rule applies.
    if (!(Running() || (nameLevel == "4" && isCanForceUseTutorial))) return;
    isCanForceUseTutorial = false;
    EmptyGauge(imageBoosterSkill.get(), animBoosterSkill.get(), buttonBoosterSkill.get());
    isPlaySpecialBosterSkill = true;
    if (objTutorial1) {
        objTutorial1->SetActive(false);
        Time::setTimeScale(1);
        TutorialHold::Release(this);
    }
    if (objBigBallCannon) objBigBallCannon->SetActive(true);
}

// Only raises the flags and shows the effect. The Store key tells other code that the shield is
// on, while isUseBoostShield makes Update start the 2.22 second wait that clears the key.
void ArcherManager::UseBoosterShield() {
    if (!Running()) return;
    isUseBoostShield = true;
    if (objShiedlEffect) objShiedlEffect->SetActive(true);
    Store::SetInt("isShieldBoosterEnabled", 1);
    EmptyGauge(imageBoosterShield.get(), animBoosterShield.get(), buttonBoosterShield.get());
    isPlaySpecialBosterShield = true;
    SoundManager::PlaySfx(UseSound(), volumeUseBoost);
}

// Works like the shield, with its own key and a wait of 3.5 seconds.
void ArcherManager::UseBoosterSlow() {
    if (!Running()) return;
    isUseBoostSlow = true;
    if (objSlowlEffect) objSlowlEffect->SetActive(true);
    Store::SetInt("isSlowBoosterEnabled", 1);
    EmptyGauge(imageBoosterSlow.get(), animBoosterSlow.get(), buttonBoosterSlow.get());
    isPlaySpecialBosterSlow = true;
    SoundManager::PlaySfx(UseSound(), volumeUseBoost);
}

// Works like the shield, with its own key and a wait of 3 seconds.
void ArcherManager::UseBoosterDamage() {
    if (!Running()) return;
    isUseBoostDamage = true;
    if (objDamagelEffect) objDamagelEffect->SetActive(true);
    Store::SetInt("isDamageBoosterEnabled", 1);
    EmptyGauge(imageBoosterDamage.get(), animBoosterDamage.get(), buttonBoosterDamage.get());
    isPlaySpecialBosterDamage = true;
    SoundManager::PlaySfx(UseSound(), volumeUseBoost);
}

void ArcherManager::UseBoosterArcher() {
    if (!Running()) return;
    isUseBoostArcher = true;
    // Halves the interval of both shot timers until WaitToBoosterArcher sets it back, 3 seconds
    // after Update starts the wait.
    shootRate = 0.1f;
    EmptyGauge(imageBoosterArcher.get(), animBoosterArcher.get(), buttonBoosterArcher.get());
    isPlaySpecialBosterArcher = true;
    SoundManager::PlaySfx(UseSound(), 0.3f);
}

void ArcherManager::SetAbility(ARCHER_ABILITY a) {
    ability = a;
    SoundManager::PlaySfx(switchAbilitySound);
}

void ArcherManager::SetNumberArrow(ARCHER_FIRE_ARROWS n) {
    numberArrow = n;
    SoundManager::PlaySfx(switchArrowSound);
}

void ArcherManager::ISuccess() {
    // Archers in unused slots are inactive and are left out of the celebration.
    for (const Ref<Player_Archer>& r : archers)
        if (Player_Archer* a = r.get())
            if (a->gameObject()->activeInHierarchy()) a->Victory();
}

// Update starts these waits and keeps their handles, so that a repeated use can stop the earlier
// one; started from elsewhere they could overlap.
Routine ArcherManager::WaitToBoosterShield(float time) {
    co_await WaitForSeconds{time};
    Store::SetInt("isShieldBoosterEnabled", 0);
}

Routine ArcherManager::WaitToBoosterSlow(float time) {
    co_await WaitForSeconds{time};
    Store::SetInt("isSlowBoosterEnabled", 0);
}

Routine ArcherManager::WaitToBoosterDamage(float time) {
    co_await WaitForSeconds{time};
    Store::SetInt("isDamageBoosterEnabled", 0);
}

Routine ArcherManager::WaitToBoosterArcher(float time) {
    co_await WaitForSeconds{time};
    // This 0.2 repeats the default in the header and the limit tested in MyMainShootAuto; change
    // all three together.
    shootRate = 0.2f;
}

VD_REGISTER_COMPONENT(ArcherManager, Behaviour) {
    using C = ArcherManager;
    // The strings are the names by which data finds the members, so the odd spellings must stay in
    // step with what is saved. The four coroutine handles are run-time state and are not
    // registered.
    b.field("defaultArchers", &C::defaultArchers);
    b.field("defaultCannon", &C::defaultCannon);
    b.field("numberArrow", &C::numberArrow);
    b.field("ability", &C::ability);
    b.field("archers", &C::archers);
    b.field("cannons", &C::cannons);
    b.field("weapons", &C::weapons);
    b.field("switchAbilitySound", &C::switchAbilitySound);
    b.field("switchArrowSound", &C::switchArrowSound);
    b.field("buttonBoosterSkill", &C::buttonBoosterSkill);
    b.field("animBoosterSkill", &C::animBoosterSkill);
    b.field("imageBoosterSkill", &C::imageBoosterSkill);
    b.field("buttonBoosterShield", &C::buttonBoosterShield);
    b.field("animBoosterShield", &C::animBoosterShield);
    b.field("imageBoosterShield", &C::imageBoosterShield);
    b.field("buttonBoosterSlow", &C::buttonBoosterSlow);
    b.field("animBoosterSlow", &C::animBoosterSlow);
    b.field("imageBoosterSlow", &C::imageBoosterSlow);
    b.field("buttonBoosterDamage", &C::buttonBoosterDamage);
    b.field("animBoosterDamage", &C::animBoosterDamage);
    b.field("imageBoosterDamage", &C::imageBoosterDamage);
    b.field("buttonBoosterArcher", &C::buttonBoosterArcher);
    b.field("animBoosterArcher", &C::animBoosterArcher);
    b.field("imageBoosterArcher", &C::imageBoosterArcher);
    b.field("objSpecialFire", &C::objSpecialFire);
    b.field("objSpecialShield", &C::objSpecialShield);
    b.field("objSpecialSlow", &C::objSpecialSlow);
    b.field("objSpecialDamage", &C::objSpecialDamage);
    b.field("objShiedlEffect", &C::objShiedlEffect);
    b.field("objSlowlEffect", &C::objSlowlEffect);
    b.field("objDamagelEffect", &C::objDamagelEffect);
    b.field("objBigBallCannon", &C::objBigBallCannon);
    b.field("objTutorial1", &C::objTutorial1);
    b.field("objTutorial2", &C::objTutorial2);
    b.field("objTutorialText1", &C::objTutorialText1);
    b.field("objTutorialText2", &C::objTutorialText2);
    b.field("objPauseMenu", &C::objPauseMenu);
    b.field("nameLevel", &C::nameLevel);
    b.field("isCanLoadBooster", &C::isCanLoadBooster);
    b.field("isPlaySpecialBosterSkill", &C::isPlaySpecialBosterSkill);
    b.field("isPlaySpecialBosterShield", &C::isPlaySpecialBosterShield);
    b.field("isPlaySpecialBosterSlow", &C::isPlaySpecialBosterSlow);
    b.field("isPlaySpecialBosterDamage", &C::isPlaySpecialBosterDamage);
    b.field("isPlaySpecialBosterArcher", &C::isPlaySpecialBosterArcher);
    b.field("volumeUseBoost", &C::volumeUseBoost);
    b.field("isGameMode100Idle", &C::isGameMode100Idle);
    b.field("is25Idle", &C::is25Idle);
    b.field("forceShootManually", &C::forceShootManually);
    b.field("shootManuallyPoint", &C::shootManuallyPoint);
    b.field("isShowTutorial", &C::isShowTutorial);
    b.field("isCanForceUseTutorial", &C::isCanForceUseTutorial);
    b.field("isUseBoostShield", &C::isUseBoostShield);
    b.field("isUseBoostSlow", &C::isUseBoostSlow);
    b.field("isUseBoostDamage", &C::isUseBoostDamage);
    b.field("isUseBoostArcher", &C::isUseBoostArcher);
    b.field("shootRate", &C::shootRate);
    b.field("lastTimeShootNormal", &C::lastTimeShootNormal);
    b.field("lastTimeShootAuto", &C::lastTimeShootAuto);
    b.field("shootingRandom", &C::shootingRandom);
    b.staticField("Instance", &C::Instance);
    b.op("SetAbility", &C::SetAbility);
    b.op("SetNumberArrow", &C::SetNumberArrow);
    b.op("UseBoosterSkill", &C::UseBoosterSkill);
    // BindClick refers to the four operations from here to UseBoosterArcher by these exact names.
    b.op("UseBoosterShield", &C::UseBoosterShield);
    b.op("UseBoosterSlow", &C::UseBoosterSlow);
    b.op("UseBoosterDamage", &C::UseBoosterDamage);
    b.op("UseBoosterArcher", &C::UseBoosterArcher);
    b.op("FillSpecialBoosters", &C::FillSpecialBoosters);
    b.op("TutorialController", &C::TutorialController);
    b.op("MyMainShootNormal", &C::MyMainShootNormal);
    b.op("ShootNormal", &C::ShootNormal);
    b.op("MyMainShootAuto", &C::MyMainShootAuto);
    b.op("ShootAutoWeapons", &C::ShootAutoWeapons);
    b.op("ShootAutoCannon", &C::ShootAutoCannon);
    b.op("shootPoint", &C::shootPoint);
    DeclareListenerOps(b);
}

}  // namespace vd
