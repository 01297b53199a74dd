// The box of a ray-cast mover: its ray origins and the spacing between rays.
#pragma once

#include "enemies/collision_info.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/reflect.h"

namespace vd {

class RaycastController : public Behaviour {
    VD_COMPONENT(RaycastController)
  public:
    static constexpr float skinWidth = 0.015f;

    LayerMask collisionMask;
    int horizontalRayCount = 4;
    int verticalRayCount = 4;
    float horizontalRaySpacing = 0;
    float verticalRaySpacing = 0;
    // The object's own box when left empty.
    Ref<BoxCollider2D> boxcollider;
    bool disableBoxColliderOnStart = false;
    RaycastOrigins raycastOrigins;

    // Raises both ray counts to 2 and spreads the rays over the inset box.
    void CalculateRaySpacing();
    // Corners of the inset box where it stands now.
    void UpdateRaycastOrigins();

    void Awake() override;
    void Start() override;

  protected:
    // World bounds of the box shrunk by the skin on every side.
    Bounds InsetBounds() const;
    // CalculateRaySpacing and UpdateRaycastOrigins from inset bounds already taken, so that a
    // move asks the box for its bounds once.
    void SpaceRays(const Bounds& inset);
    void PlaceRayOrigins(const Bounds& inset);
};

}  // namespace vd
