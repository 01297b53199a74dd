/*
 * Sends an event with its status text to analytics, returning early on platforms other than
 * Android.
 */
#include "core/game_events.h"

#include "platform/analytics.h"
#include "platform/device.h"

namespace vd::GameEvents {

void Log(const std::string& name, const std::string& status) {
    if (Device::platform() != RuntimePlatform::Android) return;
    AnalyticsLog::LogEvent(name, "status", status);
}

}  // namespace vd::GameEvents
