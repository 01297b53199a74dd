/*
 * Ties collider components to the physics world: enabling one registers it, and disabling or
 * destroying it removes it while shapeHandle is set. Point tests go to the fixtures the world
 * keeps, whereas bounds come straight from the component's fields and transform. The registrations
 * at the end expose those shape fields by name.
 */
#include "platform/physics.h"
#include "runtime/physics/physics_world.h"
#include "runtime/physics/shape_builder.h"

namespace vd {

using runtime::PhysicsWorld;

Bounds Collider2D::bounds() const {
    // From the fields and the transform, so that it also holds for a collider switched off.
    runtime::ShapeKind kind = runtime::KindOf(*this);
    runtime::ShapeParams p;
    p.Read(*this, kind);
    runtime::WorldPose pose = runtime::ComputeWorldPose(transform());
    // A frame at the origin with cosine 1 and sine 0 changes nothing, so the box comes out in
    // world coordinates.
    return runtime::ShapeBounds(kind, p, runtime::MapInFrame(pose, {0, 0}, 1.0f, 0.0f));
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // Climbs from the collider's own object, so the nearest body wins; one without a bodyHandle is
    // passed over.
    for (const GameObject* g = gameObject(); g; g = g->parentObject())
        for (Rigidbody2D* rb : g->GetComponents<Rigidbody2D>())
            if (rb->bodyHandle) return rb;
    return nullptr;
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
    if (!shapeHandle) return false;
    PhysicsWorld::Get().SyncForQuery();
    const runtime::ColliderState* cs = PhysicsWorld::StateOf(this);
    if (!cs) return false;
    for (b2Fixture* f : cs->fixtures)
        if (f->TestPoint({worldPoint.x, worldPoint.y})) return true;
    return false;
}

void Collider2D::OnEnable() {
    PhysicsWorld::Get().AddCollider(this);
}

void Collider2D::OnDisable() {
    if (shapeHandle) PhysicsWorld::Get().RemoveCollider(this);
}

void Collider2D::OnDestroy() {
    // OnDisable may already have removed it, hence the same check.
    if (shapeHandle) PhysicsWorld::Get().RemoveCollider(this);
}

VD_REGISTER_COMPONENT(Collider2D, Behaviour) {
    b.field("isTrigger", &Collider2D::isTrigger);
    b.field("offset", &Collider2D::offset);
}

VD_REGISTER_COMPONENT(BoxCollider2D, Collider2D) {
    b.field("size", &BoxCollider2D::size);
}

VD_REGISTER_COMPONENT(CircleCollider2D, Collider2D) {
    b.field("radius", &CircleCollider2D::radius);
}

VD_REGISTER_COMPONENT(PolygonCollider2D, Collider2D) {
    b.field("points", &PolygonCollider2D::points);
}

VD_REGISTER_COMPONENT(EdgeCollider2D, Collider2D) {
    b.field("points", &EdgeCollider2D::points);
}

}  // namespace vd
