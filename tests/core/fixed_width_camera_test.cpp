/*
 * Checks that a camera is resized at scene start so that the same world width stays visible on
 * screens of different shapes. Each case sets a screen size, runs one frame and compares the
 * camera's half height and left edge.
 */
#include "core/fixed_width_camera.h"

#include "tests/support/game_fixture.h"

namespace vd {
namespace {

using FixedWidthCameraTest = test::GameTest;

TEST_F(FixedWidthCameraTest, KeepsTheVisibleHalfWidthOnEveryScreen) {
    struct Case {
        int width, height;
        // sizeSort is the half width to keep, and the half height is sizeSort * height / width: 9
        // * 1080 / 1920 is 5.0625, and the same screen upright gives 16.
        float sizeSort, halfHeight;
    } cases[] = {
        {1920, 1080, 9, 5.0625f},
        {1080, 1920, 9, 16},
        {1024, 768, 9, 6.75f},
        {2400, 1080, 12, 5.4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // Removes the previous case's camera, so the new one starts from the default size of 5.
        runtime::Engine::Get().Reset();
        Screen::setSize(c.width, c.height);
        auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
        auto* fit = GameObject::Create("Fit")->AddComponent<FixedWidthCamera>();
        fit->myCamera = cam;
        fit->sizeSort = c.sizeSort;
        EXPECT_EQ(cam->orthographicSize, 5) << "nothing before scene start";
        Frames(1);
        EXPECT_FLOAT_EQ(cam->orthographicSize, c.halfHeight);
        // The left screen edge is sizeSort units left of the camera.
        EXPECT_NEAR(cam->ScreenToWorldPoint({0, 0, 0}).x, -c.sizeSort, 1e-4);
    }
}

}  // namespace
}  // namespace vd
