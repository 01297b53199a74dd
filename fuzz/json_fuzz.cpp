// Any bytes as JSON text: parsing never crashes, a failure says why, and what parses can be
// written out and read again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/data/json_value.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    vd::Value v;
    std::string error;
    if (!vd::runtime::ParseJson(text, v, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    vd::Value again;
    if (!vd::runtime::ParseJson(v.dump(), again, error)) std::abort();
    return 0;
}
