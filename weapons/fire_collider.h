// The fire area before the wall: burns every enemy part that enters it, then pauses a second,
// so an enemy standing in it burns once a second.
#pragma once

#include <vector>

#include "platform/audio.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/reflect.h"

namespace vd {

class FireCollider : public Behaviour {
    VD_COMPONENT(FireCollider)
  public:
    Ref<Collider2D> fireCollider;
    int damageFire = 100;
    float soundHitVol = 0.5f;
    std::vector<AudioClipRef> soundHit;
    // A burn happened: the zone pauses.
    bool isFireCollider = false;
    // The end-of-battle shutdown has not run yet.
    bool isStopCoroutine = true;
    Coroutine myWaitToFireCollider;

    // Burns the part's enemy; false when no enemy stands behind the part.
    bool TakeDamageFire(Collider2D* collision);

    void OnTriggerEnter2D(Collider2D* other) override;
    void Update() override;

  private:
    Routine PauseCo();
};

}  // namespace vd
