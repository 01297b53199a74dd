// Device services and the game's random numbers.
#include "platform/device.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>
#include <random>
#include <sstream>

#include "platform/trace.h"
#include "runtime/engine.h"

namespace vd {

namespace {

struct DeviceState {
    RuntimePlatform platform = RuntimePlatform::Desktop;
    std::string language = "English";
    int targetFrameRate = 60;
    std::function<bool(const std::string&)> urlOpener;
    // Seed 0 by default, so that headless runs repeat bit for bit.
    std::mt19937_64 rng{0};
};

DeviceState& state() {
    static DeviceState s;
    return s;
}

// Tests start from the defaults after Engine::Reset.
[[maybe_unused]] const bool kResetHooked = [] {
    runtime::Engine::Get().hooks().onReset.push_back([] { state() = DeviceState{}; });
    return true;
}();

bool hasPrefix(const std::string& s, const char* prefix) {
    size_t n = std::char_traits<char>::length(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

bool isWebAddress(const std::string& a) {
    size_t scheme = hasPrefix(a, "https://") ? 8 : hasPrefix(a, "http://") ? 7 : 0;
    if (scheme == 0 || a.size() == scheme) return false;
    // Spaces and control characters have no place in a link and could smuggle arguments.
    return std::none_of(a.begin(), a.end(), [](char ch) {
        unsigned char c = static_cast<unsigned char>(ch);
        return c <= 0x20 || c == 0x7f;
    });
}

// Uniform in [0, 1], both ends reachable: 53 random bits over 2^53 - 1.
double unitInclusive() {
    constexpr double kMax = static_cast<double>((uint64_t{1} << 53) - 1);
    return static_cast<double>(state().rng() >> 11) / kMax;
}

}  // namespace

namespace Device {

RuntimePlatform platform() {
    return state().platform;
}
void setPlatform(RuntimePlatform p) {
    state().platform = p;
}
const std::string& language() {
    return state().language;
}
void setLanguage(const std::string& name) {
    state().language = name;
}
int targetFrameRate() {
    return state().targetFrameRate;
}
void setTargetFrameRate(int fps) {
    state().targetFrameRate = fps;
}

bool OpenURL(const std::string& address) {
    if (!isWebAddress(address)) {
        // The address itself is not echoed: it may come from a deployment's settings.
        std::fprintf(stderr, "Valdrenne: refused to open %s\n",
                     address.empty() ? "an empty address" : "an address that is not http or https");
        return false;
    }
    Trace::Emit("url", Value::Object().set("address", address));
    if (state().urlOpener && !state().urlOpener(address)) {
        std::fprintf(stderr, "Valdrenne: the desktop's opener could not be started\n");
        return false;
    }
    return true;
}

void setUrlOpener(std::function<bool(const std::string&)> opener) {
    state().urlOpener = std::move(opener);
}

void Quit() {
    runtime::Engine::Get().RequestQuit();
    Trace::Emit("quit");
}

bool quitRequested() {
    return runtime::Engine::Get().quitRequested();
}

}  // namespace Device

namespace Random {

std::string SaveState() {
    std::ostringstream out;
    out << state().rng;
    return out.str();
}

bool LoadState(const std::string& text) {
    std::istringstream in(text);
    std::mt19937_64 rng;
    in >> rng;
    if (in.fail()) return false;
    state().rng = rng;
    return true;
}

void Seed(uint64_t seed) {
    state().rng.seed(seed);
}

float Range(float min, float max) {
    double v = min + (static_cast<double>(max) - min) * unitInclusive();
    float lo = std::min(min, max), hi = std::max(min, max);
    return std::clamp(static_cast<float>(v), lo, hi);
}

int Range(int min, int max) {
    if (max <= min) return min;
    // Rejection sampling keeps every value equally likely; the library's distributions
    // are not guaranteed to give the same numbers everywhere.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    const uint64_t top = std::numeric_limits<uint64_t>::max();
    const uint64_t limit = top - top % span;
    uint64_t r;
    do {
        r = state().rng();
    } while (r >= limit);
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r % span));
}

float value() {
    return static_cast<float>(unitInclusive());
}

}  // namespace Random

}  // namespace vd
