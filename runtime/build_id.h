// The linker's identity of the running executable (runtime-internal).
#pragma once

#include <string>

namespace vd::runtime {

// The GNU build id of the executable as lowercase hex, different for every build whose code
// differs; empty where the executable carries none.
std::string ExecutableBuildId();

}  // namespace vd::runtime
