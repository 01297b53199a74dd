// Install attribution off a real device: nothing to report to, so starts are only counted.
// The key and identifier are deliberately not kept or printed.
#include "platform/attribution.h"

#include "runtime/engine.h"

namespace vd::InstallAttribution {

namespace {
int& starts() {
    static int n = 0;
    return n;
}

[[maybe_unused]] const bool kResetHooked = [] {
    runtime::Engine::Get().hooks().onReset.push_back([] { starts() = 0; });
    return true;
}();
}  // namespace

void Start(const std::string&, const std::string&, const std::string&) {
    ++starts();
}

int startCount() {
    return starts();
}

}  // namespace vd::InstallAttribution
