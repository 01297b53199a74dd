/*
 * Runs small scenes through the engine and compares the hooks that components receive, in order,
 * with what activation, destruction and spawning should cause. HookRecorder appends each hook to
 * one shared list, and helper components create objects at awkward moments: in Start, in Update
 * and in OnDestroy. A test builds objects, advances frames or game time through the fixture, then
 * checks the list or the state of references. The last tests leave hooks aside and check look-ups
 * by name and type and the arithmetic of nested transforms.
 */
#include <string>
#include <vector>

#include "platform/reflect.h"
#include "platform/time.h"
#include "tests/support/runtime_fixture.h"

namespace vd {

namespace {
// One list for the whole file; the fixture empties it before each test, and a test may clear it
// again to drop its preparation.
std::vector<std::string> seen;

// Records every hook it receives as "<object>.<hook>".
class HookRecorder : public Behaviour {
    VD_COMPONENT(HookRecorder)
  public:
    std::string spawnOnStart;  // name of an object to create in Start
    void Awake() override { log("Awake"); }
    void OnEnable() override { log("OnEnable"); }
    void Start() override {
        log("Start");
        if (!spawnOnStart.empty()) {
            // The spawned recorder has its own spawnOnStart left unset, so the chain ends after
            // one object.
            GameObject::Create(spawnOnStart)->AddComponent<HookRecorder>();
        }
    }
    void Update() override { log("Update"); }
    void LateUpdate() override { log("LateUpdate"); }
    void OnDisable() override { log("OnDisable"); }
    void OnDestroy() override { log("OnDestroy"); }

  private:
    void log(const char* hook) { seen.push_back(gameObject()->name() + "." + hook); }
};
VD_REGISTER_COMPONENT(HookRecorder, Behaviour) {
    b.field("spawnOnStart", &HookRecorder::spawnOnStart);
}

// Creates a HookRecorder object during its Update.
class Spawner : public Behaviour {
    VD_COMPONENT(Spawner)
  public:
    bool done = false;
    void Update() override {
        if (done) return;
        // Set before the object is created, so the two frames of the test yield a single "late".
        done = true;
        GameObject::Create("late")->AddComponent<HookRecorder>();
    }
};
VD_REGISTER_COMPONENT(Spawner, Behaviour) {}

// Leaves debris behind when destroyed, as dying enemies do.
class SpawnsOnDestroy : public Behaviour {
    VD_COMPONENT(SpawnsOnDestroy)
  public:
    // Creates an object while its own scene may be in the middle of being torn down, which is the
    // situation the teardown test needs.
    void OnDestroy() override { GameObject::Create("debris")->AddComponent<HookRecorder>(); }
};
VD_REGISTER_COMPONENT(SpawnsOnDestroy, Behaviour) {}

size_t liveComponents() {
    const auto& all = detail::AllComponents();
    // The table can hold null slots, so its size is not the number of live components; just the
    // non-null entries count.
    return static_cast<size_t>(std::count_if(all.begin(), all.end(), [](auto* c) { return c; }));
}

class LifecycleTest : public test::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // Cleared after the base set-up, so whatever was logged up to here is dropped.
        seen.clear();
    }
};

TEST_F(LifecycleTest, SceneObjectsAllWakeBeforeAnyStart) {
    auto scene = std::make_unique<Scene>("S");
    auto a = std::make_unique<GameObject>("a");
    // Raw attachment runs no hooks. SwitchTo wakes the finished scene, a completely before b, and
    // Start waits for the frame.
    detail::Access::AttachRaw(a.get(), std::make_unique<HookRecorder>());
    auto b = std::make_unique<GameObject>("b");
    detail::Access::AttachRaw(b.get(), std::make_unique<HookRecorder>());
    detail::Access::Roots(scene.get()).push_back(std::move(a));
    detail::Access::Roots(scene.get()).push_back(std::move(b));
    runtime::Engine::Get().SwitchTo(std::move(scene));
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable",
                                              "a.Start", "b.Start", "a.Update", "b.Update",
                                              "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectsSpawnedWhileASceneIsTornDownGoWithIt) {
    for (int i = 0; i < 5; ++i) GameObject::Create("enemy")->AddComponent<SpawnsOnDestroy>();
    // Each of the five enemies adds a debris object during this call. The debris must be destroyed
    // within the same call; otherwise its components would stay registered or turn up in the next
    // scene.
    runtime::Engine::Get().SwitchTo(std::make_unique<Scene>("Next"));
    EXPECT_EQ(liveComponents(), 0u) << "a component of a freed object is still registered";
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "debris.OnDestroy"), 5);
    // Frames run afterwards to show that nothing delayed arrives in the new scene.
    Frames(2);
    EXPECT_TRUE(SceneManager::ActiveScene()->roots().empty());
}

TEST_F(LifecycleTest, HooksAcrossActivationAndDestruction) {
    GameObject* go = GameObject::Create("x");
    go->SetActive(false);
    go->AddComponent<HookRecorder>();
    EXPECT_TRUE(seen.empty()) << "no Awake while inactive";
    Frames(1);
    EXPECT_TRUE(seen.empty()) << "no Start while inactive";

    go->SetActive(true);
    Frames(1);
    // Switched off and on with no frame between: OnDisable and OnEnable run at once, and the next
    // frame goes straight to Update, as Start has already run.
    go->SetActive(false);
    go->SetActive(true);
    Destroy(go);
    EXPECT_EQ(seen.back(), "x.OnEnable") << "Destroy waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"x.Awake", "x.OnEnable", "x.Start", "x.Update",
                                        "x.LateUpdate", "x.OnDisable", "x.OnEnable", "x.Update",
                                        "x.LateUpdate", "x.OnDisable", "x.OnDestroy"}));
}

TEST_F(LifecycleTest, ObjectsCreatedDuringAFrameStartBeforeTheirFirstUpdate) {
    GameObject::Create("spawner")->AddComponent<Spawner>();
    auto* starter = GameObject::Create("starter")->AddComponent<HookRecorder>();
    starter->spawnOnStart = "fromStart";
    // The second frame is needed for "late": created in the first frame's Update, it starts and
    // updates for the first time in the second.
    Frames(2);
    auto pos = [](const std::string& s) {
        // Index of the first occurrence. An entry that was never logged gives seen.size(), so a
        // missing left-hand hook fails the comparisons below.
        return std::find(seen.begin(), seen.end(), s) - seen.begin();
    };
    // Created in Start: starts in the same frame, before the first Update of anyone.
    EXPECT_LT(pos("fromStart.Start"), pos("starter.Update"));
    // Created in Update: no Update in that frame; Start comes first on the next.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "late.Update"), 1);
    EXPECT_LT(pos("late.Start"), pos("late.Update"));
    EXPECT_LT(pos("late.Awake"), pos("starter.LateUpdate")) << "Awake runs at once";
}

TEST_F(LifecycleTest, DisabledComponentDoesNotStartUntilEnabled) {
    auto* r = GameObject::Create("x")->AddComponent<HookRecorder>();
    // AddComponent has already run Awake and OnEnable, so disabling adds OnDisable, and the two
    // frames after it add nothing.
    r->setEnabled(false);
    Frames(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"x.Awake", "x.OnEnable", "x.OnDisable"}));
    r->setEnabled(true);
    Frames(1);
    EXPECT_EQ(seen.back(), "x.LateUpdate");
    EXPECT_NE(std::find(seen.begin(), seen.end(), "x.Start"), seen.end());
}

TEST_F(LifecycleTest, DestroyingOneComponentDisablesOnlyWhatWasEnabled) {
    GameObject* go = GameObject::Create("x");
    auto* on = go->AddComponent<HookRecorder>();
    auto* off = go->AddComponent<HookRecorder>();
    // Disabled before the clear, so its OnDisable is not in the list. What remains is OnDisable
    // and OnDestroy for "on" and a lone OnDestroy for "off".
    off->setEnabled(false);
    seen.clear();
    Destroy(on);
    Destroy(off);
    Frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"x.OnDisable", "x.OnDestroy", "x.OnDestroy"}));
    EXPECT_EQ(go->GetComponent<HookRecorder>(), nullptr);
}

TEST_F(LifecycleTest, WeakReferencesTestFalseOnceDestroyed) {
    GameObject* parent = GameObject::Create("parent");
    GameObject* child = GameObject::Create("child", &parent->transform());
    Ref<GameObject> rp(parent), rc(child);
    Ref<HookRecorder> comp(child->AddComponent<HookRecorder>());
    // Destroying the parent takes the child and the child's component along, so the three
    // references end together.
    Destroy(parent);
    EXPECT_TRUE(rp && rc && comp) << "still alive until the end of the frame";
    Frames(1);
    EXPECT_FALSE(rp);
    EXPECT_FALSE(rc);
    EXPECT_FALSE(comp);
    EXPECT_EQ(comp.get(), nullptr);
    EXPECT_EQ(GameObject::Find("parent"), nullptr);
}

TEST_F(LifecycleTest, DestroyAfterDelayCountsGameTime) {
    Ref<GameObject> go(GameObject::Create("x"));
    Destroy(go.get(), 0.5f);
    Seconds(0.45);
    EXPECT_TRUE(go);
    Time::setTimeScale(0);
    Seconds(2);
    EXPECT_TRUE(go) << "frozen with time";
    Time::setTimeScale(1);
    Seconds(0.1);
    EXPECT_FALSE(go);
}

TEST_F(LifecycleTest, FindAndComponentLookUps) {
    GameObject* root = GameObject::Create("Canvas");
    GameObject* panel = GameObject::Create("PauseUI", &root->transform());
    auto* inner = GameObject::Create("Button", &panel->transform())->AddComponent<HookRecorder>();
    // The button keeps its own active flag but counts as inactive through its parent, which is
    // what the look-ups below depend on.
    panel->SetActive(false);
    EXPECT_EQ(GameObject::Find("Canvas/PauseUI"), nullptr) << "Find sees active objects only";
    // Transform::Find takes a path relative to itself and, unlike GameObject::Find, also returns
    // inactive objects.
    EXPECT_EQ(root->transform().Find("PauseUI/Button"), &inner->transform());
    EXPECT_EQ(root->GetComponentInChildren<HookRecorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<HookRecorder>(true), inner);
    // The search upwards begins at the object itself, so it finds the component it was called on.
    EXPECT_EQ(inner->GetComponentInParent<HookRecorder>(), inner);
    EXPECT_TRUE(FindObjectsOfType<HookRecorder>().empty());
    EXPECT_EQ(FindObjectsOfType<HookRecorder>(true).size(), 1u);
    EXPECT_EQ(inner->gameObject()->path(), "Canvas/PauseUI/Button");
}

TEST_F(LifecycleTest, TransformHierarchyKeepsWorldPlacement) {
    GameObject* parent = GameObject::Create("p");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setEulerAngles({0, 0, 90});
    parent->transform().setLocalScale({2, 2, 1});
    GameObject* child = GameObject::Create("c");
    child->transform().setPosition({10, 2, 0});
    // The world placement is kept and the local one derived: the offset (0, 2, 0), turned back by
    // 90 degrees, is (2, 0, 0), and divided by the scale of 2 it is (1, 0, 0).
    child->transform().SetParent(&parent->transform());
    Vec3 local = child->transform().localPosition();
    EXPECT_NEAR(local.x, 1, 1e-5);
    EXPECT_NEAR(local.y, 0, 1e-5);
    Vec3 world = child->transform().position();
    EXPECT_NEAR(world.x, 10, 1e-5);
    EXPECT_NEAR(world.y, 2, 1e-5);
    EXPECT_NEAR(child->transform().eulerAngles().z, 0, 1e-3);
    parent->transform().Translate({1, 0, 0});  // along its own x, which points up
    // The step is turned with the parent but not scaled: y rises by 1, not 2.
    EXPECT_NEAR(parent->transform().position().y, 1, 1e-5);
    EXPECT_NEAR(Quat::Euler({0, 0, 30}).eulerAngles().z, 30, 1e-3);
    EXPECT_NEAR(Quat::Euler({0, 180, 0}).eulerAngles().y, 180, 1e-3);
}

}  // namespace
}  // namespace vd
