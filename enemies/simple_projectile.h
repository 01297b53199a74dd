// An enemy shot: flies straight, damages the first damage receiver it touches, can be shot
// down, and ends after a fixed lifetime. Pooled: ending deactivates it.
#pragma once

#include "core/i_listener.h"
#include "enemies/projectile.h"
#include "platform/audio.h"
#include "platform/render.h"

namespace vd {

class SimpleProjectile : public Projectile, public ICanTakeDamage, public IListener {
    VD_COMPONENT(SimpleProjectile)
  public:
    SimpleProjectile() { Speed = 3; }

    // Dealt when NewDamage is 0.
    int Damage = 30;
    Ref<GameObject> DestroyEffect;
    int pointToGivePlayer = 100;
    float timeToLive = 3;
    SpriteRef newBulletImage;
    // Played whenever the shot ends.
    AudioClipRef soundHitEnemy;
    float soundHitEnemyVolume = 0.5f;
    // Played as well when it ends on something that takes no damage, or is shot down.
    AudioClipRef soundHitNothing;
    float soundHitNothingVolume = 0.5f;
    Ref<GameObject> ExplosionObj;
    Ref<GameObject> NormalFX;
    Ref<GameObject> DartFX;
    // Deactivated when the shot ends; the shot itself when unset.
    Ref<GameObject> destroyParent;
    float timeToLiveCounter = 0;
    bool comeBackToPlayer = false;
    // Halted by the stop-moving broadcast.
    bool isStop = false;

    void OnCollideTakeDamage(Collider2D* other, ICanTakeDamage* receiver) override;
    void OnCollideOther(Collider2D* other) override;
    // Shot down (by an arrow): ends as on an obstacle; the damage is ignored.
    void TakeDamage(float damage, Vec2 force, Vec2 hitPoint, GameObject* instigator,
                    BODYPART bodyPart, std::shared_ptr<WeaponEffect> weaponEffect) override;
    void DestroyProjectile();

    void IPlay() override {}
    void ISuccess() override {}
    void IPause() override {}
    void IUnPause() override {}
    void IGameOver() override {}
    void IOnRespawn() override {}
    void IOnStopMovingOn() override { isStop = true; }
    void IOnStopMovingOff() override { isStop = false; }

    void OnEnable() override;
    void Start() override;
    void Update() override;

  private:
    GameObject* Ending() { return destroyParent ? destroyParent.get() : gameObject(); }
};

}  // namespace vd
