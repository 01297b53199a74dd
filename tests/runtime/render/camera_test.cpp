/*
 * Checks an orthographic camera's conversion between world and screen points, and which camera
 * counts as the main one. The vertical span is twice orthographicSize, spread over the screen's
 * height, and the same scale holds across, so the width follows from the screen's shape. Screen
 * points start at the bottom left, with y going up and z as the distance in front of the camera.
 * The choice of main camera is followed through one chain of changes, where each step builds on
 * the state left by the last.
 */
#include "platform/render.h"
#include "tests/support/runtime_fixture.h"

namespace vd {
namespace {

class CameraTest : public test::RuntimeTest {
  protected:
    Camera* MakeCamera(const char* name, Vec3 at, const char* tag = "Untagged") {
        GameObject* go = GameObject::Create(name);
        go->setTag(tag);
        go->transform().setPosition(at);
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, WorldToScreenOnTheDefaultScreen) {
    // 1080 pixels over 10 world units: 108 pixels per unit, the camera's x and y at the centre.
    struct Case {
        Vec3 camera, world, screen;
    } cases[] = {
        {{0, 0, -10}, {0, 0, 0}, {960, 540, 10}},
        {{0, 0, -10}, {1, -2, 0}, {1068, 324, 10}},
        {{0, 0, -10}, {-960.0f / 108, 5, 0}, {0, 1080, 10}},
        {{3, 2, -10}, {3, 2, 5}, {960, 540, 15}},
        {{3, 2, -10}, {0, 0, 0}, {960 - 3 * 108, 540 - 2 * 108, 10}},
    };
    Camera* cam = MakeCamera("cam", {});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "camera " << c.camera.x << "," << c.camera.y << " world "
                                        << c.world.x << "," << c.world.y);
        // One camera is moved from case to case, so a conversion that held on to an earlier
        // position would fail from the fourth case on.
        cam->transform().setPosition(c.camera);
        Vec3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3);
        EXPECT_NEAR(s.z, c.screen.z, 1e-5);
        // The way back needs the depth in s.z: for the camera at z -10, a depth of 15 gives world
        // z 5.
        Vec3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR(back.x, c.world.x, 1e-4);
        EXPECT_NEAR(back.y, c.world.y, 1e-4);
        EXPECT_NEAR(back.z, c.world.z, 1e-5);
    }
}

TEST_F(CameraTest, ScreenShapeAndSizeSetTheScale) {
    struct Case {
        int width, height;
        float size;
        // With 600 pixels over 2 x 3 units the scale is 100, and 800 pixels span 8 units, so the
        // left edge lies at -4. A screen z of 0 gives the camera's own z, -10.
        Vec3 screen, world;
    } cases[] = {
        {1080, 1920, 5, {540, 1920, 0}, {0, 5, -10}},  // portrait: height still spans 10
        {800, 600, 3, {0, 0, 0}, {-4, -3, -10}},       // 100 pixels per unit
        {1920, 1080, 10, {1920, 540, 10}, {960.0f / 54, 0, 0}},
    };
    Camera* cam = MakeCamera("cam", {0, 0, -10});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " size " << c.size);
        Screen::setSize(c.width, c.height);
        cam->orthographicSize = c.size;
        EXPECT_EQ(cam->pixelWidth(), c.width);
        EXPECT_EQ(cam->pixelHeight(), c.height);
        Vec3 w = cam->ScreenToWorldPoint(c.screen);
        EXPECT_NEAR(w.x, c.world.x, 1e-4);
        EXPECT_NEAR(w.y, c.world.y, 1e-4);
        EXPECT_NEAR(w.z, c.world.z, 1e-5);
    }
    // The screen size is global and outlives the camera. Tests that count on 1920 x 1080 would
    // otherwise inherit the last case's shape.
    runtime::Engine::Get().Reset();
    EXPECT_EQ(Screen::width(), 1920) << "the next test starts on the headless screen";
    EXPECT_EQ(Screen::height(), 1080);
}

TEST_F(CameraTest, MainPrefersTheTaggedCameraThenTheFirstActive) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* first = MakeCamera("first", {});
    Camera* tagged = MakeCamera("tagged", {}, "MainCamera");
    EXPECT_EQ(Camera::main(), tagged) << "the tag wins over creation order";

    tagged->setEnabled(false);
    EXPECT_EQ(Camera::main(), first) << "a disabled tagged camera is passed over";
    tagged->setEnabled(true);
    tagged->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), first) << "so is an inactive one";

    // Switched off and on again, the older camera still comes first.
    Camera* second = MakeCamera("second", {});
    // By now the second camera exists, so an order kept by time of enabling would put the first
    // one behind it once it is back on.
    first->setEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    first->setEnabled(true);
    EXPECT_EQ(Camera::main(), first);
    second->gameObject()->SetActive(false);

    first->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    tagged->gameObject()->SetActive(true);
    // The tagged camera is active again here and the other two are not, so it alone could still be
    // found after the frame.
    Destroy(tagged->gameObject());
    Frames(1);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
}  // namespace vd
