// What archers and cannons share: their own target, the aiming search, the reload and the
// damage increase. The units add how they point and what they release.
#pragma once

#include <memory>
#include <vector>

#include "core/combat/weapon_effect.h"
#include "enemies/smart_enemy_grounded.h"
#include "platform/audio.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "weapons/aiming_search.h"
#include "weapons/archer_enums.h"
#include "weapons/arrow_projectile.h"

namespace vd {

class PlayerShooter : public Behaviour {
    VD_COMPONENT(PlayerShooter)
  public:
    bool autoShoot = true;
    // Reload time.
    float shootRate = 0.5f;
    // Launch speed; raised once at start by the long-shot upgrade.
    float force = 25;
    float extraForce = 0;
    // Time step of the aiming simulation, in fixed physics steps.
    float stepCheck = 0.1f;
    float stepAngle = 1;
    float gravityScale = 3.5f;
    bool onlyShootTargetInFront = true;
    Ref<ArrowProjectile> arrow;
    // Shared by every projectile this unit fires.
    std::shared_ptr<WeaponEffect> weaponEffect = std::make_shared<WeaponEffect>();
    float soundShootVolume = 0.5f;
    std::vector<AudioClipRef> soundShoot;
    float x1 = 0, y1 = 0;
    bool isTargetRight = false;
    float lastShoot = 0;
    ARCHER_FIRE_ARROWS numberArrow = ARCHER_FIRE_ARROWS::ONE;
    ARCHER_ABILITY ability = ARCHER_ABILITY::NONE;
    bool isAvailable = true;
    bool isIncreaseDamage = true;
    Vec2 autoShootPoint;
    bool forceManualShoot = false;
    Vec2 forceManualShootPoint;
    Ref<SmartEnemyGrounded> target;

    // Starts a shot, or declines silently (busy, no target, behind a unit that faces away).
    virtual void Shoot(bool forceManually, Vec2 forceManuallyPoint, ARCHER_FIRE_ARROWS number,
                       ARCHER_ABILITY shotAbility);
    virtual void Victory() {}

    static Vec2 AngleToVector2(float degree);
    static float Vector2ToAngle(Vec2 v);

    void Start() override;

  protected:
    Vec2 AimPoint() const { return forceManualShoot ? forceManualShootPoint : autoShootPoint; }
    // Whether a shot at `aim` is refused by the facing test.
    virtual bool RefusesAim(Vec2) const { return false; }
    // Aims over two frames and releases; the units define it.
    virtual Routine ShotCo() { co_return; }
    // The aiming search from `from` towards the current aim point.
    AimingResult SearchAngle(Vec2 from);
    // A copy of `arrow` at `from` launched along `angle`.
    void Release(Vec2 from, float angle);
    void TraceFire();
    // Waits out the reload, telling the unit when it starts loading and when it is loaded.
    Routine ReloadCo();
    virtual void OnReloading() {}
    virtual void OnReloaded() {}

  private:
    Routine TargetingCo();
};

}  // namespace vd
