// A thrown grenade: it explodes after its fuse, or at once when it strikes what it is thrown
// at, and damages what lies within its radius.
#pragma once

#include "platform/audio.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/reflect.h"

namespace vd {

class EnemyGrenade : public Behaviour {
    VD_COMPONENT(EnemyGrenade)
  public:
    // Seconds from creation to the explosion.
    float fuseTime = 1.5f;
    float radius = 1.5f;
    float damage = 40;
    // What the explosion damages (the fortress's layers).
    LayerMask targetLayer;
    // Taken from the pool where the grenade explodes.
    Ref<GameObject> explosionFX;
    AudioClipRef soundExplosion;
    float soundExplosionVolume = 0.5f;

    void Explode();

    void Start() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

  private:
    bool exploded_ = false;
};

}  // namespace vd
