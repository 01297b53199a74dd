// Install attribution: told once on Android that the game was installed and opened.
#pragma once

#include <string>

namespace vd::InstallAttribution {

// Starts the service with the developer key, the store identifier and the object that
// receives its callbacks. The desktop service only counts the starts.
void Start(const std::string& devKey, const std::string& appId, const std::string& callbackObject);
// Starts so far (0 on a desktop run that never reached Android code).
int startCount();

}  // namespace vd::InstallAttribution
