// Moves of objects that neither hold colliders nor have children are not listed for the
// physics world to revisit; whatever such an object gains after moving must still be found
// where it is.
#include <functional>
#include <string>

#include "tests/runtime/physics/physics_fixture.h"

namespace vd::test {
namespace {

constexpr int kCrate = 3;

using MovedObjectsTest = PhysicsTest;

TEST_F(MovedObjectsTest, WhatALeafGainsAfterMovingIsFoundWhereItIs) {
    // The leaf stands at x = 20 through a frame, moves to x = 0, then gains a collider one way
    // or another; a cast down at x = 0 meets a unit box whose top is at y = 1.5.
    struct Case {
        const char* name;
        std::function<void(GameObject* leaf)> gain;
    } cases[] = {
        {"a collider added",
         [](GameObject* leaf) {
             leaf->AddComponent<BoxCollider2D>()->size = {1, 1};
         }},
        {"a child with a collider made under it",
         [](GameObject* leaf) {
             GameObject* part = GameObject::Create("part", &leaf->transform());
             part->setLayer(kCrate);
             part->AddComponent<BoxCollider2D>()->size = {1, 1};
         }},
        {"a collider's object put under it",
         [](GameObject* leaf) {
             BoxCollider2D* part = Box("part", {30, 0}, {1, 1}, kCrate);
             part->transform().SetParent(&leaf->transform(), false);
             part->transform().setLocalPosition({0, 0, 0});
         }},
        {"its collider switched on",
         [](GameObject* leaf) {
             leaf->GetComponent<BoxCollider2D>()->gameObject()->SetActive(true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int framesBetween : {0, 1}) {
            SetUp();
            Box("ground", {0, -1}, {40, 2}, 0);
            GameObject* leaf = Object("leaf", {20, 1}, kCrate);
            if (std::string(c.name) == "its collider switched on") {
                leaf->AddComponent<BoxCollider2D>()->size = {1, 1};
                leaf->SetActive(false);
            }
            Frames(1);
            leaf->transform().setPosition({0, 1, 0});
            EXPECT_FALSE(Physics2D::Raycast({0, 5}, Vec2::down(), 10, 1 << kCrate));
            Frames(framesBetween);
            c.gain(leaf);
            RaycastHit2D hit = Physics2D::Raycast({0, 5}, Vec2::down(), 10, 1 << kCrate);
            ASSERT_TRUE(hit) << framesBetween;
            EXPECT_NEAR(hit.point.y, 1.5f, 1e-4f) << framesBetween;
            EXPECT_FALSE(Physics2D::Raycast({20, 5}, Vec2::down(), 10, 1 << kCrate));
        }
    }
}

TEST_F(MovedObjectsTest, AParentWithoutCollidersCarriesTheCollidersBelowIt) {
    // Casts look only at other layers between the moves, so that each move must be remembered
    // until the cast on the crate's layer.
    Box("ground", {0, -1}, {40, 2}, 0);
    GameObject* cart = Object("cart", {20, 0});
    GameObject* frame = GameObject::Create("frame", &cart->transform());
    BoxCollider2D* crate = Box("crate", {0, 0}, {1, 1}, kCrate);
    crate->transform().SetParent(&frame->transform(), false);
    crate->transform().setLocalPosition({0, 1.5f, 0});
    Frames(1);
    for (float x : {0.0f, -6.0f, 8.0f}) {
        SCOPED_TRACE(x);
        cart->transform().setPosition({x / 2, 0, 0});
        EXPECT_TRUE(Physics2D::Raycast({x, 5}, Vec2::down(), 10, 1));
        frame->transform().setLocalPosition({x / 2, 0, 0});
        RaycastHit2D hit = Physics2D::Raycast({x, 5}, Vec2::down(), 10, 1 << kCrate);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit.point.y, 2, 1e-4f);
    }
}

}  // namespace
}  // namespace vd::test
