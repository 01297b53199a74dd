// Small scenes for the physics tests: shapes by name, and a recorder of contact hooks.
#pragma once

#include <string>
#include <vector>

#include "platform/physics.h"
#include "tests/support/runtime_fixture.h"

namespace vd::test {

// Records contact hooks as "enter:<other object>", "exit:<other>", "hit:<other>".
class ContactLog : public Behaviour {
    VD_COMPONENT(ContactLog)
  public:
    std::vector<std::string> events;
    // Gains one entry for each "hit:" in events, in the same order. Trigger entries have no
    // counterpart here, so an index into one list does not fit the other.
    std::vector<Collision2D> collisions;
    void OnTriggerEnter2D(Collider2D* other) override {
        events.push_back("enter:" + other->name());
    }
    void OnTriggerExit2D(Collider2D* other) override { events.push_back("exit:" + other->name()); }
    void OnCollisionEnter2D(const Collision2D& c) override {
        events.push_back("hit:" + c.collider->name());
        collisions.push_back(c);
    }
};

// Hears every contact hook through those of its base.
class InheritsItsHooks : public ContactLog {
    VD_COMPONENT(InheritsItsHooks)
};

// Overrides one contact hook only: trigger exits.
class HearsOneHook : public Behaviour {
    VD_COMPONENT(HearsOneHook)
  public:
    // Uses the same "exit:" form as ContactLog; enters and collisions leave no entry, as those
    // hooks stay Behaviour's.
    std::vector<std::string> heard;
    void OnTriggerExit2D(Collider2D* other) override { heard.push_back("exit:" + other->name()); }
};

// Scenes are built by chaining: Box or Circle makes an object and returns its collider, through
// which Body or Log reaches that same object.
class PhysicsTest : public RuntimeTest {
  protected:
    // Place and layer are set before the caller adds a collider or body.
    static GameObject* Object(const std::string& name, Vec2 at, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform().setPosition(at);
        go->setLayer(layer);
        return go;
    }
    // The size is the full width and height: {20, 1} at y = -5 has its top at -4.5, so a box 1
    // high rests on it with its centre at -4.
    static BoxCollider2D* Box(const std::string& name, Vec2 at, Vec2 size, int layer = 0,
                              bool trigger = false) {
        auto* b = Object(name, at, layer)->AddComponent<BoxCollider2D>();
        b->size = size;
        b->isTrigger = trigger;
        return b;
    }
    static CircleCollider2D* Circle(const std::string& name, Vec2 at, float radius, int layer = 0) {
        auto* c = Object(name, at, layer)->AddComponent<CircleCollider2D>();
        c->radius = radius;
        return c;
    }
    // A gravityScale of 0 keeps a dynamic body from falling, leaving only the motion a test gives
    // it.
    static Rigidbody2D* Body(Component* on, RigidbodyType2D type, float gravityScale = 1) {
        auto* rb = on->gameObject()->AddComponent<Rigidbody2D>();
        rb->bodyType = type;
        rb->gravityScale = gravityScale;
        return rb;
    }
    static ContactLog* Log(Component* on) { return on->gameObject()->AddComponent<ContactLog>(); }
};

}  // namespace vd::test
