// A state's anchored-position keys move the UI element its animator sits on.
#include "runtime/animation/position_track.h"

#include <vector>

#include "platform/time.h"
#include "platform/ui.h"
#include "tests/runtime/animation/animation_json.h"
#include "tests/support/runtime_fixture.h"

namespace vd {
namespace {

using Key = AnimatorController::PositionKey;

// SamplePosition clamps outside the keys and interpolates linearly between two neighbours. In the
// slide, t = 0.1 is 0.4 of the way from 0 to 0.25, so x is -600 + 0.4 * 600 = -360. No keys at all
// give the zero vector. Where two keys share a time, the later one in the list wins at that exact
// time: jump gives y 50 at 0.5, not 10.
TEST(PositionTrack, SamplesHoldTheEndsAndRunStraightBetweenKeys) {
    const std::vector<Key> slide = {{0, {-600, 0}}, {0.25f, {0, 0}}};
    // Two keys of one time jump from the first value to the second.
    const std::vector<Key> jump = {{0, {0, 0}}, {0.5f, {0, 10}}, {0.5f, {0, 50}}, {1, {0, 60}}};
    struct Case {
        const std::vector<Key>* keys;
        double t;
        Vec2 expected;
    };
    const std::vector<Key> one = {{0.3f, {7, 8}}};
    const std::vector<Key> none;
    const Case cases[] = {
        {&slide, -1, {-600, 0}}, {&slide, 0, {-600, 0}}, {&slide, 0.1, {-360, 0}},
        {&slide, 0.25, {0, 0}},  {&slide, 9, {0, 0}},    {&one, 0, {7, 8}},
        {&one, 2, {7, 8}},       {&none, 1, {0, 0}},     {&jump, 0.25, {0, 5}},
        {&jump, 0.5, {0, 50}},   {&jump, 0.75, {0, 55}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keys->size() << " keys at " << c.t);
        const Vec2 p = runtime::SamplePosition(*c.keys, c.t);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3);
    }
}

// "In" slides from x -600 to 0 in 0.25 s and holds; "Bob" loops up and down every 0.5 s; "Free"
// has no keys.
const char* kPanel = R"({
  "parameters": [{"name": "show", "type": "bool"}, {"name": "free", "type": "bool"}],
  "states": [
    {"name": "Out", "length": 0.25, "loop": true,
     "anchoredPosition": [{"time": 0, "value": [-600, 40]}],
     "transitions": [{"to": "In", "conditions": [{"param": "show", "mode": "true"}]},
                     {"to": "Free", "conditions": [{"param": "free", "mode": "true"}]}]},
    {"name": "In", "length": 0.25,
     "anchoredPosition": [{"time": 0.25, "value": [0, 40]}, {"time": 0, "value": [-600, 40]}],
     "transitions": [{"to": "Bob", "exitTime": 1}]},
    {"name": "Bob", "length": 0.5, "loop": true,
     "anchoredPosition": [{"time": 0, "value": [0, 40]}, {"time": 0.25, "value": [0, 60]},
                          {"time": 0.5, "value": [0, 40]}]},
    {"name": "Free", "length": 1}
  ]
})";

// Builds a Panel under a Canvas, with the RectTransform and the Animator on the same object,
// because the position keys act on the element beside the animator. Tests change parameters
// through anim and read the result from rect.
class PositionTrackTest : public test::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* go = GameObject::Create("Panel", &canvas->transform());
        rect = go->AddComponent<RectTransform>();
        anim = go->AddComponent<Animator>();
        anim->runtimeAnimatorController = test::ControllerFrom(kPanel);
    }
    RectTransform* rect = nullptr;
    Animator* anim = nullptr;
};

TEST_F(PositionTrackTest, StatesMoveTheElementAlongTheirKeysInGameTime) {
    Frames(1);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, -600);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 40);
    anim->SetBool("show", true);
    // Sixty frames make one second, so 6 frames are 0.1 s. The keys of "In" are listed in reverse
    // order in the JSON, so this value also depends on their being sorted by time.
    Frames(6);  // 0.1 s into the slide
    EXPECT_NEAR(rect->anchoredPosition.x, -360, 1e-2);
    Time::setTimeScale(0);
    Frames(30);
    EXPECT_NEAR(rect->anchoredPosition.x, -360, 1e-2) << "the slide stands still while paused";
    Time::setTimeScale(1);
    // With the 6 frames before the pause this makes 15, exactly the 0.25 s of "In"; the 30 paused
    // frames count for nothing.
    Frames(9);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 0) << "the end of the slide is reached";
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 40);
    Frames(2);  // the clip has run out: the exit-time transition is taken
    EXPECT_TRUE(anim->IsInState("Bob"));
    Frames(14);  // a quarter second into the loop: the top
    // Near the top y moves 80 units a second, about 1.3 a frame, so a tolerance of 0.05 catches an
    // error of a single frame.
    EXPECT_NEAR(rect->anchoredPosition.y, 60, 0.05);
    Frames(30);  // once round more
    EXPECT_NEAR(rect->anchoredPosition.y, 60, 0.05);
}

TEST_F(PositionTrackTest, StateWithoutKeysAndASwitchedOffAnimatorLeaveThePositionAlone) {
    Frames(1);
    anim->SetBool("free", true);
    Frames(2);
    ASSERT_TRUE(anim->IsInState("Free"));
    // Written by hand after "Free" is entered: a state without keys must not write the position,
    // not even a zero.
    rect->anchoredPosition = {5, 6};
    Frames(10);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 5);

    anim->Play("Bob");
    // Disabled before a frame has run, so "Bob" never gets to write its x of 0 and the hand-set
    // (5, 6) stays.
    anim->setEnabled(false);
    Frames(10);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 5);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, 6);
}

}  // namespace
}  // namespace vd
