/*
 * Turns the command line into a LaunchOptions and finds the data folder. ParseLaunchOptions makes
 * one pass over the arguments, checking each value with the small parsers above it, and then tests
 * the rules that tie several options together. Results are built in a local and handed over only
 * when everything passed, so a caller sees either a complete set or an error text. ResolveDataDir
 * is separate from parsing and takes the option, the environment value and the executable's folder
 * as plain arguments.
 */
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

// The whole text must be a number: from_chars stops at the first character it can't use, so
// "60fps" leaves p short of the end and fails. It also reads "inf" and "nan", which isfinite turns
// away.
bool ParseNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

// For an unsigned type from_chars takes no minus sign, so "-1" fails, and a number beyond 64 bits
// fails with an error code instead of wrapping.
bool ParseUnsigned(const std::string& text, uint64_t& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && !text.empty();
}

// Splits at the first 'x': "1280x720" gives 1280 and 720, while "1280x720x2" fails because "720x2"
// is not a number. The range is tested before the casts, so both sizes fit an int, and w and h are
// written only on success.
bool ParseGeometry(const std::string& text, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    uint64_t a = 0, b = 0;
    if (!ParseUnsigned(text.substr(0, x), a) || !ParseUnsigned(text.substr(x + 1), b)) return false;
    if (a < 64 || b < 64 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}
// Both ends belong to the accepted range, so "5-5" is valid, while "7-3", "0-4" and a lone "5" are
// not. A success leaves `last` at 1 or more, which lets ParseLaunchOptions read 0 as "no --levels
// given".
bool ParseLevelRange(const std::string& text, int& first, int& last) {
    size_t dash = text.find('-');
    if (dash == std::string::npos) return false;
    uint64_t a = 0, b = 0;
    if (!ParseUnsigned(text.substr(0, dash), a) || !ParseUnsigned(text.substr(dash + 1), b))
        return false;
    // Far more than any campaign; keeps the numbers ints.
    if (a < 1 || a > b || b > 100000) return false;
    first = static_cast<int>(a);
    last = static_cast<int>(b);
    return true;
}
}  // namespace

const char* GameVersion() {
    return "0.1.0";
}

// The limits and choices named here are written out again in ParseLaunchOptions and its helpers; a
// change to one needs the same change in the other.
const char* LaunchUsage() {
    return "usage: valdrenne [options]\n"
           "Opens the game's window; with --headless runs the same game without window or sound.\n"
           "  --help              this text\n"
           "  --version           prints the version and exits\n"
           "  --data DIR          the game's data folder\n"
           "  --save FILE         the store file (default: the user data folder)\n"
           "  --scene NAME        the first scene\n"
           "  --script FILE|-     runs a driver script (JSON lines); the run ends with it\n"
           "  --trace             prints the game's events as JSON lines\n"
           "  --platform desktop|android, --language NAME, --seed N, --fps N\n"
           "  --max-seconds S     without a script, stops after S seconds of frames\n"
           "  --speed 1|2|4       battle speed (F or the HUD button cycles it; remembered)\n"
           "  --record FILE       records the last battle there (default: last_battle.replay\n"
           "                      beside the save)\n"
           "  --replay FILE       plays a recorded battle back, in the window or headless\n"
           "Window:\n"
           "  --fullscreen        starts in borderless fullscreen (F11 or Alt+Enter toggles)\n"
           "  --window            starts in a window\n"
           "  --geometry WxH      window size in pixels, e.g. 1280x720\n"
           "  --mute, --sound     no music or sound effects, or both again (M toggles; "
           "remembered)\n"
           "  --screenshot FILE   writes the last drawn frame as a BMP file at exit\n"
           "  --contact-sheet FILE  draws every template and sprite into one labelled PNG\n"
           "                      grid (no window needed) and quits\n"
           "Headless:\n"
           "  --headless          no window, no sound device: deterministic, scriptable\n"
           "  --campaign MODE     balance run: plays the levels in order in idle mode 100, 50 or "
           "25\n"
           "  --levels A-B        the balance run's levels (default: all)\n";
}

bool ParseLaunchOptions(const std::vector<std::string>& args, LaunchOptions& out,
                        std::string& error) {
    // Filled in place of `out`, which stays unchanged on every error return. An option given twice
    // keeps its last value.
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
        // Parsing goes on after --help and --version, so a bad argument later in the line still
        // makes the call fail.
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        if (a == "--version") {
            o.version = true;
            continue;
        }
        // One optional serves both names: the later of the two wins, and with neither it stays
        // unset, which differs from false.
        if (a == "--fullscreen" || a == "--window") {
            o.fullscreen = a == "--fullscreen";
            continue;
        }
        if (a == "--mute" || a == "--sound") {
            o.mute = a == "--mute";
            continue;
        }
        // Names that take a value. Each needs its own branch below, because the final else treats
        // whatever is left as --max-seconds.
        static const char* const withValue[] = {
            "--data",       "--save",     "--platform", "--language",      "--seed",
            "--fps",        "--script",   "--scene",    "--max-seconds",   "--geometry",
            "--screenshot", "--campaign", "--levels",   "--contact-sheet", "--speed",
            "--record",     "--replay"};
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
        // Steps over the value so the loop doesn't read it as an option. It is taken as it stands,
        // even with a leading dash, which is what lets "--script -" through.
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
        } else if (a == "--geometry") {
            int w = 0, h = 0;
            if (!ParseGeometry(v, w, h)) {
                error = "--geometry needs WIDTHxHEIGHT from 64 to 16384 pixels, not \"" + v + "\"";
                return false;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--screenshot") {
            o.screenshot = v;
        } else if (a == "--contact-sheet") {
            o.contactSheet = v;
        } else if (a == "--campaign") {
            if (v != "100" && v != "50" && v != "25") {
                error = "--campaign needs the idle mode 100, 50 or 25, not \"" + v + "\"";
                return false;
            }
            o.campaign = v;
        } else if (a == "--levels") {
            if (!ParseLevelRange(v, o.firstLevel, o.lastLevel)) {
                error =
                    "--levels needs FIRST-LAST, two level numbers from 1 with FIRST <= LAST, "
                    "not \"" +
                    v + "\"";
                return false;
            }
        } else if (a == "--speed") {
            if (v != "1" && v != "2" && v != "4") {
                error = "--speed is 1, 2 or 4, not \"" + v + "\"";
                return false;
            }
            // The test above leaves a single digit, so subtracting '0' gives its number: '4'
            // becomes 4.
            o.speed = v[0] - '0';
        } else if (a == "--record") {
            o.record = v;
        } else if (a == "--replay") {
            o.replay = v;
        } else {
            // Reached only by --max-seconds. Zero is accepted, and so are fractions such as 0.5.
            double s = 0;
            if (!ParseNumber(v, s) || s < 0) {
                error = "--max-seconds needs a number of seconds, not \"" + v + "\"";
                return false;
            }
            o.maxSeconds = s;
        }
    }
    // The rules between options wait until all arguments are read, so their order on the command
    // line doesn't matter.
    if (o.lastLevel && !o.campaign) {
        error = "--levels belongs to --campaign";
        return false;
    }
    if (o.campaign && (!o.headless || o.script)) {
        error = "--campaign runs headless and without a script: add --headless, drop --script";
        return false;
    }
    // Uses the final frame rate, whether --fps came before, after or not at all. At the default 60
    // fps, 16666666 seconds make 999999960 frames and pass; 16666667 make 1000000020 and fail. The
    // product is compared as a double, so a huge value can't overflow an integer on the way.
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
    // The option and the environment value are returned without a look at the disk; only the
    // folders near the executable are tested for existence. An environment variable set to an
    // empty text counts as unset.
    if (!option.empty()) return option;
    if (envValue && *envValue) return envValue;
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!executableDir.empty()) {
        for (const char* rel : {"data", "../data"}) {
            fs::path p = fs::path(executableDir) / rel;
            // With the error code overload a folder that can't be examined counts as absent
            // instead of throwing. The path is tidied as text: from "/opt/game/bin", "../data"
            // comes back as "/opt/game/data".
            if (fs::is_directory(p, ec)) return p.lexically_normal().string();
        }
    }
    // A relative path, so it is looked up from the current working directory; it is returned even
    // if no such folder exists.
    return "data";
}

}  // namespace vd::runtime::headless
