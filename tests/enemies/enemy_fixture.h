// A battle under way with enemies made in code: a manager, a pool, the data folder for the
// health bar, an animator with the enemy parameters, and a recorder of pop-up texts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/floating_text_link.h"
#include "core/game_manager.h"
#include "core/sound_manager.h"
#include "core/spawn_system_helper.h"
#include "enemies/controller_2d.h"
#include "enemies/smart_enemy_grounded.h"
#include "platform/animator.h"
#include "runtime/data/data_source.h"
#include "tests/core/trace_recorder.h"
#include "tests/runtime/animation/animation_json.h"
#include "tests/support/game_fixture.h"

namespace vd::test {

// Every pop-up text sent through the link.
class TextRecorder : public Object, public IFloatingTextShow {
  public:
    // Only the text and its colour are kept. ShowText drops both positions and the last number, so
    // a test cannot tell from here where a text appeared.
    struct Shown {
        std::string message;
        Color color;
    };
    void ShowText(const std::string& message, Vec2, Color textColor, Vec2, int) override {
        shown.push_back({message, textColor});
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const Shown& s : shown) out.push_back(s.message);
        return out;
    }
    // Grows for the whole life of the fixture, so a test that loops over cases clears it before
    // each one.
    std::vector<Shown> shown;
};

class EnemyTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // Taken before the install below, so that TearDown can put back the source that was there
        // before this test.
        savedSource_ = runtime::Engine::Get().scenes().source();
        std::string error;
        ASSERT_TRUE(runtime::InstallDataSource(VALDRENNE_DATA_DIR, error)) << error;
        FloatingTextLink::Attach(&texts);
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        pool = GameObject::Create("Pool")->AddComponent<SpawnSystemHelper>();
        // The name hit stands for both a bool and a trigger, and the any-state transition waits
        // for the trigger. Hit falls back to Idle at exitTime 1, the end of its 0.3 s. No
        // transition leads to Die, so setting isDead alone does not move the animator there.
        controller = ControllerFrom(R"({
            "parameters": [
                {"name": "isFreezing", "type": "bool"}, {"name": "isPoisoning", "type": "bool"},
                {"name": "hit", "type": "bool"}, {"name": "hit", "type": "trigger"},
                {"name": "isDead", "type": "bool"}, {"name": "speed", "type": "float"}],
            "states": [
                {"name": "Idle", "loop": true},
                {"name": "Hit", "length": 0.3,
                 "transitions": [{"to": "Idle", "exitTime": 1}]},
                {"name": "Die", "clip": "Die", "length": 1}],
            "anyState": [{"to": "Hit", "conditions": [{"param": "hit", "mode": "trigger"}]}]
        })");
        GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        // The managers get a frame to start up before the battle begins.
        Frames(1);
        gm->StartGame();
    }
    void TearDown() override {
        // The link was handed the address of a member, so it is detached before the fixture goes
        // away.
        FloatingTextLink::Attach(nullptr);
        GameTest::TearDown();
        // savedSource_ is passed on, not emptied, and SetUp fills it again, so a test may call
        // TearDown and SetUp in the middle of its body. The texts and the effect templates are not
        // reset by that.
        runtime::Engine::Get().setSceneSource(savedSource_);
    }

    // A started enemy with `health`, named as the spawner names its copies.
    SmartEnemyGrounded* MakeEnemy(const std::string& name = "[Enemy] E1(Clone)", int health = 100) {
        GameObject* go = GameObject::Create(name);
        auto* animator = go->AddComponent<Animator>();
        // Reads the member at this moment: a test that wants other states or parameters replaces
        // controller before it makes the enemy.
        animator->runtimeAnimatorController = controller;
        auto* e = go->AddComponent<SmartEnemyGrounded>();
        // Set before the first frame, because the enemy starts with this health. With the default
        // 100, a hit of 40 leaves 60. Fields that matter at start cannot be changed through this
        // helper, since it returns after that frame.
        e->health = health;
        Frames(1);
        return e;
    }
    // A walking enemy with its box and ray-cast controller over the ground of Ground().
    SmartEnemyGrounded* MakeWalker(Vec2 at, bool facingRight = false,
                                   const std::string& name = "[Enemy] E1(Clone)") {
        GameObject* go = GameObject::Create(name);
        go->setLayer(kEnemyLayer);
        go->transform().setPosition(Vec3(at));
        // An enemy faces left as made; a half turn about y makes it face right.
        if (facingRight) go->transform().setEulerAngles({0, 180, 0});
        auto* box = go->AddComponent<BoxCollider2D>();
        box->size = {0.8f, 1.6f};
        box->isTrigger = true;
        auto* mover = go->AddComponent<Controller2D>();
        // The mask holds one bit for each layer, here 1 << 8 = 256. The mover's rays therefore
        // meet the ground but not other enemies, which are on layer 9.
        mover->collisionMask.value = 1 << kGroundLayer;
        auto* animator = go->AddComponent<Animator>();
        animator->runtimeAnimatorController = controller;
        auto* e = go->AddComponent<SmartEnemyGrounded>();
        e->health = 1000;
        Frames(1);
        return e;
    }
    // Flat ground with its top at y = 0.
    static BoxCollider2D* Ground(float width = 60) {
        GameObject* go = GameObject::Create("Ground");
        go->setLayer(kGroundLayer);
        // The box is 1 high and centred at -0.5, so its top is at -0.5 + 0.5 = 0. The default
        // width of 60 reaches from x = -30 to 30.
        go->transform().setPosition({0, -0.5f, 0});
        auto* box = go->AddComponent<BoxCollider2D>();
        box->size = {width, 1};
        return box;
    }
    // A clip that traces under its own name when played.
    static AudioClipRef Clip(const std::string& name) {
        auto c = std::make_shared<AudioClip>();
        c->name = name;
        return c;
    }

    // Layer numbers are bit positions in a collision mask, so they must differ from one another
    // and stay within 0 to 31.
    static constexpr int kGroundLayer = 8;
    static constexpr int kEnemyLayer = 9;
    static constexpr int kBodyPartLayer = 10;
    static constexpr int kFortressLayer = 11;
    static constexpr int kShotLayer = 12;

    // A pooled effect template with `copies` copies; count its active copies with Active.
    GameObject* PooledEffect(const std::string& name, int copies = 5) {
        // The fixture owns the template. The raw pointer handed out stays good when the vector
        // grows, because only the unique_ptr moves and not the object.
        effects_.push_back(std::make_unique<GameObject>(name));
        SpawnSystemHelper::PreloadObject(effects_.back().get(), copies);
        return effects_.back().get();
    }
    static int ActiveCopies(const std::string& templateName) {
        int n = 0;
        // Looks at root objects only: a copy parented to something else is not counted. The name
        // must match exactly, as in "Dust(Clone)" for the template "Dust".
        for (const auto& root : SceneManager::ActiveScene()->roots())
            if (root->name() == templateName + "(Clone)" && root->activeSelf()) ++n;
        return n;
    }

    GameManager* gm = nullptr;
    SpawnSystemHelper* pool = nullptr;
    AnimatorControllerRef controller;
    TextRecorder texts;
    TraceRecorder trace;

  private:
    runtime::SceneSource savedSource_;
    // Templates behind the pooled copies. As members they outlive TearDown, which may still touch
    // those copies.
    std::vector<std::unique_ptr<GameObject>> effects_;
};

}  // namespace vd::test
