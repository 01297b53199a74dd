/*
 * Resets the per-run flags in the store on every Awake. Two keys are written only when absent, so
 * a value already stored under them stays as it is.
 */
#include "core/my_init.h"

#include "platform/store.h"

namespace vd {

void MyInit::Awake() {
    if (!Store::HasKey("isFnishAndGoToNextGame")) Store::SetInt("isFnishAndGoToNextGame", 0);
    Store::SetInt("isLoadAdVideo", 0);
    if (!Store::HasKey("currentWord")) Store::SetInt("currentWord", 1);
    Store::SetInt("isRewardedVideo", 0);
    Store::SetInt("isShieldBoosterEnabled", 0);
    Store::SetInt("isSlowBoosterEnabled", 0);
    Store::SetInt("isDamageBoosterEnabled", 0);
    Store::SetInt("isUpdateLevelUnlock", 0);
}

VD_REGISTER_COMPONENT(MyInit, Behaviour) {}

}  // namespace vd
