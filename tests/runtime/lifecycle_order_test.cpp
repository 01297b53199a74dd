// The order of lifecycle hooks for every way a component comes, goes, wakes and sleeps: one
// table of actions and the hooks each one shows, in order.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/reflect.h"
#include "tests/support/runtime_fixture.h"

namespace vd {

namespace {
// Shared by OrderProbe, Keeper and the case table. It outlives Engine::Reset, so teardown hooks of
// one case land here too, until the test clears it.
std::vector<std::string> log;

// Records every hook as "<object>.<hook>"; runs an optional action in its next Update.
class OrderProbe : public Behaviour {
    VD_COMPONENT(OrderProbe)
  public:
    // Runs once, inside the Update that finds it set and after that Update is logged, so hooks it
    // causes follow the "Update" entry. Unset means no action.
    std::function<void()> onUpdate;
    void Awake() override { note("Awake"); }
    void OnEnable() override { note("OnEnable"); }
    void Start() override { note("Start"); }
    void Update() override {
        note("Update");
        if (!onUpdate) return;
        // The member is emptied before the call, so a later Update does not repeat the action. The
        // local copy also keeps the function alive if the action sets onUpdate again.
        auto once = std::exchange(onUpdate, nullptr);
        once();
    }
    void LateUpdate() override { note("LateUpdate"); }
    void FixedUpdate() override { note("FixedUpdate"); }
    void OnDisable() override { note("OnDisable"); }
    void OnDestroy() override { note("OnDestroy"); }

  private:
    // The object's name is read when the hook runs and is the sole tag in the log, so each case
    // needs distinct object names.
    void note(const char* hook) { log.push_back(gameObject()->name() + "." + hook); }
};
VD_REGISTER_COMPONENT(OrderProbe, Behaviour) {}

// Has work in LateUpdate only, and no per-frame work at all.
class LateOnly : public Behaviour {
    VD_COMPONENT(LateOnly)
  public:
    // Number of LateUpdate calls received; the frame test reads it to tell frames spent enabled
    // from frames spent disabled.
    int late = 0;
    void LateUpdate() override { ++late; }
};
VD_REGISTER_COMPONENT(LateOnly, Behaviour) {}

// Survives scene loads from its first Awake on.
class Keeper : public Behaviour {
    VD_COMPONENT(Keeper)
  public:
    // Logs before it asks to be kept. In the table this component is attached after the probe on
    // the same object, so "kept.Keep" follows "kept.Awake" and "kept.OnEnable".
    void Awake() override {
        log.push_back(gameObject()->name() + ".Keep");
        DontDestroyOnLoad(gameObject());
    }
};
VD_REGISTER_COMPONENT(Keeper, Behaviour) {}

// Overrides no hook, so it must not add to the size of a phase list.
class Idle : public Behaviour {
    VD_COMPONENT(Idle)
};
VD_REGISTER_COMPONENT(Idle, Behaviour) {}

using runtime::Engine;
using runtime::Phase;

void Frame() {
    Engine::Get().Step();
}

// On an active object AddComponent runs Awake and OnEnable before it returns. Called from arrange,
// those entries are wiped by the log clear; called from act, they are part of the expected hooks.
OrderProbe* Probe(const std::string& name, Transform* parent = nullptr) {
    return GameObject::Create(name, parent)->AddComponent<OrderProbe>();
}

// Builds a scene the engine does not know yet. Attaching raw, instead of through Create and
// AddComponent, keeps Awake from running until SwitchTo takes the scene.
std::unique_ptr<Scene> SceneWith(const std::vector<std::string>& names) {
    auto scene = std::make_unique<Scene>("Next");
    for (const std::string& n : names) {
        auto go = std::make_unique<GameObject>(n);
        detail::Access::AttachRaw(go.get(), std::make_unique<OrderProbe>());
        // Root order follows the order of the names, and the expected wake order relies on it.
        detail::Access::Roots(scene.get()).push_back(std::move(go));
    }
    return scene;
}

struct Case {
    const char* name;
    std::function<void()> arrange;  // before the log is cleared
    std::function<void()> act;
    std::vector<std::string> hooks;
};

// Built once and reused. The actions look objects up by name when they run, since a pointer stored
// here would not outlive the Reset between cases.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"attach to an active object",
         [] {},
         [] {
             // FixedUpdate comes ahead of Start within a frame, so the new probe misses it in the
             // first frame and gets it in the second.
             Probe("a");
             Frame();
             Frame();
         },
         {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.FixedUpdate",
          "a.Update", "a.LateUpdate"}},
        {"attach to an inactive object, then activate",
         [] {},
         [] {
             GameObject* go = GameObject::Create("a");
             go->SetActive(false);
             go->AddComponent<OrderProbe>();
             Frame();
             // The marker is the first expected entry, which proves that neither attaching to the
             // inactive object nor the frame after it logged a hook.
             log.push_back("--");
             go->SetActive(true);
             Frame();
         },
         // Not started yet, so no FixedUpdate before Start.
         {"--", "a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}},
        {"disable, a frame, enable",
         [] { Probe("a"); },
         [] {
             // Arrange ran no frame, so the probe is awake but not started. The frame spent
             // disabled must not start it; Start comes once it is enabled again.
             auto* p = GameObject::Find("a")->GetComponent<OrderProbe>();
             p->setEnabled(false);
             Frame();
             p->setEnabled(true);
             Frame();
         },
         {"a.OnDisable", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}},
        {"deactivate and reactivate a parent",
         [] {
             Probe("p");
             Probe("c", &GameObject::Find("p")->transform());
             Frame();
         },
         [] {
             GameObject* p = GameObject::Find("p");
             // Waking again repeats neither Awake nor Start. The parent goes before the child, and
             // each phase visits both objects before the next phase begins.
             p->SetActive(false);
             Frame();
             p->SetActive(true);
             Frame();
         },
         {"p.OnDisable", "c.OnDisable", "p.OnEnable", "c.OnEnable", "p.FixedUpdate",
          "c.FixedUpdate", "p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate"}},
        {"move under an inactive parent and back",
         [] {
             GameObject::Create("hidden")->SetActive(false);
             Probe("a");
             Frame();
         },
         [] {
             GameObject* a = GameObject::Find("a");
             // The inactive object cannot be found by name. It was created first after the reset,
             // so it is root 0.
             GameObject* hidden = a->scene()->roots()[0].get();
             // Moving under an inactive parent acts as a deactivation and moving out as an
             // activation, though the object's own active flag is not touched.
             a->transform().SetParent(&hidden->transform());
             Frame();
             a->transform().SetParent(nullptr);
             Frame();
         },
         {"a.OnDisable", "a.OnEnable", "a.FixedUpdate", "a.Update", "a.LateUpdate"}},
        {"destroy an object with a child",
         [] {
             Probe("p");
             Probe("c", &GameObject::Find("p")->transform());
             Frame();
         },
         [] {
             // Destruction waits for the end of the frame, so both objects still get all their
             // updates. The parent then finishes OnDisable and OnDestroy before the child begins,
             // and the second frame adds nothing.
             Destroy(GameObject::Find("p"));
             Frame();
             Frame();
         },
         {"p.FixedUpdate", "c.FixedUpdate", "p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate",
          "p.OnDisable", "p.OnDestroy", "c.OnDisable", "c.OnDestroy"}},
        {"destroy a component: no more updates in that frame",
         [] {
             Probe("a");
             Probe("b");
             Frame();
         },
         [] {
             // Unlike an object, a component marked for destruction gets no more updates, even in
             // the current frame; its OnDisable and OnDestroy still wait for the end of that
             // frame.
             Destroy(GameObject::Find("b")->GetComponent<OrderProbe>());
             Frame();
             Frame();
         },
         {"a.FixedUpdate", "a.Update", "a.LateUpdate", "b.OnDisable", "b.OnDestroy",
          "a.FixedUpdate", "a.Update", "a.LateUpdate"}},
        {"a scene switch",
         [] { Probe("old"); },
         [] {
             // The old scene is gone before the new one wakes. "old" never ran a frame, so it gets
             // OnDisable and OnDestroy without ever having started.
             Engine::Get().SwitchTo(SceneWith({"n1", "n2"}));
             Frame();
         },
         {"old.OnDisable", "old.OnDestroy", "n1.Awake", "n1.OnEnable", "n2.Awake", "n2.OnEnable",
          "n1.Start", "n2.Start", "n1.Update", "n2.Update", "n1.LateUpdate", "n2.LateUpdate"}},
        {"a scene switch whose first object keeps itself",
         [] {},
         [] {
             auto scene = SceneWith({"kept", "next"});
             // Keeping the first root while the scene is still waking must not make the engine
             // skip "next", whose hooks are expected right after. No frame runs, so no Start
             // appears.
             detail::Access::AttachRaw(detail::Access::Roots(scene.get())[0].get(),
                                       std::make_unique<Keeper>());
             Engine::Get().SwitchTo(std::move(scene));
         },
         {"kept.Awake", "kept.OnEnable", "kept.Keep", "next.Awake", "next.OnEnable"}},
        {"a reset, persistent objects first",
         [] {
             Probe("scene");
             // Created second yet torn down first, which tells the persistent-first rule apart
             // from creation order.
             DontDestroyOnLoad(Probe("kept")->gameObject());
             Frame();
         },
         [] { Engine::Get().Reset(); },
         {"kept.OnDisable", "kept.OnDestroy", "scene.OnDisable", "scene.OnDestroy"}},
        {"updates keep creation order after a re-enable",
         [] {
             Probe("a");
             Probe("b");
             Frame();
         },
         [] {
             auto* a = GameObject::Find("a")->GetComponent<OrderProbe>();
             // Were a re-enabled component put at the end of its lists, b would come before a in
             // the phases below.
             a->setEnabled(false);
             a->setEnabled(true);
             Frame();
         },
         {"a.OnDisable", "a.OnEnable", "a.FixedUpdate", "b.FixedUpdate", "a.Update", "b.Update",
          "a.LateUpdate", "b.LateUpdate"}},
        {"an update switches others: later ones follow at once, earlier ones next frame",
         [] {
             Probe("early");
             Probe("mid");
             Probe("off");
             Probe("late");
             Frame();
             GameObject::Find("off")->SetActive(false);
             GameObject::Find("early")->SetActive(false);
         },
         [] {
             auto* mid = GameObject::Find("mid")->GetComponent<OrderProbe>();
             // Found before the first frame: Find sees active objects only.
             GameObject* early = mid->gameObject()->scene()->roots()[0].get();
             GameObject* off = mid->gameObject()->scene()->roots()[2].get();
             // When this runs in mid's Update, early's turn has passed, so early first shows up in
             // LateUpdate. "off" is still ahead and updates in this frame, while "late" is
             // switched off before its turn and gets no Update.
             mid->onUpdate = [early, off] {
                 early->SetActive(true);
                 off->SetActive(true);
                 GameObject::Find("late")->SetActive(false);
             };
             Frame();
         },
         {"mid.FixedUpdate", "late.FixedUpdate", "mid.Update", "early.OnEnable", "off.OnEnable",
          "late.OnDisable", "off.Update", "early.LateUpdate", "mid.LateUpdate", "off.LateUpdate"}},
        {"an object created during Update waits for the next frame",
         [] { Probe("a"); },
         [] {
             auto* a = GameObject::Find("a")->GetComponent<OrderProbe>();
             // Awake and OnEnable run inside a's Update. Start waits for the next frame, where it
             // falls after a.FixedUpdate and before a.Update.
             a->onUpdate = [] { Probe("new"); };
             Frame();
             Frame();
         },
         {"a.Start", "a.Update", "new.Awake", "new.OnEnable", "a.LateUpdate", "a.FixedUpdate",
          "new.Start", "a.Update", "new.Update", "a.LateUpdate", "new.LateUpdate"}},
    };
    return cases;
}

class LifecycleOrderTest : public test::RuntimeTest {};

TEST_F(LifecycleOrderTest, EachActionShowsItsHooksInOrder) {
    for (const Case& c : Cases()) {
        // Reset comes before arrange and the clear after it, so neither the previous case's
        // teardown nor this case's preparation reaches the comparison. EXPECT lets the remaining
        // cases run after a failure.
        Engine::Get().Reset();
        c.arrange();
        log.clear();
        c.act();
        EXPECT_EQ(log, c.hooks) << c.name;
    }
}

}  // namespace
}  // namespace vd

namespace vd {
namespace {

TEST_F(LifecycleOrderTest, AFrameVisitsOnlyStartedEnabledComponentsWithWorkInThePhase) {
    auto& life = Engine::Get().lifecycle();
    // Reads the three list sizes as {FixedUpdate, Update, LateUpdate}. After Start the probe
    // counts in each and LateOnly in the last, which gives {1, 1, 2}.
    auto sizes = [&life] {
        return std::vector<size_t>{life.phaseSize(Phase::FixedUpdate),
                                   life.phaseSize(Phase::Update),
                                   life.phaseSize(Phase::LateUpdate)};
    };
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Idle>();
    auto* late = go->AddComponent<LateOnly>();
    go->AddComponent<OrderProbe>();
    EXPECT_EQ(sizes(), (std::vector<size_t>{0, 0, 0})) << "nothing before Start";
    Frame();
    EXPECT_EQ(sizes(), (std::vector<size_t>{1, 1, 2}));
    EXPECT_EQ(late->late, 1);

    late->setEnabled(false);
    // Read with no frame in between: disabling takes the component off its list at once, from 2 to
    // 1 in LateUpdate.
    EXPECT_EQ(sizes(), (std::vector<size_t>{1, 1, 1}));
    go->SetActive(false);
    EXPECT_EQ(sizes(), (std::vector<size_t>{0, 0, 0}));
    // Copies waiting inactive in a pool cost the frame nothing.
    for (int i = 0; i < 50; ++i) Instantiate(go);
    // The copies are made from an inactive object, so they must enter neither a phase list nor the
    // start queue.
    Frame();
    EXPECT_EQ(sizes(), (std::vector<size_t>{0, 0, 0}));
    EXPECT_EQ(life.startQueueSize(), 0u);

    go->SetActive(true);
    late->setEnabled(true);
    Frame();
    EXPECT_EQ(sizes(), (std::vector<size_t>{1, 1, 2}));
    // One frame before the disabling and one after the enabling; the frame spent inactive did not
    // count.
    EXPECT_EQ(late->late, 2);
    Destroy(late);
    EXPECT_EQ(sizes(), (std::vector<size_t>{1, 1, 1}))
        << "a component being destroyed is skipped at once";
    Frame();
    // The component itself lasts until the end of the frame, so the look-up is made after Frame,
    // and the pointer "late" is not used from here on.
    EXPECT_EQ(go->GetComponent<LateOnly>(), nullptr);
    EXPECT_EQ(sizes(), (std::vector<size_t>{1, 1, 1}));
}

}  // namespace
}  // namespace vd
