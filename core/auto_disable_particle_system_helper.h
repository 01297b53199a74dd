// Hides (or destroys) a particle effect once its particles are gone.
#pragma once

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/render.h"

namespace vd {

// Checks every `timeDisable` seconds after each activation, so pooled effects watch again.
class AutoDisableParticleSystemHelper : public Behaviour {
    VD_COMPONENT(AutoDisableParticleSystemHelper)
  public:
    // Hide the object (true) or destroy it (false).
    bool OnlyDeactivate = true;
    // Seconds between two checks.
    float timeDisable = 0.5f;
    // The effect to watch, with the systems below it.
    Ref<ParticleSystem> myParticleSystem;

    void OnEnable() override;

  private:
    Routine WatchParticles();
};

}  // namespace vd
