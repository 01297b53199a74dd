// Body parts that forward hits, the melee damager, and the out-of-bounds catcher.
#include "core/level_enemy_manager.h"
#include "core/the_fortrest.h"
#include "enemies/character_body_part.h"
#include "enemies/detect_enemy_fall_out.h"
#include "enemies/give_damage_to_target.h"
#include "tests/enemies/enemy_fixture.h"

namespace vd {
namespace {

// Builds the pieces the collision tests share: a body part attached to an enemy, a fortress and a
// melee damager. Layers matter here, because the damager acts only on the layers in its mask.
class BodyPartTest : public test::EnemyTest {
  protected:
    // The part is a child of the enemy with a trigger collider of its own, and it passes hits on
    // to the owner with the damage multiplied.
    CharacterBodyPart* Part(SmartEnemyGrounded* e, BODYPART part, int multiplier) {
        GameObject* go = GameObject::Create("head", &e->transform());
        go->setLayer(kBodyPartLayer);
        go->AddComponent<CircleCollider2D>()->isTrigger = true;
        auto* p = go->AddComponent<CharacterBodyPart>();
        p->owner = e->gameObject();
        p->_bodyPart = part;
        p->multipleDamageX = multiplier;
        // The owner was set after creation, as data would have set it before.
        p->Awake();
        return p;
    }
    TheFortrest* Fortress(Vec2 at) {
        GameObject* go = GameObject::Create("Fortress");
        go->setLayer(kFortressLayer);
        go->transform().setPosition(Vec3(at));
        go->AddComponent<BoxCollider2D>()->size = {2, 3};
        auto* f = go->AddComponent<TheFortrest>();
        // The fortress sets its health when it starts, so callers can read a full value as soon as
        // this returns.
        Frames(1);
        return f;
    }
    GiveDamageToTarget* Damager(Vec2 at, int damage) {
        GameObject* go = GameObject::Create("Damager");
        go->transform().setPosition(Vec3(at));
        auto* box = go->AddComponent<BoxCollider2D>();
        box->isTrigger = true;
        box->size = {0.5f, 0.5f};
        auto* d = go->AddComponent<GiveDamageToTarget>();
        d->Damage = damage;
        // The mask holds one bit per layer, so the layer number has to be shifted into place.
        d->targetLayer.value = 1 << kFortressLayer;
        return d;
    }
};

// The part doubles 40 to 80, which leaves the enemy at 20. The force (3, 2) becomes its velocity
// because its hit behaviour allows a knock back, and the effect appears at the hit point, not at
// the part.
TEST_F(BodyPartTest, HeadHitIsMultipliedCountsAsHeadAndPushesAKnockBackEnemy) {
    GameObject* spark = PooledEffect("Spark", 1);
    SmartEnemyGrounded* e = MakeEnemy();
    e->hitBehavior = HITBEHAVIOR::CANKNOCKBACK;
    CharacterBodyPart* head = Part(e, BODYPART::HEAD, 2);
    head->hitFX = spark;
    head->TakeDamage(40, {3, 2}, {0.5f, 1.5f}, nullptr, nullptr, 0, 0, 0);
    EXPECT_EQ(e->currentHealth, 20);
    EXPECT_EQ(e->_bodyPart, BODYPART::HEAD);
    EXPECT_FLOAT_EQ(e->_damage, 80);
    EXPECT_EQ(e->velocity, (Vec3{3, 2, 0}));
    ASSERT_EQ(ActiveCopies("Spark"), 1);
    for (const auto& root : SceneManager::ActiveScene()->roots())
        if (root->name() == "Spark(Clone)") {
            EXPECT_EQ(Vec2(root->transform().position()), (Vec2{0.5f, 1.5f}));
        }
}

// The tiny margin above 1 leaves room for a draw of exactly 1. Many repeats are needed because a
// single draw proves little.
TEST_F(BodyPartTest, CanDoActionIsNeverTrueAtZeroAndTrueAtOne) {
    CharacterBodyPart* p = Part(MakeEnemy(), BODYPART::BODY, 1);
    for (int i = 0; i < 200; ++i) {
        EXPECT_FALSE(p->canDoAction(0));
        EXPECT_TRUE(p->canDoAction(1.0001f));
    }
}

TEST_F(BodyPartTest, MeleeDamagerStrikesOncePerActivation) {
    TheFortrest* f = Fortress({0, 0});
    const float full = f->currentHealth;
    GiveDamageToTarget* d = Damager({5, 0}, 20);
    // Starts the damager out of reach at x = 5, so the first touch happens inside the loop.
    Frames(2);
    // Moves in and out twice without deactivating. The second touch must do nothing, because the
    // damager stays spent after its first strike.
    for (int touch = 0; touch < 2; ++touch) {
        d->transform().setPosition({0, 0, 0});
        Frames(2);
        d->transform().setPosition({5, 0, 0});
        Frames(2);
    }
    EXPECT_FLOAT_EQ(f->currentHealth, full - 20) << "two touches, one activation";
    // Switching the object off and on again is what arms it, so the next touch takes another 20,
    // for 40 in total.
    d->gameObject()->SetActive(false);
    d->gameObject()->SetActive(true);
    d->transform().setPosition({0, 0, 0});
    Frames(2);
    EXPECT_FLOAT_EQ(f->currentHealth, full - 40) << "armed again";
}

// Each case breaks exactly one condition: positive damage, a layer in the mask, or something on
// the target that can take damage. A touch that fails one of them must not use up the strike.
TEST_F(BodyPartTest, DamagerIgnoresWhatItMayNotHurt) {
    struct Case {
        const char* what;
        int damage;
        int layer;
        bool receiver;
    };
    const Case cases[] = {
        {"no damage", 0, kFortressLayer, true},
        {"layer not aimed at", 20, kGroundLayer, true},
        {"nothing that takes damage", 20, kFortressLayer, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* target = GameObject::Create("Target");
        target->setLayer(c.layer);
        target->AddComponent<BoxCollider2D>();
        TheFortrest* f = c.receiver ? target->AddComponent<TheFortrest>() : nullptr;
        Frames(1);
        // Created right on top of the target, so contact is certain and only the broken condition
        // can prevent the damage.
        GiveDamageToTarget* d = Damager({0, 0}, c.damage);
        Frames(2);
        if (f) {
            EXPECT_FLOAT_EQ(f->currentHealth, f->maxHealth);
        }
        EXPECT_FALSE(d->isHit) << "stays armed";
        // Both are removed before the next case, which uses the same spot and would otherwise
        // touch the old target.
        Destroy(target);
        Destroy(d->gameObject());
        Frames(1);
    }
}

// The catcher moves the enemy to the spawner's position raised by 2, so (8, -1) becomes (8, 1).
// The odd health value of 321 shows that the same enemy is moved, without being healed or hurt.
TEST_F(BodyPartTest, EnemyFallingOutIsPutBackAboveTheSpawnPoint) {
    auto* spawner = GameObject::Create("Spawner")->AddComponent<LevelEnemyManager>();
    spawner->spawnPosition = {8, -1};
    GameObject* pit = GameObject::Create("FallOut");
    pit->transform().setPosition({0, -20, 0});
    auto* volume = pit->AddComponent<BoxCollider2D>();
    volume->size = {100, 4};
    volume->isTrigger = true;
    pit->AddComponent<DetectEnemyFallOut>();
    SmartEnemyGrounded* e = MakeWalker({0, 5});
    e->currentHealth = 321;
    e->isSocking = true;  // holds it still, so only the catcher moves it
    Frames(1);
    // The volume is 100 wide and 4 high around (0, -20), so it covers x from -50 to 50 and y from
    // -22 to -18, and this point lies inside it.
    e->transform().setPosition({-3, -20, 0});
    Frames(2);
    EXPECT_EQ(Vec2(e->transform().position()), (Vec2{8, 1}));
    EXPECT_EQ(e->currentHealth, 321);
}

}  // namespace
}  // namespace vd
