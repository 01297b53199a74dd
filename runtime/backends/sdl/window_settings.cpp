/*
 * Turns a window's size, position and fullscreen flag into JSON on disk and back. Loading parses
 * the document, then checks type and range before anything reaches the caller, so one bad value
 * discards the whole file. Saving writes the same keys to a temporary file that then replaces the
 * real one. Nothing is kept between calls, and problems come back as text.
 */
#include "runtime/backends/sdl/window_settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "runtime/data/json_value.h"

namespace vd::runtime::sdl {

namespace {

// Sizes outside this range are a damaged file rather than a window anyone asked for.
constexpr int kMinSide = 64, kMaxSide = 16384, kMaxCoordinate = 100000;

// A missing key succeeds and leaves `out` as it was, so the caller's default stands. The range
// check runs before the narrowing cast: a width of 63 fails against 64 to 16384.
bool ReadInt(const Value& doc, const char* key, int lo, int hi, std::optional<int>& out,
             std::string& error) {
    const Value* v = doc.find(key);
    if (!v) return true;
    if (!v->isInt() || v->asInt() < lo || v->asInt() > hi) {
        error = std::string("\"") + key + "\" must be a whole number from " + std::to_string(lo) +
                " to " + std::to_string(hi);
        return false;
    }
    out = static_cast<int>(v->asInt());
    return true;
}

bool Parse(const Value& doc, WindowSettings& out, std::string& error) {
    if (!doc.isObject()) {
        error = "not a JSON object";
        return false;
    }
    // Filled locally and copied out only at the end, so a failure halfway leaves `out` untouched.
    WindowSettings s;
    std::optional<int> w, h;
    if (!ReadInt(doc, "width", kMinSide, kMaxSide, w, error) ||
        !ReadInt(doc, "height", kMinSide, kMaxSide, h, error) ||
        !ReadInt(doc, "x", -kMaxCoordinate, kMaxCoordinate, s.x, error) ||
        !ReadInt(doc, "y", -kMaxCoordinate, kMaxCoordinate, s.y, error))
        return false;
    if (w) s.width = *w;
    if (h) s.height = *h;
    if (const Value* f = doc.find("fullscreen")) {
        if (!f->isBool()) {
            error = "\"fullscreen\" must be true or false";
            return false;
        }
        s.fullscreen = f->asBool();
    }
    out = s;
    return true;
}

// write() may take only part of the data, so this loops from `done` and retries when a signal
// interrupts it.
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

}  // namespace

std::string WindowSettingsPathFor(const std::string& storePath) {
    if (storePath.empty()) return {};
    return (std::filesystem::path(storePath).parent_path() / "window.json").string();
}

WindowSettings LoadWindowSettings(const std::string& path, std::string& warning) {
    warning.clear();
    std::error_code ec;
    // With `ec`, exists() reports a failed check as false instead of throwing, which also ends in
    // the quiet defaults.
    if (path.empty() || !std::filesystem::exists(path, ec)) return {};
    Value doc;
    std::string error;
    WindowSettings s;
    if (!ParseJsonFile(path, doc, error) || !Parse(doc, s, error)) {
        warning = "the window settings in " + path + " are damaged (" + error +
                  "); using the default window";
        return {};
    }
    return s;
}

bool SaveWindowSettings(const std::string& path, const WindowSettings& s, std::string& error) {
    Value doc = Value::Object();
    doc.set("width", s.width).set("height", s.height);
    // An unset coordinate is left out, so it loads as unset again.
    if (s.x) doc.set("x", *s.x);
    if (s.y) doc.set("y", *s.y);
    doc.set("fullscreen", s.fullscreen);
    const std::string text = doc.dump() + "\n";
    const std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + temp + ": " + std::strerror(errno);
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the real name on an
    // incomplete file.
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Saved now because close() and unlink() may overwrite errno.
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

}  // namespace vd::runtime::sdl
