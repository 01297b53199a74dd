// One archer on the fortress: aims its arms through its skeleton and releases one to three
// arrows per shot.
#pragma once

#include <string>

#include "platform/animator.h"
#include "platform/skeleton.h"
#include "weapons/player_set_ik_position.h"
#include "weapons/player_shooter.h"

namespace vd {

class Player_Archer : public PlayerShooter {
    VD_COMPONENT(Player_Archer)
  public:
    Ref<PlayerSetIKPosition> playerSetIKPosition;
    std::string fireBone;
    // Found at start; arrows leave from the archer's own position without it.
    Bone* fireBoneBone = nullptr;
    Ref<SkeletonAnimation> skeleton;
    Ref<Animator> anim;
    bool isIncreaseDamagePoison = true;

    // Mirrored archers (turned 180 degrees about the vertical axis) face right.
    bool isFacingRight() const;
    void isFacingRight(bool) {}

    void Victory() override;

    void Start() override;
    void Update() override;

  protected:
    bool RefusesAim(Vec2 aim) const override;
    Routine ShotCo() override;
    void OnReloading() override;
    void OnReloaded() override;

  private:
    Vec2 FirePosition();
    void Look(Vec3 at);
};

}  // namespace vd
