/*
 * Puts one small box at a time in front of a CheckTargetHelper and checks whether its fan of lines
 * reports a hit. The first test varies blocker, layer, line count, direction and reach; the second
 * turns the check point itself. Each case resets the engine, builds blocker and helper, and runs
 * one frame before it asks, so no case sees the wall of an earlier one.
 */
#include "enemies/check_target_helper.h"

#include <vector>

#include "platform/physics.h"
#include "tests/support/game_fixture.h"

namespace vd {

namespace {

// Layer indices, not masks: the helper gets 1 << kFortress, so a box on kGround is in the way but
// must not be found.
constexpr int kFortress = 11;
constexpr int kGround = 8;

using CheckTargetHelperTest = test::GameTest;

TEST_F(CheckTargetHelperTest, FanOfLinesFindsTargetsAheadOnly) {
    struct Case {
        const char* what;
        bool blocker;
        int blockerLayer;
        int lines;
        int direction;
        float manualDistance;  // 0: CheckTarget with detectDistance
        bool found;
        Vec3 limitUp;
    };
    // With the defaults the lines end on x = +-5 between y = 2.5 and y = -2.5; the blocker sits
    // only at the top end, where the first line ends.
    const std::vector<Case> cases = {
        {"top blocker ahead", true, kFortress, 5, 1, 0, true, {5, 2.5f, 0}},
        {"nothing there", false, kFortress, 5, 1, 0, false, {5, 2.5f, 0}},
        {"looking the other way", true, kFortress, 5, -1, 0, false, {-5, 2.5f, 0}},
        {"any direction but 1 looks left", true, kFortress, 5, 2, 0, false, {-5, 2.5f, 0}},
        {"blocker on another layer", true, kGround, 5, 1, 0, false, {5, 2.5f, 0}},
        {"no lines", true, kFortress, -1, 1, 0, false, {5, 2.5f, 0}},
        {"one line, to the top", true, kFortress, 0, 1, 0, true, {5, 2.5f, 0}},
        {"shorter reach", true, kFortress, 5, 1, 3, false, {3, 2.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runtime::Engine::Get().Reset();
        if (c.blocker) {
            GameObject* b = GameObject::Create("Wall");
            b->setLayer(c.blockerLayer);
            // The box covers x 4.9 to 5.1 and y 2.4 to 2.6. With a reach of 3 the top line ends at
            // x = 3 and stops short of it.
            b->transform().setPosition({5, 2.5f, 0});
            b->AddComponent<BoxCollider2D>()->size = {0.2f, 0.2f};
        }
        GameObject* eye = GameObject::Create("CheckPoint");
        auto* helper = GameObject::Create("Enemy")->AddComponent<CheckTargetHelper>();
        helper->checkPoint = eye;
        helper->targetLayer.value = 1 << kFortress;
        helper->numberLineCheck = c.lines;
        Frames(1);

        bool found = c.manualDistance > 0 ? helper->CheckTargetManual(c.direction, c.manualDistance)
                                          : helper->CheckTarget(c.direction);
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(helper->dir, c.direction);
        // The limit is expected in the cases without a hit too, even with no lines, so it must not
        // depend on a line being cast.
        EXPECT_NEAR(helper->limitUp.x, c.limitUp.x, 1e-5f);
        EXPECT_NEAR(helper->limitUp.y, c.limitUp.y, 1e-5f);
    }
}

// The segment is laid along the check point's up axis: turned a quarter, its lines run along
// the ground ahead, from 2.5 to 7.5 units.
TEST_F(CheckTargetHelperTest, SegmentFollowsTheCheckPointsUpAxis) {
    struct Case {
        float turn;
        Vec3 blocker;
        bool found;
    };
    const std::vector<Case> cases = {
        {0, {5, 2.5f, 0}, true},
        {0, {7, 0, 0}, false},
        {90, {5, 2.5f, 0}, false},
        {90, {7, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.turn << " deg, blocker at " << c.blocker.x << ", " << c.blocker.y);
        runtime::Engine::Get().Reset();
        GameObject* b = GameObject::Create("Wall");
        b->setLayer(kFortress);
        b->transform().setPosition(c.blocker);
        b->AddComponent<BoxCollider2D>()->size = {0.2f, 0.2f};
        GameObject* eye = GameObject::Create("CheckPoint");
        // A quarter turn about z takes the up axis from (0, 1) to (-1, 0). The segment stays
        // centred on (5, 0) but now spans x 2.5 to 7.5 at y = 0, so it reaches the box at x = 7
        // and misses the one at y = 2.5.
        eye->transform().setEulerAngles({0, 0, c.turn});
        auto* helper = eye->AddComponent<CheckTargetHelper>();
        helper->checkPoint = eye;
        helper->targetLayer.value = 1 << kFortress;
        Frames(1);
        EXPECT_EQ(helper->CheckTarget(1), c.found);
    }
}

}  // namespace

}  // namespace vd
