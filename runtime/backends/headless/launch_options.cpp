#include "runtime/backends/headless/launch_options.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "platform/value.h"
#include "runtime/backends/headless/driver.h"

namespace vd::runtime::headless {

namespace {
// Rates outside these are typos; a very low one would make every frame run hundreds of fixed
// steps.
constexpr double kMinFps = 1;
constexpr double kMaxFps = 1000;

bool ParseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

bool ParseUnsigned(const std::string& text, uint64_t& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && !text.empty();
}
}  // namespace

const char* LaunchUsage() {
    return "usage: valdrenne [--headless] [--data DIR] [--save FILE] [--platform desktop|android]\n"
           "                 [--language NAME] [--seed N] [--fps N] [--script FILE|-] [--trace]\n"
           "                 [--scene NAME] [--max-seconds S]\n";
}

bool ParseLaunchOptions(const std::vector<std::string>& args, LaunchOptions& out,
                        std::string& error) {
    LaunchOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") {
            o.headless = true;
            continue;
        }
        if (a == "--trace") {
            o.trace = true;
            continue;
        }
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        static const char* const withValue[] = {"--data",     "--save",  "--platform",
                                                "--language", "--seed",  "--fps",
                                                "--script",   "--scene", "--max-seconds"};
        bool known = false;
        for (const char* w : withValue) known = known || a == w;
        if (!known) {
            error = "unknown option \"" + a + "\"";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        const std::string& v = args[++i];
        if (a == "--data") {
            o.dataDir = v;
        } else if (a == "--save") {
            o.save = v;
        } else if (a == "--platform") {
            if (v != "desktop" && v != "android") {
                error = "--platform is desktop or android, not \"" + v + "\"";
                return false;
            }
            o.platform = v;
        } else if (a == "--language") {
            o.language = v;
        } else if (a == "--seed") {
            uint64_t seed = 0;
            if (!ParseUnsigned(v, seed)) {
                error = "--seed needs a non-negative integer, not \"" + v + "\"";
                return false;
            }
            o.seed = seed;
        } else if (a == "--fps") {
            if (!ParseNumber(v, o.fps) || !(o.fps >= kMinFps && o.fps <= kMaxFps)) {
                error =
                    "--fps needs a number of frames per second from 1 to 1000, not \"" + v + "\"";
                return false;
            }
        } else if (a == "--script") {
            o.script = v;
        } else if (a == "--scene") {
            o.scene = v;
        } else {
            double s = 0;
            if (!ParseNumber(v, s) || s < 0) {
                error = "--max-seconds needs a number of seconds, not \"" + v + "\"";
                return false;
            }
            o.maxSeconds = s;
        }
    }
    if (o.maxSeconds && *o.maxSeconds * o.fps > static_cast<double>(kMaxRunFrames)) {
        error = "--max-seconds " + Value(*o.maxSeconds).dump() + " is more than " +
                std::to_string(kMaxRunFrames) + " frames at " + Value(o.fps).dump() + " fps";
        return false;
    }
    out = std::move(o);
    return true;
}

std::string ResolveDataDir(const std::string& option, const char* envValue,
                           const std::string& executableDir) {
    if (!option.empty()) return option;
    if (envValue && *envValue) return envValue;
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!executableDir.empty()) {
        for (const char* rel : {"data", "../data"}) {
            fs::path p = fs::path(executableDir) / rel;
            if (fs::is_directory(p, ec)) return p.lexically_normal().string();
        }
    }
    return "data";
}

}  // namespace vd::runtime::headless
