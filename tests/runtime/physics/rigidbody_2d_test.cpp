#include "tests/runtime/physics/physics_fixture.h"

namespace vd::test {
namespace {

using Rigidbody2DTest = PhysicsTest;

TEST_F(Rigidbody2DTest, FallsHalfGTimesScaleTimesTSquaredAndMovesItsObject) {
    const float g = 9.81f;
    for (float scale : {0.0f, 1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        runtime::Engine::Get().Reset();
        Rigidbody2D* rb = Body(Circle("ball", {0, 0}, 0.25f), RigidbodyType2D::Dynamic, scale);
        Seconds(1);
        float fall = -rb->transform().position().y;
        float expected = 0.5f * g * scale;
        EXPECT_NEAR(fall, expected, 0.03f * expected + 1e-5f);
        EXPECT_NEAR(rb->velocity().y, -g * scale, 0.01f * g * scale + 1e-5f);
        EXPECT_NEAR(rb->position().y, rb->transform().position().y, 1e-5f);
    }
}

TEST_F(Rigidbody2DTest, ValuesSetBeforeTheBodyExistsApplyWhenItIsCreated) {
    GameObject* go = Object("shot", {0, 0});
    go->SetActive(false);
    Rigidbody2D* rb = go->AddComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    rb->angularDrag = 0;
    rb->setVelocity({2, 0});
    rb->setAngularVelocity(90);
    EXPECT_EQ(rb->velocity(), (Vec2{2, 0}));
    go->SetActive(true);
    Seconds(0.5);
    EXPECT_NEAR(go->transform().position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(go->transform().eulerAngles().z, 45.0f, 0.1f);
    go->SetActive(false);  // the body goes; its motion is kept for when it comes back
    EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f);
}

TEST_F(Rigidbody2DTest, ImpulsesAndForcesUseTheBodyMassNotItsArea) {
    struct Case {
        const char* name;
        ForceMode2D mode;
        bool relative;
        float turnedBy;  // degrees about z
        Vec2 expected;   // velocity after one fixed step
    } cases[] = {
        {"impulse", ForceMode2D::Impulse, false, 0, {2, 0}},
        {"force over one step", ForceMode2D::Force, false, 0, {2 * 0.02f, 0}},
        {"relative impulse on a turned body", ForceMode2D::Impulse, true, 90, {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime::Engine::Get().Reset();
        BoxCollider2D* box = Box("crate", {0, 0}, {2, 2});  // area 4
        box->transform().setEulerAngles({0, 0, c.turnedBy});
        Rigidbody2D* rb = Body(box, RigidbodyType2D::Dynamic, 0);
        rb->mass = 2;
        if (c.relative)
            rb->AddRelativeForce({4, 0}, c.mode);
        else
            rb->AddForce({4, 0}, c.mode);
        runtime::Engine::Get().Step(0.02);
        EXPECT_NEAR(rb->velocity().x, c.expected.x, 1e-4f);
        EXPECT_NEAR(rb->velocity().y, c.expected.y, 1e-4f);
    }
}

TEST_F(Rigidbody2DTest, KinematicBodyFollowsItsTransformAndCarriesChildColliders) {
    GameObject* enemy = Object("enemy", {0, 0});
    enemy->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    GameObject* head = GameObject::Create("head", &enemy->transform());
    head->transform().setLocalPosition({0, 2, 0});
    head->AddComponent<CircleCollider2D>()->radius = 0.5f;
    Frames(1);
    enemy->transform().setPosition({3, 0, 0});
    RaycastHit2D hit = Physics2D::Raycast({-5, 2}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject(), head);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-4f);
    Frames(3);
    EXPECT_NEAR(enemy->transform().position().x, 3.0f, 1e-6f) << "kinematic: nothing moves it";
}

TEST_F(Rigidbody2DTest, ABodyThatComesLaterCarriesTheRestingCollidersAtAndBelowItsObjectOnly) {
    // The crate rests, built on a body of its own, when a dynamic body comes somewhere in
    // the scene; it must land on the floor if and only if the body came on its own object or
    // above it. Nothing moves before the body comes, so only the body's coming can tell the
    // crate to look for it.
    struct Case {
        const char* on;
        bool carried;
    } cases[] = {{"crate", true}, {"holder", true}, {"cart", true}, {"neighbour", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on);
        runtime::Engine::Get().Reset();
        Box("floor", {0, -5}, {20, 1});
        GameObject* cart = Object("cart", {0, 0});
        GameObject* holder = GameObject::Create("holder", &cart->transform());
        GameObject* crate = GameObject::Create("crate", &holder->transform());
        crate->AddComponent<BoxCollider2D>();
        BoxCollider2D* neighbour = Box("neighbour", {5, 0}, {1, 1});
        Frames(2);
        GameObject* targets[] = {crate, holder, cart, neighbour->gameObject()};
        GameObject* target = targets[&c - cases];
        target->AddComponent<Rigidbody2D>();
        Seconds(3);
        const float y = crate->transform().position().y;
        if (c.carried) {
            EXPECT_NEAR(y, -4.0f, 0.05f) << "lands on the floor";
        } else {
            EXPECT_EQ(y, 0.0f) << "stays where it rests";
            EXPECT_NEAR(neighbour->transform().position().y, -4.0f, 0.05f);
        }
        RaycastHit2D hit = Physics2D::Raycast({-5, y}, {1, 0});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.gameObject(), crate);
    }
}

TEST_F(Rigidbody2DTest, BodiesAndCollidersTurnedByTheirTransformTurnTheirShapes) {
    // A plank 4 long and 0.2 high at the origin, on a body at rest or on none, is turned,
    // moved without turning, and turned back; a cast down at x = 0.05 meets its top each
    // time, and an impulse along the body's own x axis pushes along the plank.
    struct Step {
        float angle, x;  // degrees about z; where the plank stands
        float top;       // y where the cast meets it; negative for a miss
    } steps[] = {{90, 0, 2}, {90, 0.1f, 2}, {0, 0, 0.1f}, {90, 1, -1}, {30, 0, 0.1443f}};
    for (bool onBody : {true, false}) {
        SCOPED_TRACE(onBody ? "on a body" : "on no body");
        runtime::Engine::Get().Reset();
        BoxCollider2D* plank = Box("plank", {0, 0}, {4, 0.2f});
        Rigidbody2D* rb = onBody ? Body(plank, RigidbodyType2D::Dynamic, 0) : nullptr;
        Frames(1);
        for (const Step& s : steps) {
            SCOPED_TRACE(s.angle);
            plank->transform().setPosition({s.x, 0, 0});
            plank->transform().setRotation(Quat::AngleZ(s.angle));
            RaycastHit2D hit = Physics2D::Raycast({0.05f, 5}, Vec2::down(), 10);
            if (s.top < 0) {
                EXPECT_FALSE(hit);
            } else {
                ASSERT_TRUE(hit);
                EXPECT_NEAR(hit.point.y, s.top, 1e-3f);
            }
            if (rb) {
                rb->AddRelativeForce({1, 0}, ForceMode2D::Impulse);
                const float a = s.angle * kDeg2Rad;
                EXPECT_NEAR(rb->velocity().x, std::cos(a), 1e-4f);
                EXPECT_NEAR(rb->velocity().y, std::sin(a), 1e-4f);
                rb->setVelocity({0, 0});
            }
            Frames(1);
        }
    }
}

TEST_F(Rigidbody2DTest, ShapesFollowTheScaleOfTheirObjectWhileTheirBodyMoves) {
    // A plank 2 wide on a cart, scaled along x and moved with the cart: a cast down at the
    // given x meets it only while the plank, as scaled now, reaches there.
    struct Step {
        float scaleX, cartX, castX;
        bool hit;
    } steps[] = {{1, 0, 1.5f, false},
                 {2, 0, 1.5f, true},
                 {2, 0.5f, 2.3f, true},
                 {1, 0.5f, 2.3f, false},
                 {1, 1, 1.8f, true}};
    struct Case {
        const char* name;
        bool body;     // the cart has a kinematic body
        bool ownPart;  // the plank is a part of its own below the cart, not the cart itself
    } cases[] = {{"the cart's own box, on its body", true, false},
                 {"a part below the cart, on its body", true, true},
                 {"the cart's own box, on no body", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime::Engine::Get().Reset();
        GameObject* cart = Object("cart", {0, 0});
        GameObject* holder = cart;
        if (c.ownPart) holder = GameObject::Create("plank", &cart->transform());
        holder->AddComponent<BoxCollider2D>()->size = {2, 0.2f};
        if (c.body) cart->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
        Frames(1);
        for (const Step& s : steps) {
            SCOPED_TRACE(testing::Message() << "scale " << s.scaleX << ", cart at " << s.cartX);
            cart->transform().setPosition({s.cartX, 0, 0});
            holder->transform().setLocalScale({s.scaleX, 1, 1});
            EXPECT_EQ(static_cast<bool>(Physics2D::Raycast({s.castX, 5}, Vec2::down(), 10)), s.hit);
            Frames(1);
        }
    }
}

}  // namespace
}  // namespace vd::test
