/*
 * Works out the corners and spacing of rays to be cast from the sides of a box, and leaves the
 * casting to others. Start sets the spacing once. UpdateRaycastOrigins has to be called again
 * after the object moves, and CalculateRaySpacing after the box size or a ray count changes.
 */
#include "enemies/raycast_controller.h"

#include <algorithm>

namespace vd {

void RaycastController::Awake() {
    // A collider already assigned is kept; the lookup only fills a gap.
    if (!boxcollider) boxcollider = GetComponent<BoxCollider2D>();
    if (disableBoxColliderOnStart && boxcollider) boxcollider->setEnabled(false);
}

void RaycastController::Start() {
    CalculateRaySpacing();
}

Bounds RaycastController::InsetBounds() const {
    // Without a box the rays all start at the object's position.
    if (!boxcollider) return Bounds{Vec2(transform().position()), Vec2{}};
    Bounds b = boxcollider->bounds();
    // A negative amount shrinks the box, so with a positive skinWidth the rays start slightly
    // inside the collider's edge.
    b.Expand(skinWidth * -2);
    return b;
}

void RaycastController::CalculateRaySpacing() {
    SpaceRays(InsetBounds());
}

void RaycastController::UpdateRaycastOrigins() {
    PlaceRayOrigins(InsetBounds());
}

void RaycastController::SpaceRays(const Bounds& b) {
    // Two rays are the least that reach both corners of a side, and the minimum keeps the
    // divisions below from dividing by zero.
    horizontalRayCount = std::max(horizontalRayCount, 2);
    verticalRayCount = std::max(verticalRayCount, 2);
    // Horizontal rays are stacked up the height, hence size.y: a height of 1.5 with 4 rays leaves
    // 3 gaps of 0.5.
    horizontalRaySpacing = b.size.y / static_cast<float>(horizontalRayCount - 1);
    verticalRaySpacing = b.size.x / static_cast<float>(verticalRayCount - 1);
}

void RaycastController::PlaceRayOrigins(const Bounds& b) {
    Vec2 lo = b.min(), hi = b.max();
    raycastOrigins.bottomLeft = {lo.x, lo.y};
    raycastOrigins.bottomRight = {hi.x, lo.y};
    raycastOrigins.topLeft = {lo.x, hi.y};
    raycastOrigins.topRight = {hi.x, hi.y};
}

VD_REGISTER_COMPONENT(RaycastController, Behaviour) {
    using C = RaycastController;
    b.field("collisionMask", &C::collisionMask);
    b.field("horizontalRayCount", &C::horizontalRayCount);
    b.field("verticalRayCount", &C::verticalRayCount);
    b.field("horizontalRaySpacing", &C::horizontalRaySpacing);
    b.field("verticalRaySpacing", &C::verticalRaySpacing);
    b.field("boxcollider", &C::boxcollider);
    b.field("disableBoxColliderOnStart", &C::disableBoxColliderOnStart);
    b.field("raycastOrigins", &C::raycastOrigins);
    b.op("CalculateRaySpacing", &C::CalculateRaySpacing);
    b.op("UpdateRaycastOrigins", &C::UpdateRaycastOrigins);
}

}  // namespace vd
