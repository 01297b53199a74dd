// Any bytes as a driver script: every line runs or fails with a message, never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "runtime/backends/headless/driver.h"
#include "runtime/engine.h"
#include "runtime/persistent_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vd::runtime;
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    std::ostringstream out, err;
    headless::DriverOptions options;
    options.defaultTimeout = 0.5;
    options.frameLimit = 50;  // the real limit is far too long for a fuzzer's patience
    int status = headless::RunScript(script, out, err, options);
    if (status != 0 && err.str().empty()) std::abort();
    Engine::Get().Reset();
    PersistentStore::Reset();
    return 0;
}
