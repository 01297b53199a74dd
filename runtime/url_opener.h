// Hands a web address to the desktop's opener (runtime-internal).
#pragma once

#include <string>

namespace vd::runtime {

// Runs `xdg-open ADDRESS` detached, with the address as its one argument and no shell in
// between. The caller has checked the address. Returns whether the opener could be started.
bool OpenWithDesktopOpener(const std::string& address);

}  // namespace vd::runtime
