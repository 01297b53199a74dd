/*
 * Tests the Animator component and the loader of its controllers. Most tests drive one object with
 * the kFighter controller: they set parameters or call Play, step frames of 1/60 s, then read the
 * state name, the normalized time or the list of event calls. Transitions are taken while frames
 * run, whereas Play and a replaced controller show at once. An EventProbe on the object writes the
 * events it receives to the shared list, and one test adds a skeleton to see that it follows the
 * states. The last two tests use the loader alone, without any object.
 */
#include "platform/animator.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/skeleton.h"
#include "runtime/ops.h"
#include "tests/core/trace_recorder.h"
#include "tests/runtime/animation/animation_json.h"
#include "tests/support/runtime_fixture.h"

namespace vd {

namespace {

// Shared by all probes, so it shows the order of calls across components; SetUp empties it because
// it outlives each test.
std::vector<std::string> calls;

// Receives animation events.
class EventProbe : public Behaviour {
    // Makes the class known to the engine's type system; the registration below supplies its field
    // and operations.
    VD_COMPONENT(EventProbe)
  public:
    // Tells apart the calls of two probes on one object.
    std::string tag = "a";
    void Hit() { calls.push_back(tag + ".Hit"); }
    void Note(const std::string& s) { calls.push_back(tag + ".Note:" + s); }
};
// Clip events name their receiver by text, so a method can be reached from a controller only under
// the name given here.
VD_REGISTER_COMPONENT(EventProbe, Behaviour) {
    b.field("tag", &EventProbe::tag);
    b.op("Hit", &EventProbe::Hit);
    b.op("Note", &EventProbe::Note);
}

// Idle loops (1 s) with events at its start and middle; Attack (0.5 s) returns to Idle at its
// end; the any-state transitions lead to Hurt (may restart itself) and Dead (may not).
const char* kFighter = R"({
  "parameters": [
    {"name": "hit", "type": "bool"},
    {"name": "hit", "type": "trigger"},
    {"name": "attack", "type": "trigger"},
    {"name": "speed", "type": "float", "default": 0},
    {"name": "level", "type": "int", "default": 0}
  ],
  "states": [
    {"name": "Idle", "clip": "idle", "length": 1, "loop": true,
     "events": [{"time": 0.5, "op": "Note", "arg": "half"}, {"time": 0, "op": "Note", "arg": "start"}],
     "transitions": [
       {"to": "Attack", "conditions": [{"param": "attack", "mode": "trigger"}]},
       {"to": "Walk", "conditions": [{"param": "speed", "mode": "greater", "value": 0.1}]}]},
    {"name": "Walk", "clip": "walk", "length": 0.5, "loop": true,
     "transitions": [{"to": "Idle", "conditions": [{"param": "speed", "mode": "less", "value": 0.1}]}]},
    {"name": "Attack", "clip": "attack", "length": 0.5,
     "events": [{"time": 0.25, "op": "Hit", "arg": 7}, {"time": 0.3, "op": "Nobody"}],
     "transitions": [{"to": "Idle", "exitTime": 1}]},
    {"name": "Hurt", "clip": "hurt", "length": 0.25, "transitions": [{"to": "Idle", "exitTime": 1}]},
    {"name": "Dead", "clip": "die", "length": 2},
    {"name": "Limp", "clip": "walk", "length": 3}
  ],
  "anyState": [
    {"to": "Hurt", "conditions": [{"param": "hit", "mode": "trigger"}], "canTransitionToSelf": true},
    {"to": "Dead", "conditions": [{"param": "level", "mode": "equals", "value": 9}]}
  ]
})";

class AnimatorTest : public test::RuntimeTest {
  protected:
    // The probe is added before the animator, and no frame has run when a test begins, so the Idle
    // event at time 0 is still to come.
    void SetUp() override {
        RuntimeTest::SetUp();
        calls.clear();
        go = GameObject::Create("fighter");
        go->AddComponent<EventProbe>();
        anim = go->AddComponent<Animator>();
        anim->runtimeAnimatorController = test::ControllerFrom(kFighter);
    }
    GameObject* go = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, TriggerWaitsUntilATransitionUsesItAndIsThenConsumed) {
    // Above the 0.1 that Idle's transition to Walk asks for.
    anim->SetFloat("speed", 1);
    Frames(1);
    ASSERT_TRUE(anim->IsInState("Walk"));
    anim->SetTrigger("attack");  // Walk has no transition on it: it stays set
    Frames(5);
    EXPECT_TRUE(anim->IsInState("Walk"));
    anim->SetFloat("speed", 0);
    // Two frames because one transition is taken per frame.
    Frames(2);  // Walk -> Idle, then Idle -> Attack on the waiting trigger
    EXPECT_TRUE(anim->IsInState("Attack"));
    // One second covers the 0.5 s attack and leaves time for a second one to begin if the trigger
    // were still set; the single Hit shows that none did.
    Frames(60);  // back to Idle once, and not into Attack again
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a.Hit"), 1);
}

TEST_F(AnimatorTest, ExitTimeTransitionFiresWhenTheClipEnds) {
    anim->Play("Attack");
    EXPECT_TRUE(anim->IsInState("Attack")) << "Play switches at once";
    EXPECT_FLOAT_EQ(anim->GetNormalizedTime(), 0);
    // 27 / 60 = 0.45 s, and 0.45 / 0.5 gives the 0.9 expected below.
    Frames(27);  // 0.45 s of a 0.5 s clip
    EXPECT_TRUE(anim->IsInState("Attack"));
    EXPECT_NEAR(anim->GetNormalizedTime(), 0.9, 1e-4);
    // 32 frames make 0.533 s, past the end of the clip. Idle has then run for a few hundredths of
    // its 1 s, well under 0.1.
    Frames(5);
    EXPECT_TRUE(anim->IsInState("Idle"));
    EXPECT_LT(anim->GetNormalizedTime(), 0.1);
}

TEST_F(AnimatorTest, AnyStateTransitionsRestartTheStateOnlyWhenAllowed) {
    anim->SetTrigger("hit");
    // 0.1 s, which is short of Hurt's 0.25 s, so the state has not yet left by its exit time.
    Frames(6);
    ASSERT_TRUE(anim->IsInState("Hurt"));
    const float before = anim->GetNormalizedTime();
    anim->SetTrigger("hit");  // Hurt may restart itself
    Frames(1);
    EXPECT_TRUE(anim->IsInState("Hurt"));
    // The state name is the same before and after a restart, so the time falling back is what
    // proves it.
    EXPECT_LT(anim->GetNormalizedTime(), before);

    anim->SetInteger("level", 9);  // Dead may not: the condition keeps holding
    Frames(1);
    ASSERT_TRUE(anim->IsInState("Dead"));
    Frames(30);
    EXPECT_TRUE(anim->IsInState("Dead"));
    // The frame that enters Dead also advances it, so 1 + 30 = 31 frames count: 31 / 60 s of a 2 s
    // clip is about 0.258. Entering the state again on each frame would keep this near 0.
    EXPECT_NEAR(anim->GetNormalizedTime(), 31.0 / 60 / 2, 1e-4);
}

TEST_F(AnimatorTest, EventsFireOncePerPassOfTheClipOnEveryComponent) {
    // A second probe on the same object; an event calls both, in the order they were added.
    go->AddComponent<EventProbe>()->tag = "b";
    test::TraceRecorder trace;
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Note:start", "b.Note:start"}))
        << "an event at time 0 fires at the start of the pass";
    calls.clear();
    // With the frame before, 70 frames make about 1.167 s. The half at 0.5 s comes first and the
    // start of the second pass at 1 s after it, although the controller lists them the other way
    // round.
    Frames(69);  // to 70/60 s: past the middle, then into the second pass
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Note:half", "b.Note:half", "a.Note:start",
                                               "b.Note:start"}));
    calls.clear();
    // The step goes from about 1.167 s to 4.167 s. It crosses the halves at 1.5, 2.5 and 3.5 and
    // the starts at 2, 3 and 4, so none may be skipped or merged.
    runtime::Engine::Get().Step(3.0);  // one huge frame over three more passes
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a.Note:half"), 3);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a.Note:start"), 3);

    calls.clear();
    anim->Play("Attack");
    // 20 frames are 0.333 s, past the events at 0.25 and 0.3 but before the clip ends at 0.5.
    Frames(20);
    // Hit takes no argument: it is called without the event's 7; "Nobody" reaches no one.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Hit", "b.Hit"}));
    // An event without a receiver must leave no entry in the trace either.
    EXPECT_TRUE(trace.events.empty());
}

// The skeleton beside the animator has "idle" (a slow arm turn) and "attack", but no "walk".
TEST_F(AnimatorTest, EachStateEnteredPlaysItsClipOnTheSkeletonBeside) {
    auto* skel = go->AddComponent<SkeletonAnimation>();
    skel->skeletonDataAsset = test::SkeletonFrom(R"({
      "bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
      "animations": {
        "idle": {"duration": 1,
                 "bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 60}]}}},
        "attack": {"duration": 0.5, "bones": {"arm": {"rotate": [{"time": 0, "angle": -90}]}}}}})");
    // Both helpers read the skeleton when called, so they give the pose after the latest frame.
    auto playing = [&] { return skel->GetCurrentAnimationName(0); };
    auto arm = [&] { return skel->FindBone("arm")->rotation; };

    Frames(30);
    EXPECT_EQ(playing(), "idle") << "the default state shows from the first frame";
    EXPECT_TRUE(skel->state().GetCurrent(0)->loop);
    // Half of the 1 s turn to 60 degrees. The arm turns 1 degree a frame, so the tolerance is a
    // frame and a half.
    EXPECT_NEAR(arm(), 30, 1.5) << "the skeleton runs along with the state";

    anim->SetTrigger("attack");
    Frames(1);
    ASSERT_TRUE(anim->IsInState("Attack"));
    EXPECT_EQ(playing(), "attack");
    EXPECT_FALSE(skel->state().GetCurrent(0)->loop) << "a state that does not loop";
    // The attack has a single key, which holds for the whole clip, so the value is exact on any
    // frame.
    EXPECT_FLOAT_EQ(arm(), -90);

    // 33 frames with the one before, or 0.55 s, go just past the 0.5 s attack. Had idle resumed
    // from its old place the arm would stand near 30 degrees, not below 10.
    Frames(32);  // back to Idle at the end of the attack: idle starts over
    ASSERT_TRUE(anim->IsInState("Idle"));
    EXPECT_EQ(playing(), "idle");
    EXPECT_LT(arm(), 10);

    anim->SetFloat("speed", 1);  // Walk: the skeleton has no such animation and keeps idling
    Frames(10);
    ASSERT_TRUE(anim->IsInState("Walk"));
    EXPECT_EQ(playing(), "idle");

    anim->Play("Attack");  // a state played by name shows on the same frame
    // Back to 0, so that Idle, whenever it is entered again, does not leave for Walk.
    anim->SetFloat("speed", 0);
    Frames(1);
    EXPECT_EQ(playing(), "attack");

    // The animator itself goes on to Idle, but the disabled skeleton keeps the name of the
    // animation it had.
    skel->setEnabled(false);  // a switched-off skeleton is left alone
    anim->Play("Idle");
    Frames(1);
    EXPECT_EQ(playing(), "attack");
}

TEST_F(AnimatorTest, BoolAndTriggerOfOneNameAreSeparate) {
    // kFighter declares "hit" twice, once as a bool and once as a trigger; the any-state
    // transition to Hurt waits for the trigger.
    anim->SetBool("hit", true);
    Frames(3);
    EXPECT_TRUE(anim->IsInState("Idle")) << "the bool does not set the trigger";
    EXPECT_TRUE(anim->GetBool("hit"));
    anim->SetTrigger("hit");
    Frames(1);
    EXPECT_TRUE(anim->IsInState("Hurt"));
    EXPECT_TRUE(anim->GetBool("hit")) << "consuming the trigger leaves the bool";
    anim->SetBool("hit", false);
    EXPECT_FALSE(anim->GetBool("hit"));
}

TEST_F(AnimatorTest, OneNameUsedBothWaysReachesTheOnlyParameterOfThatName) {
    struct Case {
        const char* type;
        const char* mode;
        bool setAsBool;  // set with SetBool(true), else with SetTrigger
    };
    // The first case sets a trigger through SetBool, the second a bool through SetTrigger. With
    // one parameter of the name, the setter falls back to it whatever its type.
    for (const Case& c : {Case{"trigger", "trigger", true}, Case{"bool", "true", false}}) {
        SCOPED_TRACE(c.type);
        // A is listed first and no default is named, so the animator starts there and reaches B
        // only if the parameter was really set.
        anim->runtimeAnimatorController = test::ControllerFrom(
            std::string(R"({"parameters": [{"name": "hit", "type": ")") + c.type +
            R"("}], "states": [{"name": "A"}, {"name": "B"}], "anyState": [{"to": "B",
              "conditions": [{"param": "hit", "mode": ")" +
            c.mode + R"("}]}]})");
        if (c.setAsBool)
            anim->SetBool("hit", true);
        else
            anim->SetTrigger("hit");
        // Read before the frame runs, because taking the transition would use up a trigger.
        EXPECT_TRUE(anim->GetBool("hit"));
        Frames(1);
        EXPECT_TRUE(anim->IsInState("B"));
    }
}

TEST_F(AnimatorTest, ClipLengthOfTheFirstClipOfThatName) {
    // "walk" belongs to both Walk (0.5 s) and Limp (3 s), and the state declared first decides.
    // "Attack" is a state's name while its clip is "attack", so it finds nothing and gives 0, as
    // unknown and empty names do.
    const std::pair<const char*, float> cases[] = {{"idle", 1},   {"walk", 0.5f}, {"die", 2},
                                                   {"Attack", 0}, {"unknown", 0}, {"", 0}};
    for (const auto& [name, length] : cases)
        EXPECT_FLOAT_EQ(anim->GetClipLength(name), length) << name;
    // Without a controller the lookup gives 0, and the animator no longer counts as initialized.
    anim->runtimeAnimatorController = nullptr;
    EXPECT_FLOAT_EQ(anim->GetClipLength("idle"), 0);
    EXPECT_FALSE(anim->isInitialized());
}

// Both ways of switching off must behave alike: time stands still meanwhile, and on return the
// state and the parameters go back to their defaults.
TEST_F(AnimatorTest, SwitchedOffAnimatorDoesNotAdvanceAndStartsOverWhenBack) {
    struct Case {
        const char* what;
        void (*off)(Animator*);
        void (*on)(Animator*);
    };
    const Case cases[] = {
        {"component", [](Animator* a) { a->setEnabled(false); },
         [](Animator* a) { a->setEnabled(true); }},
        {"object", [](Animator* a) { a->gameObject()->SetActive(false); },
         [](Animator* a) { a->gameObject()->SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Dead has no transitions of its own, so the 12 frames just move its time to 0.2 / 2 =
        // 0.1, a value that can be told from a fresh start.
        anim->Play("Dead");
        Frames(12);
        const float t = anim->GetNormalizedTime();
        calls.clear();
        c.off(anim);
        // Set while off, this would lead to Dead if it were kept; the return to the default 0
        // shows that it is dropped.
        anim->SetInteger("level", 9);
        Frames(30);
        EXPECT_FLOAT_EQ(anim->GetNormalizedTime(), t);
        c.on(anim);
        // Checked before any frame runs: starting over happens as the animator is switched on.
        EXPECT_TRUE(anim->IsInState("Idle"));
        EXPECT_EQ(anim->GetInteger("level"), 0);
    }
}

TEST_F(AnimatorTest, ReplacedControllerStartsAtItsDefaultStateWithItsDefaults) {
    // A value the new controller must not inherit, since it has a parameter of the same name with
    // its own default.
    anim->SetFloat("speed", 3);
    Frames(10);
    anim->runtimeAnimatorController = test::ControllerFrom(R"({
      "parameters": [{"name": "speed", "type": "float", "default": 0.5}],
      "defaultState": "Second",
      "states": [{"name": "First"}, {"name": "Second", "clip": "other", "length": 2,
                  "events": [{"time": 0, "op": "Note", "arg": "other"}]}]})");
    // No frame has run since the assignment. The state named by "defaultState" wins over "First",
    // which is listed before it.
    EXPECT_EQ(anim->GetCurrentStateName(), "Second");
    EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 0.5f);
    // Clip lengths come from the new controller, so the old one's clips are gone.
    EXPECT_FLOAT_EQ(anim->GetClipLength("idle"), 0);
    EXPECT_FLOAT_EQ(anim->GetClipLength("other"), 2);
    calls.clear();
    Frames(1);
    // The event at time 0 of the new default state fires on the first frame, just as it does after
    // a normal start.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Note:other"}));
}

TEST_F(AnimatorTest, DriverReachesParametersAndStatesByName) {
    const TypeInfo& t = Animator::StaticType();
    runtime::SceneContext ctx;
    // Finds an operation by name on the type and calls the first match with the object found for
    // it. When there is none it returns an empty result, so the test reports the missing name
    // instead of reading from an empty list.
    auto call = [&](const char* op, std::vector<Value> args) {
        auto ops = t.FindOps(op, anim);
        EXPECT_FALSE(ops.empty()) << op;
        return ops.empty() ? OpResult() : ops.front().first->call(ops.front().second, args, ctx);
    };
    call("SetTrigger", {"attack"});
    Frames(1);
    // The trigger set through the operation needed a frame to take effect; Play below does not.
    EXPECT_EQ(call("GetCurrentStateName", {}).value, Value("Attack"));
    call("Play", {"Walk"});
    EXPECT_EQ(call("IsInState", {"Walk"}).value, Value(true));
}

TEST(AnimatorControllerLoad, StrictValidationNamesTheProblem) {
    // The error is a fragment that must occur in the message, so the cases fix the place and the
    // cause but not the full wording.
    struct Case {
        const char* json;
        const char* error;
    };
    // Each controller breaks a rule and must be refused, not repaired: a misspelt key such as
    // "lenght" is an error and not ignored. The default 4294967297 is 2^32 + 1, which would turn
    // into 1 if it were cut to 32 bits. Times are held against the clip's length, so 1.5 fails in
    // a clip of 1 and 0.75 in one of 0.5.
    const Case cases[] = {
        {R"({"states": [{"name": "A", "transitions": [{"to": "B", "exitTime": 1}]}]})",
         R"(state "A": transition 0: unknown state "B")"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A",
             "conditions": [{"param": "go", "mode": "trigger"}]}]}]})",
         R"(state "A": transition 0: condition 0: unknown parameter "go")"},
        {R"({"parameters": [{"name": "go", "type": "bool"}], "states": [{"name": "A"}],
             "anyState": [{"to": "A", "conditions": [{"param": "go", "mode": "greater", "value": 1}]}]})",
         R"(needs a float or int parameter "go")"},
        {R"({"parameters": [{"name": "go", "type": "bool"}, {"name": "go", "type": "bool"}],
             "states": [{"name": "A"}]})",
         "declared twice"},
        {R"({"parameters": [{"name": "go", "type": "number"}], "states": [{"name": "A"}]})",
         R"("type" must be)"},
        {R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})",
         "conditions or an exit time"},
        {R"({"states": [{"name": "A", "length": 1, "events": [{"time": 1.5, "op": "X"}]}]})",
         "within the clip"},
        {R"({"states": [{"name": "A", "length": 0}]})", "more than 0"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", R"(state "A" is declared twice)"},
        {R"({"states": [{"name": "A", "lenght": 1}]})", R"(unknown key "lenght")"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "names no state"},
        {R"({"states": []})", "at least one state"},
        {R"({"parameters": []})", R"(missing "states")"},
        {R"({"parameters": [{"name": "n", "type": "int", "default": 4294967297}],
             "states": [{"name": "A"}]})",
         R"("default" must be an integer, got 4294967297)"},
        {R"({"states": [{"name": "A", "length": 0.5,
             "anchoredPosition": [{"time": 0.75, "value": [0, 0]}]}]})",
         R"(state "A": anchoredPosition key 0: "time" must lie within the clip)"},
        {R"({"states": [{"name": "A", "anchoredPosition": [{"time": 0, "value": [1]}]}]})",
         R"("value" must be [x, y], got [1])"},
        {R"({"states": [{"name": "A", "anchoredPosition": [{"time": 0, "value": [1, "2"]}]}]})",
         R"("value" must be [x, y])"},
        {R"({"states": [{"name": "A", "anchoredPosition": [{"value": [1, 2]}]}]})",
         R"(missing "time")"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The text is parsed first and that must succeed, so the error comes from the controller
        // rules and not from JSON syntax.
        auto ctl = runtime::LoadAnimatorController(test::ParseOrFail(c.json), "x", error);
        EXPECT_FALSE(ctl) << c.json;
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error;
    }
}

TEST(AnimatorControllerLoad, EveryControllerOfTheDataFolderLoads) {
    // Failures are collected and not fatal, so one run names all the bad files. If the folder does
    // not exist, nothing is called and the test passes.
    test::ForEachDataFile("animators", [](const std::string& name, const Value& json) {
        std::string error;
        EXPECT_TRUE(runtime::LoadAnimatorController(json, name, error)) << name << ": " << error;
    });
}

}  // namespace

}  // namespace vd
