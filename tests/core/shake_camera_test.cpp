/*
 * Follows a camera shake through its delay, its weakening offsets and its return to rest, then
 * starts it again by StartShake or by activation. The camera stands at the shaker's cameraOrigin,
 * so any distance from kOrigin is the work of the shake. The shake uses up its own strength and
 * shakeTime fields as it runs, so the test samples them before each frame and checks that a new
 * shake restores them.
 */
#include "core/shake_camera.h"

#include <cmath>

#include "platform/render.h"
#include "platform/time.h"
#include "tests/support/game_fixture.h"

namespace vd {
namespace {

class ShakeCameraTest : public test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        GameObject* camGo = GameObject::Create("Main Camera");
        // The shaker is handed no camera; this tag marks the object as the main one.
        camGo->setTag("MainCamera");
        camGo->transform().setPosition(kOrigin);
        cam = camGo->AddComponent<Camera>();
        // Configured while inactive: the defaults are copied on creation.
        GameObject* go = GameObject::Create("Shaker");
        go->SetActive(false);
        shake = go->AddComponent<ShakeCamera>();
        shake->cameraOrigin = kOrigin;
        shake->strength = {1, 0.5f, 0};
        shake->shakeTime = 0.25f;
        shake->delay = 0.5f;
        go->SetActive(true);
    }

    Vec3 Offset() const { return cam->transform().position() - kOrigin; }

    static constexpr Vec3 kOrigin{2, 1, -10};
    Camera* cam = nullptr;
    ShakeCamera* shake = nullptr;
};

TEST_F(ShakeCameraTest, ShakesAfterTheDelayWithinADecayingStrengthThenComesBack) {
    while (!shake->isShaking) {
        // Also ends the loop if the shake never begins.
        ASSERT_LT(Time::time(), 0.6f) << "the shake should have begun after 0.5 s";
        Frames(1);
        EXPECT_EQ(cam->transform().position(), kOrigin) << "still at rest during the delay";
    }
    EXPECT_GE(Time::time() + 1e-4f, 0.5f);
    EXPECT_EQ(shake->strength, (Vec3{1, 0.5f, 0}));

    bool moved = false;
    int shakingFrames = 0;
    while (shake->isShaking) {
        ASSERT_LT(shakingFrames, 30) << "0.25 s of shaking is about 15 frames";
        // The offset is bounded by the strength before the frame, since the frame itself lowers
        // it: 1, then 0.8, then 0.64.
        const Vec3 before = shake->strength;
        const float timeLeft = shake->shakeTime;
        Frames(1);
        ++shakingFrames;
        // With no time left the frame restores the camera and does not shake it, so the offset and
        // decay checks do not apply.
        if (timeLeft <= 0) break;  // the frame that puts the camera back
        const Vec3 off = Offset();
        EXPECT_LE(std::fabs(off.x), before.x);
        EXPECT_LE(std::fabs(off.y), before.y);
        EXPECT_EQ(off.z, 0) << "no strength in depth, no offset in depth";
        moved = moved || off.x != 0 || off.y != 0;
        EXPECT_FLOAT_EQ(shake->strength.x, before.x * 0.8f) << "decay once per frame";
        EXPECT_FLOAT_EQ(shake->strength.y, before.y * 0.8f);
    }
    EXPECT_TRUE(moved);
    // 0.25 s at 60 frames a second is 15 frames.
    EXPECT_GE(shakingFrames, 15);
    EXPECT_FALSE(shake->isShaking);
    EXPECT_EQ(cam->transform().position(), kOrigin) << "exactly back at rest";
    EXPECT_EQ(shake->shakeTime, 0);

    Frames(5);
    EXPECT_EQ(cam->transform().position(), kOrigin);
    shake->StartShake();
    EXPECT_EQ(shake->strength, (Vec3{1, 0.5f, 0})) << "a new shake starts at full strength";
    EXPECT_FLOAT_EQ(shake->shakeTime, 0.25f);
    // One frame is enough here: a direct StartShake skips the 0.5 s delay.
    Frames(1);
    EXPECT_NE(cam->transform().position(), kOrigin);
}

TEST_F(ShakeCameraTest, EachActivationShakesAgainAfterTheDelay) {
    // Outlasts the first shake, which is over after about 0.5 + 0.25 s.
    Seconds(2);
    ASSERT_FALSE(shake->isShaking);
    shake->gameObject()->SetActive(false);
    shake->gameObject()->SetActive(true);
    Seconds(0.4);
    EXPECT_FALSE(shake->isShaking);
    // Now 0.6 s after activation, inside the shake that runs from about 0.5 to 0.75 s.
    Seconds(0.2);
    EXPECT_TRUE(shake->isShaking);
}

}  // namespace
}  // namespace vd
