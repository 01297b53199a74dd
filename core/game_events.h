// The game's analytics events: logged on Android only, each with one "status" text.
#pragma once

#include <string>

namespace vd::GameEvents {

// Logs `name` with "status" = `status` when the game runs on Android.
void Log(const std::string& name, const std::string& status);

}  // namespace vd::GameEvents
