// Every enemy the game ships: it loads, walks from the spawn point to the fortress, hurts
// it with its attack, and dies when given enough direct damage.
#include <cctype>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/global_value.h"
#include "core/level_enemy_manager.h"
#include "core/the_fortrest.h"
#include "enemies/character_body_part.h"
#include "enemies/enemy_call_minion.h"
#include "enemies/enemy_look.h"
#include "enemies/smart_enemy_grounded.h"
#include "platform/animator.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/skeleton.h"
#include "platform/store.h"
#include "runtime/data/assets.h"
#include "runtime/data/data_source.h"
#include "tests/support/game_fixture.h"

namespace vd {
namespace {

using runtime::Engine;

// The names go to Assets::Template as they stand, so they must match the data exactly. The 8
// enemies and 11 bosses give 19 runs of each test below.
std::vector<std::string> ShippedEnemies() {
    std::vector<std::string> names;
    for (int i = 1; i <= 8; ++i) names.push_back("[Enemy] E" + std::to_string(i));
    for (int i = 1; i <= 11; ++i) names.push_back("[BOSS] BOSS " + std::to_string(i));
    return names;
}

// Makes no manager or pool of its own: the walking test loads a whole level, and the skeleton test
// only reads templates.
class EnemyTemplatesTest : public test::GameTest,
                           public ::testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        savedSource_ = Engine::Get().scenes().source();
        std::string error;
        ASSERT_TRUE(runtime::InstallDataSource(VALDRENNE_DATA_DIR, error)) << error;
    }
    void TearDown() override {
        GameTest::TearDown();
        // Last, so that the base class still tears the scene down with the data source it was
        // loaded from.
        Engine::Get().setSceneSource(savedSource_);
    }

  private:
    runtime::SceneSource savedSource_;
};

TEST_P(EnemyTemplatesTest, WalksToTheFortressAttacksItAndDies) {
    std::string error;
    // The template is only read. The enemy that walks and dies is a copy made further down, so the
    // damage does not reach the template.
    GameObject* original = runtime::Assets::Template(GetParam(), error);
    ASSERT_NE(original, nullptr) << error;
    const auto* shape = original->GetComponent<SmartEnemyGrounded>();
    ASSERT_NE(shape, nullptr);
    // The parts every enemy needs: body parts with a head worth more, a mover, a detector.
    Transform* head = original->transform().Find("head");
    ASSERT_NE(head, nullptr);
    ASSERT_NE(original->transform().Find("body"), nullptr);
    EXPECT_GT(head->gameObject()->GetComponent<CharacterBodyPart>()->multipleDamageX, 1);

    // The level, the game modes and the tutorial flag are set before LoadScene, so the level
    // starts with them already in place.
    GlobalValue::levelPlaying = 1;
    // "25% idle" without taps: the archers hold their fire and the enemy reaches the wall.
    Store::SetInt("GameMode100Idle", 2);
    Store::SetInt("GameMode25Idle", 1);
    GlobalValue::isBattleTutorialSeen(true);  // no hint stops the walk
    SceneManager::LoadScene("1");
    Frames(1);
    // Nothing else comes: this enemy is alone with the fortress.
    LevelEnemyManager* spawner = LevelEnemyManager::Instance.get();
    ASSERT_NE(spawner, nullptr);
    // Replaces the level's waves with one default wave and not with none, because the next line
    // writes to its first entry. The long wait keeps that wave from ending while the test runs.
    spawner->EnemyWaves.assign(1, EnemyWave{});
    spawner->EnemyWaves[0].wait = 10000;
    TheFortrest* fortress = TheFortrest::Instance.get();
    ASSERT_NE(fortress, nullptr);
    // Placed 2 units above the spawn point, so it drops onto the ground before it walks.
    GameObject* go = Instantiate(original, Vec3(spawner->spawnPosition + Vec2{0, 2}),
                                 Quat::identity(), &spawner->transform());
    auto* enemy = go->GetComponent<SmartEnemyGrounded>();
    const float start = go->transform().position().x;
    // Time to land and for the level to begin: the battle must reach Playing by itself, as nothing
    // here calls StartGame.
    Seconds(1.5);
    ASSERT_EQ(GameManager::Instance->State, GameState::Playing);

    // A boss's minions may strike first: the enemy itself must also stand and attack.
    for (int i = 0; i < 60 * 60 && (fortress->currentHealth >= fortress->maxHealth ||
                                    enemy->enemyState != ENEMYSTATE::ATTACK);
         ++i)
        Frames(1);
    EXPECT_LT(fortress->currentHealth, fortress->maxHealth) << "never hurt the fortress";
    EXPECT_EQ(enemy->enemyState, ENEMYSTATE::ATTACK);
    if (auto* call = go->GetComponent<EnemyCallMinion>()) {
        EXPECT_FALSE(call->listEnemy.empty()) << "a boss that calls minions called some";
    }
    const float x = go->transform().position().x;
    // The fortress lies at a lower x than the spawn point, so walking towards it makes x smaller.
    EXPECT_LT(x, start - 1) << "walked towards the fortress";
    EXPECT_GT(x, fortress->transform().position().x + 1) << "stopped before the wall";
    EXPECT_TRUE(enemy->isPlayerDetected);

    // Built from the full health and not from what is left, so it kills in one call whatever the
    // enemy has lost by now.
    enemy->CheckDamagePerFrame(static_cast<float>(enemy->health) * 10);
    EXPECT_TRUE(enemy->isDead);
    // isDead is set within the call above, but the body stays for its death animation. It must end
    // up inactive and not destroyed, because go is read once more.
    Seconds(4);
    EXPECT_FALSE(go->activeInHierarchy()) << "gone after its death";
}

// The runtime passes over a clip or bone it cannot find; here such a slip in the data fails.
TEST_P(EnemyTemplatesTest, EveryStateAndPartFindsItsClipAndBoneInTheSkeleton) {
    std::string error;
    GameObject* original = runtime::Assets::Template(GetParam(), error);
    ASSERT_NE(original, nullptr) << error;
    auto* skeleton = original->GetComponent<SkeletonAnimation>();
    auto* animator = original->GetComponent<Animator>();
    // Both pairs are checked with ASSERT, since the lines below follow these pointers.
    ASSERT_TRUE(skeleton && skeleton->skeletonDataAsset);
    ASSERT_TRUE(animator && animator->runtimeAnimatorController);
    const SkeletonData& data = *skeleton->skeletonDataAsset;
    for (const auto& state : animator->runtimeAnimatorController->states) {
        EXPECT_NE(data.FindAnimation(state.clip), nullptr) << "state " << state.name;
        // A missing clip was reported just above and is passed over here. Looping states have no
        // end to overrun, but a 0.5 s clip in a 0.4 s state that plays once would be cut short.
        if (const auto* clip = data.FindAnimation(state.clip); clip && !state.loop) {
            EXPECT_LE(clip->duration, state.length + 1e-4f) << state.name << " outlasts its state";
        }
    }
    // The look starts these by name and not through a controller state, so the loop above would
    // not notice one missing.
    for (const char* pose : {EnemyLook::kPoisonPose, EnemyLook::kFreezePose, EnemyLook::kBurnPose,
                             EnemyLook::kShockPose, EnemyLook::kSecondDeath})
        EXPECT_NE(data.FindAnimation(pose), nullptr) << pose;
    int parts = 0;
    // The argument true takes in inactive children, so a part that starts hidden is checked too.
    for (BoneFollower* f : original->GetComponentsInChildren<BoneFollower>(true)) {
        SkeletonAnimation* followed = f->skeletonAnimation.get();
        ASSERT_NE(followed, nullptr) << f->gameObject()->name();
        // The bone is looked up in the skeleton this part follows, which need not be the enemy's
        // own. A negative index means there is no such bone.
        EXPECT_GE(followed->skeletonDataAsset->FindBone(f->boneName), 0)
            << f->gameObject()->name() << " follows a missing bone " << f->boneName;
        const auto* sprite = f->gameObject()->GetComponent<SpriteRenderer>();
        EXPECT_TRUE(sprite && sprite->sprite) << f->gameObject()->name() << " has no picture";
        // Adds 1 for a part on the enemy's own skeleton and 0 for one that follows another.
        parts += followed == skeleton;
    }
    EXPECT_GE(parts, 6) << "arms, legs, body and head";
}

INSTANTIATE_TEST_SUITE_P(Shipped, EnemyTemplatesTest, ::testing::ValuesIn(ShippedEnemies()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Test names may not hold brackets or spaces, so only letters and
                             // digits are kept: "[BOSS] BOSS 3" becomes "BOSSBOSS3". The results
                             // must stay different from one another.
                             std::string name;
                             // isalnum is undefined for negative values, which a plain char can
                             // have; hence the cast inside the loop.
                             for (char c : info.param)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

}  // namespace
}  // namespace vd
