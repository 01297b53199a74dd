// The persistent store: values live in memory; the file is written whole, atomically.
//
// File format, version 1 (text, entries sorted by key):
//   VALDRENNE-STORE 1\n
//   count <n>\n
//   i <key length> <key bytes> <int32 in decimal>\n
//   f <key length> <key bytes> <the float's 32 bits as 8 hex digits>\n
//   fnv1a64 <16 hex digits>\n      FNV-1a 64 of every byte before this line
// Keys are length-prefixed so they may hold any bytes, newlines included. Floats are written
// as their bits so every value (-0, NaN payloads, denormals) comes back exactly.
//
// A write goes to store.dat.tmp (fsynced). The current store.dat, once checked to be good,
// is hard-linked (or copied) to store.dat.bak.tmp and renamed over store.dat.bak; then
// store.dat.tmp is renamed over store.dat and the folder is fsynced. Each name always holds
// a complete file, old or new, so a crash at any point leaves a readable store or backup.
// A damaged file is renamed aside (store.dat.damaged-<time>) before anything replaces it.

#include "runtime/persistent_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "platform/store.h"
#include "platform/trace.h"
#include "platform/value.h"

namespace vd::runtime {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kHeaderPrefix = "VALDRENNE-STORE ";
constexpr int kFormatVersion = 1;
constexpr std::string_view kChecksumTag = "fnv1a64 ";
constexpr size_t kChecksumLineSize = 8 + 16 + 1;  // tag, hex digits, newline

struct Entry {
    enum class Kind : uint8_t { Int, Float };
    Kind kind;
    int32_t i;
    uint32_t bits;  // the float's bits, so equal means identical

    static Entry OfInt(int32_t v) { return {Kind::Int, v, 0}; }
    static Entry OfFloat(float v) {
        uint32_t b;
        std::memcpy(&b, &v, sizeof b);
        return {Kind::Float, 0, b};
    }
    float asFloat() const {
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    bool operator==(const Entry&) const = default;
};

using Map = std::unordered_map<std::string, Entry>;

struct State {
    Map values;
    std::string path;
    bool dirty = false;
    bool dirtySeen = false;  // Tick has noted when the current changes began
    double dirtySince = 0.0;
    bool failureReported = false;
};

State& state() {
    static State s;
    return s;
}

void Report(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

std::string ErrnoText(int err) {
    return std::strerror(err);
}

uint64_t Fnv1a64(std::string_view data) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : data) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// ---- Encoding -------------------------------------------------------------------------------

std::string Serialize(const Map& values) {
    std::vector<const Map::value_type*> sorted;
    sorted.reserve(values.size());
    for (const auto& kv : values) sorted.push_back(&kv);
    std::sort(sorted.begin(), sorted.end(), [](auto* a, auto* b) { return a->first < b->first; });

    std::string out;
    out.reserve(64 + values.size() * 32);
    out += kHeaderPrefix;
    out += std::to_string(kFormatVersion);
    out += "\ncount ";
    out += std::to_string(values.size());
    out += '\n';
    char num[32];
    for (const auto* kv : sorted) {
        const Entry& e = kv->second;
        out += e.kind == Entry::Kind::Int ? "i " : "f ";
        out += std::to_string(kv->first.size());
        out += ' ';
        out += kv->first;
        out += ' ';
        if (e.kind == Entry::Kind::Int)
            std::snprintf(num, sizeof num, "%d", static_cast<int>(e.i));
        else
            std::snprintf(num, sizeof num, "%08x", static_cast<unsigned>(e.bits));
        out += num;
        out += '\n';
    }
    std::snprintf(num, sizeof num, "%016llx", static_cast<unsigned long long>(Fnv1a64(out)));
    out += kChecksumTag;
    out += num;
    out += '\n';
    return out;
}

// Reads the text up to `stop` at `pos` as a number of the given base; all of it must be digits.
template <typename T>
bool ReadNumber(std::string_view s, size_t& pos, char stop, T& out, int base = 10) {
    size_t end = s.find(stop, pos);
    if (end == std::string_view::npos || end == pos) return false;
    const char* first = s.data() + pos;
    const char* last = s.data() + end;
    if (base == 10 && *first == '+') return false;
    auto [ptr, ec] = std::from_chars(first, last, out, base);
    if (ec != std::errc() || ptr != last) return false;
    pos = end + 1;
    return true;
}

bool Expect(std::string_view s, size_t& pos, std::string_view word) {
    if (s.substr(pos, word.size()) != word) return false;
    pos += word.size();
    return true;
}

// Decodes a whole file into `out`; on failure says what is wrong in `reason`.
bool Parse(std::string_view data, Map& out, std::string& reason) {
    if (data.empty()) {
        reason = "empty file";
        return false;
    }
    size_t pos = 0;
    if (!Expect(data, pos, kHeaderPrefix)) {
        reason = "not a Valdrenne store, bad header";
        return false;
    }
    int version = 0;
    if (!ReadNumber(data, pos, '\n', version)) {
        reason = "bad header";
        return false;
    }
    if (version != kFormatVersion) {
        reason = "unknown format version " + std::to_string(version);
        return false;
    }
    if (data.size() < pos + kChecksumLineSize ||
        data.substr(data.size() - kChecksumLineSize, kChecksumTag.size()) != kChecksumTag ||
        data.back() != '\n') {
        reason = "truncated, no checksum at the end";
        return false;
    }
    const std::string_view body = data.substr(0, data.size() - kChecksumLineSize);
    size_t sumPos = body.size() + kChecksumTag.size();
    uint64_t stored = 0;
    if (!ReadNumber(data, sumPos, '\n', stored, 16) || sumPos != data.size()) {
        reason = "truncated, no checksum at the end";
        return false;
    }
    if (stored != Fnv1a64(body)) {
        reason = "checksum mismatch";
        return false;
    }

    // The checksum matched, so what follows only fails on a file this code did not write.
    size_t count = 0;
    if (!Expect(body, pos, "count ") || !ReadNumber(body, pos, '\n', count)) {
        reason = "parse error: bad entry count";
        return false;
    }
    Map values;
    for (size_t n = 0; n < count; ++n) {
        std::string where = "parse error in entry " + std::to_string(n + 1);
        if (pos + 2 > body.size() || (body[pos] != 'i' && body[pos] != 'f') ||
            body[pos + 1] != ' ') {
            reason = where + ": bad type";
            return false;
        }
        const bool isInt = body[pos] == 'i';
        pos += 2;
        size_t keyLen = 0;
        if (!ReadNumber(body, pos, ' ', keyLen) || keyLen >= body.size() - pos) {
            reason = where + ": bad key length";
            return false;
        }
        std::string key(body.substr(pos, keyLen));
        pos += keyLen;
        if (!Expect(body, pos, " ")) {
            reason = where + ": bad key";
            return false;
        }
        Entry e{};
        if (isInt) {
            int32_t v = 0;
            if (!ReadNumber(body, pos, '\n', v)) {
                reason = where + ": bad integer";
                return false;
            }
            e = Entry::OfInt(v);
        } else {
            size_t start = pos;
            uint32_t bits = 0;
            if (!ReadNumber(body, pos, '\n', bits, 16) || pos - start != 9) {
                reason = where + ": bad float";
                return false;
            }
            e = Entry{Entry::Kind::Float, 0, bits};
        }
        if (!values.emplace(std::move(key), e).second) {
            reason = where + ": duplicate key";
            return false;
        }
    }
    if (pos != body.size()) {
        reason = "parse error: more entries than counted";
        return false;
    }
    out = std::move(values);
    return true;
}

// ---- Files ----------------------------------------------------------------------------------

enum class FileState { Good, Missing, Damaged };

struct Loaded {
    FileState state = FileState::Missing;
    std::string reason;  // why it is damaged
    std::string bytes;
    Map values;
};

Loaded Load(const std::string& path) {
    Loaded r;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return r;  // no such file (or folder)
        r.state = FileState::Damaged;
        r.reason = "unreadable: " + ErrnoText(errno);
        return r;
    }
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            r.bytes.append(buf, static_cast<size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            r.state = FileState::Damaged;
            r.reason = "unreadable: " + ErrnoText(errno);
            ::close(fd);
            return r;
        }
    }
    ::close(fd);
    r.state = Parse(r.bytes, r.values, r.reason) ? FileState::Good : FileState::Damaged;
    return r;
}

// Writes `data` to `path` and waits until it is on disk.
bool WriteSynced(const std::string& path, std::string_view data, std::string& error) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot create " + path + ": " + ErrnoText(errno);
        return false;
    }
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = "cannot write " + path + ": " + ErrnoText(errno);
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        error = "cannot sync " + path + ": " + ErrnoText(errno);
        ::close(fd);
        return false;
    }
    if (::close(fd) != 0) {
        error = "cannot close " + path + ": " + ErrnoText(errno);
        return false;
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

// Makes the renames in the folder durable. Some file systems cannot sync a folder; the files
// themselves are already synced, so that is not an error.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void RemoveQuietly(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

// Renames a damaged file to a name nothing else uses; returns that name, or "" with `error`.
std::string MoveAside(const std::string& path, std::string& error) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".damaged-" + stamp;
    std::string target = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n)
        target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return "";
    }
    return target;
}

std::string AsideText(const std::string& path, const std::string& what) {
    std::string error;
    std::string aside = MoveAside(path, error);
    if (!aside.empty()) return "kept " + what + " as " + aside;
    return "could not move " + what + " aside (" + error + "), so it will not be overwritten";
}

// Replaces the backup with the current good file: a hard link to the same bytes, or a copy
// where the file system has no hard links, renamed into place.
bool RefreshBackup(const std::string& path, const std::string& bytes, std::string& error) {
    const std::string backup = path + ".bak";
    const std::string temp = backup + ".tmp";
    RemoveQuietly(temp);
    std::error_code ec;
    fs::create_hard_link(path, temp, ec);
    if (ec && !WriteSynced(temp, bytes, error)) {
        RemoveQuietly(temp);
        return false;
    }
    fs::rename(temp, backup, ec);
    if (ec) {
        error = "cannot rename " + temp + " to " + backup + ": " + ec.message();
        RemoveQuietly(temp);
        return false;
    }
    return true;
}

bool WriteStore(const State& s, std::string& error) {
    const std::string temp = s.path + ".tmp";
    if (!WriteSynced(temp, Serialize(s.values), error)) {
        RemoveQuietly(temp);
        return false;
    }
    // Only a file that reads back fine may become the backup; a damaged one (changed behind
    // our back) is moved aside rather than replaced.
    Loaded current = Load(s.path);
    if (current.state == FileState::Damaged) {
        std::string aside = MoveAside(s.path, error);
        if (aside.empty()) {
            error = "the damaged file in place (" + current.reason +
                    ") could not be moved aside: " + error;
            RemoveQuietly(temp);
            return false;
        }
        Report("Valdrenne: save file " + s.path + " was damaged (" + current.reason +
               "); kept it as " + aside);
    } else if (current.state == FileState::Good) {
        if (!RefreshBackup(s.path, current.bytes, error)) {
            RemoveQuietly(temp);
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, s.path, ec);
    if (ec) {
        error = "cannot rename " + temp + " to " + s.path + ": " + ec.message();
        RemoveQuietly(temp);
        return false;
    }
    SyncFolder(FolderOf(s.path));
    return true;
}

// Loads the bound file into memory, falling back to its backup; says on stderr what it did
// when anything was wrong.
void LoadBound(State& s) {
    const std::string& path = s.path;
    const std::string backup = path + ".bak";
    Loaded primary = Load(path);
    if (primary.state == FileState::Good) {
        s.values = std::move(primary.values);
        return;
    }
    if (primary.state == FileState::Missing) {
        Loaded bak = Load(backup);
        if (bak.state == FileState::Missing) return;  // first run
        if (bak.state == FileState::Good) {
            s.values = std::move(bak.values);
            s.dirty = true;  // puts the main file back
            Report("Valdrenne: save file " + path + " is missing; using the backup " + backup);
            return;
        }
        Report("Valdrenne: save file " + path + " is missing and its backup " + backup +
               " is damaged (" + bak.reason + "); " + AsideText(backup, "the backup") +
               "; starting from defaults");
        return;
    }
    std::string line = "Valdrenne: save file " + path + " is damaged (" + primary.reason + "); " +
                       AsideText(path, "it");
    Loaded bak = Load(backup);
    if (bak.state == FileState::Good) {
        s.values = std::move(bak.values);
        s.dirty = true;
        line += "; using the backup " + backup;
    } else if (bak.state == FileState::Missing) {
        line += "; there is no backup, starting from defaults";
    } else {
        line += "; the backup " + backup + " is damaged too (" + bak.reason + "), " +
                AsideText(backup, "the backup") + "; starting from defaults";
    }
    Report(line);
}

// Writes when dirty; reports the first failure of a run of failures. True when nothing is left
// to write. `closing` means there is no later try, so a failure loses the changes.
bool FlushNow(bool closing = false) {
    State& s = state();
    if (!s.dirty) return true;
    if (s.path.empty()) {
        s.dirty = false;
        return true;
    }
    std::string error;
    bool ok = false;
    try {
        ok = WriteStore(s, error);
    } catch (const std::exception& e) {  // out of memory while encoding
        error = e.what();
    }
    if (ok) {
        s.dirty = false;
        s.dirtySeen = false;
        s.failureReported = false;
        return true;
    }
    if (closing) {
        Report("Valdrenne: could not write save file " + s.path + " before closing it (" + error +
               "); the unsaved changes are lost");
    } else if (!s.failureReported) {
        Report("Valdrenne: could not write save file " + s.path + " (" + error +
               "); the changes are kept in memory and will be written later");
        s.failureReported = true;
    }
    return false;
}

void MarkDirty() {
    state().dirty = true;
}

void Changed(const std::string& key, Value value) {
    if (!Trace::Active()) return;
    Value fields = Value::Object();
    fields.set("key", key);
    fields.set("value", std::move(value));
    Trace::Emit("store", std::move(fields));
}

void Put(const std::string& key, Entry e) {
    auto [it, inserted] = state().values.try_emplace(key, e);
    if (inserted || !(it->second == e)) {
        it->second = e;
        MarkDirty();
    }
}

}  // namespace

void PersistentStore::Open(const std::string& path) {
    Close();
    State& s = state();
    s.values.clear();
    s.dirty = false;
    s.dirtySeen = false;
    s.failureReported = false;
    s.path = path;
    if (path.empty()) return;
    try {
        LoadBound(s);
    } catch (const std::exception& e) {  // out of memory while reading
        Report("Valdrenne: could not load save file " + path + " (" + e.what() +
               "); starting from defaults");
        s.values.clear();
    }
}

void PersistentStore::Close() {
    FlushNow(/*closing=*/true);
    State& s = state();
    s.path.clear();
    s.dirty = false;
    s.dirtySeen = false;
    s.failureReported = false;
}

void PersistentStore::Tick(double realSeconds) {
    State& s = state();
    if (!s.dirty) return;
    if (!s.dirtySeen || realSeconds < s.dirtySince) {
        s.dirtySeen = true;
        s.dirtySince = realSeconds;
    }
    if (realSeconds - s.dirtySince < kWriteDelay) return;
    // After a failure, wait another delay before trying again.
    if (!FlushNow()) s.dirtySince = realSeconds;
}

void PersistentStore::Flush() {
    FlushNow();
}

std::string PersistentStore::DefaultPath() {
    std::string base;
    // Relative values are invalid for XDG_DATA_HOME and are ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        std::string home;
        if (const char* h = std::getenv("HOME"); h && h[0] != '\0') {
            home = h;
        } else {
            char buf[4096];
            passwd pw{};
            passwd* found = nullptr;
            if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir &&
                found->pw_dir[0] != '\0')
                home = found->pw_dir;
        }
        if (home.empty()) {
            Report("Valdrenne: no home folder found; the store is kept in memory only");
            return "";
        }
        base = home + "/.local/share";
    }
    fs::path folder = fs::path(base) / "Valdrenne";
    std::error_code ec;
    fs::create_directories(folder, ec);  // a failure shows up, with the path, at the first write
    return (folder / "store.dat").string();
}

void PersistentStore::Reset() {
    State& s = state();
    s.values.clear();
    s.path.clear();
    s.dirty = false;
    s.dirtySeen = false;
    s.failureReported = false;
}

const std::string& PersistentStore::Path() {
    return state().path;
}

}  // namespace vd::runtime

namespace vd {

using runtime::Entry;
using runtime::state;

int Store::GetInt(const std::string& key, int def) {
    const auto& values = state().values;
    auto it = values.find(key);
    if (it == values.end() || it->second.kind != Entry::Kind::Int) return def;
    return it->second.i;
}

float Store::GetFloat(const std::string& key, float def) {
    const auto& values = state().values;
    auto it = values.find(key);
    if (it == values.end() || it->second.kind != Entry::Kind::Float) return def;
    return it->second.asFloat();
}

void Store::SetInt(const std::string& key, int value) {
    runtime::Put(key, Entry::OfInt(value));
    runtime::Changed(key, Value(value));
}

void Store::SetFloat(const std::string& key, float value) {
    runtime::Put(key, Entry::OfFloat(value));
    runtime::Changed(key, Value(value));
}

bool Store::HasKey(const std::string& key) {
    return state().values.count(key) != 0;
}

void Store::DeleteKey(const std::string& key) {
    if (state().values.erase(key) != 0) runtime::MarkDirty();
    runtime::Changed(key, Value(nullptr));
}

void Store::Save() {
    runtime::PersistentStore::Flush();
}

}  // namespace vd
