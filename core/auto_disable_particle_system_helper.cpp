/*
 * Each activation starts a coroutine that polls the particle system; the first check that finds
 * nothing alive hides or destroys the object and ends the polling.
 */
#include "core/auto_disable_particle_system_helper.h"

namespace vd {

void AutoDisableParticleSystemHelper::OnEnable() {
    StartCoroutine(WatchParticles());
}

Routine AutoDisableParticleSystemHelper::WatchParticles() {
    for (;;) {
        // Waiting comes before the check, so a new effect gets time to emit. At 0.5, particles
        // gone after 0.6 seconds are noticed at about 1.0.
        co_await WaitForSeconds{timeDisable};
        // A missing system has no particles left either.
        if (myParticleSystem && myParticleSystem->IsAlive(true)) continue;
        if (OnlyDeactivate)
            gameObject()->SetActive(false);
        else
            Destroy(gameObject());
        co_return;
    }
}

VD_REGISTER_COMPONENT(AutoDisableParticleSystemHelper, Behaviour) {
    b.field("OnlyDeactivate", &AutoDisableParticleSystemHelper::OnlyDeactivate);
    b.field("timeDisable", &AutoDisableParticleSystemHelper::timeDisable);
    b.field("myParticleSystem", &AutoDisableParticleSystemHelper::myParticleSystem);
}

}  // namespace vd
