// The big ball: launched over the battlefield when its object is activated, it hits the first
// enemy part it touches (or blows up after a second), then waits at its start, inactive.
#pragma once

#include <vector>

#include "platform/audio.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/reflect.h"

namespace vd {

class BigBallCannon : public Behaviour {
    VD_COMPONENT(BigBallCannon)
  public:
    int damageBomb = 250;
    Ref<Rigidbody2D> rig;
    Ref<GameObject> objExplosionEffect;
    // Live: launched and not yet exploded.
    bool isPlaySoundExplosion = false;
    Vec3 initPos;
    bool isTimeToAutoExplosion = false;
    float soundHitVol = 0.5f;
    std::vector<AudioClipRef> soundHit;

    void DestroyProjectile(Vec3 position);

    void Awake() override;
    void OnEnable() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

  private:
    Routine FuseCo();
};

}  // namespace vd
