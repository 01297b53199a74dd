/*
 * Feeds scripts of one JSON command per line to the headless driver and compares the exit status,
 * the output and the error text. The commands act on a small scene built by the fixture, and they
 * find fields and operations by the names registered for DriverProbe and DriverTally. A test then
 * looks at the same objects, or at Time, Input and Advertising, to see that the engine itself
 * changed. State carries over from one script to the next within a test, so the order of the runs
 * matters.
 */
#include "runtime/backends/headless/driver.h"

#include <sstream>
#include <string>
#include <vector>

#include "platform/advertising.h"
#include "platform/input.h"
#include "platform/reflect.h"
#include "platform/store.h"
#include "platform/time.h"
#include "platform/trace.h"
#include "tests/support/runtime_fixture.h"

namespace vd {

namespace {

// A plain record inside a component, without an identity of its own. Scripts reach its members by
// a dotted path such as "stats.rate", using the names given in Declare.
struct ProbeStats {
    int hits = 0;
    float rate = 1.5f;
    static void Declare(TypeBuilder<ProbeStats>& b) {
        b.field("hits", &ProbeStats::hits);
        b.field("rate", &ProbeStats::rate);
    }
};

// A component with one field of each shape the driver walks, a few operations, and an ad
// listener.
class DriverProbe : public Behaviour, public IRewardedVideoListener {
    VD_COMPONENT(DriverProbe)
  public:
    int health = 100;
    std::string label;
    ProbeStats stats;
    Ref<GameObject> panel;
    Ref<DriverProbe> partner;
    // No frame has the number -1, so Update emits just "Tick" until a test sets a real frame.
    int pingAtFrame = -1;
    std::vector<AdEvent> adEvents;

    // Returns the health that is left, which the driver prints as the result: 100 with an amount
    // of 30 gives 70.
    int Damage(int amount) { return health -= amount; }
    void Restore() { health = 100; }
    // The three variants share one script name, and each returns a different word, so the printed
    // result tells which of them was chosen.
    std::string DescribeInt(int) { return "int"; }
    std::string DescribeText(std::string) { return "text"; }
    std::string DescribePair(int, int) { return "pair"; }

    // Never removes itself: the service must skip a listener that was destroyed.
    void OnEnable() override { Advertising::AddListener(this); }
    void OnRewardedVideo(AdEvent e) override { adEvents.push_back(e); }
    // Emits one event in each frame it runs, so a wait for "Ping" has to pass over the "Tick"
    // events before it, which differ only in their op.
    void Update() override {
        std::string op = Time::frameCount() == pingAtFrame ? "Ping" : "Tick";
        Trace::Emit("broadcast", Value::Object().set("op", op));
    }
};
VD_REGISTER_COMPONENT(DriverProbe, Behaviour) {
    b.field("health", &DriverProbe::health);
    b.field("label", &DriverProbe::label);
    b.field("stats", &DriverProbe::stats);
    b.field("panel", &DriverProbe::panel);
    b.field("partner", &DriverProbe::partner);
    b.op("Damage", &DriverProbe::Damage);
    b.op("Restore", &DriverProbe::Restore);
    // The same name is registered three times. The driver has to choose by the number and type of
    // the arguments: 3 picks the int variant, "x" the text variant and 1,2 the pair.
    b.op("Describe", &DriverProbe::DescribeInt);
    b.op("Describe", &DriverProbe::DescribeText);
    b.op("Describe", &DriverProbe::DescribePair);
}

// A class with only class-wide members, like the game's saved values: reached without an
// instance.
class DriverTally {
  public:
    // Static, so a value written by a script outlives the test. A test that depends on the start
    // value has to set it first.
    static int count;
    static int Stars(int level) { return Store::GetInt("Stars" + std::to_string(level), 0); }
    static void Stars(int level, int stars) {
        Store::SetInt("Stars" + std::to_string(level), stars);
    }
};
int DriverTally::count = 1;
VD_REGISTER_CLASS(DriverTally) {
    b.staticField("count", &DriverTally::count);
    // Stars is overloaded, so its bare address is ambiguous. Assigning it to a pointer of an exact
    // type picks the getter here and the setter on the next line.
    int (*get)(int) = &DriverTally::Stars;
    void (*set)(int, int) = &DriverTally::Stars;
    b.staticOp("Stars", get);
    b.staticOp("Stars", set);
}

// A scene made in code for the "load" command.
class ArenaBuild : public runtime::SceneBuild {
  public:
    // There is no work to spread over steps: progress is 1 from the start and the whole scene is
    // made in Take.
    bool Step() override { return false; }
    float Progress() const override { return 1; }
    // Ownership moves outwards: the object takes the component, the scene's root list takes the
    // object, and the caller takes the scene. The error text stays untouched because this build
    // has no way to fail.
    std::unique_ptr<Scene> Take(std::string&) override {
        auto scene = std::make_unique<Scene>("Arena");
        auto go = std::make_unique<GameObject>("Loaded");
        detail::Access::AttachRaw(go.get(), std::make_unique<DriverProbe>());
        detail::Access::Roots(scene.get()).push_back(std::move(go));
        return scene;
    }
};

// The status is 0 when the whole script ran and 1 when a line failed. Output printed before a
// failure is kept in out.
struct RunResult {
    int status;
    std::string out, err;
};

// Alpha (probe, health 100) with an inactive child Panel, and Beta (probe "beta", 50).
class DriverTest : public test::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // Knows a single scene name. For another name it returns a null build and fills in the
        // error, which the driver appends to its own message, as in "cannot load scene "Nowhere":
        // no such scene".
        runtime::Engine::Get().setSceneSource([](const std::string& name, std::string& error) {
            if (name == "Arena") return std::unique_ptr<runtime::SceneBuild>(new ArenaBuild);
            error = "no such scene";
            return std::unique_ptr<runtime::SceneBuild>();
        });
        // Alpha comes before Beta because commands that name no object are expected to reach
        // Alpha's probe while Alpha is active.
        alpha = GameObject::Create("Alpha");
        a = alpha->AddComponent<DriverProbe>();
        GameObject* panel = GameObject::Create("Panel", &alpha->transform());
        panel->SetActive(false);
        beta = GameObject::Create("Beta");
        beta->transform().setPosition({-2, 1, 0});
        b = beta->AddComponent<DriverProbe>();
        b->health = 50;
        b->label = "beta";
        a->panel = panel;
        a->partner = b;
    }
    void TearDown() override {
        // The scene source is set on the shared engine, so it is taken away again before later
        // tests run.
        runtime::Engine::Get().setSceneSource(nullptr);
        RuntimeTest::TearDown();
    }

    // Runs the script to its end or to its first failing line. The engine is not reset here, so a
    // second call goes on from the state the first one left. Tracing is off by default because
    // event lines would mix with the results that the tests compare as a whole.
    static RunResult Run(const std::string& script, bool trace = false) {
        std::istringstream in(script);
        std::ostringstream out, err;
        runtime::headless::DriverOptions options;
        options.trace = trace;
        int status = runtime::headless::RunScript(in, out, err, options);
        return {status, out.str(), err.str()};
    }

    GameObject* alpha = nullptr;
    GameObject* beta = nullptr;
    DriverProbe* a = nullptr;
    DriverProbe* b = nullptr;
};

TEST_F(DriverTest, CallSelectsInstanceAndOverloadAndPrintsResults) {
    // Seven commands give six lines, since Restore returns nothing and so prints nothing. Alpha
    // goes from 100 to 70; Beta goes from 50 to 45 by object name and then to 40 by "where", whose
    // two conditions must both hold.
    RunResult r = Run(R"({"do":"call","component":"DriverProbe","op":"Damage","args":[30]}
{"do":"call","component":"DriverProbe","op":"Damage","args":[5],"object":"Beta"}
{"do":"call","component":"DriverProbe","op":"Damage","args":[5],"where":{"label":"beta","stats.rate":1.5}}
{"do":"call","component":"DriverProbe","op":"Restore"}
{"do":"call","component":"DriverProbe","op":"Describe","args":[3]}
{"do":"call","component":"DriverProbe","op":"Describe","args":["x"]}
{"do":"call","component":"DriverProbe","op":"Describe","args":[1,2]}
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, R"({"op":"Damage","result":70}
{"op":"Damage","result":45}
{"op":"Damage","result":40}
{"op":"Describe","result":"int"}
{"op":"Describe","result":"text"}
{"op":"Describe","result":"pair"}
)");
    EXPECT_EQ(a->health, 100) << "Restore ran on the first active instance";
}

TEST_F(DriverTest, FieldsReadAndWriteThroughRecordsReferencesAndClasses) {
    // A command with a value writes and prints nothing; one without a value reads and prints, so
    // twelve commands give seven lines. A path may cross a reference and then a record:
    // "partner.stats.hits" on Alpha's probe lands in Beta's stats. An object reference prints as
    // its path in the scene, or null when empty, and is written by object name.
    RunResult r = Run(R"({"do":"field","component":"DriverProbe","name":"health","value":75}
{"do":"field","component":"DriverProbe","name":"health"}
{"do":"field","component":"DriverProbe","name":"stats.rate","value":2.5}
{"do":"field","component":"DriverProbe","name":"stats.rate"}
{"do":"field","component":"DriverProbe","name":"partner.label"}
{"do":"field","component":"DriverProbe","name":"partner.stats.hits","value":4}
{"do":"field","component":"DriverProbe","name":"panel"}
{"do":"field","component":"DriverProbe","object":"Beta","name":"panel"}
{"do":"field","component":"DriverProbe","object":"Beta","name":"panel","value":"Alpha"}
{"do":"field","component":"DriverProbe","name":"enabled"}
{"do":"field","component":"Time","name":"timeScale","value":0.5}
{"do":"field","component":"Time","name":"timeScale"}
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, R"({"component":"DriverProbe","name":"health","value":75}
{"component":"DriverProbe","name":"stats.rate","value":2.5}
{"component":"DriverProbe","name":"partner.label","value":"beta"}
{"component":"DriverProbe","name":"panel","value":"Alpha/Panel"}
{"component":"DriverProbe","name":"panel","value":null}
{"component":"DriverProbe","name":"enabled","value":true}
{"component":"Time","name":"timeScale","value":0.5}
)");
    EXPECT_EQ(b->stats.hits, 4);
    EXPECT_EQ(b->panel.get(), alpha);
    EXPECT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(DriverTest, ClassesAreReachedWithoutAnInstance) {
    DriverTally::count = 1;
    // Two arguments select the setter, which prints nothing, and one selects the getter. Both
    // build the store key "Stars4", so the 3 comes back through the store.
    RunResult r = Run(R"({"do":"field","component":"DriverTally","name":"count","value":7}
{"do":"call","component":"DriverTally","op":"Stars","args":[4,3]}
{"do":"call","component":"DriverTally","op":"Stars","args":[4]}
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "{\"op\":\"Stars\",\"result\":3}\n");
    EXPECT_EQ(DriverTally::count, 7);
}

TEST_F(DriverTest, SelectionPrefersActiveObjectsButReachesInactiveOnes) {
    // With Alpha inactive, the command without an object skips it and reads Beta's 50. Naming
    // Alpha still reaches its probe and reads 100.
    alpha->SetActive(false);
    RunResult r = Run(R"({"do":"field","component":"DriverProbe","name":"health"}
{"do":"field","component":"DriverProbe","object":"Alpha","name":"health"}
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, R"({"component":"DriverProbe","name":"health","value":50}
{"component":"DriverProbe","name":"health","value":100}
)");
}

TEST_F(DriverTest, StoreKeysAreWrittenReadAndDeleted) {
    // Asking for a stored float as an int gives the default 3 and not a converted 1. Without a
    // type, "get" works with ints, and a deleted key falls back to the default like one that was
    // never set.
    RunResult r = Run(R"({"do":"set","key":"Coins","int":500}
{"do":"get","key":"Coins","type":"int","default":0}
{"do":"set","key":"Speed","float":1.25}
{"do":"get","key":"Speed","type":"float"}
{"do":"get","key":"Speed","type":"int","default":3}
{"do":"delete","key":"Coins"}
{"do":"get","key":"Coins","default":9}
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, R"({"key":"Coins","value":500}
{"key":"Speed","value":1.25}
{"key":"Speed","value":3}
{"key":"Coins","value":9}
)");
}

TEST_F(DriverTest, UntilStopsOnTheFrameOfTheMatchingEvent) {
    // The wait must end on frame 5 itself, without running one more frame. A timeout of one second
    // is about 60 frames at 60 fps, so it does not cut the wait short.
    a->pingAtFrame = 5;
    RunResult r = Run(R"({"do":"until","ev":"broadcast","op":"Ping","timeout":1})", true);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Time::frameCount(), 5);
    EXPECT_NE(r.out.find(R"(,"frame":5,"ev":"broadcast","op":"Ping"})"), std::string::npos)
        << r.out;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for a prefix.
    EXPECT_EQ(r.out.rfind("{\"t\":", 0), 0u) << "trace lines start with t, frame, ev";
}

TEST_F(DriverTest, LoadReplacesTheSceneAtOnce) {
    // Alpha went with the old scene, so the last line fails.
    RunResult r = Run(R"({"do":"load","scene":"Arena"}
{"do":"active","object":"Loaded"}
{"do":"active","object":"Alpha"}
)",
                      true);
    // The first two commands ran before the failure, so their output is still there to check. The
    // fixture's pointers belong to the replaced scene, which is why the test looks at nothing but
    // the script's text.
    ASSERT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(R"("ev":"load","scene":"Arena"})"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"("ev":"scene","name":"Arena"})"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"({"active":true})"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("line 3: no object \"Alpha\""), std::string::npos) << r.err;
}

TEST_F(DriverTest, ActiveAnswersForObjectsAndReferenceFields) {
    // A component reference answers for the object it sits on, as "partner" does for Beta. Beta's
    // own "panel" is empty, and that counts as inactive instead of failing the script.
    RunResult r = Run(R"({"do":"active","object":"Alpha/Panel"}
{"do":"active","object":"Alpha"}
{"do":"active","component":"DriverProbe","name":"panel"}
{"do":"active","component":"DriverProbe","name":"partner"}
{"do":"active","component":"DriverProbe","object":"Beta","name":"panel"}
)");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, R"({"active":false}
{"active":true}
{"active":false}
{"active":true}
{"active":false}
)");
}

TEST_F(DriverTest, TapPressesOnOneFrameAndReleasesOnTheNext) {
    ASSERT_EQ(Run(R"({"do":"tap","x":1,"y":0.5,"space":"world"}
{"do":"key","name":"Escape"}
{"do":"frames","n":1})")
                  .status,
              0);
    EXPECT_TRUE(Input::pointerDown());
    EXPECT_TRUE(Input::pointerHeld());
    EXPECT_FALSE(Input::pointerUp());
    // The expected points fit a scale of 108 pixels per world unit around the centre (960, 540),
    // with y growing upwards: x is 960 + 1 * 108 = 1068 and y is 540 + 0.5 * 108 = 594.
    EXPECT_EQ(Input::pointerPosition(), Vec2(1068, 594));
    EXPECT_TRUE(Input::backKeyDown());
    Frames(1);
    EXPECT_FALSE(Input::pointerDown());
    EXPECT_TRUE(Input::pointerUp());
    EXPECT_FALSE(Input::pointerHeld());
    EXPECT_FALSE(Input::backKeyDown()) << "keys last one frame";

    ASSERT_EQ(Run(R"({"do":"click","object":"Beta"}
{"do":"frames","n":1})")
                  .status,
              0);
    EXPECT_TRUE(Input::pointerDown());
    // A click goes to the object's own position. Beta stands at (-2, 1), which gives 960 - 216 =
    // 744 and 540 + 108 = 648.
    EXPECT_EQ(Input::pointerPosition(), Vec2(744, 648));
}

TEST_F(DriverTest, AdNotificationsReachLiveListenersAtOnce) {
    // The frame lets the destruction take effect. Beta's probe has not removed itself as a
    // listener, so the notifications below have to get past a dead entry to reach Alpha's.
    Destroy(beta);
    Frames(1);
    ASSERT_EQ(Run(R"({"do":"ad","event":"loaded"})").status, 0);
    EXPECT_TRUE(Advertising::RewardedVideo().IsLoaded());
    // Neither script runs a frame, so the events recorded below must have been delivered while the
    // commands themselves were carried out.
    ASSERT_EQ(Run(R"({"do":"ad","event":"opening"}
{"do":"ad","event":"rewarded"})")
                  .status,
              0);
    EXPECT_FALSE(Advertising::RewardedVideo().IsLoaded()) << "a shown video is used up";
    EXPECT_EQ(a->adEvents,
              (std::vector<AdEvent>{AdEvent::Loaded, AdEvent::Opening, AdEvent::Rewarded}));
}

TEST_F(DriverTest, FailuresStopTheRunAndNameTheLine) {
    struct Case {
        std::string script;
        const char* message;
    };
    const Case cases[] = {
        {"{\"do\":\"frames\",\"n\":1}\n{\"do\":\"jump\"}\n{\"do\":\"get\",\"key\":\"A\"}",
         "line 2: unknown command \"jump\""},
        {"\n{\"do\":\"until\",\"ev\":\"broadcast\",\"op\":\"Nope\",\"timeout\":0.1}",
         "line 2: until: no event"},
        {"not json", "line 1: bad line"},
        {"[1,2]", "line 1: bad line"},
        {R"({"do":"field","component":"Nobody","name":"x"})", "unknown component or class"},
        {R"({"do":"call","component":"DriverProbe","op":"Damage","args":[1],"object":"Gamma"})",
         "no component DriverProbe on an object \"Gamma\""},
        {R"({"do":"field","component":"DriverProbe","where":{"label":"none"},"name":"health"})",
         "no component DriverProbe where"},
        {R"({"do":"field","component":"DriverProbe","name":"mana"})", "no field \"mana\""},
        {R"({"do":"field","component":"DriverProbe","name":"health.max"})",
         "neither a record nor a reference"},
        {R"({"do":"field","component":"DriverProbe","object":"Beta","name":"panel.x"})",
         "reference \"panel\" is empty"},
        {R"({"do":"call","component":"DriverProbe","op":"Fly"})", "no operation \"Fly\""},
        {R"({"do":"call","component":"DriverProbe","op":"Damage"})", "takes 1 arguments"},
        {R"({"do":"call","component":"DriverProbe","op":"Damage","args":["lots"]})", "argument"},
        {R"({"do":"field","component":"DriverProbe","name":"health","value":"x"})",
         "DriverProbe.health: expected an integer"},
        {R"({"do":"frames","n":-1})", "\"n\" must be"},
        {R"({"do":"set","key":"Coins"})", "one of \"int\" and \"float\""},
        {R"({"do":"ad","event":"paid"})", "unknown ad event"},
        {R"({"do":"load","scene":"Nowhere"})", "cannot load scene \"Nowhere\": no such scene"},
        // Numbers past what the command can count or store.
        {R"({"do":"frames","n":1e300})", "\"n\" must be at most 1000000000 frames"},
        {R"({"do":"frames","n":1000000001})", "\"n\" must be at most 1000000000 frames"},
        {R"({"do":"seconds","s":1e300})", "\"s\" must be at most 1000000000 frames at 60 fps"},
        {R"({"do":"until","ev":"broadcast","op":"Nope","timeout":1e300})",
         "\"timeout\" must be at most 1000000000 frames"},
        {R"({"do":"get","key":"c","default":1e300})",
         "\"default\" must be within the range of an int"},
        {R"({"do":"get","key":"c","default":2147483648})", "range of an int"},
        {R"({"do":"get","key":"c","type":"float","default":-1e300})", "range of a float"},
        {R"({"do":"set","key":"c","float":1e300})",
         "\"float\" must be within the range of a float"},
        {R"({"do":"set","key":"c","int":1e300})", "\"int\": integer out of range"},
        {R"({"do":"field","component":"DriverProbe","name":"stats.rate","value":1e300})",
         "DriverProbe.stats.rate: number out of range"},
        {R"({"do":"tap","x":1e300,"y":0})", "\"x\" must be within the range of a float"},
        {std::string(200000, '['),
         "line 1: bad line: not JSON (line 1, column 513: nested deeper than 512 levels)"},
    };
    for (const Case& c : cases) {
        // Shortened because the deeply nested script would otherwise put 200000 characters into a
        // failure report.
        SCOPED_TRACE(c.script.substr(0, 200));
        RunResult r = Run(c.script);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << "nothing runs after the failing line";
    }
}

}  // namespace
}  // namespace vd
