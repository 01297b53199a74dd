#include "tests/runtime/physics/physics_fixture.h"

namespace vd::test {
namespace {

constexpr int kGround = 8, kEnemy = 9, kEffect = 14;

// ground: top face at y = 0.  wall: x 4.5..5.5, y 0..4.  ball: radius 0.5 at (-5, 1).
// zone: trigger, x -1..1, y 2..4.  ledge: edge along y = 6.
// ell: an L outline at (-10, 10) whose notch x -9..-7, y 11..13 is empty.
class PhysicsCastTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Box("ground", {0, -1}, {20, 2}, kGround);
        Box("wall", {5, 2}, {1, 4});
        Circle("ball", {-5, 1}, 0.5f, kEnemy);
        Box("zone", {0, 3}, {2, 2}, kEffect, true);
        Object("ledge", {0, 6})->AddComponent<EdgeCollider2D>()->points = {{-10, 0}, {10, 0}};
        Object("ell", {-10, 10})->AddComponent<PolygonCollider2D>()->points = {
            {0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    }

    // The world made afresh, the ball on a kinematic body if asked, after `frames` frames.
    GameObject* FreshBall(bool onBody, int frames) {
        SetUp();
        GameObject* ball = GameObject::Find("ball");
        if (ball && onBody) Body(ball->GetComponent<Collider2D>(), RigidbodyType2D::Kinematic, 0);
        Frames(frames);
        return ball;
    }
};

struct CastCase {
    const char* name;
    bool line;  // Linecast from `from` to `to`; else Raycast from `from` along `to`
    Vec2 from, to;
    float distance;  // rays only
    int mask;
    bool hitTriggers;
    std::vector<std::string> hits;  // nearest first, as RaycastAll / LinecastAll report them
    float nearest;                  // distance of the first hit
    Vec2 normal;                    // normal of the first hit
};

constexpr float kInf = Physics2D::kInfinity;
constexpr int kAll = LayerMask::kAll;

// Casts up to 4 units test the fixtures in their box directly, longer ones go through Box2D's
// ray cast: the table holds both kinds.
// clang-format off
const CastCase kCasts[] = {
    {"straight down onto the ground", false, {0, 1}, {0, -1}, 5, kAll, true, {"ground"}, 1, {0, 1}},
    {"too short to reach", false, {-3, 1}, {0, 1}, 4, kAll, true, {}, 0, {}},
    {"starting inside: distance 0", false, {5, 2}, {1, 0}, 3, kAll, true, {"wall"}, 0, {-1, 0}},
    {"layer left out of the mask", false, {0, 1}, {0, -1}, 5, 1 << kEnemy, true, {}, 0, {}},
    {"nearest of several first", false, {-8, 1}, {1, 0}, 20, kAll, true, {"ball", "wall"}, 2.5f, {-1, 0}},
    {"trigger seen by default", false, {0, 1}, {0, 1}, 6, kAll, true, {"zone", "ledge"}, 1, {0, -1}},
    {"short cast into a trigger", false, {0, 1.5f}, {0, 1}, 4, kAll, true, {"zone"}, 0.5f, {0, -1}},
    {"trigger ignored when asked", false, {0, 1}, {0, 1}, 6, kAll, false, {"ledge"}, 5, {0, -1}},
    {"edge from above", false, {3, 8}, {0, -1}, 3, kAll, true, {"ledge"}, 2, {0, 1}},
    {"unlimited length", false, {0, 100}, {0, -1}, kInf, kAll, true, {"ledge", "zone", "ground"}, 94, {0, 1}},
    {"line stops at its end", true, {-8, 1}, {-4, 1}, 0, kAll, true, {"ball"}, 2.5f, {-1, 0}},
    {"line of no length inside", true, {5, 2}, {5, 2}, 0, kAll, true, {"wall"}, 0, {0, 0}},
    {"concave: down into the notch", false, {-8, 12.5f}, {0, -1}, 1.2f, kAll, true, {}, 0, {}},
    {"concave: the notch's floor", false, {-8, 12.5f}, {0, -1}, 2, kAll, true, {"ell"}, 1.5f, {0, 1}},
    {"concave: inside the upright", true, {-9.5f, 12}, {-9.5f, 14}, 0, kAll, true, {"ell"}, 0, {0, -1}},
};
// clang-format on

TEST_F(PhysicsCastTest, CastsReportNearestHitsWithDistanceNormalAndFraction) {
    for (const CastCase& c : kCasts) {
        SCOPED_TRACE(c.name);
        Physics2D::setQueriesHitTriggers(c.hitTriggers);
        RaycastHit2D first = c.line ? Physics2D::Linecast(c.from, c.to, c.mask)
                                    : Physics2D::Raycast(c.from, c.to, c.distance, c.mask);
        std::vector<RaycastHit2D> all =
            c.line ? Physics2D::LinecastAll(c.from, c.to, c.mask)
                   : Physics2D::RaycastAll(c.from, c.to, c.distance, c.mask);
        std::vector<std::string> names;
        for (const RaycastHit2D& h : all) names.push_back(h.gameObject()->name());
        EXPECT_EQ(names, c.hits);
        if (c.hits.empty()) {
            EXPECT_FALSE(first);
            continue;
        }
        ASSERT_TRUE(first);
        EXPECT_EQ(first.gameObject()->name(), c.hits[0]);
        EXPECT_NEAR(first.distance, c.nearest, 1e-4f);
        EXPECT_NEAR(first.normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(first.normal.y, c.normal.y, 1e-4f);
        Vec2 dir = c.line ? (c.to - c.from).normalized() : c.to.normalized();
        Vec2 expectedPoint = c.from + dir * c.nearest;
        EXPECT_NEAR(first.point.x, expectedPoint.x, 1e-4f);
        EXPECT_NEAR(first.point.y, expectedPoint.y, 1e-4f);
        float length = c.line ? Vec2::Distance(c.from, c.to) : std::min(c.distance, 1e5f);
        for (const RaycastHit2D& h : all) {
            EXPECT_NEAR(h.fraction, length > 0 ? h.distance / length : 0, 1e-6f);
            EXPECT_NEAR(Vec2::Distance(h.point, c.from), h.distance, 1e-3f);
        }
    }
}

TEST_F(PhysicsCastTest, ShortCastsFindWhatLongOnesFindAtTheFacesOfShapes) {
    // Short casts pass over a fixture whose box their ray misses; long ones test every shape
    // the tree gives them. Along, onto and around the faces of a crate (and of a ball), near
    // the origin and far from it, and after a nudge too small for the tree to file the crate
    // anew, both must meet the same thing at the same distance.
    constexpr int kCrate = 3;
    constexpr float kFar = 3000;
    struct Case {
        const char* name;
        bool ball;   // a ball of radius 0.5, else a crate of 1 x 1
        Vec2 at;     // its centre
        Vec2 nudge;  // moved by this after a first cast filed it
        Vec2 from;   // from its centre
        Vec2 dir;
        float length;  // at most 4; the long cast goes on to 4.5
    } cases[] = {
        {"along the top face", false, {10, 3}, {}, {-1, 0.5f}, {1, 0}, 2},
        {"a hair above the top face", false, {10, 3}, {}, {-1, 0.500001f}, {1, 0}, 2},
        {"a skin above the top face", false, {10, 3}, {}, {-1, 0.515f}, {1, 0}, 2},
        {"down from the top face", false, {10, 3}, {}, {0, 0.5f}, {0, -1}, 0.1f},
        {"down from a hair above it", false, {10, 3}, {}, {0, 0.50001f}, {0, -1}, 0.1f},
        {"clear of the corner", false, {10, 3}, {}, {-1, 0.0001f}, {1, 1}, 2},
        {"clipping the corner", false, {10, 3}, {}, {-1, -0.0001f}, {1, 1}, 2},
        {"far off: along the top face", false, {kFar, 3}, {}, {-1, 0.5f}, {1, 0}, 2},
        {"far off: down from a hair above", false, {kFar, 3}, {}, {0, 0.5001f}, {0, -1}, 0.1f},
        {"far off: clipping the corner", false, {kFar, kFar}, {}, {-1, -0.002f}, {1, 1}, 2},
        {"nudged up, crossed above its old top",
         false,
         {10, 3},
         {0, 0.05f},
         {-1, 0.53f},
         {1, 0},
         2},
        {"nudged left, met short of its old side",
         false,
         {10, 3},
         {-0.04f, 0},
         {-0.95f, 0},
         {1, 0},
         0.43f},
        {"tangent to the ball", true, {10, 3}, {}, {-1, 0.5f}, {1, 0}, 2},
        {"down onto the ball", true, {10, 3}, {}, {0, 0.50001f}, {0, -1}, 0.1f},
        {"nudged ball, crossed above its old top",
         true,
         {10, 3},
         {0, 0.05f},
         {-1, 0.53f},
         {1, 0},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Collider2D* shape = c.ball ? static_cast<Collider2D*>(Circle("shape", c.at, 0.5f, kCrate))
                                   : Box("shape", c.at, {1, 1}, kCrate);
        Frames(1);
        Physics2D::Raycast(c.at + Vec2{0, 3}, Vec2::down(), 4, 1 << kCrate);
        shape->transform().setPosition(c.at + c.nudge);
        const Vec2 from = c.at + c.from;
        RaycastHit2D shortHit = Physics2D::Raycast(from, c.dir, c.length, 1 << kCrate);
        RaycastHit2D longHit = Physics2D::Raycast(from, c.dir, 4.5f, 1 << kCrate);
        ASSERT_EQ(static_cast<bool>(shortHit), static_cast<bool>(longHit));
        if (!longHit) continue;
        EXPECT_LT(longHit.distance, c.length - 0.01f) << "the table keeps hits clear of the end";
        EXPECT_EQ(shortHit.collider, longHit.collider);
        EXPECT_NEAR(shortHit.distance, longHit.distance, 1e-4f);
    }
}

TEST_F(PhysicsCastTest, OverlapCircleFindsShapesItTouchesInCreationOrder) {
    struct Case {
        const char* name;
        Vec2 center;
        float radius;
        int mask;
        std::vector<std::string> found;
    } cases[] = {
        {"touches ground and ball", {-5, 0.2f}, 0.4f, kAll, {"ground", "ball"}},
        {"mask keeps the ball only", {-5, 0.2f}, 0.4f, 1 << kEnemy, {"ball"}},
        {"near the ball but apart", {-5, 2.2f}, 0.6f, kAll, {}},
        {"inside the trigger", {0, 3}, 0.1f, kAll, {"zone"}},
        {"edge crossing it", {0, 6.3f}, 0.5f, kAll, {"ledge"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> names;
        for (Collider2D* col : Physics2D::OverlapCircleAll(c.center, c.radius, c.mask))
            names.push_back(col->name());
        EXPECT_EQ(names, c.found);
        Collider2D* one = Physics2D::OverlapCircle(c.center, c.radius, c.mask);
        EXPECT_EQ(one ? one->name() : "", c.found.empty() ? "" : c.found[0]);
    }
}

TEST_F(PhysicsCastTest, CastSeesWhatMovedEarlierInTheFrameThoughCastsBetweenLookedElsewhere) {
    // The ball moves, a cast that cannot see its layer runs, then one that can: the second
    // must meet the ball where it is now, by the layer the ball has now. A collider that came
    // before the first cast makes it sync everything, but for what rides a body out of its
    // sight.
    struct Case {
        const char* name;
        int newLayer;
        int firstMask, secondMask;
        bool frameBetween;
        const char* hit;  // of the second cast down from (0, 5); "" for none
        float distance;
        bool onBody;    // the ball rides a kinematic body of its own
        bool newcomer;  // a collider comes after the move
        float scale;    // the ball's new scale: a new shape on its body
    } cases[] = {
        {"moved, then a cast on its layer", kEnemy, 1 << kGround, 1 << kEnemy, false, "ball", 3.5f,
         false, false, 1},
        {"moved onto the layer of the later cast", kGround, 1 << kEffect, 1 << kGround, false,
         "ball", 3.5f, false, false, 1},
        {"moved off the layer of the later cast", kEffect, 1 << kGround, 1 << kEnemy, false, "", 0,
         false, false, 1},
        {"a frame between", kEnemy, 1 << kGround, 1 << kEnemy, true, "ball", 3.5f, false, false, 1},
        {"on its body, a newcomer before the casts", kEnemy, 1 << kGround, 1 << kEnemy, false,
         "ball", 3.5f, true, true, 1},
        {"on its body, a newcomer and a frame between", kEnemy, 1 << kGround, 1 << kEnemy, true,
         "ball", 3.5f, true, true, 1},
        {"on its body, a newcomer, moved onto the later layer", kGround, 1 << kEffect, 1 << kGround,
         false, "ball", 3.5f, true, true, 1},
        {"on its body, moved off the later layer", kEffect, 1 << kGround, 1 << kEnemy, false, "", 0,
         true, true, 1},
        {"on its body, grown, a newcomer before the casts", kEnemy, 1 << kGround, 1 << kEnemy,
         false, "ball", 3, true, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* ball = FreshBall(c.onBody, 1);
        ASSERT_TRUE(ball);
        EXPECT_FALSE(Physics2D::Raycast({0, 5}, Vec2::down(), kInf, 1 << kEnemy));
        ball->transform().setPosition({0, 1, 0});
        ball->transform().setLocalScale({c.scale, c.scale, 1});
        ball->setLayer(c.newLayer);
        if (c.newcomer) Box("newcomer", {30, 0}, {1, 1});
        RaycastHit2D first = Physics2D::Raycast({0, 5}, Vec2::down(), kInf, c.firstMask);
        ASSERT_TRUE(first);
        EXPECT_NE(first.collider->name(), "ball");
        if (c.frameBetween) Frames(1);
        RaycastHit2D hit = Physics2D::Raycast({0, 5}, Vec2::down(), kInf, c.secondMask);
        EXPECT_EQ(hit ? hit.collider->name() : "", c.hit);
        if (hit) {
            EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        }
    }
}

TEST_F(PhysicsCastTest, AColliderThatOnlyChangesLayerIsMetOnItsNewLayerAtOnce) {
    // Nothing else about the ball changes, so only its change of layer can make the sync
    // look at it again: before the frame's first cast, or after it.
    struct Case {
        const char* name;
        bool onBody;
        bool castFirst;  // a cast on another layer runs before the change
    } cases[] = {
        {"resting", false, false},
        {"resting, after the frame's first cast", false, true},
        {"on a kinematic body", true, false},
        {"on a kinematic body, after the frame's first cast", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* ball = FreshBall(c.onBody, 2);
        ASSERT_TRUE(ball);
        if (c.castFirst) {
            EXPECT_TRUE(Physics2D::Raycast({0, 8}, Vec2::down(), kInf, 1 << kGround));
        }
        ball->setLayer(kEffect);
        RaycastHit2D hit = Physics2D::Raycast({-5, 5}, Vec2::down(), kInf, 1 << kEffect);
        EXPECT_EQ(hit ? hit.collider->name() : "", "ball");
        EXPECT_FALSE(Physics2D::Raycast({-5, 5}, Vec2::down(), kInf, 1 << kEnemy));
        Frames(1);
        EXPECT_TRUE(Physics2D::Raycast({-5, 5}, Vec2::down(), kInf, 1 << kEffect));
    }
}

TEST_F(PhysicsCastTest, CastsFindACrateWhereverItWasMovedOrRemade) {
    // A crate at x = 10 above the ground is moved or changed; casts down at its new place meet
    // it there, and nothing of it is left at the old one.
    constexpr int kCrate = 3;
    struct Case {
        const char* name;
        RigidbodyType2D body;  // Static: no body at all
        void (*change)(BoxCollider2D* crate);
        float newX;
        int frames;
        float top;  // y of its top face afterwards
    } cases[] = {
        {"falls onto the ground", RigidbodyType2D::Dynamic, [](BoxCollider2D*) {}, 10, 90, 1},
        {"carried by a kinematic velocity", RigidbodyType2D::Kinematic,
         [](BoxCollider2D* c) {
             c->GetComponent<Rigidbody2D>()->setVelocity({-6, 0});
         },
         4, 60, 3.5f},
        {"its body's object moved", RigidbodyType2D::Kinematic,
         [](BoxCollider2D* c) {
             c->transform().setPosition({14, 3, 0});
         },
         14, 0, 3.5f},
        {"its body's parent moved, a frame before", RigidbodyType2D::Kinematic,
         [](BoxCollider2D* c) {
             GameObject* cart = Object("cart", {10, 0});
             c->transform().SetParent(&cart->transform(), true);
             Frames(1);
             cart->transform().setPosition({4, 0, 0});
         },
         4, 1, 3.5f},
        {"moved by its transform", RigidbodyType2D::Static,
         [](BoxCollider2D* c) {
             c->transform().setPosition({14, 3, 0});
         },
         14, 0, 3.5f},
        {"made taller", RigidbodyType2D::Static,
         [](BoxCollider2D* c) {
             c->size = {1, 3};
         },
         10, 1, 4.5f},
        {"made taller on a resting body", RigidbodyType2D::Kinematic,
         [](BoxCollider2D* c) {
             c->size = {1, 3};
         },
         10, 1, 4.5f},
        {"its body removed", RigidbodyType2D::Kinematic,
         [](BoxCollider2D* c) {
             Destroy(c->GetComponent<Rigidbody2D>());
             c->transform().setPosition({14, 3, 0});
         },
         14, 1, 3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        BoxCollider2D* crate = Box("crate", {10, 3}, {1, 1}, kCrate);
        if (c.body != RigidbodyType2D::Static)
            Body(crate, c.body, c.body == RigidbodyType2D::Dynamic);
        Frames(1);
        ASSERT_TRUE(Physics2D::Raycast({10, 8}, Vec2::down(), kInf, 1 << kCrate));
        c.change(crate);
        Frames(c.frames);
        const float x = crate->transform().position().x;
        EXPECT_NEAR(x, c.newX, 0.25f);
        RaycastHit2D hit = Physics2D::Raycast({x, 8}, Vec2::down(), kInf, 1 << kCrate);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit.point.y, c.top, 0.05f);
        if (auto* rb = crate->GetComponent<Rigidbody2D>()) {
            EXPECT_NEAR(rb->position().x, x, 1e-4f) << "the body goes where its object is";
        }
        EXPECT_NEAR(Physics2D::Linecast({x, 8}, {x, -0.5f}, 1 << kCrate).point.y, c.top, 0.05f);
        if (std::abs(x - 10) > 1) {
            EXPECT_FALSE(Physics2D::Raycast({10, 8}, Vec2::down(), kInf, 1 << kCrate));
        }
        EXPECT_EQ(Physics2D::OverlapCircleAll({x, c.top - 0.2f}, 0.1f, 1 << kCrate).size(), 1u);
    }
}

TEST_F(PhysicsCastTest, CastOnALayerFindsWhatMovedOnItWhileCastsLookedOnlyElsewhere) {
    // A crate is filed by a cast on its layer; it then changes while only casts against the
    // ground run, over a frame; the next cast on its layer meets it where it is now, and
    // nothing where it was.
    constexpr int kCrate = 3;
    struct Case {
        const char* name;
        RigidbodyType2D body;  // Static: no body at all
        bool onParent;         // the crate's box hangs below the object of its body
        void (*change)(BoxCollider2D* crate);
        float x;  // where a cast meets it afterwards; NaN for nowhere
    } cases[] = {
        {"moved by its transform", RigidbodyType2D::Static, false,
         [](BoxCollider2D* c) {
             c->transform().setPosition({14, 3, 0});
         },
         14},
        {"moved with its body", RigidbodyType2D::Kinematic, false,
         [](BoxCollider2D* c) {
             c->transform().setPosition({14, 3, 0});
         },
         14},
        {"its body's object moved", RigidbodyType2D::Kinematic, true,
         [](BoxCollider2D* c) {
             c->transform().parent()->setPosition({14, 3, 0});
         },
         14},
        {"carried by its velocity", RigidbodyType2D::Kinematic, false,
         [](BoxCollider2D* c) {
             c->GetComponent<Rigidbody2D>()->setVelocity({60, 0});
         },
         11},
        {"moved, then destroyed", RigidbodyType2D::Kinematic, false,
         [](BoxCollider2D* c) {
             c->transform().setPosition({14, 3, 0});
             Frames(1);
             Destroy(c->gameObject());
         },
         NAN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        BoxCollider2D* crate = Box("crate", {10, 3}, {1, 1}, kCrate);
        if (c.body != RigidbodyType2D::Static) {
            GameObject* carrier = crate->gameObject();
            if (c.onParent) {
                carrier = Object("cart", {10, 3});
                crate->transform().SetParent(&carrier->transform(), true);
            }
            auto* rb = carrier->AddComponent<Rigidbody2D>();
            rb->bodyType = c.body;
        }
        Frames(1);
        ASSERT_TRUE(Physics2D::Raycast({10, 8}, Vec2::down(), kInf, 1 << kCrate));
        auto onGround = [] {
            EXPECT_TRUE(Physics2D::Raycast({0, 8}, Vec2::down(), kInf, 1 << kGround));
        };
        c.change(crate);
        onGround();
        Frames(1);
        onGround();
        if (std::isnan(c.x)) {
            EXPECT_FALSE(Physics2D::Raycast({14, 8}, Vec2::down(), kInf, 1 << kCrate));
        } else {
            RaycastHit2D hit = Physics2D::Raycast({c.x, 8}, Vec2::down(), kInf, 1 << kCrate);
            ASSERT_TRUE(hit);
            EXPECT_NEAR(hit.point.y, 3.5f, 1e-4f);
            EXPECT_EQ(Physics2D::OverlapCircleAll({c.x, 3}, 0.1f, 1 << kCrate).size(), 1u);
        }
        EXPECT_FALSE(Physics2D::Raycast({10, 8}, Vec2::down(), kInf, 1 << kCrate));
    }
}

TEST_F(PhysicsCastTest, CastFindsACrateBelowAMovedRootAfterItsHierarchyChanged) {
    // A move is followed only into the subtrees that hold a collider or body; each change of
    // the hierarchy below roots a and b must leave the crate followed by the root it is
    // under. The cast before the move makes the frame's full sync run early, so only the
    // walk from the moved root can bring the crate to its new place.
    constexpr int kCrate = 3, kSpare = 4;
    struct Rig {
        GameObject *a, *b, *holder;
        BoxCollider2D *crate, *spare;
    };
    struct Case {
        const char* name;
        Transform* (*change)(Rig& r);  // the crate's transform afterwards
    } cases[] = {
        {"its holder moved under b",
         [](Rig& r) {
             r.holder->transform().SetParent(&r.b->transform(), false);
             return &r.crate->transform();
         }},
        {"its holder made a root, then moved under b",
         [](Rig& r) {
             r.holder->transform().SetParent(nullptr, true);
             Frames(1);
             r.holder->transform().SetParent(&r.b->transform(), false);
             return &r.crate->transform();
         }},
        {"its holder moved under b, then a destroyed",
         [](Rig& r) {
             r.holder->transform().SetParent(&r.b->transform(), false);
             Frames(1);
             Destroy(r.a);
             return &r.crate->transform();
         }},
        {"the spare collider beside it destroyed",
         [](Rig& r) {
             Destroy(r.spare->gameObject());
             return &r.crate->transform();
         }},
        {"the spare collider moved under b",
         [](Rig& r) {
             r.spare->transform().SetParent(&r.b->transform(), false);
             return &r.crate->transform();
         }},
        {"its collider switched off and on",
         [](Rig& r) {
             r.crate->setEnabled(false);
             Frames(1);
             r.crate->setEnabled(true);
             return &r.crate->transform();
         }},
        {"switched off, its holder moved under b, switched on",
         [](Rig& r) {
             r.crate->setEnabled(false);
             r.holder->transform().SetParent(&r.b->transform(), false);
             Frames(1);
             r.crate->setEnabled(true);
             return &r.crate->transform();
         }},
        {"a body on its holder came and went",
         [](Rig& r) {
             auto* rb = r.holder->AddComponent<Rigidbody2D>();
             rb->bodyType = RigidbodyType2D::Kinematic;
             Frames(1);
             Destroy(rb);
             return &r.crate->transform();
         }},
        {"its holder copied under b, the original destroyed",
         [](Rig& r) {
             GameObject* copy = Instantiate(r.holder, &r.b->transform());
             Destroy(r.holder);
             return copy->transform().Find("crate");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Rig r;
        r.a = Object("a", {-10, 0});
        r.b = Object("b", {10, 0});
        r.holder = GameObject::Create("holder", &r.a->transform());
        r.holder->transform().setLocalPosition({0, 3, 0});
        // Objects without colliders before and below it, as an enemy's art is.
        for (GameObject* under : {r.a, r.holder})
            GameObject::Create("sprite",
                               &GameObject::Create("art", &under->transform())->transform());
        GameObject* crate = GameObject::Create("crate", &r.holder->transform());
        crate->setLayer(kCrate);
        r.crate = crate->AddComponent<BoxCollider2D>();
        r.crate->size = {1, 1};
        r.spare = Box("spare", {-7, 3}, {1, 1}, kSpare);
        r.spare->transform().SetParent(&r.a->transform(), true);
        Frames(1);
        Transform* moved = c.change(r);
        Frames(1);
        Transform* root = moved;
        while (root->parent()) root = root->parent();
        EXPECT_TRUE(Physics2D::Raycast({0, 8}, Vec2::down(), kInf, 1 << kGround));
        root->setPosition(root->position() + Vec3{3, 0, 0});
        const Vec3 at = moved->position();
        RaycastHit2D hit = Physics2D::Raycast({at.x, 8}, Vec2::down(), kInf, 1 << kCrate);
        EXPECT_EQ(hit.transform(), moved);
        if (hit) {
            EXPECT_NEAR(hit.point.y, at.y + 0.5f, 1e-4f);
        }
        EXPECT_FALSE(Physics2D::Raycast({at.x - 3, 8}, Vec2::down(), kInf, 1 << kCrate));
    }
}

}  // namespace
}  // namespace vd::test
