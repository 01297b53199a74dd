/*
 * Records battles as text, one JSON value per line, and plays them back through the same engine.
 * While recording, OnSwitch captures the starting state at every scene switch, OnFrameInput
 * appends the frames that bring something new, and WriteBattle saves the result when the battle
 * ends. For playback, Open checks and parses the whole file, Restore puts the saved state back,
 * Begin builds and enters the scene, and Step is then called until it returns false. Begin's input
 * feed and Step share the player's cursor, so the player must outlive its playback.
 */
#include "runtime/replay.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include "platform/device.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "runtime/build_id.h"
#include "runtime/data/json_value.h"
#include "runtime/engine.h"
#include "runtime/ops.h"
#include "runtime/persistent_store.h"
#include "runtime/store_format.h"

namespace vd::runtime {

namespace {

constexpr int kFormat = 1;

// Times as hexadecimal floating point: written and read back to the very bit.
std::string Exact(double d) {
    // The longest finite result, such as -0x1.fffffffffffffp+1023, takes 24 characters, so it is
    // not cut off.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", d);
    return buf;
}

bool ReadExact(const Value* v, double& out) {
    if (!v || !v->isString()) return false;
    const std::string& s = v->asString();
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an older error would
    // otherwise count as a failure here. The end test refuses trailing text such as "0x1p+0z".
    // `out` is written even when the result is false.
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() && errno == 0;
}

// FNV-1a over `n` bytes. The running hash comes in as `h`, so data can be fed in pieces with the
// same result as in one go.
uint64_t Fnv(uint64_t h, const char* data, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        h ^= static_cast<unsigned char>(data[i]);
        h *= 1099511628211ull;
    }
    return h;
}

// The runtime knows the battle menu only by its registered name.
bool SceneHoldsBattleMenu() {
    const TypeInfo* t = Types::Find("MenuManager");
    if (!t || !t->fromComponent) return false;
    for (Behaviour* b : FindObjectsOfType<Behaviour>(true))
        if (t->fromComponent(b)) return true;
    return false;
}

// References are left out because they point at live objects, which text in a replay could not
// bring back.
bool IsPlainValue(const FieldInfo& f, const Value& v) {
    return f.kind.find("reference") == std::string::npos &&
           (v.isBool() || v.isNumber() || v.isString());
}

// Class-wide values that are plain data (the level being played, flags), by type and name.
Value StaticValues() {
    Value all = Value::Object();
    for (const TypeInfo* t : Types::All()) {
        Value fields = Value::Object();
        for (const FieldInfo& f : t->staticFields) {
            // A field without a getter cannot be read, so it is not recorded.
            if (!f.get) continue;
            Value v = f.get(nullptr);
            if (IsPlainValue(f, v)) fields.set(f.name, v);
        }
        if (fields.size()) all.set(t->name, fields);
    }
    return all;
}

Value ClockValue(const Clock& c) {
    return Value::Object()
        .set("time", Exact(c.time))
        .set("deltaTime", Exact(c.deltaTime))
        .set("unscaledDeltaTime", Exact(c.unscaledDeltaTime))
        .set("realTime", Exact(c.realTime))
        .set("timeScale", Exact(c.timeScale))
        .set("fixedAccumulator", Exact(c.fixedAccumulator))
        .set("frame", c.frame);
}

// On failure `c` may be partly filled, so callers should read into a clock of their own, as
// Restore does.
bool ReadClock(const Value* v, Clock& c) {
    if (!v || !v->isObject()) return false;
    const Value* frame = v->find("frame");
    if (!frame || !frame->isInt() || frame->asInt() < 0) return false;
    c.frame = frame->asInt();
    return ReadExact(v->find("time"), c.time) && ReadExact(v->find("deltaTime"), c.deltaTime) &&
           ReadExact(v->find("unscaledDeltaTime"), c.unscaledDeltaTime) &&
           ReadExact(v->find("realTime"), c.realTime) &&
           ReadExact(v->find("timeScale"), c.timeScale) &&
           ReadExact(v->find("fixedAccumulator"), c.fixedAccumulator);
}

const char* KindName(InputEvent::Kind k) {
    switch (k) {
        case InputEvent::Kind::Down:
            return "down";
        case InputEvent::Kind::Up:
            return "up";
        case InputEvent::Kind::Move:
            return "move";
        case InputEvent::Kind::Key:
            break;
    }
    return "key";
}

// A key event becomes ["key", name]; a pointer event becomes ["down", x, y], with "up" or "move"
// for the other kinds. ReadEvent expects exactly these lengths.
Value EventValue(const InputEvent& e) {
    Value::Array a;
    a.reserve(3);
    a.push_back(Value(KindName(e.kind)));
    if (e.kind == InputEvent::Kind::Key) {
        a.push_back(Value(e.key));
    } else {
        a.push_back(Value(Exact(e.position.x)));
        a.push_back(Value(Exact(e.position.y)));
    }
    return Value(a);
}

bool ReadEvent(const Value& v, InputEvent& e) {
    if (!v.isArray() || v.asArray().empty() || !v.asArray()[0].isString()) return false;
    const Value::Array& a = v.asArray();
    const std::string& kind = a[0].asString();
    if (kind == "key") {
        if (a.size() != 2 || !a[1].isString()) return false;
        e.kind = InputEvent::Kind::Key;
        e.key = a[1].asString();
        return true;
    }
    if (kind == "down")
        e.kind = InputEvent::Kind::Down;
    else if (kind == "up")
        e.kind = InputEvent::Kind::Up;
    else if (kind == "move")
        e.kind = InputEvent::Kind::Move;
    else
        return false;
    double x = 0, y = 0;
    if (a.size() != 3 || !ReadExact(&a[1], x) || !ReadExact(&a[2], y)) return false;
    // The coordinates were floats before they were widened and written exactly, so narrowing them
    // gives the same bits back.
    e.position = {static_cast<float>(x), static_cast<float>(y)};
    return true;
}

// Writes a temporary file beside the target and renames it over the target, so a reader sees
// either the old file or the whole new one. On failure the temporary file is removed and the old
// target stays.
bool WriteFileAtomically(const std::string& path, const std::string& text, std::string& error) {
    const std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + temp + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (ok && done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A signal that interrupts the call is no failure; the same bytes are tried again. A short
        // write also loops, going on from `done`.
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    // The contents must reach the disk before the rename does, or a crash could leave the new name
    // on an incomplete file.
    ok = ok && ::fsync(fd) == 0;
    // Saved now, because close may overwrite errno before the message is built.
    const int err = errno;
    ::close(fd);
    std::error_code ec;
    if (ok) std::filesystem::rename(temp, path, ec);
    if (!ok || ec) {
        error = "cannot write " + path + ": " + (ok ? ec.message() : std::strerror(err));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

// State of the recording. `path`, `identity` and `on` last from StartRecording to StopRecording;
// the rest belongs to the current scene and is set afresh by OnSwitch.
struct Recorder {
    std::string path, identity;
    bool on = false;
    // The scene switched to; kept once its first frame shows it is a battle.
    bool candidate = false, battle = false;
    int64_t startFrame = 0, lastFrame = 0;
    // No frame length is negative, so -1 makes the first recorded frame write its "dt".
    double lastDt = -1;
    bool focusLost = false;
    std::string header;
    std::string frames;
};

Recorder& recorder() {
    static Recorder r;
    return r;
}

// Does nothing unless a battle is being recorded, so the switch and the stop can both call it.
void WriteBattle() {
    Recorder& r = recorder();
    if (!r.battle) return;
    // Cleared before writing, so a failed write is reported once and not tried again.
    r.battle = false;
    // The end line carries the last frame number, because quiet frames after the last input have
    // no line of their own.
    const std::string text =
        r.header + "\n" + r.frames + Value::Object().set("end", r.lastFrame).dump() + "\n";
    std::string error;
    if (!WriteFileAtomically(r.path, text, error))
        std::cerr << "valdrenne: cannot keep the replay of the battle: " << error << '\n';
}

// Takes the starting state for every scene, since whether it is a battle shows only on its first
// frame, when this state may already have changed.
void OnSwitch(const Scene& next) {
    Recorder& r = recorder();
    // Must come first: it saves the previous battle from the header and frames that are
    // overwritten below.
    WriteBattle();
    Engine& e = Engine::Get();
    Value header =
        Value::Object()
            .set("replay", kFormat)
            .set("build", r.identity)
            .set("scene", next.name())
            .set("platform", Device::platform() == RuntimePlatform::Android ? "android" : "desktop")
            .set("language", Device::language())
            .set("random", Random::SaveState())
            .set("clock", ClockValue(e.clock()))
            .set("store", EncodeStore(PersistentStore::Snapshot()))
            .set("statics", StaticValues());
    r.header = header.dump();
    r.frames.clear();
    r.candidate = true;
    r.startFrame = e.clock().frame;
    r.lastFrame = 0;
    r.lastDt = -1;
    r.focusLost = false;
}

// Runs once per frame with that frame's input. The first call after a switch decides whether the
// scene is a battle; for other scenes nothing is gathered.
void OnFrameInput(const std::vector<InputEvent>& input) {
    Recorder& r = recorder();
    if (r.candidate) {
        r.candidate = false;
        r.battle = SceneHoldsBattleMenu();
    }
    if (!r.battle) return;
    const Clock& c = Engine::Get().clock();
    // Counted from the switch: with a start at frame 100, clock frame 103 is recorded as 3.
    r.lastFrame = c.frame - r.startFrame;
    // A frame with no input, no focus loss and an unchanged length gets no line. Lines for 1 and 5
    // with an end of 9 mean that 2 to 4 and 6 to 9 ran with no input and the length last given.
    if (input.empty() && !r.focusLost && c.unscaledDeltaTime == r.lastDt) return;
    Value line = Value::Object().set("f", r.lastFrame);
    if (c.unscaledDeltaTime != r.lastDt) line.set("dt", Exact(c.unscaledDeltaTime));
    if (!input.empty()) {
        Value::Array events;
        for (const InputEvent& e : input) events.push_back(EventValue(e));
        line.set("in", Value(events));
    }
    // Open looks only at whether "focus" is present, not at its value.
    if (r.focusLost) line.set("focus", false);
    r.lastDt = c.unscaledDeltaTime;
    r.focusLost = false;
    r.frames += line.dump() + "\n";
}

}  // namespace

// Hashes the relative path and contents of each regular file under `dataDir`, so renaming, adding
// or editing one gives another identity.
std::string BuildIdentity(const std::string& version, const std::string& dataDir) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dataDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec))
            files.push_back(fs::relative(it->path(), dataDir, ec).string());
    // Directory iteration has no fixed order; without sorting, the same data could hash
    // differently on another machine.
    std::sort(files.begin(), files.end());
    uint64_t h = 14695981039346656037ull;
    for (const std::string& f : files) {
        // The extra byte is the terminating zero. It separates the name from the contents, so file
        // "ab" holding "c" differs from file "a" holding "bc".
        h = Fnv(h, f.c_str(), f.size() + 1);
        std::ifstream in(fs::path(dataDir) / f, std::ios::binary);
        char buf[1 << 16];
        // The last, shorter block makes read fail, yet its bytes still count; gcount is 0 only on
        // the attempt after it.
        while (in.read(buf, sizeof buf) || in.gcount() > 0)
            h = Fnv(h, buf, static_cast<size_t>(in.gcount()));
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    const std::string build = ExecutableBuildId();
    return "valdrenne " + version + (build.empty() ? "" : " (build " + build + ")") + ", data " +
           hex;
}

void StartRecording(const std::string& path, const std::string& identity) {
    Recorder& r = recorder();
    // Starting again drops a battle that is still being recorded without writing it.
    r = Recorder{};
    r.path = path;
    r.identity = identity;
    r.on = true;
    Engine::Get().scenes().setOnSwitch(&OnSwitch);
    SetInputTap(&OnFrameInput);
}

// The battle is written before the recorder is reset, as it needs the path and the gathered text.
// Without a recording the hooks are left alone.
void StopRecording() {
    Recorder& r = recorder();
    if (!r.on) return;
    WriteBattle();
    Engine::Get().scenes().setOnSwitch({});
    SetInputTap({});
    r = Recorder{};
}

// Only notes the loss; the next OnFrameInput puts it on that frame's line, and Step reports it
// before running the same frame.
void RecordFocusLost() {
    if (recorder().battle) recorder().focusLost = true;
}

std::unique_ptr<ReplayPlayer> ReplayPlayer::Open(const std::string& path,
                                                 const std::string& identity, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read the replay " + path;
        return nullptr;
    }
    std::unique_ptr<ReplayPlayer> p(new ReplayPlayer());
    p->path_ = path;
    // Returns nullptr so that each check can set the error and leave in one statement.
    auto damaged = [&](int line, const std::string& what) {
        error =
            "the replay " + path + " is damaged (line " + std::to_string(line) + ": " + what + ")";
        return nullptr;
    };
    std::string line;
    if (!std::getline(in, p->header_)) return damaged(1, "empty");
    Value header;
    std::string why;
    if (!ParseJson(p->header_, header, why)) return damaged(1, why);
    const Value* format = header.find("replay");
    const Value* build = header.find("build");
    const Value* scene = header.find("scene");
    if (!format || !format->isInt() || format->asInt() != kFormat || !build || !build->isString() ||
        !scene || !scene->isString())
        return damaged(1, "not a replay of this game");
    // Checked before the frames are read, so a replay from another build gives this message rather
    // than one about damage.
    if (build->asString() != identity) {
        error = "the replay " + path + " was recorded by another build of the game or its data (" +
                build->asString() + "; this is " + identity + "), so it cannot play the same";
        return nullptr;
    }
    p->scene_ = scene->asString();
    int64_t last = 0;
    bool ended = false;
    // Carried from line to line, as the recorder writes "dt" only when it changes. Negative means
    // none was given yet, which is an error on the first frame line.
    double dt = -1;
    for (int number = 2; std::getline(in, line); ++number) {
        if (ended) return damaged(number, "more after the end");
        Value v;
        if (!ParseJson(line, v, why)) return damaged(number, why);
        if (!v.isObject()) return damaged(number, "not a JSON object");
        if (const Value* end = v.find("end")) {
            // The end may equal the last frame line but not come before it: after a line for frame
            // 5, ends of 5 and 9 pass and 4 does not.
            if (!end->isInt() || end->asInt() < last) return damaged(number, "bad \"end\"");
            p->end_ = end->asInt();
            ended = true;
            continue;
        }
        Frame f;
        const Value* index = v.find("f");
        // `last` starts at 0, so the first index must be at least 1 and each later one greater
        // than the one before. Step relies on this order, as its cursor only moves forward.
        if (!index || !index->isInt() || index->asInt() <= last)
            return damaged(number, "frames must count up from 1");
        f.index = index->asInt();
        if (const Value* d = v.find("dt")) {
            // The negated range test refuses NaN as well.
            if (!ReadExact(d, dt) || !(dt >= 0 && dt <= 1)) return damaged(number, "bad \"dt\"");
        } else if (dt < 0) {
            return damaged(number, "no frame length yet");
        }
        f.dt = dt;
        if (const Value* events = v.find("in")) {
            if (!events->isArray()) return damaged(number, "\"in\" must be a list");
            for (const Value& e : events->asArray()) {
                InputEvent ev;
                if (!ReadEvent(e, ev)) return damaged(number, "bad input " + e.dump());
                f.input.push_back(ev);
            }
        }
        f.focusLost = v.find("focus") != nullptr;
        last = f.index;
        p->frames_.push_back(std::move(f));
    }
    // A file that was cut short at a line break still parses line by line; the missing end line
    // gives it away.
    if (!ended) return damaged(0, "it stops before its end");
    return p;
}

// The feed set by Begin holds a pointer to this player, so it must be gone before the player is.
ReplayPlayer::~ReplayPlayer() {
    SetInputFeed({});
}

// Store and clock are decoded into locals and the random state is loaded before the store is
// replaced, so a damaged header leaves the store, class-wide values, device and clock untouched.
bool ReplayPlayer::Restore(std::string& error) {
    Value header;
    // Open has already parsed this same text, so the result is not tested again.
    ParseJson(header_, header, error);
    StoreMap store;
    std::string why;
    const Value* storeText = header.find("store");
    if (!storeText || !storeText->isString() || !DecodeStore(storeText->asString(), store, why)) {
        error = "the replay " + path_ + " is damaged (its store: " + why + ")";
        return false;
    }
    Clock clock;
    if (!ReadClock(header.find("clock"), clock)) {
        error = "the replay " + path_ + " is damaged (its clock)";
        return false;
    }
    const Value* random = header.find("random");
    if (!random || !random->isString() || !Random::LoadState(random->asString())) {
        error = "the replay " + path_ + " is damaged (its random numbers)";
        return false;
    }
    PersistentStore::Replace(store);
    if (const Value* statics = header.find("statics"); statics && statics->isObject()) {
        SceneContext ctx;
        for (const auto& [type, fields] : statics->asObject()) {
            const TypeInfo* t = Types::Find(type);
            // Types that are not registered, and fields without a setter, are skipped without an
            // error.
            if (!t || !fields.isObject()) continue;
            for (const auto& [name, value] : fields.asObject())
                if (const FieldInfo* f = t->FindStaticField(name); f && f->set)
                    f->set(nullptr, value, ctx);
        }
    }
    if (const Value* platform = header.find("platform"); platform && platform->isString())
        Device::setPlatform(platform->asString() == "android" ? RuntimePlatform::Android
                                                              : RuntimePlatform::Desktop);
    if (const Value* language = header.find("language"); language && language->isString())
        Device::setLanguage(language->asString());
    Engine::Get().RestoreClock(clock);
    return true;
}

bool ReplayPlayer::Begin(std::string& error) {
    Engine& e = Engine::Get();
    if (!e.scenes().source()) {
        error = "no scene data is installed";
        return false;
    }
    std::unique_ptr<SceneBuild> build = e.scenes().source()(scene_, error);
    if (!build) return false;
    // Builds the scene to its end at once, with no frames run in between.
    while (build->Step()) {
    }
    std::unique_ptr<Scene> scene = build->Take(error);
    if (!scene) return false;
    e.SwitchTo(std::move(scene));
    // Called back while Step runs the engine. It hands out the recorded input only when the cursor
    // stands on the very frame being played; a frame without a line gets an empty list.
    SetInputFeed([this] {
        std::vector<InputEvent> input;
        if (cursor_ < frames_.size() && frames_[cursor_].index == next_)
            input = frames_[cursor_].input;
        return input;
    });
    return true;
}

bool ReplayPlayer::Step(const std::function<void()>& focusLost) {
    // `next_` starts at 1 and `end_` is still played, so an end of 9 gives nine frames and an end
    // of 0 none.
    if (next_ > end_) return false;
    while (cursor_ < frames_.size() && frames_[cursor_].index < next_) ++cursor_;
    // Without a line for this frame, `dt_` keeps the length of the latest one: with lines for 1
    // and 5, frames 2 to 4 run at the length of frame 1.
    const bool here = cursor_ < frames_.size() && frames_[cursor_].index == next_;
    if (here) {
        dt_ = frames_[cursor_].dt;
        if (frames_[cursor_].focusLost && focusLost) focusLost();
    }
    Engine::Get().Step(dt_);
    // Advanced only after the engine has run, because the feed compares against `next_` during
    // that call.
    ++next_;
    return true;
}

}  // namespace vd::runtime
