#include "runtime/physics/shape_overlap.h"

#include <box2d/b2_distance.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace vd::test {
namespace {

using runtime::ClearOverlap;
using runtime::OverlapMargin;
using runtime::OverlapVerdict;
using runtime::ShapesOverlap;
using runtime::VerdictHolds;

std::unique_ptr<b2Shape> Box(float hx, float hy, b2Vec2 center = {0, 0}, float angle = 0) {
    auto s = std::make_unique<b2PolygonShape>();
    s->SetAsBox(hx, hy, center, angle);
    return s;
}

std::unique_ptr<b2Shape> Circle(float r, b2Vec2 at = {0, 0}) {
    auto s = std::make_unique<b2CircleShape>();
    s->m_radius = r;
    s->m_p = at;
    return s;
}

b2Transform Pose(float x, float y, float angle) {
    return b2Transform({x, y}, b2Rot(angle));
}

// Shapes of the kinds the world builds: boxes from arrow-thin to wall-sized, sheared boxes
// under a skewed parent, convex polygons up to Box2D's eight corners, circles off their
// body's origin, and edges, which are left to GJK.
std::unique_ptr<b2Shape> RandomShape(std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(0, 1), half(0.02f, 1.5f), off(-0.5f, 0.5f),
        turn(-b2_pi, b2_pi);
    switch (rng() % 6) {
        case 0:
            return Box(half(rng), 0.02f + 0.05f * unit(rng), {off(rng), off(rng)}, turn(rng));
        case 1:
            return Box(half(rng), half(rng), {off(rng), off(rng)}, turn(rng));
        case 2: {
            const float hx = half(rng), hy = half(rng), shear = off(rng);
            const b2Vec2 v[4] = {
                {-hx - shear, -hy}, {hx - shear, -hy}, {hx + shear, hy}, {-hx + shear, hy}};
            auto s = std::make_unique<b2PolygonShape>();
            s->Set(v, 4);
            return s;
        }
        case 3: {
            const int n = 3 + static_cast<int>(rng() % (b2_maxPolygonVertices - 2));
            const float rx = half(rng) + 0.1f, ry = half(rng) + 0.1f;
            b2Vec2 v[b2_maxPolygonVertices];
            for (int i = 0; i < n; ++i) {
                const float a = 2 * b2_pi * (i + 0.8f * unit(rng)) / n;
                v[i] = {rx * std::cos(a), ry * std::sin(a)};
            }
            auto s = std::make_unique<b2PolygonShape>();
            s->Set(v, n);
            return s;
        }
        case 4:
            return Circle(half(rng), {off(rng), off(rng)});
        default: {
            auto s = std::make_unique<b2EdgeShape>();
            s->SetTwoSided({off(rng), off(rng)}, {off(rng) + half(rng), off(rng)});
            return s;
        }
    }
}

struct Pair {
    std::unique_ptr<b2Shape> a, b;
    b2Transform xa, xb;
};

// Moves b along the line between the nearest points of the two cores, so that they end
// `gap` apart: the pairs that sit on either side of the answer's edge.
void SetCoreGap(Pair& p, float gap) {
    b2DistanceInput in;
    in.proxyA.Set(p.a.get(), 0);
    in.proxyB.Set(p.b.get(), 0);
    in.transformA = p.xa;
    in.transformB = p.xb;
    in.useRadii = false;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    if (out.distance <= 0) return;
    const b2Vec2 u = (1 / out.distance) * (out.pointB - out.pointA);
    p.xb.p += (gap - out.distance) * u;
}

// Compares the two answers over every pair; `unsure` counts the pairs without an edge that
// GJK still had to answer.
int CountMismatches(const std::vector<Pair>& pairs, int& unsure) {
    int wrong = 0;
    unsure = 0;
    for (const Pair& p : pairs) {
        const bool want = b2TestOverlap(p.a.get(), 0, p.b.get(), 0, p.xa, p.xb);
        const bool got = ShapesOverlap(*p.a, 0, *p.b, 0, p.xa, p.xb);
        const bool edge = p.a->GetType() == b2Shape::e_edge || p.b->GetType() == b2Shape::e_edge;
        if (!edge && ClearOverlap(*p.a, *p.b, p.xa, p.xb) == OverlapVerdict::Unsure) ++unsure;
        if (want != got) {
            ++wrong;
            ADD_FAILURE() << "types " << p.a->GetType() << "/" << p.b->GetType() << " at ("
                          << p.xa.p.x << ", " << p.xa.p.y << ") and (" << p.xb.p.x << ", "
                          << p.xb.p.y << "): b2TestOverlap says " << want;
        }
    }
    return wrong;
}

// Scattered pairs near the origin and far from it, where rounding grows; then the same kinds
// of pairs moved to stand just apart, just touching by their skins, or just overlapping.
TEST(ShapeOverlapTest, AnswersAsBox2DDoesOverRandomAndTouchingPairs) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> spread(-2.5f, 2.5f), turn(-b2_pi, b2_pi);
    const b2Vec2 homes[] = {{0, 0}, {-30, 4}, {480, -260}};
    std::vector<Pair> scattered, touching;
    for (const b2Vec2& home : homes) {
        for (int i = 0; i < 6000; ++i) {
            Pair p{RandomShape(rng), RandomShape(rng),
                   Pose(home.x + spread(rng), home.y + spread(rng), turn(rng)),
                   Pose(home.x + spread(rng), home.y + spread(rng), turn(rng))};
            scattered.push_back(std::move(p));
        }
        const float radii = 2 * b2_polygonRadius;
        const float gaps[] = {1e-3f,         1e-5f,         1e-6f,         radii - 1e-3f,
                              radii - 1e-5f, radii - 1e-6f, radii,         radii + 1e-6f,
                              radii + 1e-5f, radii + 1e-4f, radii + 1e-3f, radii + 0.1f};
        for (float gap : gaps) {
            for (int i = 0; i < 1500; ++i) {
                Pair p{RandomShape(rng), RandomShape(rng), Pose(home.x, home.y, turn(rng)),
                       Pose(home.x + spread(rng), home.y + spread(rng), turn(rng))};
                // Circles have their own radius; for them the gap is between the cores too.
                SetCoreGap(p, gap);
                touching.push_back(std::move(p));
            }
        }
    }
    int unsure = 0;
    EXPECT_EQ(CountMismatches(scattered, unsure), 0);
    // Nearly all scattered pairs are clear; were they not, nothing would be saved.
    EXPECT_LT(unsure, static_cast<int>(scattered.size()) / 50);
    EXPECT_EQ(CountMismatches(touching, unsure), 0);
}

b2AABB BoxOf(const b2Shape& s, const b2Transform& xf) {
    b2AABB box;
    s.ComputeAABB(&box, xf, 0);
    return box;
}

// Boxes called clearly apart hold no pair that Box2D finds overlapping: over scattered pairs
// and pairs set at gaps across the edge of its tolerance, near the origin and far from it.
TEST(ShapeOverlapTest, BoxesClearlyApartHoldNoPairThatOverlaps) {
    std::mt19937 rng(29);
    std::uniform_real_distribution<float> spread(-2.5f, 2.5f), turn(-b2_pi, b2_pi);
    const b2Vec2 homes[] = {{0, 0}, {-30, 4}, {480, -260}};
    const float gaps[] = {1e-3f, 1e-5f, 1e-6f, 3e-6f, 0.01f, 0.02f, 0.02f + 1e-6f, 0.03f, 0.2f};
    int apart = 0, wrong = 0, pairs = 0;
    for (const b2Vec2& home : homes) {
        for (float gap : gaps) {
            for (int i = 0; i < 1500; ++i) {
                Pair p{RandomShape(rng), RandomShape(rng), Pose(home.x, home.y, turn(rng)),
                       Pose(home.x + spread(rng), home.y + spread(rng), turn(rng))};
                if (i % 2) SetCoreGap(p, gap);
                const bool overlap = b2TestOverlap(p.a.get(), 0, p.b.get(), 0, p.xa, p.xb);
                const bool clear = runtime::BoxesClearlyApart(BoxOf(*p.a, p.xa), BoxOf(*p.b, p.xb));
                ++pairs;
                apart += clear;
                if (clear && overlap) {
                    ++wrong;
                    ADD_FAILURE() << "types " << p.a->GetType() << "/" << p.b->GetType() << " at ("
                                  << p.xb.p.x << ", " << p.xb.p.y << ")";
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    // Were hardly any called apart, the search would save nothing by asking.
    EXPECT_GT(apart, pairs / 10);
}

// A kept answer stands only where Box2D would give it too. Pairs of every kind of shape, some
// set across the edge of the answer, jitter and creep without turning, by steps from a hair
// to a hand; an answer found once is kept while VerdictHolds says so, as the overlap search
// keeps it, and found afresh where it does not. Near the origin and far from it.
TEST(ShapeOverlapTest, AKeptVerdictHoldsOnlyWhereBox2DAgrees) {
    std::mt19937 rng(41);
    std::uniform_real_distribution<float> spread(-2.5f, 2.5f), turn(-b2_pi, b2_pi), unit(-1, 1);
    const float steps[] = {1e-7f, 1e-5f, 1e-3f, 0.05f};
    const float radii = 2 * b2_polygonRadius;
    int kept = 0, asked = 0, wrong = 0;
    for (const b2Vec2 home : {b2Vec2(0, 0), b2Vec2(-30, 4), b2Vec2(480, -260)}) {
        for (int i = 0; i < 1200; ++i) {
            Pair p{RandomShape(rng), RandomShape(rng), Pose(home.x, home.y, turn(rng)),
                   Pose(home.x + spread(rng), home.y + spread(rng), turn(rng))};
            if (i % 3) SetCoreGap(p, radii + 2e-3f * unit(rng));
            const float step = steps[i % 4];
            OverlapMargin m;
            b2Transform xa0 = p.xa, xb0 = p.xb;
            ClearOverlap(*p.a, *p.b, p.xa, p.xb, &m);
            for (int t = 0; t < 40; ++t) {
                // A jitter of both, and for some a creep of one against the other.
                const b2Vec2 shake(step * unit(rng), step * unit(rng));
                p.xa.p += shake;
                p.xb.p += shake + (i % 2 ? 0.1f : 0.0f) * b2Vec2(step * unit(rng), step);
                ++asked;
                const bool want = b2TestOverlap(p.a.get(), 0, p.b.get(), 0, p.xa, p.xb);
                if (VerdictHolds(m, xa0, xb0, p.xa, p.xb)) {
                    ++kept;
                    if ((m.verdict == OverlapVerdict::Overlap) != want) {
                        ++wrong;
                        ADD_FAILURE() << "types " << p.a->GetType() << "/" << p.b->GetType()
                                      << " at (" << p.xb.p.x << ", " << p.xb.p.y << "), step "
                                      << step << ": b2TestOverlap says " << want;
                    }
                } else {
                    xa0 = p.xa;
                    xb0 = p.xb;
                    ClearOverlap(*p.a, *p.b, p.xa, p.xb, &m);
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
    // Most answers stand, or keeping them would save nothing.
    EXPECT_GT(kept, asked / 2);
}

// A turn of either shape, by as little as a bit of its rotation, ends the kept answer; so
// does an answer that was never clear.
TEST(ShapeOverlapTest, AKeptVerdictEndsWithAnyTurn) {
    const auto a = Box(0.5f, 0.5f), b = Box(0.3f, 0.03f);
    const b2Transform xa = Pose(2, 1, 0.3f), xb = Pose(2.1f, 1, 0.2f);
    OverlapMargin m;
    ASSERT_EQ(ClearOverlap(*a, *b, xa, xb, &m), OverlapVerdict::Overlap);
    EXPECT_TRUE(VerdictHolds(m, xa, xb, xa, xb));
    for (int side = 0; side < 2; ++side) {
        b2Transform ta = xa, tb = xb;
        b2Rot& q = side ? tb.q : ta.q;
        q.s = std::nextafter(q.s, 1.0f);
        EXPECT_FALSE(VerdictHolds(m, xa, xb, ta, tb)) << "side " << side;
    }
    const auto far = Box(0.5f, 0.5f);
    b2EdgeShape edge;
    edge.SetTwoSided({-1, 0}, {1, 0});
    ASSERT_EQ(ClearOverlap(edge, *far, xa, xb, &m), OverlapVerdict::Unsure);
    EXPECT_FALSE(VerdictHolds(m, xa, xb, xa, xb));
}

// Boxes side by side and corner to corner, the way a grid of parts meets, where GJK's
// tolerance decides: faces exactly at the skins' distance count as overlapping.
TEST(ShapeOverlapTest, AnswersAsBox2DDoesForAlignedBoxes) {
    std::vector<Pair> pairs;
    const float radii = 2 * b2_polygonRadius;
    const float steps[] = {-1e-3f, -1e-6f, 0, 1e-7f, 1e-6f, 2e-6f, 1e-5f, 1e-3f};
    for (float x : {0.0f, 37.25f, -512.5f}) {
        for (float step : steps) {
            const float apart = 0.5f + 0.25f + radii + step;
            pairs.push_back(
                {Box(0.5f, 0.5f), Box(0.25f, 0.5f), Pose(x, 3, 0), Pose(x + apart, 3, 0)});
            pairs.push_back(
                {Box(0.5f, 0.5f), Box(0.25f, 0.25f), Pose(x, 3, 0), Pose(x + apart, 3 + apart, 0)});
            pairs.push_back({Box(0.5f, 0.5f), Circle(0.3f), Pose(x, 3, 0),
                             Pose(x + 0.5f + 0.3f + b2_polygonRadius + step, 3, 0)});
            pairs.push_back({Circle(0.2f), Circle(0.3f, {0.1f, 0}), Pose(x, 3, 0),
                             Pose(x + 0.4f + step, 3, 0)});
        }
    }
    int unsure = 0;
    EXPECT_EQ(CountMismatches(pairs, unsure), 0);
    // Faces a hair apart still overlap within GJK's tolerance; their boxes must not be called
    // apart either.
    for (const Pair& p : pairs) {
        if (!b2TestOverlap(p.a.get(), 0, p.b.get(), 0, p.xa, p.xb)) continue;
        EXPECT_FALSE(runtime::BoxesClearlyApart(BoxOf(*p.a, p.xa), BoxOf(*p.b, p.xb)))
            << "at x " << p.xa.p.x << ", apart " << p.xb.p.x - p.xa.p.x;
    }
}

// The cases the cheap test exists for, and those it must leave to GJK.
TEST(ShapeOverlapTest, DecidesClearCasesItselfAndLeavesTheBandToGJK) {
    struct Case {
        std::string name;
        std::unique_ptr<b2Shape> a, b;
        b2Transform xb;
        OverlapVerdict want;
    };
    Case cases[] = {
        {"arrow deep in a body", Box(0.5f, 0.8f), Box(0.3f, 0.03f, {0, 0}, 0.4f), Pose(0.2f, 0, 0),
         OverlapVerdict::Overlap},
        {"arrow past a body", Box(0.5f, 0.8f), Box(0.3f, 0.03f), Pose(1.5f, 0, 0.1f),
         OverlapVerdict::Apart},
        {"corners near but not meeting", Box(0.5f, 0.5f), Box(0.5f, 0.5f), Pose(1.1f, 1.1f, 0),
         OverlapVerdict::Apart},
        {"faces touching by their skins", Box(0.5f, 0.5f), Box(0.5f, 0.5f), Pose(1.01f, 0, 0),
         OverlapVerdict::Overlap},
        {"faces at the skins' edge", Box(0.5f, 0.5f), Box(0.5f, 0.5f), Pose(1.02f, 0, 0),
         OverlapVerdict::Unsure},
        {"circle in a box", Box(0.5f, 0.5f), Circle(0.1f), Pose(0.3f, 0.3f, 0),
         OverlapVerdict::Overlap},
        {"circle off a corner", Box(0.5f, 0.5f), Circle(0.1f), Pose(0.6f, 0.6f, 0),
         OverlapVerdict::Apart},
        {"circles apart", Circle(0.5f), Circle(0.5f), Pose(1.2f, 0, 0), OverlapVerdict::Apart},
        {"circles meeting", Circle(0.5f), Circle(0.5f), Pose(0.9f, 0, 0), OverlapVerdict::Overlap},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClearOverlap(*c.a, *c.b, Pose(0, 0, 0), c.xb), c.want) << c.name;
    b2EdgeShape edge;
    edge.SetTwoSided({-1, 0}, {1, 0});
    EXPECT_EQ(ClearOverlap(edge, *cases[0].b, Pose(0, 0, 0), Pose(0, 0, 0)),
              OverlapVerdict::Unsure);
}

}  // namespace
}  // namespace vd::test
