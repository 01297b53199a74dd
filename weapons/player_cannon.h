// A cannon or special weapon on the fortress: aims like an archer, turns its barrel and fires
// one projectile (the special weapons fire the potion shots).
#pragma once

#include "platform/animator.h"
#include "weapons/player_shooter.h"

namespace vd {

class Player_Cannon : public PlayerShooter {
    VD_COMPONENT(Player_Cannon)
  public:
    Ref<GameObject> cannonBody;
    Ref<GameObject> firePoint;
    Ref<GameObject> headPos;
    // Muzzle effect, from the pool.
    Ref<GameObject> startFX;
    Ref<Animator> anim;

    void Update() override;

  protected:
    Routine ShotCo() override;
    void OnReloaded() override;

  private:
    Vec2 FirePosition() const;
};

}  // namespace vd
