// Any bytes as a store file: decoding never crashes, a refusal says why, and whatever decodes
// comes back the same after encoding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/store_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vd::runtime;
    StoreMap values;
    std::string reason;
    if (!DecodeStore(std::string_view(reinterpret_cast<const char*>(data), size), values, reason)) {
        if (reason.empty()) std::abort();
        return 0;
    }
    StoreMap again;
    if (!DecodeStore(EncodeStore(values), again, reason) || again != values) std::abort();
    return 0;
}
