// Any bytes as the settings file: loading never crashes, a damaged file gives the defaults
// with one line naming it, and what loads is saved and read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/scratch_folder.h"
#include "runtime/settings_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vd::runtime;
    const std::string path = vd::fuzz::ScratchFolder::Shared().Write("settings.json", data, size);
    std::string warning;
    const PlayerSettings s = LoadSettings(path, warning);
    if (!warning.empty()) {
        if (warning.find(path) == std::string::npos || warning.find('\n') != std::string::npos ||
            !(s == PlayerSettings{}))
            std::abort();
        return 0;
    }
    if (s.speed != 1 && s.speed != 2 && s.speed != 4) std::abort();
    std::string error;
    if (!SaveSettings(path, s, error) || !(LoadSettings(path, warning) == s) || !warning.empty())
        std::abort();
    return 0;
}
