// Every projectile the player's units shoot: arrows, cannon balls and the potion shots. It
// flies as a physics body, finds what it hits by a line cast over each frame's path, damages
// it, sticks into it and is removed a few seconds later.
#pragma once

#include <memory>

#include "core/combat/i_can_take_damage.h"
#include "core/combat/weapon_effect.h"
#include "core/i_listener.h"
#include "enemies/projectile.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace vd {

class ArrowProjectile : public Projectile, public IListener, public ICanTakeDamage {
    VD_COMPONENT(ArrowProjectile)
  public:
    // The shooter's own record, shared by every arrow it fires.
    std::shared_ptr<WeaponEffect> weaponEffect;
    SpriteRef hitImageBlood;
    Ref<SpriteRenderer> arrowImage;
    Vec2 oldPos;
    // Placed where the arrow is removed, from the pool.
    Ref<GameObject> DestroyEffect;
    float timeToLive = 3;
    float timeToLiveCounter = 0;
    AudioClipRef soundHitEnemy;
    float soundHitEnemyVolume = 0.5f;
    bool parentToHitObject = true;
    bool destroyWhenContact = false;
    bool isHit = false;
    Ref<Rigidbody2D> rig;
    int pointToGivePlayer = 0;
    AudioClipRef soundHitNothing;
    float soundHitNothingVolume = 0.5f;
    Ref<GameObject> ExplosionObj;
    Vec2 checkTargetDistanceOffset{-0.25f, 0};
    float checkTargetDistance = 1;

    void Init(Vec2 velocityForce, float gravityScale, std::shared_ptr<WeaponEffect> effect);
    // The line cast found `hit`: puts the head on it and hands the hit on.
    void Hit(const RaycastHit2D& hit);
    void OnCollideTakeDamageBodyPart(Collider2D* other, ICanTakeDamageBodyPart* part) override;
    void OnCollideTakeDamage(Collider2D* other, ICanTakeDamage* target) override;
    void OnCollideOther(Collider2D* other) override;
    // Contacts are ignored: the line cast finds the hits.
    void OnTriggerEnter2D(Collider2D*) override {}

    // Shot down: removed at once.
    void TakeDamage(float damage, Vec2 force, Vec2 hitPoint, GameObject* instigator,
                    BODYPART bodyPart, std::shared_ptr<WeaponEffect> effect) override;
    void TakeDamage(float damage, Vec2 force, Vec2 hitPoint, GameObject* instigator,
                    BODYPART bodyPart);
    void DestroyProjectile(float delay);

    void IPlay() override {}
    void ISuccess() override {}
    void IPause() override {}
    void IUnPause() override {}
    void IGameOver() override {}
    void IOnRespawn() override {}
    void IOnStopMovingOn() override {}
    void IOnStopMovingOff() override {}

    void OnEnable() override;
    void Start() override;
    void Update() override;

  private:
    Routine DestroyProjectileCo(float delay);
    void Remove();
};

}  // namespace vd
