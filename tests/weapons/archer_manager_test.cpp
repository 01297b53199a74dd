// The archer command: units by upgrades, weapons by progress, coin flags, the game modes,
// the gauges, the boosters with their countdowns and the level-4 tutorial.
#include "weapons/archer_manager.h"
#include "core/global_value.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/store.h"
#include "platform/time.h"
#include "tests/weapons/weapon_fixture.h"

namespace vd {
namespace {

// Drives the archer command through a battle scene built by hand and checks what it does to units,
// gauges, stored flags and shots. Battle() comes first in each test: it switches to a new scene,
// wires the manager to fresh objects and runs one frame so that the manager starts. Upgrades,
// owned boosters and game modes must therefore be stored before that call, while taps and booster
// presses come after it. The manager pointer and the gauges refer to the latest scene, and a
// further Battle() replaces them all.
class ArcherManagerTest : public test::WeaponTest {
  protected:
    struct Gauge {
        Button* button;
        Image* image;
        Animator* anim;
    };
    // A battle scene named `level` with five archer slots, five cannon slots, four weapons,
    // the five gauges, and the tutorial objects when asked. The manager starts on the next
    // frame.
    ArcherManager* Battle(const std::string& level, bool tutorial = false) {
        // The switch comes first because the objects below belong to the active scene, which is
        // also where Find() looks for them.
        runtime::Engine::Get().SwitchTo(std::make_unique<Scene>(level));
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        auto* sm = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        // The two clips have different names so that Sounds() can tell the start-up sound from
        // that of a booster press.
        sm->beginSoundInMainMenu = Clip("ready");
        sm->BTsoundUseBoost = Clip("use");
        // The quarter-idle test turns a tap's screen position into a world point through the main
        // camera, so the scene needs one.
        GameObject* cam = GameObject::Create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 5;
        m = GameObject::Create("ArcherManager")->AddComponent<ArcherManager>();
        ArrowProjectile* arrow = ArrowTemplate();
        for (int i = 0; i < 5; ++i) {
            GameObject* go = GameObject::Create("Archer" + std::to_string(i));
            go->transform().setPosition({-6, 1, 0});
            go->transform().setEulerAngles({0, 180, 0});
            auto* a = go->AddComponent<Player_Archer>();
            a->arrow = arrow;
            m->archers.emplace_back(a);
            GameObject* c = GameObject::Create("Cannon" + std::to_string(i));
            c->transform().setPosition({-6, 0, 0});
            auto* cannon = c->AddComponent<Player_Cannon>();
            cannon->arrow = arrow;
            m->cannons.emplace_back(cannon);
        }
        for (int i = 0; i < 4; ++i) {
            GameObject* w = GameObject::Create("Weapon" + std::to_string(i));
            // Weapons start switched off, while archers and cannons start switched on. The counts
            // after the first frame thus show the manager turning weapons on and surplus units
            // off.
            w->SetActive(false);
            m->weapons.emplace_back(w->AddComponent<Player_Cannon>());
        }
        skill =
            MakeGauge("Skill", m->buttonBoosterSkill, m->imageBoosterSkill, m->animBoosterSkill);
        shield = MakeGauge("Shield", m->buttonBoosterShield, m->imageBoosterShield,
                           m->animBoosterShield);
        slow = MakeGauge("Slow", m->buttonBoosterSlow, m->imageBoosterSlow, m->animBoosterSlow);
        damage = MakeGauge("Damage", m->buttonBoosterDamage, m->imageBoosterDamage,
                           m->animBoosterDamage);
        archer = MakeGauge("Archer", m->buttonBoosterArcher, m->imageBoosterArcher,
                           m->animBoosterArcher);
        for (const char* name : {"SpecialShield", "SpecialSlow", "SpecialDamage", "ShieldFX",
                                 "SlowFX", "DamageFX", "BigBall", "FireArea"}) {
            GameObject* go = GameObject::Create(name);
            // Switched off at the start, so that finding one active later means the manager turned
            // it on.
            go->SetActive(false);
        }
        m->objSpecialShield = Find("SpecialShield");
        m->objSpecialSlow = Find("SpecialSlow");
        m->objSpecialDamage = Find("SpecialDamage");
        m->objShiedlEffect = Find("ShieldFX");
        m->objSlowlEffect = Find("SlowFX");
        m->objDamagelEffect = Find("DamageFX");
        m->objBigBallCannon = Find("BigBall");
        m->objSpecialFire = Find("FireArea");
        // Without the flag these fields stay unset, even in level 4, which the tap-counting test
        // plays without tutorial objects.
        if (tutorial) {
            m->objTutorial1 = GameObject::Create("Tutorial1");
            m->objTutorial1->SetActive(false);
            m->objTutorial2 = GameObject::Create("Tutorial2");
            m->objTutorialText1 = GameObject::Create("Text1", &m->objTutorial2->transform());
            m->objTutorialText2 = GameObject::Create("Text2", &m->objTutorial2->transform());
        }
        // Cleared before the frame and not after it, so that sounds played while the manager
        // starts are still there to be counted.
        trace.events.clear();
        Frames(1);
        return m;
    }
    // Walks the scene's root objects, which include the ones switched off above, and returns the
    // first with that name or null. Children such as the tutorial texts are not searched.
    static GameObject* Find(const std::string& name) {
        for (const auto& root : SceneManager::ActiveScene()->roots())
            if (root->name() == name) return root.get();
        return nullptr;
    }
    // Puts button, image and animator on one object and stores them in the manager's own fields
    // through the reference parameters. The returned copy lets a test look at the same three
    // parts.
    static Gauge MakeGauge(const std::string& name, Ref<Button>& button, Ref<Image>& image,
                           Ref<Animator>& anim) {
        GameObject* go = GameObject::Create("Button" + name);
        Gauge g{go->AddComponent<Button>(), go->AddComponent<Image>(),
                go->AddComponent<Animator>()};
        // The empty state: button and animator are both off, the opposite of what Full() asks for,
        // so a gauge can't count as full until the manager switches both on.
        g.button->interactable = false;
        g.anim->setEnabled(false);
        g.image->fillAmount = 0;
        button = g.button;
        image = g.image;
        anim = g.anim;
        return g;
    }
    static void OwnEverySpecial() {
        GlobalValue::SpecialShieldUse(1);
        GlobalValue::SpecialSlowUse(1);
        GlobalValue::SpecialDamageUse(1);
    }
    // Press and release are queued together and two frames are run, so taps made back to back are
    // about 0.03 s apart at 60 frames a second.
    static void Tap(Vec2 screen = {100, 100}) {
        Input::QueuePointerDown(screen);
        Input::QueuePointerUp(screen);
        Frames(2);
    }
    // Judges by what the manager switches on, not by the fill amount, so a gauge that is filled
    // but can't be pressed doesn't count.
    static bool Full(const Gauge& g) { return g.anim->enabled() && g.button->interactable; }
    int ActiveUnits(const std::vector<Ref<Player_Archer>>& v) const {
        int n = 0;
        for (const auto& r : v) n += r->gameObject()->activeSelf();
        return n;
    }
    int ActiveUnits(const std::vector<Ref<Player_Cannon>>& v) const {
        int n = 0;
        for (const auto& r : v) n += r->gameObject()->activeSelf();
        return n;
    }
    // Counts from the last time the trace was cleared, which Battle() does, so sounds from an
    // earlier table row don't add up.
    int Sounds(const std::string& clip) const {
        int n = 0;
        for (const std::string& s : trace.Strings("sfx", "clip")) n += s == clip;
        return n;
    }

    ArcherManager* m = nullptr;
    Gauge skill{}, shield{}, slow{}, damage{}, archer{};
};

TEST_F(ArcherManagerTest, UnitsByUpgradesClampedToTheSlots) {
    struct Case {
        int upgradeArcher, upgradeCannon, archers, cannons;
    };
    // Two archers are there without upgrades and each upgrade adds one; cannons equal their
    // upgrade. So 1 and 2 give 3 archers and 2 cannons, 10 and 10 stop at the five slots, and
    // negative values count as none, giving 2 and 0.
    for (const Case c :
         {Case{0, 0, 2, 0}, Case{1, 2, 3, 2}, Case{10, 10, 5, 5}, Case{-3, -1, 2, 0}}) {
        SCOPED_TRACE(testing::Message() << c.upgradeArcher << " " << c.upgradeCannon);
        GlobalValue::UpgradeArcher(c.upgradeArcher);
        GlobalValue::UpgradeCannon(c.upgradeCannon);
        Battle("3");
        EXPECT_EQ(ActiveUnits(m->archers), c.archers);
        EXPECT_EQ(ActiveUnits(m->cannons), c.cannons);
        // The count alone would also accept a gap at the front, so the first slot is checked by
        // itself.
        EXPECT_TRUE(m->archers[0]->gameObject()->activeSelf());
    }
}

TEST_F(ArcherManagerTest, WeaponsByProgressAndCoinFlags) {
    struct Case {
        const char* level;
        int levelPass;
        int weapons;
        int lessCoin, coin50;
    };
    // Level 12 with 20 levels passed is the one row that replays an earlier level, and the one
    // that sets LessCoin. Levels 50 and 51 sit on either side of the edge for the two other coin
    // flags.
    const Case cases[] = {
        {"1", 0, 0, 0, 0},  {"12", 20, 2, 1, 0}, {"9", 0, 1, 0, 0},
        {"33", 0, 4, 0, 0}, {"50", 0, 4, 0, 0},  {"51", 0, 4, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        GlobalValue::LevelPass(c.levelPass);
        Battle(c.level);
        EXPECT_EQ(ActiveUnits(m->weapons), c.weapons);
        // Together with the count this means that weapons fill the slots from the first one,
        // without gaps.
        for (int i = 0; i < c.weapons; ++i) EXPECT_TRUE(m->weapons[i]->gameObject()->activeSelf());
        // The start-up sound plays once however many weapons come in, and not at all when there
        // are none.
        EXPECT_EQ(Sounds("ready"), c.weapons > 0 ? 1 : 0);
        // Nothing in the loop clears the store, so a flag set in one row must be written back to 0
        // by the next start. The default of -1 tells a key that was never written from a stored 0.
        EXPECT_EQ(Store::GetInt("LessCoin", -1), c.lessCoin);
        EXPECT_EQ(Store::GetInt("isGetCoin50", -1), c.coin50);
        EXPECT_EQ(Store::GetInt("isImproveGetCoin", -1), c.coin50);
    }
}

TEST_F(ArcherManagerTest, BattleStartResetsTheBoosterFlagsAndOffersOwnedBoosters) {
    // Flags left at 1, as if by an earlier battle, show that the start really writes 0 and doesn't
    // just rely on a missing key.
    for (const char* key : {"isShieldBoosterEnabled", "isSlowBoosterEnabled",
                            "isDamageBoosterEnabled", "objSpecialFire"})
        Store::SetInt(key, 1);
    GlobalValue::SpecialShieldUse(1);
    Battle("2");
    for (const char* key : {"isShieldBoosterEnabled", "isSlowBoosterEnabled",
                            "isDamageBoosterEnabled", "objSpecialFire"})
        EXPECT_EQ(Store::GetInt(key, -1), 0) << key;
    EXPECT_TRUE(m->objSpecialShield->activeSelf());
    EXPECT_FALSE(m->objSpecialSlow->activeSelf());
    // Exactly one handler each, or a single press would run the booster more than once. The archer
    // booster gets its handler although no owned count was set for it.
    ASSERT_EQ(shield.button->onClick.size(), 1u);
    EXPECT_EQ(shield.button->onClick[0].op, "UseBoosterShield");
    ASSERT_EQ(archer.button->onClick.size(), 1u);
    EXPECT_EQ(archer.button->onClick[0].op, "UseBoosterArcher");
}

TEST_F(ArcherManagerTest, BoughtFireBurnsInEveryLevelButTheTutorialOne) {
    struct Case {
        const char* level;
        int owned;
        bool burns;
    };
    for (const Case c : {Case{"7", 1, true}, Case{"7", 0, false}, Case{"4", 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.level << " owned " << c.owned);
        GlobalValue::SpecialFireUse(c.owned);
        Battle(c.level);
        EXPECT_EQ(m->objSpecialFire->activeSelf(), c.burns);
        EXPECT_EQ(Store::GetInt("objSpecialFire", -1), c.burns ? 1 : 0);
        // This flag follows the level alone: it is true in level 7 even when no fire is owned.
        EXPECT_EQ(m->isCanLoadBooster, std::string(c.level) != "4");
    }
}

TEST_F(ArcherManagerTest, NothingShootsOnceTheBattleHasEnded) {
    Store::SetInt("GameMode100Idle", 1);
    Battle("5");
    // With about a million health the enemy outlasts the test, so the shooting can't stop for lack
    // of a target.
    SmartEnemyGrounded* e = MakeEnemy("[Enemy] E1(Clone)", 1 << 20);
    e->gameObject()->AddComponent<BoxCollider2D>()->isTrigger = true;
    e->transform().setPosition({3, 0, 0});
    Seconds(1);
    // Proves that shots do come in this set-up; without it the silence checked below could have
    // another cause.
    ASSERT_FALSE(trace.Named("fire").empty()) << "the idle archers shoot on their own";
    Store::SetInt("isGameEnd", 1);
    // One second passes before the trace is cleared and the gauge is read, so that anything
    // already under way when the flag was set isn't counted.
    Seconds(1);
    trace.events.clear();
    const float gauge = skill.image->fillAmount;
    Seconds(2);
    EXPECT_TRUE(trace.Named("fire").empty());
    EXPECT_FLOAT_EQ(skill.image->fillAmount, gauge) << "no charging either";
}

TEST_F(ArcherManagerTest, TapsThatFillEachGaugeInHalfIdle) {
    struct Case {
        const char* level;
        bool owned;
        int skill, shield, slow, damage, archer;  // taps to fill; 0 = stays empty
    };
    // The idle test below measures a charge of 0.024 for the skill gauge. At that rate 41 taps
    // reach 0.984 and the 42nd fills it; from half full, 20 taps add 0.48 and the 21st fills it.
    const Case cases[] = {
        {"5", true, 42, 38, 34, 56, 17},
        {"5", false, 42, 0, 0, 0, 17},
        {"4", true, 21, 0, 0, 0, 17},  // starts half full; the others never charge here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " owned " << c.owned);
        // Written in both directions, since ownership set by one row would otherwise still hold in
        // the next.
        GlobalValue::SpecialShieldUse(c.owned);
        GlobalValue::SpecialSlowUse(c.owned);
        GlobalValue::SpecialDamageUse(c.owned);
        Battle(c.level);
        // Holds the number of the tap at which each gauge was first seen full, in the order of the
        // array below; 0 means it never was.
        int filled[5] = {0, 0, 0, 0, 0};
        const Gauge* gauges[5] = {&skill, &shield, &slow, &damage, &archer};
        // Sixty taps go past the slowest gauge, which needs 56, so a 0 in the table really means
        // that the gauge doesn't fill.
        for (int tap = 1; tap <= 60; ++tap) {
            Tap();
            for (int g = 0; g < 5; ++g)
                if (!filled[g] && Full(*gauges[g])) filled[g] = tap;
        }
        EXPECT_EQ(filled[0], c.skill);
        EXPECT_EQ(filled[1], c.shield);
        EXPECT_EQ(filled[2], c.slow);
        EXPECT_EQ(filled[3], c.damage);
        EXPECT_EQ(filled[4], c.archer);
        EXPECT_FLOAT_EQ(skill.image->fillAmount, 1) << "a full gauge stops charging";
    }
}

TEST_F(ArcherManagerTest, IdleModesChargeOncePerAutomaticTickAndIgnoreTaps) {
    struct Case {
        int mode100, mode25;
    };
    for (const Case c : {Case{1, 0}, Case{2, 1}}) {
        SCOPED_TRACE(c.mode100);
        Store::SetInt("GameMode100Idle", c.mode100);
        Store::SetInt("GameMode25Idle", c.mode25);
        Battle("5");
        Tap();
        Tap();
        // The gauge is measured as a difference from here, so what it held before the two seconds
        // doesn't matter.
        const float start = skill.image->fillAmount;
        const float t0 = Time::time();
        Seconds(2);
        const float ticks = (skill.image->fillAmount - start) / 0.024f;
        // Two seconds hold about 10 ticks, or 0.24 of the gauge, well short of where it would stop
        // at full. The tolerance allows one tick more or less, because the window needn't begin or
        // end on a tick.
        EXPECT_NEAR(ticks, (Time::time() - t0) / 0.2f, 1.01f) << "one charge per 0.2 s tick";
    }
}

TEST_F(ArcherManagerTest, TheTutorialWaitsForTheBigBallGaugeAndItsOnePress) {
    Battle("4", true);
    EXPECT_FALSE(m->objTutorialText2->activeSelf());
    EXPECT_TRUE(m->objTutorialText1->activeSelf()) << "the half-idle hint";
    // Tap counts come from the table in the gauge test: 17 fill the archer gauge, and 4 more make
    // the 21 that fill the skill gauge from half.
    for (int i = 0; i < 17; ++i) Tap();
    ASSERT_TRUE(Full(archer));
    EXPECT_EQ(Time::timeScale(), 1) << "the archer gauge filling first starts nothing";
    for (int i = 0; i < 4; ++i) Tap();
    ASSERT_TRUE(Full(skill));
    EXPECT_EQ(Time::timeScale(), 0);
    EXPECT_TRUE(m->objTutorial1->activeSelf());
    EXPECT_FALSE(m->objTutorial2->activeSelf());
    // The boosters are called directly, not through their buttons, so the refusal has to come from
    // the manager itself.
    m->UseBoosterArcher();
    EXPECT_FLOAT_EQ(m->shootRate, 0.2f) << "other boosters wait while frozen";
    m->UseBoosterSkill();
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(m->objTutorial1->activeSelf());
    EXPECT_TRUE(m->objBigBallCannon->activeSelf());
    // The ball is put away and time frozen again by hand, so that a second accepted press would
    // show up as the ball coming back.
    m->objBigBallCannon->SetActive(false);
    Time::setTimeScale(0);
    m->UseBoosterSkill();
    EXPECT_FALSE(m->objBigBallCannon->activeSelf()) << "the frozen press is allowed once";
    Time::setTimeScale(1);
}

TEST_F(ArcherManagerTest, BoosterFlagsLastTheirTimeFromTheLastPress) {
    // Plain functions, not member pointers: UBSan in g++ 12 misreads calls through those.
    struct Case {
        const char* key;
        void (*use)(ArcherManager*);
        float duration;
    };
    const Case cases[] = {
        {"isShieldBoosterEnabled", [](ArcherManager* a) { a->UseBoosterShield(); }, 2.22f},
        {"isSlowBoosterEnabled", [](ArcherManager* a) { a->UseBoosterSlow(); }, 3.5f},
        {"isDamageBoosterEnabled", [](ArcherManager* a) { a->UseBoosterDamage(); }, 3.0f},
    };
    OwnEverySpecial();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Battle("6");
        c.use(m);
        EXPECT_EQ(Store::GetInt(c.key, 0), 1);
        EXPECT_EQ(Sounds("use"), 1);
        Seconds(1);
        c.use(m);  // again, one second in: a full new countdown
        // For the shield, the first press alone would run out at 2.22 s. Pressed again at 1 s, it
        // must still be on at about 3.12 s and be off by about 3.27 s.
        Seconds(c.duration - 0.1f);
        EXPECT_EQ(Store::GetInt(c.key, 0), 1);
        Seconds(0.15f);
        EXPECT_EQ(Store::GetInt(c.key, 0), 0);
    }
    // The archer booster is tested apart from the table because it changes the manager's shootRate
    // and not a stored flag: the interval halves from 0.2 to 0.1 and returns after about 3 s.
    Battle("6");
    m->UseBoosterArcher();
    Frames(1);
    EXPECT_FLOAT_EQ(m->shootRate, 0.1f);
    Seconds(2.95f);
    EXPECT_FLOAT_EQ(m->shootRate, 0.1f);
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(m->shootRate, 0.2f);
}

TEST_F(ArcherManagerTest, PressesWhilePausedDoNothing) {
    // The specials are owned, so a missing booster can't be the reason that the presses do
    // nothing; the stopped time scale is.
    OwnEverySpecial();
    Battle("6");
    Time::setTimeScale(0);
    m->UseBoosterShield();
    m->UseBoosterSlow();
    m->UseBoosterDamage();
    m->UseBoosterArcher();
    m->UseBoosterSkill();
    Time::setTimeScale(1);
    for (const char* key :
         {"isShieldBoosterEnabled", "isSlowBoosterEnabled", "isDamageBoosterEnabled"})
        EXPECT_EQ(Store::GetInt(key, 0), 0) << key;
    EXPECT_FLOAT_EQ(m->shootRate, 0.2f);
    EXPECT_FALSE(m->objBigBallCannon->activeSelf());
    EXPECT_EQ(Sounds("use"), 0);
}

TEST_F(ArcherManagerTest, QuarterIdleShootsOnlyAtTapsWithATargetAndDropsQuickTaps) {
    Store::SetInt("GameMode100Idle", 2);
    Store::SetInt("GameMode25Idle", 1);
    Battle("5");
    EXPECT_TRUE(m->forceShootManually);
    Tap();
    Seconds(1);
    EXPECT_TRUE(trace.Named("fire").empty()) << "no target: the tap shoots nothing";
    // Nearly the same scene as for the idle archers above, yet here a target alone must not start
    // the shooting.
    SmartEnemyGrounded* e = MakeEnemy("[Enemy] E1(Clone)", 1 << 20);
    e->gameObject()->AddComponent<BoxCollider2D>()->isTrigger = true;
    e->transform().setPosition({3, 0, 0});
    Seconds(1);
    EXPECT_TRUE(trace.Named("fire").empty()) << "archers wait for a tap";
    Tap({900, 300});  // this tap and the next, under 0.2 s apart: one shot
    Tap({900, 300});
    // Half a second is well over the 0.2 s limit, so a second shot that was merely put off, not
    // dropped, would be seen here.
    Seconds(0.5);
    ASSERT_EQ(trace.Named("fire").size(), 1u);
    EXPECT_EQ(trace.Strings("fire", "unit"), std::vector<std::string>{"Archer0"});
    EXPECT_NEAR(m->shootManuallyPoint.x, Camera::main()->ScreenToWorldPoint({900, 300, 0}).x,
                1e-4f);
}

}  // namespace
}  // namespace vd
