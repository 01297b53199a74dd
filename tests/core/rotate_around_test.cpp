/*
 * Checks that the component turns its object by a fixed angle each frame and that the stop-moving
 * pair of listener calls halts and resumes it. The tests let frames pass and compare the summed z
 * angle. The listener calls are made first through the interface and then by operation name
 * through the runtime.
 */
#include "core/rotate_around.h"

#include <cmath>

#include "runtime/ops.h"
#include "tests/support/game_fixture.h"

namespace vd {
namespace {

// Z rotation in degrees, in (-180, 180].
float AngleZ(const GameObject* go) {
    // Euler angles come back as 0 to 360, so a clockwise turn of 5 degrees reads 355 and is
    // returned as -5. Totals must stay within half a turn; the largest here is 30.
    float z = go->transform().eulerAngles().z;
    return z > 180 ? z - 360 : z;
}

class RotateAroundTest : public test::GameTest {
  protected:
    static void Frame(double seconds) { runtime::Engine::Get().Step(seconds); }
};

TEST_F(RotateAroundTest, TurnsAFixedStepPerFrameWhateverTheFrameTime) {
    using Type = RotateAround::Type;
    struct Case {
        Type type;
        float speed;
        double frameTime;
        float perFrame;
    } cases[] = {
        {Type::Clk, 0.5f, 1.0 / 60, -0.5f},
        {Type::CClk, 0.5f, 1.0 / 60, 0.5f},
        {Type::Clk, 3, 0.2, -3},
        {Type::CClk, -3, 1.0 / 60, 3},  // the sign of speed is ignored
        {Type::Clk, -3, 1.0 / 60, -3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << static_cast<int>(c.type) << " speed " << c.speed);
        runtime::Engine::Get().Reset();
        auto* spin = GameObject::Create("Saw")->AddComponent<RotateAround>();
        spin->rotateType = c.type;
        spin->speed = c.speed;
        // The row with 0.2 s frames separates a step per frame from a speed per second: ten frames
        // must give 30 degrees, where scaling by time would give 6.
        for (int f = 0; f < 10; ++f) Frame(c.frameTime);
        EXPECT_NEAR(AngleZ(spin->gameObject()), 10 * c.perFrame, 1e-3);
    }
}

TEST_F(RotateAroundTest, StopMovingPairSuspendsAndResumes) {
    auto* spin = GameObject::Create("Saw")->AddComponent<RotateAround>();
    spin->speed = 2;
    IListener* listener = spin;  // GameManager reaches it through the interface
    Frames(5);
    // rotateType keeps its default, which turns clockwise: five frames at speed 2 make -10.
    ASSERT_NEAR(AngleZ(spin->gameObject()), -10, 1e-3);
    listener->IOnStopMovingOn();
    EXPECT_TRUE(spin->isStop);
    Frames(5);
    EXPECT_NEAR(AngleZ(spin->gameObject()), -10, 1e-3);
    // Sent while stopped, to show that a pause does not keep the next call from resuming the turn.
    listener->IPause();
    listener->IOnStopMovingOff();
    EXPECT_FALSE(spin->isStop);
    Frames(5);
    // Only the five new frames are added; the frames spent stopped are not made up.
    EXPECT_NEAR(AngleZ(spin->gameObject()), -20, 1e-3);
}

// Scripts and bindings reach a listener by operation name: all eight must answer, and only
// the stop-moving pair changes anything.
TEST_F(RotateAroundTest, EveryListenerOperationAnswersByName) {
    auto* spin = GameObject::Create("Saw")->AddComponent<RotateAround>();
    struct Case {
        const char* op;
        bool isStop;
    } cases[] = {
        {"IOnStopMovingOn", true}, {"IPlay", true},
        {"ISuccess", true},        {"IPause", true},
        {"IUnPause", true},        {"IGameOver", true},
        {"IOnRespawn", true},      {"IOnStopMovingOff", false},
    };
    runtime::SceneContext ctx;
    // All rows act on the same object and their order matters: the first sets isStop, the next six
    // must leave it set, and the last clears it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.op);
        OpResult r = runtime::CallOperation(spin, c.op, {}, ctx);
        EXPECT_TRUE(r.error.empty()) << r.error;
        EXPECT_EQ(spin->isStop, c.isStop);
    }
}

}  // namespace
}  // namespace vd
