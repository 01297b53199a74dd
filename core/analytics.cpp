/*
 * On Android, sets the target frame rate to 60 and starts install attribution with two deployment
 * settings and this object's name; on other platforms Awake does nothing.
 */
#include "core/analytics.h"

#include "platform/attribution.h"
#include "platform/deployment.h"
#include "platform/device.h"

namespace vd {

void Analytics::Awake() {
    if (Device::platform() != RuntimePlatform::Android) return;
    Device::setTargetFrameRate(60);
    InstallAttribution::Start(Deployment::Setting("attributionDevKey"),
                              Deployment::Setting("attributionAppId"), gameObject()->name());
}

VD_REGISTER_COMPONENT(Analytics, Behaviour) {}

}  // namespace vd
