#include "runtime/physics/pair_verdicts.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "runtime/physics/collider_state.h"

namespace vd::runtime {
namespace {

b2Transform At(float x, float y) {
    return b2Transform({x, y}, b2Rot(0));
}

b2PolygonShape Box(float hx, float hy) {
    b2PolygonShape s;
    s.SetAsBox(hx, hy);
    return s;
}

// An arrow-sized trigger in a melee box, both jittering, as the answers are kept for.
struct PairVerdictsTest : ::testing::Test {
    PairVerdicts known;
    ColliderState melee, arrow;
    b2PolygonShape meleeBox = Box(0.5f, 0.5f), arrowBox = Box(0.3f, 0.03f);

    // Asks as the search does: the kept answer, if one stands, else the shapes.
    bool Ask(const b2Shape& a, const b2Shape& b, b2Transform xa, b2Transform xb) {
        const bool want = b2TestOverlap(&a, 0, &b, 0, xa, xb);
        if (const std::optional<bool> kept = known.Kept(melee, arrow, xa, xb)) {
            EXPECT_EQ(*kept, want) << "kept";
        }
        const bool got = known.Overlap(melee, arrow, a, b, xa, xb);
        EXPECT_EQ(got, want);
        return got;
    }
};

// What changes a pair's shapes or its place far enough makes the kept answer go: each case
// starts from an arrow deep in the box, answered and kept.
TEST_F(PairVerdictsTest, AnswersAfreshWhateverEndsTheKeptAnswer) {
    b2PolygonShape aside;  // the arrow's box made again off its body's origin
    aside.SetAsBox(0.3f, 0.03f, {3, 0}, 0);
    struct Case {
        const char* what;
        bool remade;
        b2Vec2 arrowAt;
        bool want;
    } cases[] = {
        {"a jitter of a hair", false, {0.2f + 1e-6f, 0.4f}, true},
        {"moved out of the box", false, {2, 0.4f}, false},
        {"made again aside, in place", true, {0.2f, 0.4f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Ask(meleeBox, arrowBox, At(0, 0), At(0.2f, 0.4f)));
        ASSERT_TRUE(Ask(meleeBox, arrowBox, At(0, 0), At(0.2f, 0.4f)));
        if (c.remade) ++arrow.fixturesMade;
        EXPECT_EQ(
            Ask(meleeBox, c.remade ? aside : arrowBox, At(0, 0), At(c.arrowAt.x, c.arrowAt.y)),
            c.want);
        if (c.remade) --arrow.fixturesMade;
    }
}

// A collider that leaves and comes back gets a new state, whose fixture count starts over:
// the answers kept for the old one must not be taken for it.
TEST_F(PairVerdictsTest, AColliderThatCameBackIsAnsweredAfresh) {
    ++arrow.fixturesMade;
    ASSERT_TRUE(Ask(meleeBox, arrowBox, At(0, 0), At(0.2f, 0.4f)));
    arrow = ColliderState{};
    ++arrow.fixturesMade;
    b2PolygonShape aside;
    aside.SetAsBox(0.3f, 0.03f, {3, 0}, 0);
    EXPECT_FALSE(Ask(meleeBox, aside, At(0, 0), At(0.2f, 0.4f)));
}

// Answers of pairs no longer asked about go, so that those of arrows long removed do not
// pile up over a campaign; those asked about every search stay.
TEST_F(PairVerdictsTest, ForgetsPairsNotAskedAboutForAWhile) {
    std::vector<std::unique_ptr<ColliderState>> gone;
    for (int i = 0; i < 3000; ++i) {
        gone.push_back(std::make_unique<ColliderState>());
        known.Overlap(melee, *gone.back(), meleeBox, arrowBox, At(0, 0), At(0.2f * i, 0));
    }
    EXPECT_EQ(PairVerdicts::KeptBy(melee), 3000u);
    for (int search = 0; search < 200; ++search) {
        EXPECT_TRUE(Ask(meleeBox, arrowBox, At(0, 0), At(0.2f, 0.4f)));
        known.EndSearch();
    }
    EXPECT_EQ(PairVerdicts::KeptBy(melee), 1u);
    EXPECT_TRUE(Ask(meleeBox, arrowBox, At(0, 0), At(0.2f, 0.4f)));
}

}  // namespace
}  // namespace vd::runtime
