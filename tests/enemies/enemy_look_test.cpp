// What a player sees of an enemy's hits, status effects and deaths.
#include "enemies/enemy_look.h"

#include <string>

#include "platform/skeleton.h"
#include "tests/enemies/enemy_fixture.h"

namespace vd {
namespace {

// Neither black nor white, so a tint shows as a product and a sprite wrongly reset to white is
// told apart from one that got its own colour back.
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

// Every pose the look plays, on one arm.
const char* kPoses = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
  "animations": {
    "Walk": {"duration": 1, "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
    "Poison": {"duration": 1, "bones": {"arm": {"rotate": [{"time": 0, "angle": 10}]}}},
    "Freeze": {"duration": 0.3, "bones": {"arm": {"rotate": [{"time": 0, "angle": 20}]}}},
    "Burn": {"duration": 0.3, "bones": {"arm": {"rotate": [{"time": 0, "angle": 30}]}}},
    "Shock": {"duration": 0.1, "bones": {"arm": {"rotate": [{"time": 0, "angle": 40}]}}},
    "Die2": {"duration": 1, "bones": {"arm": {"rotate": [{"time": 0, "angle": 50}]}}}}})";

// Multiplies channel by channel, alpha included: grey 0.5 under a tint of 0.4 gives 0.2.
Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

class EnemyLookTest : public test::EnemyTest {
  protected:
    // An enemy with one grey part, a skeleton with the poses and the four particle objects.
    void Build(const std::string& name = "[Enemy] E1(Clone)") {
        // MakeEnemy already runs the enemy's first frame. The look is added afterwards and has its
        // own first frame at the end of Build, when its fields, the part and the particle objects
        // are in place.
        enemy = MakeEnemy(name);
        GameObject* go = enemy->gameObject();
        // Tests below call Play and SetTrigger through enemy->anim, so it must not be null.
        if (!enemy->anim) enemy->anim = go->GetComponent<Animator>();
        skel = go->AddComponent<SkeletonAnimation>();
        skel->skeletonDataAsset = test::SkeletonFrom(kPoses);
        skel->SetAnimation(0, "Walk", true);
        GameObject* part = GameObject::Create("Part");
        part->transform().SetParent(&go->transform());
        sprite = part->AddComponent<SpriteRenderer>();
        // Set before the look's first frame, because this is the colour the look has to give back
        // when a tint ends.
        sprite->color = kGrey;
        look = go->AddComponent<EnemyLook>();
        look->enemy = enemy;
        look->skeletonAnimation = skel;
        look->art = go;
        // Pairs the address of a look field with an object name, so one loop makes the object and
        // stores it in the field. The objects start hidden; showing them is left to the look.
        for (auto [field, fxName] : {std::pair{&look->poisonFX, "PoisonFX"},
                                     {&look->freezeFX, "FreezeFX"},
                                     {&look->burnFX, "BurnFX"},
                                     {&look->shockFX, "ShockFX"}}) {
            GameObject* fx = GameObject::Create(fxName);
            fx->transform().SetParent(&go->transform());
            fx->SetActive(false);
            *field = fx;
        }
        // This sprite also lies under art, since the particle objects are children of the enemy.
        // It therefore shows whether the look leaves effect sprites out of its tinting.
        bubble = look->poisonFX->AddComponent<SpriteRenderer>();
        bubble->color = kGrey;
        Frames(1);
    }
    std::string Shown() const {
        std::string on;
        // Joins the names of the active objects, so two at once would read "PoisonFXFreezeFX". A
        // match with a single name thus also proves that the other three are hidden.
        for (const auto* fx : {&look->poisonFX, &look->freezeFX, &look->burnFX, &look->shockFX})
            if ((*fx)->activeSelf()) on += (*fx)->name();
        return on;
    }
    // Status poses play on track 1, over the walk on track 0. The name is empty when nothing plays
    // there.
    std::string Pose() { return skel->GetCurrentAnimationName(1); }

    SmartEnemyGrounded* enemy = nullptr;
    SkeletonAnimation* skel = nullptr;
    SpriteRenderer* sprite = nullptr;
    SpriteRenderer* bubble = nullptr;  // a sprite of the poison effect
    EnemyLook* look = nullptr;
};

TEST_F(EnemyLookTest, EachEffectShowsItsTintParticlesAndPoseWhileItLasts) {
    Build();
    struct Case {
        const char* fx;
        void (*start)(Enemy*);
        void (*end)(Enemy*);
        // A pointer to member, because the look to read it from exists only once Build has run.
        Color EnemyLook::*tint;
        const char* pose;
    };
    const Case cases[] = {
        {"PoisonFX", [](Enemy* e) { e->Poison(1, 30, nullptr); }, [](Enemy* e) { e->PoisonEnd(); },
         &EnemyLook::poisonTint, "Poison"},
        {"FreezeFX", [](Enemy* e) { e->Freeze(30, nullptr); }, [](Enemy* e) { e->UnFreeze(); },
         &EnemyLook::freezeTint, "Freeze"},
        {"BurnFX", [](Enemy* e) { e->Burning(0, nullptr); }, [](Enemy* e) { e->BurnOut(); },
         &EnemyLook::burnTint, "Burn"},
        {"ShockFX", [](Enemy* e) { e->Shoking(0, nullptr); }, [](Enemy* e) { e->UnShock(); },
         &EnemyLook::shockTint, "Shock"},
    };
    // The cases share one enemy, so whatever an effect leaves behind also breaks the case after
    // it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fx);
        c.start(enemy);
        Frames(2);
        EXPECT_EQ(sprite->color, Times(kGrey, look->*c.tint));
        EXPECT_EQ(Shown(), c.fx);
        EXPECT_EQ(Pose(), c.pose);
        EXPECT_EQ(bubble->color, kGrey) << "the effect's own sprites keep their colours";
        c.end(enemy);
        Frames(1);
        EXPECT_EQ(sprite->color, kGrey) << "the sprite's own colour comes back";
        EXPECT_EQ(Shown(), "");
        EXPECT_EQ(Pose(), "");
    }
}

TEST_F(EnemyLookTest, FreezeHoldsTheAnimationStillUntilTheThaw) {
    Build();
    enemy->Freeze(30, nullptr);
    Frames(2);
    const float held = skel->state().GetCurrent(0)->trackTime;
    // This makes a new track entry at time 0. Holding only the entry that was current when the
    // freeze began would let this one run.
    skel->SetAnimation(0, "Walk", true);  // as when the animator enters a new state
    Frames(20);
    // At 60 frames a second, 20 free frames would reach 0.33. The limit of 1.5 frames, 0.025,
    // leaves room for a single step before the new entry is held.
    EXPECT_LE(skel->state().GetCurrent(0)->trackTime, 1.5f / 60) << "was " << held;
    enemy->UnFreeze();
    Frames(30);
    // 30 frames are 0.5 s of walking; the bound of 0.4 allows for a few frames lost at the thaw.
    EXPECT_GT(skel->state().GetCurrent(0)->trackTime, 0.4f);
}

TEST_F(EnemyLookTest, AHitFlashesBrieflyAndAHailOfHitsFlashesWithGaps) {
    Build();
    enemy->TakeDamage(10, {}, {}, nullptr, BODYPART::BODY, nullptr);
    Frames(1);
    EXPECT_EQ(sprite->color, Times(kGrey, look->hitTint));
    // The flash has to be over within this time, or the next check would see the old flash and not
    // a new one.
    Seconds(0.3);
    EXPECT_EQ(sprite->color, kGrey);
    enemy->CheckDamagePerFrame(0.5f);  // nothing removed: no flash
    Frames(1);
    EXPECT_EQ(sprite->color, kGrey);

    // A hit every frame: the flashes come with gaps between them.
    int flashed = 0;
    // One second of hits. With the 10 already taken, the enemy loses 70 of its 100 health, so it
    // stays alive and no death colours mix in.
    const int frames = 60;
    for (int i = 0; i < frames; ++i) {
        enemy->CheckDamagePerFrame(1);
        Frames(1);
        if (sprite->color != kGrey) ++flashed;
    }
    // Between 10 and 30 of the 60 frames may be tinted: fewer would mean that repeated hits hardly
    // show, more that the flashes run together.
    EXPECT_GT(flashed, frames / 6);
    EXPECT_LT(flashed, frames / 2);
}

TEST_F(EnemyLookTest, EachDeathLeavesTheFieldItsOwnWay) {
    struct Case {
        const char* what;
        void (*before)(Enemy*);
        float alphaAtOnce, alphaLater;  // after one frame, and after the fade
        Color EnemyLook::*tint;         // nullptr: no tint
    };
    const Case cases[] = {
        {"normal", [](Enemy*) {}, 1, 0, nullptr},
        {"burning: charred, then gone", [](Enemy* e) { e->Burning(0, nullptr); }, 1, 0,
         &EnemyLook::burntTint},
        {"frozen: shards instead of a body",
         [](Enemy* e) {
             // MakeEnemy leaves this field alone, so the case supplies the object that takes the
             // body's place. The body is expected to be invisible after one frame.
             e->dieFrozenFX = GameObject::Create("FrozenDeathFX");
             e->Freeze(30, nullptr);
         },
         0, 0, nullptr},
        {"ragdoll: stays", [](Enemy* e) { e->dieBehavior = DIEBEHAVIOR::RAGDOLL; }, 1, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Makes a new enemy and points enemy, look and sprite at it. The one from the case before
        // is switched off at the end of its pass.
        Build();
        c.before(enemy);
        Frames(1);
        // Called directly and not through a hit, so no hit flash tints the colour compared below.
        enemy->Die();
        Frames(1);
        EXPECT_EQ(Shown(), "") << "no particles on a dead enemy";
        EXPECT_FLOAT_EQ(sprite->color.a, c.alphaAtOnce);
        const Color tint = c.tint ? look->*c.tint : Color::white();
        // Alpha is checked on its own, so only red is compared here. A case without a tint
        // multiplies by white and expects the plain grey.
        EXPECT_FLOAT_EQ(sprite->color.r, kGrey.r * tint.r);
        // Stops at 80% of the delay, where the alpha must still be untouched.
        Seconds(look->fadeDelay * 0.8);
        EXPECT_FLOAT_EQ(sprite->color.a, c.alphaAtOnce) << "the death plays before the fade";
        // The extra 0.3 s covers the 20% of the delay that is still to come, which is enough for
        // delays of up to 1.5 s.
        Seconds(look->fadeTime + 0.3);
        EXPECT_NEAR(sprite->color.a, c.alphaLater, 1e-4f) << "gone within a second";
        enemy->gameObject()->SetActive(false);
    }
}

TEST_F(EnemyLookTest, TheWalkStepsAsFastAsTheEnemyReallyMoves) {
    // Replaced before Build, which hands it to the animator. The fixture's own controller has no
    // Walk state to keep pace with.
    controller = test::ControllerFrom(R"({
        "states": [{"name": "Walk", "clip": "Walk", "loop": true}, {"name": "Idle", "loop": true}]})");
    Build();
    enemy->walkSpeed = 2;
    TrackEntry* walk = skel->state().GetCurrent(0);
    // The pace is the distance covered over walkSpeed, whatever the direction: 1 / 2 and -1 / 2
    // both give 0.5. A speed of 20 would give 10 and is held at 1.5; standing still gives 0.
    const struct {
        float speed;  // units per second the enemy is moved
        float pace;
    } cases[] = {{2, 1}, {1, 0.5f}, {0, 0}, {-1, 0.5f}, {20, 1.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        for (int i = 0; i < 5; ++i) {
            Vec3 p = enemy->transform().position();
            // A positive speed moves the enemy left. At speed 2 one frame covers 2 / 60, about
            // 0.033 units.
            p.x -= c.speed / 60;
            enemy->transform().setPosition(p);
            Frames(1);
        }
        EXPECT_NEAR(walk->timeScale, c.pace, 0.02f);
    }
    enemy->anim->Play("Idle");  // other states keep their own pace
    // The enemy now stands still, which in the Walk state would pull this down to 0. Staying at 1
    // shows that the look no longer sets it.
    walk->timeScale = 1;
    Frames(3);
    EXPECT_FLOAT_EQ(walk->timeScale, 1);
}

TEST_F(EnemyLookTest, SecondDeathVariantPlaysWhenTheEnemyDrewIt) {
    // No transition uses die2, so the animator does not consume the trigger and it stays set for
    // the look to find. Only isDead leads to Die.
    controller = test::ControllerFrom(R"({
        "parameters": [{"name": "die2", "type": "trigger"}, {"name": "isDead", "type": "bool"}],
        "states": [{"name": "Walk", "loop": true}, {"name": "Die", "length": 1}],
        "anyState": [{"to": "Die", "conditions": [{"param": "isDead", "mode": "true"}]}]})");
    for (bool second : {false, true}) {
        SCOPED_TRACE(second ? "second variant" : "first variant");
        Build();
        enemy->Die();
        // Has to come between Die and the next frame: Die may set the trigger itself, and the look
        // acts on it in that frame.
        enemy->anim->ResetTrigger("die2");  // the enemy's own draw, fixed here
        if (second) enemy->anim->SetTrigger("die2");
        Frames(1);
        // Without the trigger the look leaves track 0 alone, so it still holds the walk that Build
        // put there.
        EXPECT_EQ(skel->GetCurrentAnimationName(0), second ? "Die2" : "Walk");
        enemy->gameObject()->SetActive(false);
    }
}

// While it climbs out of the ground a burrowing enemy draws on the layer under the ground
// strip; once out, and for an enemy that walks in, every part keeps its own layer.
TEST_F(EnemyLookTest, ABurrowingEnemyDrawsUnderTheGroundOnlyWhileItClimbsOut) {
    struct Case {
        STARTBEHAVIOR start;
        const char* burrowLayer;
        const char* whileSpawning;
    };
    // An empty burrowLayer turns the layer change off even for a burrowing enemy, and an enemy
    // that walks in ignores the layer it is given.
    const Case cases[] = {{STARTBEHAVIOR::BURROWUP, "Background", "Background"},
                          {STARTBEHAVIOR::BURROWUP, "", "Front"},
                          {STARTBEHAVIOR::WALK_LEFT, "Background", "Front"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.start) << " '" << c.burrowLayer << "'");
        // Starts a fresh battle for each case. The test framework has called SetUp before the body
        // and calls TearDown after it, so this order keeps the two in pairs.
        TearDown();
        SetUp();
        GameObject* go = GameObject::Create("[Enemy] E7(Clone)");
        go->AddComponent<Animator>()->runtimeAnimatorController = controller;
        auto* e = go->AddComponent<SmartEnemyGrounded>();
        // The entrance is chosen on the first frame. MakeEnemy runs that frame before it returns,
        // so the enemy is put together by hand here.
        e->startBehavior = c.start;
        // 0.5 s is 30 frames. The checks fall after frame 1 and frame 21, while it still climbs,
        // and after frame 41, when it is out.
        e->spawnDelay = 0.5f;
        GameObject* part = GameObject::Create("Part");
        part->transform().SetParent(&go->transform());
        auto* r = part->AddComponent<SpriteRenderer>();
        r->sortingLayerName = "Front";
        auto* l = go->AddComponent<EnemyLook>();
        l->enemy = e;
        l->art = go;
        l->burrowLayer = c.burrowLayer;
        Frames(1);
        EXPECT_EQ(r->sortingLayerName, c.whileSpawning) << "on its first frame";
        Frames(20);
        EXPECT_EQ(r->sortingLayerName, c.whileSpawning);
        Frames(20);  // out of the ground
        EXPECT_NE(e->enemyState, ENEMYSTATE::SPAWNING);
        EXPECT_EQ(r->sortingLayerName, "Front");
    }
}

// A burrowing enemy is made above the ground and drops onto it: it stays hidden while it
// falls, then breaks the ground with one puff of dirt where it landed and shows.
TEST_F(EnemyLookTest, ABurrowingEnemyShowsOnlyOnceItHasLanded) {
    // Pooled, so that the puff appears as a root named "Dust(Clone)", which is what ActiveCopies
    // counts.
    GameObject* dust = PooledEffect("Dust");
    GameObject* go = GameObject::Create("[Enemy] E7(Clone)");
    go->transform().setPosition({4, -1, 0});
    go->AddComponent<Animator>()->runtimeAnimatorController = controller;
    auto* e = go->AddComponent<SmartEnemyGrounded>();
    e->startBehavior = STARTBEHAVIOR::BURROWUP;
    GameObject* feet = GameObject::Create("Feet");
    feet->transform().SetParent(&go->transform());
    // Away from the enemy's own position, so the last check can tell whether the puff rises at
    // burrowPoint or at the enemy's centre.
    feet->transform().setLocalPosition({0, -0.8f, 0});
    auto* r = feet->AddComponent<SpriteRenderer>();
    r->color = kGrey;
    auto* l = go->AddComponent<EnemyLook>();
    l->enemy = e;
    l->art = go;
    l->burrowLayer = "Background";
    l->burrowFX = dust;
    l->burrowPoint = feet;
    for (int frame = 0; frame < 10; ++frame) {
        // Frame 0 leaves the enemy where it was made and it must still be hidden, so a first frame
        // without movement does not count as a landing. Frame 9 ends at -1 - 1.08 = -2.08.
        go->transform().setPosition({4, -1 - 0.12f * frame, 0});
        Frames(1);
        ASSERT_EQ(r->color.a, 0) << "falling, frame " << frame;
        ASSERT_EQ(ActiveCopies("Dust"), 0);
    }
    // The first frame after the fall in which the height does not change is the landing: the part
    // shows and the puff appears in that same frame.
    Frames(1);  // landed: it stays where it is
    EXPECT_EQ(r->color, kGrey);
    ASSERT_EQ(ActiveCopies("Dust"), 1);
    Frames(10);
    EXPECT_EQ(ActiveCopies("Dust"), 1) << "one puff only";
    for (const auto& root : SceneManager::ActiveScene()->roots()) {
        if (root->name() != "Dust(Clone)" || !root->activeSelf()) continue;
        // The landing height -2.08 less the 0.8 down to the feet gives -2.88. The count of 1
        // checked above makes sure this loop finds a puff to measure.
        EXPECT_NEAR(root->transform().position().y, -1 - 0.12f * 9 - 0.8f, 1e-4)
            << "at its feet on the ground";
    }
}

}  // namespace
}  // namespace vd
