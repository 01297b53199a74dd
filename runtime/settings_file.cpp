/*
 * Keeps one process-wide set of player settings and moves it to and from a JSON file. OpenSettings
 * binds a path and loads it, callers change the values through CurrentSettings, and KeepSettings
 * writes them back to that path. Loading is all or nothing: one bad value discards the whole file
 * in favour of the defaults.
 */
#include "runtime/settings_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "runtime/data/json_value.h"
#include "runtime/engine.h"

namespace vd::runtime {

namespace {

// Sizes outside this range are a damaged file rather than a window anyone asked for.
constexpr int kMinSide = 64, kMaxSide = 16384, kMaxCoordinate = 100000;

// A missing key is not an error: it returns true and leaves `out` as it was. False means the key
// is there with the wrong type or out of range, so a width of 50 is refused with the limits 64 and
// 16384 in the message.
bool ReadInt(const Value& doc, const char* key, int lo, int hi, std::optional<int>& out,
             std::string& error) {
    const Value* v = doc.find(key);
    if (!v) return true;
    if (!v->isInt() || v->asInt() < lo || v->asInt() > hi) {
        error = std::string("\"") + key + "\" must be a whole number from " + std::to_string(lo) +
                " to " + std::to_string(hi);
        return false;
    }
    // Both limits are ints, so a value that passed the check fits the cast.
    out = static_cast<int>(v->asInt());
    return true;
}

bool ReadBool(const Value& doc, const char* key, bool& out, std::string& error) {
    const Value* v = doc.find(key);
    if (!v) return true;
    if (!v->isBool()) {
        error = std::string("\"") + key + "\" must be true or false";
        return false;
    }
    out = v->asBool();
    return true;
}

// Fills a local copy and assigns `out` only at the end, so a failure leaves it untouched. Checking
// stops at the first bad key, which is the one `error` names. Unknown keys are ignored.
bool Parse(const Value& doc, PlayerSettings& out, std::string& error) {
    if (!doc.isObject()) {
        error = "not a JSON object";
        return false;
    }
    PlayerSettings s;
    WindowSettings& w = s.window;
    // Read into optionals first, so that an absent key keeps the default from the struct. `x` and
    // `y` are optional in the settings themselves and need no such step.
    std::optional<int> width, height, speed;
    if (!ReadInt(doc, "width", kMinSide, kMaxSide, width, error) ||
        !ReadInt(doc, "height", kMinSide, kMaxSide, height, error) ||
        !ReadInt(doc, "x", -kMaxCoordinate, kMaxCoordinate, w.x, error) ||
        !ReadInt(doc, "y", -kMaxCoordinate, kMaxCoordinate, w.y, error) ||
        !ReadBool(doc, "fullscreen", w.fullscreen, error) ||
        !ReadInt(doc, "speed", 1, 4, speed, error) || !ReadBool(doc, "mute", s.mute, error))
        return false;
    // The range check from 1 to 4 lets 3 through, so it is refused separately.
    if (speed && *speed == 3) {
        error = "\"speed\" must be 1, 2 or 4";
        return false;
    }
    if (width) w.width = *width;
    if (height) w.height = *height;
    if (speed) s.speed = *speed;
    out = s;
    return true;
}

// One write may take only part of the data: if 60 of 100 bytes go out, the next call starts at
// byte 60 with 40 left. An interrupted call is retried, and a write of zero bytes counts as
// failure rather than looping forever.
bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

struct Bound {
    std::string path;
    PlayerSettings settings;
};

// Built on first use, so it does not depend on the order in which static objects are initialized.
Bound& bound() {
    static Bound b;
    return b;
}

// Tests start from the defaults and remember nothing after Engine::Reset.
[[maybe_unused]] const bool kResetHooked = [] {
    // Assigning in place keeps references from CurrentSettings valid. The path is cleared too, so
    // KeepSettings does nothing until the next OpenSettings.
    Engine::Get().hooks().onReset.push_back([] { bound() = Bound{}; });
    return true;
}();

}  // namespace

// "saves/store" gives "saves/settings.json". An empty path stays empty, which turns remembering
// off.
std::string SettingsPathFor(const std::string& storePath) {
    if (storePath.empty()) return {};
    return (std::filesystem::path(storePath).parent_path() / "settings.json").string();
}

PlayerSettings LoadSettings(const std::string& path, std::string& warning) {
    warning.clear();
    std::error_code ec;
    // The overload with `ec` does not throw. If the check itself fails, the file is treated as
    // missing and no warning is given.
    if (path.empty() || !std::filesystem::exists(path, ec)) return {};
    Value doc;
    std::string error;
    PlayerSettings s;
    if (!ParseJsonFile(path, doc, error) || !Parse(doc, s, error)) {
        // The parser's message may span lines; the warning stays one.
        for (char& c : error)
            if (c == '\n' || c == '\r') c = ' ';
        warning = "the settings in " + path + " are damaged (" + error + "); using the defaults";
        return {};
    }
    return s;
}

bool SaveSettings(const std::string& path, const PlayerSettings& s, std::string& error) {
    Value doc = Value::Object();
    const WindowSettings& w = s.window;
    doc.set("speed", s.speed).set("mute", s.mute);
    doc.set("width", w.width).set("height", w.height);
    // An unset position is left out of the file, so the next load finds it unset as well.
    if (w.x) doc.set("x", *w.x);
    if (w.y) doc.set("y", *w.y);
    doc.set("fullscreen", w.fullscreen);
    const std::string text = doc.dump() + "\n";
    // The temporary file sits in the same folder, so the rename stays within one file system and
    // replaces the old file in one step.
    const std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + temp + ": " + std::strerror(errno);
        return false;
    }
    // The data is flushed before the rename, so that a crash cannot leave the final name on a file
    // whose contents never reached the disk.
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Saved at once, because close may overwrite errno.
    const int err = errno;
    ::close(fd);
    if (!ok) {
        error = "cannot write " + temp + ": " + std::strerror(err);
        ::unlink(temp.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        error = "cannot rename " + temp + " to " + path + ": " + ec.message();
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

PlayerSettings& CurrentSettings() {
    return bound().settings;
}

void OpenSettings(const std::string& path) {
    std::string warning;
    // The path is bound even when the file turns out damaged, so the next KeepSettings replaces it
    // with a good one.
    bound().path = path;
    bound().settings = LoadSettings(path, warning);
    if (!warning.empty()) std::cerr << "valdrenne: " << warning << '\n';
}

void KeepSettings() {
    if (bound().path.empty()) return;
    std::string error;
    if (!SaveSettings(bound().path, bound().settings, error))
        std::cerr << "valdrenne: cannot keep the settings: " << error << '\n';
}

}  // namespace vd::runtime
