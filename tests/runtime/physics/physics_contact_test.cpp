#include "tests/runtime/physics/physics_fixture.h"

#include <string>
#include <vector>

namespace vd::test {
namespace {

using Events = std::vector<std::string>;

// How the collider that meets the trigger moves.
enum class Mover { Transform, Kinematic, Dynamic };

const char* NameOf(Mover m) {
    switch (m) {
        case Mover::Transform:
            return "moved by its transform";
        case Mover::Kinematic:
            return "kinematic body";
        default:
            return "dynamic body";
    }
}

class PhysicsContactTest : public PhysicsTest {
  protected:
    static BoxCollider2D* Other(Mover m, Vec2 at, const std::string& name = "other",
                                int layer = 0) {
        BoxCollider2D* box = Box(name, at, {1, 1}, layer);
        if (m == Mover::Kinematic) Body(box, RigidbodyType2D::Kinematic);
        if (m == Mover::Dynamic) Body(box, RigidbodyType2D::Dynamic, 0);
        return box;
    }
};

TEST_F(PhysicsContactTest, TriggerMovedByItsTransformEntersAndLeavesOnceEach) {
    // A fire area swept across a kinematic and a transform-moved collider, which Box2D never
    // pairs with it, and a dynamic U of several convex pieces, which it pairs piece by piece.
    BoxCollider2D* fire = Box("fire", {-4, 0}, {1, 1}, 0, true);
    BoxCollider2D* kin = Other(Mover::Kinematic, {-1.5f, 0}, "kin");
    BoxCollider2D* part = Other(Mover::Transform, {1.5f, 0}, "part");
    auto* u = Object("u", {4.5f, 0})->AddComponent<PolygonCollider2D>();
    u->points = {{-0.5f, -0.5f},  {0.5f, -0.5f},    {0.5f, 0.5f},   {0.25f, 0.5f},
                 {0.25f, -0.25f}, {-0.25f, -0.25f}, {-0.25f, 0.5f}, {-0.5f, 0.5f}};
    Body(u, RigidbodyType2D::Dynamic, 0);
    ContactLog* fireLog = Log(fire);
    ContactLog* kinLog = Log(kin);
    ContactLog* partLog = Log(part);
    ContactLog* uLog = Log(u);
    for (float x = -4; x <= 7; x += 0.1f) {
        fire->transform().setPosition({x, 0, 0});
        Frames(1);
    }
    Frames(2);
    EXPECT_EQ(fireLog->events,
              (Events{"enter:kin", "exit:kin", "enter:part", "exit:part", "enter:u", "exit:u"}));
    EXPECT_EQ(kinLog->events, (Events{"enter:fire", "exit:fire"}));
    EXPECT_EQ(partLog->events, (Events{"enter:fire", "exit:fire"}));
    EXPECT_EQ(uLog->events, (Events{"enter:fire", "exit:fire"}));
}

TEST_F(PhysicsContactTest, TriggerUnderAScaledParentMeetsWhatItsScaledShapeTouches) {
    // A hand of 0.5 x 0.5, half a unit before an enemy scaled by 2, is 1 x 1 in the world: with
    // the enemy at 3 it covers x 1.5..2.5, at 1.5 it covers 0..1 and meets the wall (-0.5..0.5).
    Box("wall", {0, 0}, {1, 4});
    GameObject* enemy = Object("enemy", {3, 0});
    enemy->transform().setLocalScale({2, 2, 1});
    GameObject* hand = GameObject::Create("hand", &enemy->transform());
    hand->transform().setLocalPosition({-0.5f, 0, 0});
    auto* reach = hand->AddComponent<BoxCollider2D>();
    reach->size = {0.5f, 0.5f};
    reach->isTrigger = true;
    reach->setEnabled(false);
    ContactLog* log = Log(reach);
    Frames(3);
    reach->setEnabled(true);
    Frames(3);
    EXPECT_TRUE(log->events.empty()) << "clear of the wall";
    reach->setEnabled(false);
    enemy->transform().setPosition({1.5f, 0, 0});
    Frames(3);
    reach->setEnabled(true);
    Frames(3);
    EXPECT_EQ(log->events, (Events{"enter:wall"}));
}

TEST_F(PhysicsContactTest, SwitchingAColliderOffAndOnMeetsWhatIsInsideAgain) {
    struct Case {
        Mover mover;
        bool toggleTrigger;  // else the collider inside it
    } cases[] = {{Mover::Kinematic, false},
                 {Mover::Kinematic, true},
                 {Mover::Transform, true},
                 {Mover::Dynamic, false},
                 {Mover::Dynamic, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(NameOf(c.mover)) + (c.toggleTrigger ? ", trigger" : ", other") +
                     " switched");
        runtime::Engine::Get().Reset();
        BoxCollider2D* area = Box("area", {0, 0}, {2, 2}, 0, true);
        BoxCollider2D* other = Other(c.mover, {0.2f, 0});
        ContactLog* log = Log(area);
        Frames(3);
        ASSERT_EQ(log->events, (Events{"enter:other"}));
        Collider2D* toggled = c.toggleTrigger ? static_cast<Collider2D*>(area) : other;
        toggled->setEnabled(false);
        toggled->setEnabled(true);  // within one frame: no step sees it off
        Frames(3);
        EXPECT_EQ(log->events, (Events{"enter:other", "exit:other", "enter:other"}));
    }
}

TEST_F(PhysicsContactTest, ColliderThatLeavesEndsItsPairsWithLowerAndHigherIdsInIdOrder) {
    // The area's id lies between its partners': a collider that leaves must find the pairs
    // where it is the lower id and those where it is the higher, also pairs made anew.
    BoxCollider2D* low = Box("low", {-0.5f, 0}, {0.5f, 0.5f});
    BoxCollider2D* area = Box("area", {0, 0}, {3, 3}, 0, true);
    BoxCollider2D* high = Box("high", {0.5f, 0}, {0.5f, 0.5f});
    ContactLog* areaLog = Log(area);
    ContactLog* lowLog = Log(low);
    ContactLog* highLog = Log(high);
    Frames(3);
    ASSERT_EQ(areaLog->events, (Events{"enter:low", "enter:high"}));
    low->transform().setPosition({5, 0, 0});  // its pair ends, and is made again below
    Frames(2);
    low->transform().setPosition({-0.5f, 0, 0});
    Frames(2);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first leave" : "after coming back");
        areaLog->events.clear();
        lowLog->events.clear();
        highLog->events.clear();
        area->setEnabled(false);
        Frames(2);
        EXPECT_EQ(areaLog->events, (Events{"exit:low", "exit:high"}));
        EXPECT_EQ(lowLog->events, (Events{"exit:area"}));
        EXPECT_EQ(highLog->events, (Events{"exit:area"}));
        area->setEnabled(true);
        Frames(2);
    }
}

TEST_F(PhysicsContactTest, RestingTriggerHearsWhatChangesOnTheOtherSideOnly) {
    // A fire area that never moves, and a collider at rest inside it: only a change of the
    // collider (or of the layer matrix) may end or renew the stay, and then once.
    constexpr int kEnemy = 9, kEffect = 14;  // an effect meets an enemy; enemies meet no enemy
    struct Case {
        const char* name;
        Mover mover;
        void (*change)(Collider2D* other);
        Events expected;
    } cases[] = {
        {"nothing changes", Mover::Transform, [](Collider2D*) {}, {"enter:other"}},
        {"moved out by its transform",
         Mover::Transform,
         [](Collider2D* o) {
             o->transform().setPosition({3, 0, 0});
         },
         {"enter:other", "exit:other"}},
        {"moved out and back in",
         Mover::Transform,
         [](Collider2D* o) {
             o->transform().setPosition({3, 0, 0});
             Frames(2);
             o->transform().setPosition({-0.2f, 0, 0});
         },
         {"enter:other", "exit:other", "enter:other"}},
        {"carried out by a kinematic velocity",
         Mover::Kinematic,
         [](Collider2D* o) {
             o->GetComponent<Rigidbody2D>()->setVelocity({5, 0});
         },
         {"enter:other", "exit:other"}},
        {"moved to a layer the area ignores",
         Mover::Transform,
         [](Collider2D* o) { o->gameObject()->setLayer(kEnemy); },
         {"enter:other", "exit:other"}},
        {"the layer matrix turns the pair off",
         Mover::Kinematic,
         [](Collider2D*) { Physics2D::IgnoreLayerCollision(kEnemy, kEffect); },
         {"enter:other", "exit:other"}},
        {"its body stops being kinematic",
         Mover::Kinematic,
         [](Collider2D* o) {
             o->GetComponent<Rigidbody2D>()->setBodyType(RigidbodyType2D::Static);
         },
         {"enter:other"}},
        {"its body turns dynamic and flies out",
         Mover::Kinematic,
         [](Collider2D* o) {
             auto* rb = o->GetComponent<Rigidbody2D>();
             rb->setBodyType(RigidbodyType2D::Dynamic);
             rb->setVelocity({5, 0});
         },
         {"enter:other", "exit:other"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime::Engine::Get().Reset();
        // The game's own layer table keeps effects off enemies; here they meet.
        Physics2D::IgnoreLayerCollision(kEnemy, kEffect, false);
        ContactLog* log = Log(Box("area", {0, 0}, {2, 2}, kEnemy, true));
        BoxCollider2D* other = Other(c.mover, {0.2f, 0}, "other", kEffect);
        Frames(30);
        ASSERT_EQ(log->events, Events{"enter:other"});
        c.change(other);
        Frames(60);
        EXPECT_EQ(log->events, c.expected);
    }
}

TEST_F(PhysicsContactTest, FlyingTriggerThatStopsInsideAColliderStaysIn) {
    // An arrow is a dynamic trigger that turns kinematic where it sticks: Box2D drops its
    // contact then, and the world's own overlap test must take the stay over without a gap.
    for (Mover target : {Mover::Transform, Mover::Kinematic}) {
        SCOPED_TRACE(NameOf(target));
        runtime::Engine::Get().Reset();
        BoxCollider2D* wall = Other(target, {0, 0}, "wall");
        BoxCollider2D* arrow = Box("arrow", {-3, 0}, {0.6f, 0.1f}, 0, true);
        Rigidbody2D* rb = Body(arrow, RigidbodyType2D::Dynamic, 0);
        rb->setVelocity({6, 0});
        ContactLog* wallLog = Log(wall);
        for (int i = 0; i < 120 && wallLog->events.empty(); ++i) Frames(1);
        ASSERT_EQ(wallLog->events, Events{"enter:arrow"});
        rb->setVelocity({});
        rb->setBodyType(RigidbodyType2D::Kinematic);
        Frames(30);
        EXPECT_EQ(wallLog->events, Events{"enter:arrow"});
        wall->transform().setPosition({0, 5, 0});
        Frames(3);
        EXPECT_EQ(wallLog->events, (Events{"enter:arrow", "exit:arrow"}));
    }
}

TEST_F(PhysicsContactTest, ColliderAtRestMeetsADynamicOneThatComesLater) {
    // Colliders that no dynamic one can meet are left out of Box2D's pairing; they must be
    // back in it by the step in which one can.
    constexpr int kArrow = 13;
    struct Case {
        const char* name;
        bool kinematicArrowInside;  // from the start, passed to arrive()
        void (*arrive)(BoxCollider2D* rester, Rigidbody2D* inside);
        Events expected;  // of the collider at rest
    } cases[] = {
        {"a dynamic trigger is made inside it",
         false,
         [](BoxCollider2D*, Rigidbody2D*) {
             Body(Box("arrow", {0.2f, 0}, {0.6f, 0.1f}, 0, true), RigidbodyType2D::Dynamic, 0);
         },
         {"enter:arrow"}},
        {"a kinematic trigger inside it turns dynamic",
         true,
         [](BoxCollider2D*, Rigidbody2D* inside) { inside->setBodyType(RigidbodyType2D::Dynamic); },
         {"enter:arrow"}},
        {"the layer matrix lets an arrow inside it meet it",
         false,
         [](BoxCollider2D* rester, Rigidbody2D*) {
             rester->gameObject()->setLayer(kArrow);
             Frames(3);
             Body(Box("arrow", {0.2f, 0}, {0.6f, 0.1f}, kArrow, true), RigidbodyType2D::Dynamic, 0);
             Frames(3);
             Physics2D::IgnoreLayerCollision(kArrow, kArrow, false);
         },
         {"enter:arrow"}},
        {"a ball is dropped on it",
         false,
         [](BoxCollider2D*, Rigidbody2D*) {
             Body(Circle("ball", {0, 3}, 0.5f), RigidbodyType2D::Dynamic);
         },
         {"hit:ball"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime::Engine::Get().Reset();
        BoxCollider2D* rester = Box("ground", {0, 0}, {4, 2});
        Rigidbody2D* inside = nullptr;
        if (c.kinematicArrowInside)
            inside =
                Body(Box("arrow", {0.2f, 0}, {0.6f, 0.1f}, 0, true), RigidbodyType2D::Kinematic, 0);
        ContactLog* log = Log(rester);
        Frames(30);
        c.arrive(rester, inside);
        Seconds(2);
        EXPECT_EQ(log->events, c.expected);
    }
}

TEST_F(PhysicsContactTest, CollidersThatBothMoveEveryFrameMeetOnceAndPartOnce) {
    // An arrow stuck in a walking enemy: both are looked at again every frame, each may find
    // the other, and the pair must still begin once and end once, whichever came first.
    struct Case {
        const char* name;
        bool arrowFirst;
        bool enemyIsTrigger;
    } cases[] = {{"arrow made first", true, false},
                 {"enemy made first", false, false},
                 {"two triggers, arrow first", true, true},
                 {"two triggers, enemy first", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime::Engine::Get().Reset();
        GameObject* holder = Object("holder", {0, 0});
        BoxCollider2D* arrow = nullptr;
        auto stick = [&] {
            GameObject* go = GameObject::Create("arrow", &holder->transform());
            go->transform().setLocalPosition({0.3f, 0.2f, 0});
            arrow = go->AddComponent<BoxCollider2D>();
            arrow->size = {0.6f, 0.05f};
            arrow->isTrigger = true;
            Body(arrow, RigidbodyType2D::Kinematic, 0);
        };
        if (c.arrowFirst) stick();
        auto* enemy = holder->AddComponent<BoxCollider2D>();
        enemy->size = {1, 2};
        enemy->isTrigger = c.enemyIsTrigger;
        if (!c.arrowFirst) stick();
        ContactLog* arrowLog = Log(arrow);
        ContactLog* enemyLog = Log(enemy);
        // A second, lone trigger that the pair walks through, both of them moving.
        BoxCollider2D* fire = Box("fire", {6, 0}, {1, 1}, 0, true);
        ContactLog* fireLog = Log(fire);
        for (int i = 0; i < 100; ++i) {
            holder->transform().setPosition({0.1f * i, 0, 0});
            fire->transform().setPosition({6 - 0.02f * i, 0, 0});
            Frames(1);
        }
        EXPECT_EQ(arrowLog->events, (Events{"enter:holder", "enter:fire", "exit:fire"}));
        EXPECT_EQ(enemyLog->events, (Events{"enter:arrow", "enter:fire", "exit:fire"}));
        // The arrow sticks out in front.
        EXPECT_EQ(fireLog->events,
                  (Events{"enter:arrow", "enter:holder", "exit:arrow", "exit:holder"}));
        arrow->transform().setLocalPosition({3, 0, 0});  // pulled out while the enemy walks on
        for (int i = 100; i < 110; ++i) {
            holder->transform().setPosition({0.1f * i, 0, 0});
            Frames(1);
        }
        EXPECT_EQ(arrowLog->events,
                  (Events{"enter:holder", "enter:fire", "exit:fire", "exit:holder"}));
    }
}

TEST_F(PhysicsContactTest, TriggerSweptAlongARowOfRestingCollidersMeetsEachOnce) {
    // More resting colliders on one layer than the world looks through one by one, then, after
    // every other one is removed out of order, fewer; triggers and solids alike, met on the way
    // out and back.
    std::vector<BoxCollider2D*> row;
    std::vector<ContactLog*> logs;
    for (int i = 0; i < 14; ++i) {
        row.push_back(Box("post" + std::to_string(i), {2.0f * i, 0}, {1, 1}, 0, i % 3 == 0));
        logs.push_back(Log(row.back()));
    }
    BoxCollider2D* fire = Box("fire", {-3, 0}, {0.5f, 0.5f}, 0, true);
    ContactLog* fireLog = Log(fire);
    auto sweep = [&](float from, float to) {
        const float step = from < to ? 0.25f : -0.25f;
        for (float x = from; (step > 0) == (x <= to); x += step) {
            fire->transform().setPosition({x, 0, 0});
            Frames(1);
        }
    };
    sweep(-3, 29);
    Events want;
    for (int i = 0; i < 14; ++i) {
        want.push_back("enter:post" + std::to_string(i));
        want.push_back("exit:post" + std::to_string(i));
        EXPECT_EQ(logs[i]->events, (Events{"enter:fire", "exit:fire"})) << "post " << i;
    }
    EXPECT_EQ(fireLog->events, want);
    for (int i : {5, 1, 13, 9, 3, 11, 7}) Destroy(row[i]->gameObject());
    fireLog->events.clear();
    sweep(29, -3);
    want.clear();
    for (int i = 12; i >= 0; i -= 2) {
        want.push_back("enter:post" + std::to_string(i));
        want.push_back("exit:post" + std::to_string(i));
        EXPECT_EQ(logs[i]->events, (Events{"enter:fire", "exit:fire", "enter:fire", "exit:fire"}))
            << "post " << i;
    }
    EXPECT_EQ(fireLog->events, want);
}

TEST_F(PhysicsContactTest, ManyPairsThatComeAndGoOutOfOrderAreReportedInIdOrder) {
    // A long trigger and a row of boxes that step in and out of it each on its own beat, so
    // that pairs are made and dropped all the time in an order unlike that of their ids, and
    // far more pairs stand at once than a handful of places could hold. Some boxes are
    // switched off and on while inside: their exits go first, in the order they left, then
    // the step's changes in the boxes' order (the area's id is lower than all of theirs).
    BoxCollider2D* area = Box("area", {0, 0}, {300, 1}, 0, true);
    ContactLog* areaLog = Log(area);
    constexpr int kBoxes = 150;
    auto inside = [](int i, int frame) {
        return frame >= 0 && (frame + i * 7 % 13) / (2 + i % 5) % 2 == 1;
    };
    auto name = [](int i) { return "box" + std::to_string(i); };
    std::vector<BoxCollider2D*> boxes;
    std::vector<ContactLog*> logs;
    for (int i = 0; i < kBoxes; ++i) {
        boxes.push_back(Box(name(i), {2.0f * i - 150, 5}, {1, 1}));
        logs.push_back(Log(boxes.back()));
    }
    // One physics step a frame, so that each frame's changes come out together.
    auto step = [] { runtime::Engine::Get().Step(runtime::Engine::Get().settings().fixedStep); };
    step();
    std::vector<Events> boxWant(kBoxes);
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        Events want;
        std::vector<bool> toggled(kBoxes, false);
        for (int i = 0; i < kBoxes; ++i) {
            const bool was = inside(i, frame - 1);
            const bool is = inside(i, frame);
            // Those that stay in move a little too, so that their pairs are looked up again.
            const float x = 2.0f * i - 150 + 0.1f * (frame % 2);
            boxes[i]->transform().setPosition({x, is ? 0.0f : 5.0f, 0});
            toggled[i] = was && is && (i * 3 + frame) % 11 == 0;
        }
        // Switched off in falling order of ids, so that the exits are not in id order.
        for (int i = kBoxes - 1; i >= 0; --i) {
            if (!toggled[i]) continue;
            boxes[i]->setEnabled(false);
            boxes[i]->setEnabled(true);
            want.push_back("exit:" + name(i));
            boxWant[i].push_back("exit:area");
        }
        for (int i = 0; i < kBoxes; ++i) {
            const bool was = inside(i, frame - 1) && !toggled[i];
            if (inside(i, frame) == was) continue;
            want.push_back((was ? "exit:" : "enter:") + name(i));
            boxWant[i].push_back(was ? "exit:area" : "enter:area");
        }
        areaLog->events.clear();
        step();
        ASSERT_EQ(areaLog->events, want);
    }
    for (int i = 0; i < kBoxes; ++i) EXPECT_EQ(logs[i]->events, boxWant[i]) << name(i);
}

TEST_F(PhysicsContactTest, EachComponentHearsTheHooksItsTypeOrABaseOverrides) {
    // Contacts pass over components whose type has nothing to do for a hook: one that takes
    // its hooks from its base must still hear them all, one that overrides a single hook
    // hears that one only.
    BoxCollider2D* area = Box("area", {0, 0}, {2, 2}, 0, true);
    auto* exitsOnly = area->gameObject()->AddComponent<HearsOneHook>();
    auto* inherited = area->gameObject()->AddComponent<InheritsItsHooks>();
    BoxCollider2D* other = Other(Mover::Transform, {0.2f, 0});
    Frames(3);
    other->transform().setPosition({5, 0, 0});
    Frames(3);
    EXPECT_EQ(inherited->events, (Events{"enter:other", "exit:other"}));
    EXPECT_EQ(exitsOnly->heard, (Events{"exit:other"}));

    BoxCollider2D* ground = Box("ground", {0, -11}, {20, 2});
    CircleCollider2D* ball = Circle("ball", {0, -7}, 0.5f);
    Body(ball, RigidbodyType2D::Dynamic);
    auto* groundHeir = ground->gameObject()->AddComponent<InheritsItsHooks>();
    auto* groundExits = ground->gameObject()->AddComponent<HearsOneHook>();
    Seconds(2);
    EXPECT_EQ(groundHeir->events, (Events{"hit:ball"}));
    EXPECT_TRUE(groundExits->heard.empty());
}

TEST_F(PhysicsContactTest, DeactivatedObjectIsLeftAndItsComponentsHearNothing) {
    BoxCollider2D* area = Box("area", {0, 0}, {2, 2}, 0, true);
    BoxCollider2D* other = Other(Mover::Dynamic, {0.2f, 0});
    ContactLog* areaLog = Log(area);
    ContactLog* otherLog = Log(other);
    Frames(3);
    other->gameObject()->SetActive(false);
    Frames(3);
    EXPECT_EQ(areaLog->events, (Events{"enter:other", "exit:other"}));
    EXPECT_EQ(otherLog->events, (Events{"enter:area"}));
}

TEST_F(PhysicsContactTest, BallFallingOnGroundCollidesOnceWithUpwardNormal) {
    // Box2D orders a contact's fixtures by shape type; both creation orders must come out the
    // same for the game.
    for (bool groundFirst : {true, false}) {
        SCOPED_TRACE(groundFirst ? "ground made first" : "ball made first");
        runtime::Engine::Get().Reset();
        BoxCollider2D* ground = nullptr;
        if (groundFirst) ground = Box("ground", {0, -1}, {20, 2});
        CircleCollider2D* ball = Circle("ball", {0, 3}, 0.5f);
        if (!groundFirst) ground = Box("ground", {0, -1}, {20, 2});
        Rigidbody2D* rb = Body(ball, RigidbodyType2D::Dynamic);
        ContactLog* ballLog = Log(ball);
        ContactLog* groundLog = Log(ground);
        Seconds(2);
        EXPECT_EQ(ballLog->events, (Events{"hit:ground"}));
        EXPECT_EQ(groundLog->events, (Events{"hit:ball"}));
        ASSERT_EQ(ballLog->collisions.size(), 1u);
        const Collision2D& hit = ballLog->collisions[0];
        EXPECT_EQ(hit.collider, ground);
        EXPECT_EQ(hit.otherCollider, ball);
        EXPECT_EQ(hit.rigidbody, nullptr);  // the ground has no body
        ASSERT_FALSE(hit.contacts.empty());
        EXPECT_NEAR(hit.contacts[0].normal.y, 1, 1e-4f);
        EXPECT_NEAR(hit.contacts[0].point.y, 0, 0.05f);
        // Falling about 2.5 units: about 7 units per second on impact.
        EXPECT_GT(hit.relativeVelocity.y, 5);
        ASSERT_EQ(groundLog->collisions.size(), 1u);
        const Collision2D& seen = groundLog->collisions[0];
        EXPECT_EQ(seen.rigidbody, rb);
        ASSERT_FALSE(seen.contacts.empty());
        EXPECT_NEAR(seen.contacts[0].normal.y, -1, 1e-4f);
        EXPECT_LT(seen.relativeVelocity.y, -5);
        EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
    }
}

TEST_F(PhysicsContactTest, RestingColliderRidesTheBodyOfItsParentAsItComesAndGoes) {
    // A crate lies still below a cart; a body comes to or leaves some object without moving
    // anything. A ball falling onto the crate then meets it on the body it should ride.
    struct Case {
        const char* name;
        int cartBodies;      // the bodies the cart has to begin with
        const char* change;  // "cart+": a body comes to the cart; "cart-": it leaves;
                             // "stone+": a body comes to an object apart
        bool ridesCart;
    } cases[] = {
        {"a body came to its parent", 0, "cart+", true},
        {"its parent's body went", 1, "cart-", false},
        {"the first of its parent's two bodies went", 2, "cart-", true},
        {"a body came to an object apart", 0, "stone+", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime::Engine::Get().Reset();
        GameObject* cart = Object("cart", {0, 0});
        BoxCollider2D* crate = Box("crate", {0, 0}, {4, 1});
        crate->transform().SetParent(&cart->transform(), true);
        GameObject* stone = Object("stone", {8, 0});
        CircleCollider2D* ball = Circle("ball", {0, 3}, 0.5f);
        Body(ball, RigidbodyType2D::Dynamic);
        ContactLog* ballLog = Log(ball);
        for (int i = 0; i < c.cartBodies; ++i)
            cart->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
        Frames(2);
        const std::string change = c.change;
        if (change == "cart+")
            cart->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
        if (change == "cart-") Destroy(cart->GetComponent<Rigidbody2D>());
        if (change == "stone+")
            stone->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
        Seconds(1.5);
        ASSERT_EQ(ballLog->collisions.size(), 1u);
        EXPECT_EQ(ballLog->collisions[0].collider, crate);
        EXPECT_EQ(ballLog->collisions[0].rigidbody,
                  c.ridesCart ? cart->GetComponent<Rigidbody2D>() : nullptr);
    }
}

TEST_F(PhysicsContactTest, LayerMatrixKeepsIgnoredLayersApart) {
    constexpr int kDefault = 0, kGround = 8, kEnemy = 9, kEnemyProjectile = 12, kArrow = 13,
                  kEffect = 14;
    struct Case {
        const char* name;
        int triggerLayer, otherLayer;
        Mover mover;
        bool ignoreDefaultsToo;  // IgnoreLayerCollision(Default, Default) first
        bool meets;
    } cases[] = {
        {"arrows pass through arrows", kArrow, kArrow, Mover::Dynamic, false, false},
        {"arrow meets the ground", kGround, kArrow, Mover::Dynamic, false, true},
        {"shots pass through shots", kEnemyProjectile, kEnemyProjectile, Mover::Dynamic, false,
         false},
        {"enemies pass through enemies, without Box2D too", kEnemy, kEnemy, Mover::Kinematic, false,
         false},
        {"an effect meets an enemy", kEffect, kEnemy, Mover::Kinematic, false, true},
        {"pair ignored at run time", kDefault, kDefault, Mover::Dynamic, true, false},
        {"and without Box2D", kDefault, kDefault, Mover::Transform, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime::Engine::Get().Reset();
        EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(c.triggerLayer, c.otherLayer),
                  !c.meets && !c.ignoreDefaultsToo);
        if (c.ignoreDefaultsToo) Physics2D::IgnoreLayerCollision(c.triggerLayer, c.otherLayer);
        EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(c.otherLayer, c.triggerLayer), !c.meets);
        ContactLog* log = Log(Box("area", {0, 0}, {2, 2}, c.triggerLayer, true));
        Other(c.mover, {0.2f, 0}, "other", c.otherLayer);
        Frames(3);
        EXPECT_EQ(log->events, c.meets ? Events{"enter:other"} : Events{});
    }
    runtime::Engine::Get().Reset();
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(kDefault, kDefault)) << "reset restores it";
}

}  // namespace
}  // namespace vd::test
