// Transforms remember their world rotation and scale, and map points through levels that are
// neither turned nor scaled by adding alone; what they report must be what the general maths
// of each level gives, bit for bit.
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/runtime_fixture.h"

namespace vd {
namespace {

// World rotation worked out afresh from the local ones, with nothing remembered. The products are
// grouped from the root down, (root * mid) * leaf; floating-point products can round differently
// when grouped another way, and the comparison is bit for bit.
Quat WalkedRotation(const Transform& t) {
    const Transform* p = t.parent();
    return p ? WalkedRotation(*p) * t.localRotation() : t.localRotation();
}

// Multiplies the scales axis by axis and leaves rotation out. In the fixture below mid comes to
// {-1 * 0.5, 2 * 3, 1 * 1} = {-0.5, 6, 1}.
Vec3 WalkedScale(const Transform& t) {
    const Transform* p = t.parent();
    return p ? Vec3::Scale(WalkedScale(*p), t.localScale()) : t.localScale();
}

// One level after the other, each by the general formula.
Vec3 WalkedPoint(const Transform& t, Vec3 p) {
    // Scale, then turn, then move: the order matters, and WalkedInversePoint undoes these steps
    // backwards.
    const Vec3 local = t.localPosition() + t.localRotation() * Vec3::Scale(t.localScale(), p);
    const Transform* par = t.parent();
    return par ? WalkedPoint(*par, local) : local;
}

// Undoes WalkedPoint, so the outermost level goes first: the parents are walked before this
// level's own position, rotation and scale are taken off. With position 2, no turn and scale 0.5,
// an x of 5 becomes 3 and then 6.
Vec3 WalkedInversePoint(const Transform& t, Vec3 p) {
    const Transform* par = t.parent();
    const Vec3 q = par ? WalkedInversePoint(*par, p) : p;
    const Vec3 r = t.localRotation().inverse() * (q - t.localPosition());
    const Vec3 s = t.localScale();
    // An axis flattened to scale 0 cannot be undone; it gives 0 instead of an infinity or NaN.
    auto div = [](float a, float k) { return k == 1 ? a : k != 0 ? a / k : 0.0f; };
    return {div(r.x, s.x), div(r.y, s.y), div(r.z, s.z)};
}

// Equal bit for bit; NaNs count as equal whatever their bits, since which of two NaNs an
// operation passes on depends on the order the compiler gives its operands.
bool Same(float a, float b) {
    // memcmp tells -0.0 from 0.0, which == would call equal.
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}
bool SameBits(Vec3 a, Vec3 b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z);
}
// Stricter than comparing rotations: q and -q turn a vector alike but count as different here.
bool SameBits(Quat a, Quat b) {
    return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z) && Same(a.w, b.w);
}

class TransformCacheTest : public test::RuntimeTest {
  protected:
    // Builds the chain root, mid, leaf, with other standing apart as a second parent to move
    // things under. The turns and the uneven, partly negative scales make a level left out or
    // applied twice show in the result.
    void SetUp() override {
        RuntimeTest::SetUp();
        root = GameObject::Create("root");
        mid = GameObject::Create("mid", &root->transform());
        leaf = GameObject::Create("leaf", &mid->transform());
        other = GameObject::Create("other");
        root->transform().setEulerAngles({0, 180, 30});
        root->transform().setLocalScale({-1, 2, 1});
        mid->transform().setLocalEulerAngles({0, 0, 45});
        mid->transform().setLocalScale({0.5f, 3, 1});
        leaf->transform().setLocalEulerAngles({0, 0, 10});
        other->transform().setEulerAngles({0, 0, -70});
        other->transform().setLocalScale({1.5f, -0.25f, 1});
    }

    // Asks every transform, so that each has a value remembered before the next change.
    void AskAll(const std::vector<GameObject*>& objects) {
        for (GameObject* g : objects) {
            (void)g->transform().rotation();
            (void)g->transform().lossyScale();
        }
    }

    GameObject* root = nullptr;
    GameObject* mid = nullptr;
    GameObject* leaf = nullptr;
    GameObject* other = nullptr;
};

TEST_F(TransformCacheTest, WorldRotationAndScaleFollowEveryChangeAbove) {
    // Stays null until the step that copies root sets it; from then on the copy is checked too.
    GameObject* copyMid = nullptr;
    // The changes build on each other, so their order is part of the test: mid has to be under
    // other before other is turned, for instance. The lambdas capture by reference because they
    // act on the fixture as it stands when they run.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"root turned",
         [&] {
             root->transform().setEulerAngles({0, 0, 75});
         }},
        {"root scaled",
         [&] {
             root->transform().setLocalScale({2, -1, 1});
         }},
        {"mid turned locally", [&] { mid->transform().setLocalRotation(Quat::AngleZ(-20)); }},
        {"mid turned in the world", [&] { mid->transform().setRotation(Quat::AngleZ(5)); }},
        {"mid rotated",
         [&] {
             mid->transform().Rotate({0, 0, 33});
         }},
        {"leaf turned",
         [&] {
             leaf->transform().setEulerAngles({0, 180, 12});
         }},
        {"leaf scaled",
         [&] {
             leaf->transform().setLocalScale({3, 3, 1});
         }},
        {"mid moved under other", [&] { mid->transform().SetParent(&other->transform(), false); }},
        {"other turned with mid below",
         [&] {
             other->transform().Rotate({0, 0, 15});
         }},
        {"mid back under root, keeping its world placement",
         [&] { mid->transform().SetParent(&root->transform(), true); }},
        {"leaf lifted to the scene's root", [&] { leaf->transform().SetParent(nullptr); }},
        {"leaf under other", [&] { leaf->transform().SetParent(&other->transform()); }},
        {"root copied under other",
         [&] {
             // By now leaf hangs under other and mid is back under root, so the copy brings a mid
             // of its own. Its cached values must follow other, two levels above it.
             GameObject* copy = Instantiate(root, &other->transform());
             copyMid = copy->transform().Find("mid")->gameObject();
         }},
        {"other turned with the copy below",
         [&] {
             other->transform().setEulerAngles({0, 0, 1});
         }},
    };
    // Built anew on each call, because copyMid joins the list halfway through.
    auto objects = [&] {
        std::vector<GameObject*> all = {root, mid, leaf, other};
        if (copyMid) all.push_back(copyMid);
        return all;
    };
    for (const auto& [what, change] : changes) {
        // Without this a transform might have nothing remembered, and a change that failed to drop
        // a stale value would go unnoticed.
        AskAll(objects());
        change();
        // Asks for the list again, so a copy made by this very change is checked in the same
        // round.
        for (GameObject* g : objects()) {
            const Transform& t = g->transform();
            EXPECT_TRUE(SameBits(t.rotation(), WalkedRotation(t))) << what << ": " << g->name();
            EXPECT_TRUE(SameBits(t.lossyScale(), WalkedScale(t))) << what << ": " << g->name();
        }
    }
    // Guards against the copy having been left out of the checks unnoticed.
    ASSERT_NE(copyMid, nullptr);
}

using TransformPointTest = test::RuntimeTest;

TEST_F(TransformPointTest, PlainLevelsMapPointsAsTheGeneralFormulaDoes) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Middle {
        const char* what;
        Quat rotation;
        Vec3 scale;
    };
    // Cases on both sides of the line between levels that can be mapped by adding alone and those
    // that cannot. The scale of 1.0000001f is the next float above 1, so treating nearly 1 as 1
    // would show. The negative zeros compare equal to the identity though their bits differ.
    const Middle middles[] = {
        {"plain", Quat::identity(), {1, 1, 1}},
        {"identity of negative zeros", {-0.0f, -0.0f, -0.0f, 1}, {1, 1, 1}},
        {"turned", Quat::AngleZ(90), {1, 1, 1}},
        {"mirrored", Quat::identity(), {-1, 1, 1}},
        {"scaled a hair", Quat::identity(), {1.0000001f, 1, 1}},
        {"flattened", Quat::identity(), {1, 0, 1}},
    };
    // Signed zeros, infinity, NaN, values near the float limit and the smallest subnormal: inputs
    // on which a shortcut can part from the full formula.
    const Vec3 points[] = {
        {0, 0, 0},       {-0.0f, -0.0f, -0.0f}, {1.5f, -2.25f, 0.125f}, {inf, 0, 0},
        {nan, 1, -0.0f}, {3e38f, -3e38f, 0},    {-1e-45f, 7, 0},
    };
    // The first outer position makes sums overflow, so a level may get a point that is no
    // longer finite.
    const Vec3 outers[] = {{3e38f, -0.0f, 0}, {-0.0f, 4, -0.0f}};
    for (const Vec3& o : outers)
        for (const Middle& m : middles) {
            GameObject* outer = GameObject::Create("outer");
            outer->transform().setLocalPosition(o);
            GameObject* middle = GameObject::Create("middle", &outer->transform());
            // Zeros of both signs, so that a sign lost or kept on the way shows in the end.
            middle->transform().setLocalPosition({2, -0.0f, 0});
            middle->transform().setLocalRotation(m.rotation);
            middle->transform().setLocalScale(m.scale);
            GameObject* inner = GameObject::Create("inner", &middle->transform());
            inner->transform().setLocalPosition({0.5f, -0.0f, 0});
            // placed and kept are siblings of inner, so moving them leaves the chain that t is
            // measured through alone.
            Transform& placed = GameObject::Create("placed", &middle->transform())->transform();
            Transform& kept = GameObject::Create("kept", &middle->transform())->transform();
            const Transform& t = inner->transform();
            for (const Vec3& p : points) {
                const std::string where = std::string(m.what) + " " + std::to_string(o.x) +
                                          " point " + std::to_string(p.x) + "," +
                                          std::to_string(p.y) + "," + std::to_string(p.z);
                EXPECT_TRUE(SameBits(t.TransformPoint(p), WalkedPoint(t, p))) << where;
                EXPECT_TRUE(SameBits(t.InverseTransformPoint(p), WalkedInversePoint(t, p)))
                    << where;
                placed.setPosition(p);
                EXPECT_TRUE(
                    SameBits(placed.localPosition(), WalkedInversePoint(middle->transform(), p)))
                    << where;
                // Compared with the walk from the stored local position, not with p, as p cannot
                // always be reached: under the flattened level a local y has no effect on the
                // world y.
                EXPECT_TRUE(SameBits(placed.position(),
                                     WalkedPoint(middle->transform(), placed.localPosition())))
                    << where;
                kept.setLocalPosition(p);
                // The world z to be kept has to be worked out before setPositionXY changes the
                // local position.
                const float z = WalkedPoint(middle->transform(), p).z;
                // x and y are swapped so that the target differs from where the object stands for
                // most of the points.
                kept.setPositionXY(p.y, p.x);
                EXPECT_TRUE(SameBits(kept.localPosition(),
                                     WalkedInversePoint(middle->transform(), {p.y, p.x, z})))
                    << where;
            }
        }
}

// Keeping the world z walks the parents once for both ways; chains too deep for that, and
// objects at the scene's root, must come out the same. Zeros of both signs show a sign lost
// or kept on the way.
TEST_F(TransformPointTest, KeepingTheWorldZAtAnyDepth) {
    const Vec2 targets[] = {{-0.0f, 3}, {-1.25f, -0.0f}};
    // Depth 0 is an object at the scene's root; 15, 16 and 17 differ by one level, and 24 goes
    // well beyond them.
    for (int depth : {0, 1, 15, 16, 17, 24})
        for (const Vec2 xy : targets) {
            Transform* parent = nullptr;
            for (int i = 0; i < depth; ++i) {
                // Each level hangs under the one before, so parent ends as the deepest level, or
                // null at depth 0.
                parent = &GameObject::Create("level", parent)->transform();
                parent->setLocalPosition({0, -0.0f, i == 0 ? -0.0f : 0.1f * static_cast<float>(i)});
            }
            Transform& t = GameObject::Create("kept", parent)->transform();
            t.setLocalPosition({0.7f, 2, -0.0f});
            const float z = parent ? WalkedPoint(*parent, t.localPosition()).z : -0.0f;
            t.setPositionXY(xy.x, xy.y);
            // Without a parent local and world are the same, so the wanted value is taken as it
            // is, including the sign of its zero.
            const Vec3 want =
                parent ? WalkedInversePoint(*parent, {xy.x, xy.y, z}) : Vec3{xy.x, xy.y, z};
            EXPECT_TRUE(SameBits(t.localPosition(), want)) << "depth " << depth << " x " << xy.x;
        }
}

}  // namespace
}  // namespace vd
