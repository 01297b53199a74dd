// 2D physics: colliders, rigid bodies, casts and overlaps against layer masks.
#pragma once

#include <limits>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

class Rigidbody2D;

// A set of layers (bit i = layer i). In data: an integer or an array of layer names.
struct LayerMask {
    int value = 0;
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1; }
    // Layer number of a name from the layer table, or -1.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    // Mask of the named layers; unknown names are left out.
    static LayerMask GetMask(const std::vector<std::string>& names);
    static constexpr int kAll = -1;
};

// An axis-aligned box in world space.
struct Bounds {
    Vec2 center, size;
    Vec2 min() const { return center - size * 0.5f; }
    Vec2 max() const { return center + size * 0.5f; }
    Vec2 extents() const { return size * 0.5f; }
    // Grows (or shrinks, when negative) the size by `amount` on both axes.
    void Expand(float amount) { size += Vec2{amount, amount}; }
};

// Base of every collider. Colliders of objects without a rigid body follow their transform.
class Collider2D : public Behaviour {
    VD_COMPONENT(Collider2D)
  public:
    bool isTrigger = false;
    Vec2 offset;

    // World bounding box.
    Bounds bounds() const;
    // The body the collider is attached to (on its object or a parent), or nullptr.
    Rigidbody2D* attachedRigidbody() const;
    bool OverlapPoint(Vec2 worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Runtime handle of the shape; not for game code.
    void* shapeHandle = nullptr;
};

class BoxCollider2D : public Collider2D {
    VD_COMPONENT(BoxCollider2D)
  public:
    Vec2 size{1, 1};
};

class CircleCollider2D : public Collider2D {
    VD_COMPONENT(CircleCollider2D)
  public:
    float radius = 0.5f;
};

// A convex or concave outline in local coordinates (split into convex parts as needed).
class PolygonCollider2D : public Collider2D {
    VD_COMPONENT(PolygonCollider2D)
  public:
    std::vector<Vec2> points;
};

// An open chain of line segments in local coordinates.
class EdgeCollider2D : public Collider2D {
    VD_COMPONENT(EdgeCollider2D)
  public:
    std::vector<Vec2> points;
};

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
VD_ENUM(RigidbodyType2D, {"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2})

enum class ForceMode2D { Force, Impulse };
VD_ENUM(ForceMode2D, {"Force", 0}, {"Impulse", 1})

// A body simulated by the physics world; moves its object.
class Rigidbody2D : public Behaviour {
    VD_COMPONENT(Rigidbody2D)
  public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1;
    float gravityScale = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool freezeRotation = false;

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degPerSec);
    bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
    void setBodyType(RigidbodyType2D t);

    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    // Force along the body's own axes.
    void AddRelativeForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    Vec2 position() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Runtime handle of the body; not for game code.
    void* bodyHandle = nullptr;
    Vec2 pendingVelocity;
    float pendingAngularVelocity = 0;
};

// One result of a cast. Tests false when nothing was hit. Valid during the calling frame.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
    GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
    Transform* transform() const { return collider ? &collider->transform() : nullptr; }
};

struct ContactPoint2D {
    Vec2 point;
    Vec2 normal;
};

// A collision reported to OnCollisionEnter2D.
struct Collision2D {
    Collider2D* collider = nullptr;       // the other collider
    Collider2D* otherCollider = nullptr;  // this object's collider
    Rigidbody2D* rigidbody = nullptr;     // the other body, if any
    Vec2 relativeVelocity;
    std::vector<ContactPoint2D> contacts;
    GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
};

namespace Physics2D {
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

Vec2 gravity();
void setGravity(Vec2 g);
// Whether casts see trigger colliders (default true).
bool queriesHitTriggers();
void setQueriesHitTriggers(bool on);

// First collider along the ray, closest first; a ray starting inside a collider hits it at
// distance 0.
RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                     int layerMask = LayerMask::kAll);
std::vector<RaycastHit2D> RaycastAll(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                     int layerMask = LayerMask::kAll);
// The same along the segment from start to end.
RaycastHit2D Linecast(Vec2 start, Vec2 end, int layerMask = LayerMask::kAll);
std::vector<RaycastHit2D> LinecastAll(Vec2 start, Vec2 end, int layerMask = LayerMask::kAll);
// Colliders overlapping a circle.
Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask = LayerMask::kAll);
std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                          int layerMask = LayerMask::kAll);
// Contacts between two layers (default from the layer table).
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
bool GetIgnoreLayerCollision(int layerA, int layerB);
}  // namespace Physics2D

template <>
struct Codec<LayerMask> {
    static const char* kind() { return "a layer mask (integer or array of layer names)"; }
    static Value save(LayerMask m) { return m.value; }
    static std::string load(LayerMask& out, const Value& v, const LoadContext&) {
        if (v.isInt()) {
            out.value = static_cast<int>(v.asInt());
            return {};
        }
        if (!v.isArray()) return ExpectError(kind(), v);
        int mask = 0;
        for (const Value& n : v.asArray()) {
            int l = n.isString() ? LayerMask::NameToLayer(n.asString()) : -1;
            if (l < 0) return "unknown layer " + n.dump();
            mask |= 1 << l;
        }
        out.value = mask;
        return {};
    }
};

}  // namespace vd
