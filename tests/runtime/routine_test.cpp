/*
 * Checks when routines and delayed calls of a component resume, in what order, and what ends them.
 * Waiter's routines append text to the shared vector log at the points they reach; a test starts
 * them, steps the engine with Frames(n) and compares log with the exact sequence expected. SetUp
 * empties log and makes a new Waiter, so entries do not carry over between tests. The frame
 * numbers in the expected strings rest on 60 frames to a second of game time.
 */
#include <string>
#include <vector>

#include "platform/reflect.h"
#include "platform/time.h"
#include "tests/support/runtime_fixture.h"

namespace vd {

namespace {
std::vector<std::string> log;

// The frame number pins down when an entry was written, not just its place in the order.
std::string stamp(const char* what) {
    return std::string(what) + "@" + std::to_string(Time::frameCount());
}

class Waiter : public Behaviour {
    VD_COMPONENT(Waiter)
  public:
    bool flag = false;

    Routine Seconds(float s) {
        log.push_back(stamp("begin"));
        co_await WaitForSeconds{s};
        log.push_back(stamp("end"));
    }
    Routine Frames() {
        co_await NextFrame{};
        log.push_back(stamp("f1"));
        co_await NextFrame{};
        log.push_back(stamp("f2"));
    }
    Routine Until() {
        // The predicate reads flag through this, so a change the test makes between frames is seen
        // by the next check. The Waiter has to outlive the wait.
        co_await WaitUntil{[this] { return flag; }};
        log.push_back(stamp("until"));
    }
    Routine Inner(int n) {
        log.push_back("inner" + std::to_string(n));
        co_await NextFrame{};
        log.push_back("inner-done" + std::to_string(n));
    }
    // Awaiting Inner holds this routine until Inner has finished, but costs no frame of its own:
    // "inner-done1", "between" and "inner2" are all logged in frame 1.
    Routine Outer() {
        co_await Inner(1);
        log.push_back("between");
        co_await Inner(2);
        log.push_back("outer-done");
    }
    Routine DeactivatesItself() {
        co_await NextFrame{};
        // Ends this routine while its body is running. The body still carries on to its next
        // co_await, so "after-deactivate" is logged and "never" is not.
        gameObject()->SetActive(false);
        log.push_back("after-deactivate");
        co_await NextFrame{};
        log.push_back("never");
    }
    // Ends its own routine from a nested one that then returns: the caller must not go on.
    Routine DeactivateAndReturn() {
        gameObject()->SetActive(false);
        log.push_back("inner-after-deactivate");
        co_return;
    }
    Routine DeactivatesFromInner() {
        co_await NextFrame{};
        // The inner routine reaches co_return without another wait, so the end has to take effect
        // on the way back to this caller.
        co_await DeactivateAndReturn();
        log.push_back("never");
    }
    Routine StopsThenAwaitsAnother() {
        co_await NextFrame{};
        StopAllCoroutines();
        log.push_back("after-stop");
        // The owner is still active, but this routine has been ended, so Inner's body does not
        // even begin: "inner3" is absent from the expected log as well.
        co_await Inner(3);
        log.push_back("never");
    }
    // tag is taken by value so that the coroutine frame holds its own copy; a reference to the
    // temporary string made from "a" would dangle after the first wait. The loop has no exit, so
    // the routine goes on until something else ends it.
    Routine Forever(std::string tag) {
        for (;;) {
            co_await NextFrame{};
            log.push_back(tag);
        }
    }
};
VD_REGISTER_COMPONENT(Waiter, Behaviour) {}

class RoutineTest : public test::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        log.clear();
        w = GameObject::Create("w")->AddComponent<Waiter>();
    }
    Waiter* w = nullptr;
};

TEST_F(RoutineTest, WaitsCountGameTimeAndFreezeAtTimeScaleZero) {
    w->StartCoroutine(w->Seconds(1.0f));
    ASSERT_EQ(log, (std::vector<std::string>{"begin@0"})) << "runs at once up to its first wait";
    // 59 frames leave the one-second wait a single frame short. The 300 frozen frames add no game
    // time but still count as frames, so the wait ends at 59 + 300 + 1 = 360.
    Frames(59);
    EXPECT_EQ(log.size(), 1u);
    Time::setTimeScale(0);
    Frames(300);
    EXPECT_EQ(log.size(), 1u) << "time scale 0 freezes game-time waits";
    Time::setTimeScale(1);
    Frames(1);
    EXPECT_EQ(log.back(), "end@360");
}

TEST_F(RoutineTest, FramesPredicatesAndNesting) {
    w->StartCoroutine(w->Frames());
    w->StartCoroutine(w->Until());
    w->StartCoroutine(w->Outer());
    // Frame 1 takes Frames to "f1" and Outer as far as the wait in Inner(2); frame 2 finishes
    // both. The flag is set after that, so Until goes on in frame 3.
    Frames(2);
    w->flag = true;
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"inner1", "f1@1", "inner-done1", "between", "inner2",
                                             "f2@2", "inner-done2", "outer-done", "until@3"}));
}

TEST_F(RoutineTest, StopAndDeactivationEndRoutinesButDisablingDoesNot) {
    Coroutine a = w->StartCoroutine(w->Forever("a"));
    w->StartCoroutine(w->Forever("b"));
    Frames(1);
    w->StopCoroutine(a);
    EXPECT_FALSE(w->IsRunning(a));
    w->setEnabled(false);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b"}));
    w->gameObject()->SetActive(false);
    // Reactivating must not revive b: each of the three frames below would add an entry if it did.
    w->gameObject()->SetActive(true);
    Frames(3);
    EXPECT_EQ(log.size(), 3u) << "deactivation ended b";
    // An empty Routine has nothing to run, and starting it gives a handle that tests false.
    EXPECT_FALSE(w->StartCoroutine(Routine{}));
}

TEST_F(RoutineTest, RoutineEndedFromInsideRunsToItsNextWaitThenEnds) {
    // Plain functions rather than pointers to members: UBSan in g++ 12 misreads the latter
    // in a table like this one.
    struct Case {
        const char* name;
        Routine (*start)(Waiter*);
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"deactivates itself",
         [](Waiter* x) { return x->DeactivatesItself(); },
         {"after-deactivate"}},
        {"deactivates in a nested routine",
         [](Waiter* x) { return x->DeactivatesFromInner(); },
         {"inner-after-deactivate"}},
        {"stops, then awaits a nested routine",
         [](Waiter* x) { return x->StopsThenAwaitsAnother(); },
         {"after-stop"}},
    };
    for (const Case& c : cases) {
        log.clear();
        // The case before may have left w inactive, and nothing starts on an inactive object.
        w->gameObject()->SetActive(true);
        w->StartCoroutine(c.start(w));
        // The routines are ended in frame 1; the frames after it give a wrongly surviving one time
        // to log "never".
        Frames(4);
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

// Starts a routine on a sibling from OnDestroy, after that sibling was already torn down.
class LateStarter : public Behaviour {
    VD_COMPONENT(LateStarter)
  public:
    Waiter* sibling = nullptr;
    void OnDestroy() override { sibling->StartCoroutine(sibling->Forever("after-destroy")); }
};
VD_REGISTER_COMPONENT(LateStarter, Behaviour) {}

TEST_F(RoutineTest, NothingStartsOnAnObjectBeingDestroyed) {
    auto* late = w->gameObject()->AddComponent<LateStarter>();
    late->sibling = w;
    Destroy(w->gameObject());
    Frames(3);
    EXPECT_TRUE(log.empty()) << "a routine outlived its destroyed owner";
}

TEST_F(RoutineTest, NothingStartsOnAnInactiveObject) {
    w->gameObject()->SetActive(false);
    EXPECT_FALSE(w->StartCoroutine(w->Forever("x")));
    EXPECT_FALSE(w->Invoke([] { log.push_back("x"); }, 0));
}

TEST_F(RoutineTest, DelayedCallsFollowGameTimeAndEndWithDeactivation) {
    w->Invoke([] { log.push_back(stamp("once")); }, 0.5f);
    w->InvokeRepeating([] { log.push_back(stamp("rep")); }, 0.25f, 0.25f);
    // At 60 frames a second the repeats fall on frames 15 and 30 and the single call on 30. Both
    // are due in frame 30, and the one started first runs first.
    Frames(31);
    EXPECT_EQ(log, (std::vector<std::string>{"rep@15", "once@30", "rep@30"})) << "start order";
    EXPECT_TRUE(w->IsInvoking());
    w->gameObject()->SetActive(false);
    w->gameObject()->SetActive(true);
    // A surviving repeat would fire at frames 45, 60, 75 and 90.
    Frames(60);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_FALSE(w->IsInvoking());
}

TEST_F(RoutineTest, EndingOneBehavioursTasksReachesAllOfThemAndOnlyThem) {
    // Tasks of two behaviours interleaved, one of them ended already: every task of w is
    // found however far down the list it lies, whatever kind it is, and the other's go on.
    Waiter* other = GameObject::Create("other")->AddComponent<Waiter>();
    Coroutine gone = w->StartCoroutine(w->Forever("w-gone"));
    other->StartCoroutine(other->Forever("o1"));
    w->StartCoroutine(w->Forever("w1"));
    other->StartCoroutine(other->Forever("o2"));
    w->Invoke([] { log.push_back("w-call"); }, 100);
    w->StopCoroutine(gone);
    w->StopAllCoroutines();
    EXPECT_TRUE(w->IsInvoking()) << "the call after the routines is still found";
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"o1", "o2"}));
    w->CancelInvoke();
    EXPECT_FALSE(w->IsInvoking());

    log.clear();
    // A delay of 0 does not run the call inside Invoke: the deactivation below still ends it
    // before a frame passes. Routines o1 and o2 are running on from above.
    w->Invoke([] { log.push_back("w-call"); }, 0);
    other->StartCoroutine(other->Forever("o3"));
    w->StartCoroutine(w->Forever("w2"));
    w->gameObject()->SetActive(false);
    Frames(2);
    EXPECT_EQ(log, (std::vector<std::string>{"o1", "o2", "o3", "o1", "o2", "o3"}));
}

TEST_F(RoutineTest, RoutinesResumeInStartOrder) {
    std::vector<Waiter*> ws;
    for (int i = 0; i < 5; ++i) ws.push_back(GameObject::Create("w")->AddComponent<Waiter>());
    // Started in the reverse of the order of creation, so the result tells the two orders apart.
    for (int i = 4; i >= 0; --i) ws[i]->StartCoroutine(ws[i]->Forever(std::to_string(i)));
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"4", "3", "2", "1", "0"}));
}

}  // namespace
}  // namespace vd
