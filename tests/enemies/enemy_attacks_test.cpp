// The three attacks and the minion call: cool-downs, reach, shots, blows and their effect.
#include "core/the_fortrest.h"
#include "enemies/enemy_call_minion.h"
#include "enemies/enemy_melee_attack.h"
#include "enemies/enemy_range_attack.h"
#include "enemies/enemy_throw_attack.h"
#include "enemies/give_damage_to_target.h"
#include "enemies/simple_projectile.h"
#include "platform/time.h"
#include "tests/enemies/enemy_fixture.h"

namespace vd {
namespace {

// Adds a pooled shot and a way to count the shots in flight to the shared enemy fixture.
class EnemyAttacksTest : public test::EnemyTest {
  protected:
    // A shot template preloaded in the pool.
    Projectile* Bullet() {
        // The fixture owns the template, which keeps the returned component valid until the test
        // ends. A second call would destroy the first template while an attack may still point to
        // it.
        bullet_ = std::make_unique<GameObject>("Bullet");
        auto* p = bullet_->AddComponent<SimpleProjectile>();
        SpawnSystemHelper::PreloadObject(bullet_.get(), 5);
        return p;
    }
    // Pooled copies that wait for use are inactive, so a scene root counts as a shot once it is
    // switched on. The template has no "(Clone)" in its name and is left out.
    std::vector<GameObject*> ActiveShots() const {
        std::vector<GameObject*> out;
        for (const auto& root : SceneManager::ActiveScene()->roots())
            if (root->name() == "Bullet(Clone)" && root->activeSelf()) out.push_back(root.get());
        return out;
    }

  private:
    std::unique_ptr<GameObject> bullet_;
};

TEST_F(EnemyAttacksTest, CoolDownsLetOnlyTheMeleeBlowGoAtOnce) {
    auto* go = GameObject::Create("Attacker");
    auto* melee = go->AddComponent<EnemyMeleeAttack>();
    auto* range = go->AddComponent<EnemyRangeAttack>();
    auto* toss = go->AddComponent<EnemyThrowAttack>();
    // The refusals below come from cool-downs that count from the start of the clock, so they mean
    // something only while hardly any time has passed.
    ASSERT_LT(Time::time(), 0.1f);
    EXPECT_TRUE(melee->AllowAction());
    EXPECT_FALSE(range->AllowAction());
    EXPECT_FALSE(toss->AllowAction()) << "no grenade, but the clock is what says no";
    Seconds(1.05);
    EXPECT_TRUE(range->AllowAction());
    melee->Action();
    EXPECT_FALSE(melee->AllowAction());
    Seconds(1.05);
    EXPECT_TRUE(melee->AllowAction());
    // About 2.1 s are on the clock here, so the throw's first wait is over. Had Action started a
    // new cool-down, the next check would be refused.
    toss->Action();
    EXPECT_TRUE(toss->AllowAction()) << "without a grenade no cool-down starts";
}

TEST_F(EnemyAttacksTest, RangedAttackFiresItsShotsApartAlongX) {
    SmartEnemyGrounded* e = MakeEnemy();
    auto* range = e->gameObject()->AddComponent<EnemyRangeAttack>();
    range->bullet = Bullet();
    range->multiShoot = 3;
    range->Action();
    const float t0 = Time::time();
    // The first shot leaves within this call and the others follow 0.2 s apart. The counts are
    // therefore taken just before and just after each interval, at 0.19 s and 0.21 s for the
    // second shot.
    range->Shoot(false);
    EXPECT_EQ(ActiveShots().size(), 1u);
    Seconds(0.19);
    EXPECT_EQ(ActiveShots().size(), 1u);
    Seconds(0.02);
    EXPECT_EQ(ActiveShots().size(), 2u);
    Seconds(0.2);
    ASSERT_EQ(ActiveShots().size(), 3u);
    for (GameObject* shot : ActiveShots()) {
        const auto* p = shot->GetComponent<Projectile>();
        EXPECT_EQ(p->Direction, (Vec2{-1, 0}));
        EXPECT_EQ(p->Owner.get(), e->gameObject());
        EXPECT_NEAR(shot->transform().position().y, 0, 1e-4) << "straight ahead";
    }
    // Attacking until 1 s after the last shot's wait.
    while (Time::time() < t0 + 1.55f) Frames(1);
    // The shots leave at about 0, 0.2 and 0.4 s, the wait after the third ends at 0.6 s, and one
    // more second gives 1.6 s. The flag must still be set at 1.55 s and be cleared by 1.65 s.
    EXPECT_TRUE(range->isAttacking);
    Seconds(0.1);
    EXPECT_FALSE(range->isAttacking);
}

TEST_F(EnemyAttacksTest, BlowEffectSitsLeftOfTheMeleeComponentByEnemyName) {
    struct Case {
        const char* name;
        Vec2 offset;
    };
    const Case cases[] = {
        {"[BOSS] BOSS 6(Clone)", {-1.35f, 1.75f}}, {"[BOSS] BOSS 3(Clone)", {-1.55f, 1.3f}},
        {"[BOSS] BOSS 11(Clone)", {-1.25f, 1.3f}}, {"[Enemy] E4(Clone)", {-1.2f, 0.5f}},
        {"[Enemy] E5(Clone)", {-0.75f, 0.5f}},
    };
    // The pool holds a single copy, and the enemies of earlier cases stay in the scene. The scan
    // below expects each clone it meets at the current case's spot, so the one copy has to move
    // with every blow.
    GameObject* fx = PooledEffect("Dust", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmartEnemyGrounded* e = MakeEnemy(c.name);
        GameObject* weapon = GameObject::Create("Weapon", &e->transform());
        // The weapon stands 2 units from the enemy, so an offset measured from the enemy's own
        // position would show. For BOSS 6 the effect belongs at x = 2 - 1.35 = 0.65 and y = 1.75.
        weapon->transform().setPosition({2, 0, 0});
        auto* melee = weapon->AddComponent<EnemyMeleeAttack>();
        melee->DestroyEffect = fx;
        melee->Check4Hit();
        for (const auto& root : SceneManager::ActiveScene()->roots())
            if (root->name() == "Dust(Clone)") {
                const Vec2 at(root->transform().position());
                EXPECT_NEAR(at.x, 2 + c.offset.x, 1e-5);
                EXPECT_NEAR(at.y, c.offset.y, 1e-5);
            }
    }
}

TEST_F(EnemyAttacksTest, ABlowCutOffBeforeItsEndStillHurtsNextTime) {
    GameObject* wall = GameObject::Create("Fortress");
    wall->setLayer(kFortressLayer);
    wall->AddComponent<BoxCollider2D>()->size = {1, 3};
    auto* fortress = wall->AddComponent<TheFortrest>();
    SmartEnemyGrounded* e = MakeEnemy();
    // The wall spans x -0.5 to 0.5, so an enemy at its right edge has the damager's trigger
    // overlapping it without any movement.
    e->transform().setPosition({0.5f, 0, 0});
    GameObject* damager = GameObject::Create("Damager", &e->transform());
    damager->AddComponent<BoxCollider2D>()->isTrigger = true;
    auto* give = damager->AddComponent<GiveDamageToTarget>();
    give->targetLayer.value = 1 << kFortressLayer;
    auto* melee = e->gameObject()->AddComponent<EnemyMeleeAttack>();
    melee->meleeDamageObj = damager;
    Frames(1);
    ASSERT_FALSE(damager->activeSelf()) << "off until a blow";
    const float full = fortress->currentHealth;
    // The blow works through the damager's trigger contact, which is why frames must pass before
    // health is read. Each blow costs the fortress 20 once, however long the damager stays on.
    melee->Check4Hit();
    Frames(2);
    EXPECT_FLOAT_EQ(fortress->currentHealth, full - 20);
    // The end event never comes (a stun cut the animation); the next blow still strikes.
    melee->Check4Hit();
    Frames(2);
    EXPECT_FLOAT_EQ(fortress->currentHealth, full - 40);
    melee->EndCheck4Hit();
    EXPECT_FALSE(damager->activeSelf());
}

TEST_F(EnemyAttacksTest, BossCallsNoMoreMinionsThanItsCap) {
    Ground();
    SmartEnemyGrounded* boss = MakeEnemy("[BOSS] BOSS 9(Clone)");
    boss->transform().setPosition({0, 1, 0});
    auto* call = boss->gameObject()->AddComponent<EnemyCallMinion>();
    auto minion = std::make_unique<GameObject>("Minion");
    call->minion = minion.get();
    call->layerAsGround.value = 1 << kGroundLayer;
    // Equal bounds take the chance out of the delay: it is 0.5 s each time, and the 0.6 s steps in
    // the loop are sure to outlast it.
    call->delayCallMin = call->delayCallMax = 0.5f;
    Frames(1);
    for (int i = 0; i < 3; ++i) {
        Seconds(0.6);
        ASSERT_TRUE(call->CanCallMinion()) << i;
        call->CallMinion(false);
    }
    ASSERT_EQ(call->numberEnemyLive(), 3);
    for (const Ref<GameObject>& m : call->listEnemy) {
        // The exact spot may vary, so a range is checked: 1 to 3 units to the left of the boss at
        // x = 0. The height comes from the ground and not from the boss, who stands at y = 1.
        EXPECT_LE(m->transform().position().x, -1 + 1e-4);
        EXPECT_GE(m->transform().position().x, -3 - 1e-4);
        EXPECT_NEAR(m->transform().position().y, 0.1f, 1e-4) << "on the ground";
    }
    Seconds(0.6);
    EXPECT_FALSE(call->CanCallMinion());
    // A minion that is switched off no longer counts towards the cap of three. The delay has
    // already run out, so the freed place can be used at once.
    call->listEnemy[1]->SetActive(false);
    EXPECT_TRUE(call->CanCallMinion());
}

TEST_F(EnemyAttacksTest, MinionCallWithoutGroundRetriesAndBlocksOtherCalls) {
    SmartEnemyGrounded* boss = MakeEnemy("[BOSS] BOSS 9(Clone)");
    auto* call = boss->gameObject()->AddComponent<EnemyCallMinion>();
    auto minion = std::make_unique<GameObject>("Minion");
    call->minion = minion.get();
    call->layerAsGround.value = 1 << kGroundLayer;
    // There is no ground yet, so the call cannot place its minion and stays pending instead of
    // giving up.
    call->CallMinion(false);
    Seconds(0.5);
    EXPECT_TRUE(call->isSpawning);
    EXPECT_FALSE(call->CanCallMinion());
    Ground();
    Seconds(0.2);
    EXPECT_FALSE(call->isSpawning);
    // The pending call finishes by itself within 0.2 s of the ground appearing. One entry shows
    // that the failed tries left no extra minions behind.
    EXPECT_EQ(call->listEnemy.size(), 1u);
}

}  // namespace
}  // namespace vd
