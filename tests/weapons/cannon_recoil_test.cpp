#include "weapons/cannon_recoil.h"

#include <gtest/gtest.h>

#include "tests/support/game_fixture.h"

namespace vd {
namespace {

class CannonRecoilTest : public test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        GameObject* cannon = GameObject::Create("Cannon");
        barrel = GameObject::Create("BarrelSprite", &cannon->transform());
        barrel->transform().setLocalPosition({0.1f, 0.05f, 0});
        cannon->SetActive(false);
        recoil = cannon->AddComponent<CannonRecoil>();
        recoil->body = barrel;
        cannon->SetActive(true);
    }
    float Back() const { return 0.1f - barrel->transform().localPosition().x; }

    GameObject* barrel = nullptr;
    CannonRecoil* recoil = nullptr;
};

// The barrel jumps back the full distance, only along its axis, and is home exactly once the
// kick is over, whether or not another shot came in between.
TEST_F(CannonRecoilTest, KicksBackAndComesHomeExactly) {
    const struct {
        const char* what;
        int framesBeforeSecondKick;  // -1: one kick only
    } kCases[] = {{"one shot", -1}, {"a second shot halfway", 7}, {"a second at once", 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        recoil->Kick();
        EXPECT_NEAR(Back(), 0.08f, 1e-5f);
        EXPECT_FLOAT_EQ(barrel->transform().localPosition().y, 0.05f);
        if (c.framesBeforeSecondKick >= 0) {
            Frames(c.framesBeforeSecondKick);
            EXPECT_LT(Back(), 0.08f + 1e-5f);
            recoil->Kick();
            EXPECT_NEAR(Back(), 0.08f, 1e-5f) << "starts over from the full distance";
        }
        Frames(8);
        EXPECT_GT(Back(), 0) << "still on its way home";
        EXPECT_LT(Back(), 0.08f) << "moving home";
        Frames(10);  // 0.25 s at 60 frames a second is 15 frames
        EXPECT_EQ(barrel->transform().localPosition(), (Vec3{0.1f, 0.05f, 0}));
    }
}

TEST_F(CannonRecoilTest, WithoutABodyOrTimeNothingBreaks) {
    recoil->duration = 0;
    recoil->Kick();
    Frames(1);
    EXPECT_EQ(barrel->transform().localPosition(), (Vec3{0.1f, 0.05f, 0}));
    recoil->body = nullptr;
    recoil->duration = 0.25f;
    recoil->Kick();
    Frames(20);
}

}  // namespace
}  // namespace vd
