// A ranged attack: a reach ray, a cool-down, and one or more pooled shots per attack.
#pragma once

#include <string>

#include "platform/audio.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/skeleton.h"

namespace vd {

class Projectile;

class EnemyRangeAttack : public Behaviour {
    VD_COMPONENT(EnemyRangeAttack)
  public:
    // What the reach ray sees.
    LayerMask enemyLayer;
    Ref<GameObject> checkPoint;
    // Bone used as the muzzle when shootingPoint is not set.
    std::string targetBone = "hip";
    AudioClipRef soundShoot;
    float soundShootVolume = 0.5f;
    Ref<GameObject> shootingPoint;
    // Handed to the shot as its damage range, which the shot does not keep.
    float damage = 30;
    float detectDistance = 5;
    // Template of the shot (a SimpleProjectile), taken from the pool.
    Ref<Projectile> bullet;
    float shootingRate = 1;
    int multiShoot = 1;
    float multiShootRate = 0.2f;
    float lastShoot = 0;
    Ref<GameObject> GunObj;
    Vec3 dir{1, 0, 0};
    bool isAttacking = false;
    // Found on first start; not a declared field, a bone lives only as long as its skeleton.
    Bone* bone = nullptr;
    Ref<SkeletonAnimation> skeletonAnimation;

    Vec3 firePosition();
    bool AllowAction();
    bool CheckPlayer(bool isFacingRight);
    void Action();
    // Animation event: fires the shots of one attack.
    void Shoot(bool isFacingRight);
    void EndAttack();

    void Start() override;

  private:
    Routine ShootCo(bool isFacingRight);
};

}  // namespace vd
