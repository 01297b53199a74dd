// Any bytes as a replay file: reading never crashes, a refusal names the file, and a replay
// that reads puts the runtime at its start or says why not.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/scratch_folder.h"
#include "runtime/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vd::runtime;
    const std::string path = vd::fuzz::ScratchFolder::Shared().Write("b.replay", data, size);
    std::string error;
    auto replay = ReplayPlayer::Open(path, "valdrenne fuzz, data 0", error);
    if (!replay) {
        if (error.find(path) == std::string::npos) std::abort();
        return 0;
    }
    if (!replay->Restore(error) && error.find(path) == std::string::npos) std::abort();
    return 0;
}
