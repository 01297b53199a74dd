// The persistent store: values live in memory; the file is written whole, atomically.
//
// A write goes to a temporary file of a unique name in the same folder (fsynced). The current
// file, when it is the one this process last read or wrote, is hard-linked (or copied) to a
// temporary name and renamed over store.dat.bak; then the new file is renamed over store.dat
// and the folder is fsynced. Each name always holds a complete file, old or new, so a crash
// at any point leaves a readable store or backup. A damaged file is renamed aside
// (store.dat.damaged-<time>) before anything replaces it.
//
// While bound, the process holds an advisory lock on store.dat.lock, so a second game on the
// same save refuses to start instead of tearing it.

#include "runtime/persistent_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/store.h"
#include "platform/trace.h"
#include "platform/value.h"
#include "runtime/store_format.h"

namespace vd::runtime {
namespace {

namespace fs = std::filesystem;

using Entry = StoreEntry;
using Map = StoreMap;

// What identifies one version of a file without reading it.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t mtimeNs = 0;

    static FileId Of(const struct stat& st) {
        return {st.st_dev, st.st_ino, st.st_size,
                static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
    }
    bool operator==(const FileId&) const = default;
};

struct State {
    Map values;
    uint64_t changes = 0;  // bumped whenever `values` may have changed
    std::string path;
    bool dirty = false;
    bool dirtySeen = false;  // Tick has noted when the current changes began
    double dirtySince = 0.0;
    bool failureReported = false;
    int lockFd = -1;
    // The file at `path` as this process last read or wrote it, so a flush need not read it.
    bool known = false;
    FileId knownId;
    std::string knownBytes;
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

// ---- Files ----------------------------------------------------------------------------------

// Refused: the path cannot be used as a save at all (a folder, unreadable, far too big); such
// a file is reported and left exactly as it is.
enum class FileState { Good, Missing, Damaged, Refused };

struct Loaded {
    FileState state = FileState::Missing;
    std::string reason;  // why it is damaged or refused
    std::string bytes;
    Map values;
    FileId id;
};

std::string SizeText(uint64_t bytes) {
    return std::to_string(bytes) + " bytes";
}

Loaded Load(const std::string& path) {
    Loaded r;
    // Non-blocking, so a FIFO in the save's place cannot hang the game here.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return r;
        r.state = FileState::Refused;
        r.reason = "cannot be opened: " + ErrnoText(errno);
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.state = FileState::Refused;
        r.reason = "cannot be examined: " + ErrnoText(errno);
        ::close(fd);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.state = FileState::Refused;
        r.reason = S_ISDIR(st.st_mode) ? "is a folder, not a file" : "is not a regular file";
        ::close(fd);
        return r;
    }
    auto tooBig = [&r](uint64_t size) {
        r.state = FileState::Refused;
        r.reason = "is " + SizeText(size) + ", more than a save can be (" +
                   SizeText(kMaxStoreFileBytes) + ")";
    };
    if (static_cast<uint64_t>(st.st_size) > kMaxStoreFileBytes) {
        tooBig(static_cast<uint64_t>(st.st_size));
        ::close(fd);
        return r;
    }
    r.id = FileId::Of(st);
    r.bytes.reserve(static_cast<size_t>(st.st_size));
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            r.bytes.append(buf, static_cast<size_t>(n));
            if (r.bytes.size() > kMaxStoreFileBytes) {  // it grew while being read
                tooBig(r.bytes.size());
                ::close(fd);
                return r;
            }
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            r.state = FileState::Refused;
            r.reason = "cannot be read: " + ErrnoText(errno);
            ::close(fd);
            return r;
        }
    }
    ::close(fd);
    r.state = DecodeStore(r.bytes, r.values, r.reason) ? FileState::Good : FileState::Damaged;
    return r;
}

// Writes `data` to `fd` (a file named `path`) and waits until it is on disk; closes `fd`.
bool WriteSynced(int fd, const std::string& path, std::string_view data, std::string& error,
                 FileId* written = nullptr) {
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
    struct stat st {};
    if (written && ::fstat(fd, &st) == 0) *written = FileId::Of(st);
    if (::close(fd) != 0) {
        error = "cannot close " + path + ": " + ErrnoText(errno);
        return false;
    }
    return true;
}

// Creates a new file named `base` plus a unique suffix; returns its descriptor, or -1 with
// `error`. The name goes to `path`.
int CreateUnique(const std::string& base, std::string& path, std::string& error) {
    std::string name = base + "-XXXXXX";
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot create " + base + "-*: " + ErrnoText(errno);
        return -1;
    }
    ::fchmod(fd, 0644);  // mkostemp makes it private; a save is as readable as any user file
    path = name;
    return fd;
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

// Temporary files of a write that never finished: store.dat.tmp-*, store.dat.bak.tmp-* (and
// the fixed names earlier versions used). Only called while holding the lock, so no other
// writer owns them.
void RemoveLeftovers(const std::string& path) {
    const fs::path p(path);
    const std::string name = p.filename().string();
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(FolderOf(path), ec)) {
        const std::string other = e.path().filename().string();
        for (const std::string& temp : {name + ".tmp", name + ".bak.tmp"}) {
            if ((other == temp || other.rfind(temp + "-", 0) == 0) && e.is_regular_file(ec))
                RemoveQuietly(e.path().string());
        }
    }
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
    std::string temp;
    int fd = CreateUnique(backup + ".tmp", temp, error);
    if (fd < 0) return false;
    // The unique name is reserved; the link takes its place.
    ::close(fd);
    RemoveQuietly(temp);
    std::error_code ec;
    fs::create_hard_link(path, temp, ec);
    if (ec) {
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            error = "cannot create " + temp + ": " + ErrnoText(errno);
            return false;
        }
        if (!WriteSynced(fd, temp, bytes, error)) {
            RemoveQuietly(temp);
            return false;
        }
    }
    fs::rename(temp, backup, ec);
    if (ec) {
        error = "cannot rename " + temp + " to " + backup + ": " + ec.message();
        RemoveQuietly(temp);
        return false;
    }
    return true;
}

// Makes the file in place the backup before it is replaced. Without reading it when it is
// the version this process knows; read and checked when it changed behind our back.
bool KeepCurrentAsBackup(State& s, std::string& error) {
    struct stat st {};
    if (::stat(s.path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;  // nothing to keep
        error = "cannot examine " + s.path + ": " + ErrnoText(errno);
        return false;
    }
    if (s.known && S_ISREG(st.st_mode) && FileId::Of(st) == s.knownId)
        return RefreshBackup(s.path, s.knownBytes, error);
    Loaded current = Load(s.path);
    switch (current.state) {
        case FileState::Missing:
            return true;
        case FileState::Good:
            return RefreshBackup(s.path, current.bytes, error);
        case FileState::Refused:
            error = s.path + " " + current.reason;
            return false;
        case FileState::Damaged:
            break;
    }
    // Only a file that reads back fine may become the backup; a damaged one is moved aside.
    std::string aside = MoveAside(s.path, error);
    if (aside.empty()) {
        error =
            "the damaged file in place (" + current.reason + ") could not be moved aside: " + error;
        return false;
    }
    Report("Valdrenne: save file " + s.path + " was damaged (" + current.reason + "); kept it as " +
           aside);
    return true;
}

bool WriteStore(State& s, std::string& error) {
    std::string bytes = EncodeStore(s.values);
    if (bytes.size() > kMaxStoreFileBytes) {
        error = "the store would be " + SizeText(bytes.size()) + ", more than a save can be (" +
                SizeText(kMaxStoreFileBytes) + ")";
        return false;
    }
    std::string temp;
    int fd = CreateUnique(s.path + ".tmp", temp, error);
    if (fd < 0) return false;
    FileId written;
    if (!WriteSynced(fd, temp, bytes, error, &written) || !KeepCurrentAsBackup(s, error)) {
        RemoveQuietly(temp);
        return false;
    }
    std::error_code ec;
    fs::rename(temp, s.path, ec);
    if (ec) {
        error = "cannot rename " + temp + " to " + s.path + ": " + ec.message();
        RemoveQuietly(temp);
        return false;
    }
    SyncFolder(FolderOf(s.path));
    s.known = true;
    s.knownId = written;
    s.knownBytes = std::move(bytes);
    return true;
}

// Loads the bound file into memory, falling back to its backup; says on stderr what it did
// when anything was wrong. False (after one line on stderr) when the file or its backup
// cannot be used at all; then nothing was changed.
bool LoadBound(State& s) {
    const std::string& path = s.path;
    const std::string backup = path + ".bak";
    auto refuse = [&path](const std::string& which, const Loaded& l) {
        Report("Valdrenne: cannot use save file " + path + ": " + which + " " + l.reason +
               "; nothing was changed");
        return false;
    };
    Loaded primary = Load(path);
    if (primary.state == FileState::Refused) return refuse(path, primary);
    if (primary.state == FileState::Good) {
        s.values = std::move(primary.values);
        s.known = true;
        s.knownId = primary.id;
        s.knownBytes = std::move(primary.bytes);
        return true;
    }
    Loaded bak = Load(backup);
    if (bak.state == FileState::Refused) return refuse(backup, bak);
    if (primary.state == FileState::Missing) {
        if (bak.state == FileState::Missing) return true;  // first run
        if (bak.state == FileState::Good) {
            s.values = std::move(bak.values);
            s.dirty = true;  // puts the main file back
            Report("Valdrenne: save file " + path + " is missing; using the backup " + backup);
            return true;
        }
        Report("Valdrenne: save file " + path + " is missing and its backup " + backup +
               " is damaged (" + bak.reason + "); " + AsideText(backup, "the backup") +
               "; starting from defaults");
        return true;
    }
    std::string line = "Valdrenne: save file " + path + " is damaged (" + primary.reason + "); " +
                       AsideText(path, "it");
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
    return true;
}

// Creates the save's folder and takes the lock; false (after one line on stderr) when either
// fails.
bool Claim(State& s) {
    const std::string folder = FolderOf(s.path);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!ec && !fs::is_directory(folder, ec)) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) {
        Report("Valdrenne: cannot use save file " + s.path + ": its folder " + folder +
               " cannot be made (" + ec.message() + ")");
        return false;
    }
    const std::string lockPath = s.path + ".lock";
    // Read-only is enough for flock, and works on a lock file another user made.
    int fd = ::open(lockPath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        Report("Valdrenne: cannot use save file " + s.path + ": cannot create its lock file " +
               lockPath + " (" + ErrnoText(errno) + ")");
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK)
            Report("Valdrenne: save file " + s.path +
                   " is in use by another running game; not touching it");
        else
            Report("Valdrenne: cannot use save file " + s.path + ": cannot lock " + lockPath +
                   " (" + ErrnoText(err) + ")");
        return false;
    }
    s.lockFd = fd;
    return true;
}

// Forgets the file: releases the lock and the remembered version. The values stay.
void Unbind(State& s) {
    if (s.lockFd >= 0) ::close(s.lockFd);
    s.lockFd = -1;
    s.path.clear();
    s.dirty = false;
    s.dirtySeen = false;
    s.failureReported = false;
    s.known = false;
    s.knownBytes.clear();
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
        ++state().changes;
        MarkDirty();
    }
}

}  // namespace

bool PersistentStore::Open(const std::string& path) {
    Close();
    State& s = state();
    ++s.changes;  // whatever the file holds, or nothing
    s.values.clear();
    s.path = path;
    if (path.empty()) return true;
    bool ok = false;
    try {
        ok = Claim(s) && LoadBound(s);
    } catch (const std::exception& e) {  // out of memory while reading
        Report("Valdrenne: cannot use save file " + path + " (" + e.what() +
               "); nothing was changed");
    }
    if (!ok) {
        s.values.clear();
        Unbind(s);
        return false;
    }
    RemoveLeftovers(path);
    return true;
}

void PersistentStore::Close() {
    FlushNow(/*closing=*/true);
    Unbind(state());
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
    fs::create_directories(folder, ec);  // a failure shows up, with the path, in Open
    return (folder / "store.dat").string();
}

void PersistentStore::Reset() {
    State& s = state();
    ++s.changes;
    s.values.clear();
    Unbind(s);
}

StoreMap PersistentStore::Snapshot() {
    return state().values;
}

void PersistentStore::Replace(const StoreMap& values) {
    state().values = values;
    ++state().changes;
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
    if (state().values.erase(key) != 0) {
        ++state().changes;
        runtime::MarkDirty();
    }
    runtime::Changed(key, Value(nullptr));
}

uint64_t Store::Changes() {
    return state().changes;
}

void Store::Save() {
    runtime::PersistentStore::Flush();
}

}  // namespace vd
