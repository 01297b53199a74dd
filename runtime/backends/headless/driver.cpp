/*
 * Runs a script of JSON commands, one per line, against the engine and prints the answers.
 * RunScript hands each line to one Runner, whose RunLine picks a handler by the "do" member. A
 * handler reads its arguments through CommandArgs, acts, and returns an error text that is empty
 * on success. The commands frames, seconds and until run game frames; the others do their work
 * between frames. The first command error, or a failure status of the engine, ends the script.
 */
#include "runtime/backends/headless/driver.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/advertising.h"
#include "platform/input.h"
#include "platform/store.h"
#include "platform/trace.h"
#include "platform/ui.h"
#include "runtime/backends/headless/default_camera.h"
#include "runtime/backends/headless/field_path.h"
#include "runtime/backends/headless/query_commands.h"
#include "runtime/backends/headless/script_lookup.h"
#include "runtime/backends/headless/trace_printer.h"
#include "runtime/data/json_value.h"
#include "runtime/engine.h"
#include "runtime/game_speed.h"
#include "runtime/ops.h"

namespace vd::runtime::headless {

namespace {

// Reads the members of one command; the first problem is kept as the error.
class CommandArgs {
  public:
    // Only refers to the command, which has to outlive the reader. Handlers read their arguments
    // first and look at ok() afterwards, so no value may be used before that check.
    explicit CommandArgs(const Value& cmd) : cmd_(cmd) {}

    // An absent member and one of another kind get the same message. The empty string only carries
    // the caller on to its ok() check.
    std::string text(const char* key) {
        const Value* v = cmd_.find(key);
        if (!v || !v->isString()) fail(key, "a string");
        return v && v->isString() ? v->asString() : std::string();
    }
    double number(const char* key) {
        const Value* v = cmd_.find(key);
        if (!v || !v->isNumber()) fail(key, "a number");
        return v ? v->asNumber() : 0;
    }
    // A count of frames: a whole number, not negative, at most `limit`.
    int64_t count(const char* key, int64_t limit) {
        // The tests run on the double, before the cast, because converting a number outside the
        // range of int64_t is undefined. With a limit of 1000, both 2.5 and -1 fail the first test
        // and 1e30 fails the second.
        double d = number(key);
        if (ok() && (d < 0 || d != std::floor(d))) fail(key, "a whole number, not negative");
        if (ok() && d > static_cast<double>(limit))
            fail(key, "at most " + std::to_string(limit) + " frames");
        return ok() ? static_cast<int64_t>(d) : 0;
    }
    // A number that must fit a float.
    float single(const char* key) {
        double d = number(key);
        // Tested before the cast: 1e39 is above the largest float, about 3.4e38, and gets an error
        // instead of a conversion.
        if (ok() && std::fabs(d) > std::numeric_limits<float>::max())
            fail(key, "within the range of a float");
        return ok() ? static_cast<float>(d) : 0.0f;
    }
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

  private:
    void fail(const char* key, const std::string& what) {
        // Later problems are often a result of the first, so they do not replace it. A wrong "n"
        // reads: "n" must be a number.
        if (error_.empty()) error_ = std::string("\"") + key + "\" must be " + what;
    }
    const Value& cmd_;
    std::string error_;
};

// Rounds to the nearest frame: at 60 fps, 0.51 s is 30.6 frames and becomes 31. Seconds given in a
// command pass CheckSeconds first, which keeps the product within the frame limit.
int64_t FramesFor(double seconds) {
    return std::llround(seconds * Engine::Get().settings().fps);
}

// Checks that `seconds` of frames (not negative) fit `limit`; returns an error text.
std::string CheckSeconds(const char* key, double seconds, int64_t limit) {
    if (seconds < 0) return std::string("\"") + key + "\" must not be negative";
    const double fps = Engine::Get().settings().fps;
    // Compared as a double, before anything is rounded to an integer, so a huge number of seconds
    // is refused here. At 60 fps and a limit of 600 frames, 10 s passes and 10.1 s does not.
    if (seconds * fps > static_cast<double>(limit))
        return std::string("\"") + key + "\" must be at most " + std::to_string(limit) +
               " frames at " + Value(fps).dump() + " fps";
    return {};
}

// Game frames, grouped into drawn frames as the battle speed groups them in the window.
void RunFrames(int64_t n) {
    Engine& e = Engine::Get();
    const double dt = 1.0 / e.settings().fps;
    // The step is what RunDrawnFrame returns, since one drawn frame may hold several game frames;
    // it is told how many are left. A failure of the engine ends the loop early, and RunScript
    // reports it after the command.
    for (int64_t i = 0; i < n && !e.failureStatus();) i += RunDrawnFrame(dt, n - i);
}

const TypeInfo* FindType(const std::string& name, std::string& error) {
    const TypeInfo* t = Types::Find(name);
    if (!t) error = "unknown component or class \"" + name + "\"";
    return t;
}

// Executes the commands of one script. The handlers share one signature so that the tables in
// RunLine can hold them. The output stream and the options are held by reference and have to
// outlive the runner, while ctx_ is one context used for the value conversions of the whole
// script.
class Runner {
  public:
    Runner(std::ostream& out, const DriverOptions& options) : out_(out), options_(options) {}

    // Runs one line; returns an error text, empty on success.
    std::string RunLine(const std::string& line) {
        Value cmd;
        std::string error;
        if (!ParseJson(line, cmd, error)) return "bad line: not JSON (" + error + ")";
        if (!cmd.isObject()) return "bad line: a command is a JSON object";
        const Value* what = cmd.find("do");
        // The lookup is by exact text. The handler gets the whole command, with "do" still in it,
        // which is why Until leaves that member out of its pattern.
        if (!what || !what->isString()) return "bad line: no \"do\" naming the command";
        using Handler = std::string (Runner::*)(const Value&);
        // A new command needs a handler of this signature and an entry here. A name found in
        // neither table ends as an unknown command.
        static constexpr std::pair<const char*, Handler> kCommands[] = {
            {"load", &Runner::Load},         {"frames", &Runner::Frames},
            {"seconds", &Runner::Seconds},   {"until", &Runner::Until},
            {"set", &Runner::Set},           {"delete", &Runner::Delete},
            {"get", &Runner::Get},           {"call", &Runner::Call},
            {"field", &Runner::Field},       {"active", &Runner::Active},
            {"click", &Runner::Click},       {"tap", &Runner::Tap},
            {"key", &Runner::Key},           {"ad", &Runner::Ad},
            {"position", &Runner::Position},
        };
        for (const auto& [name, handler] : kCommands)
            if (what->asString() == name) return (this->*handler)(cmd);
        static constexpr std::pair<const char*, Handler> kQueries[] = {{"time", &Runner::Time},
                                                                       {"count", &Runner::Count}};
        for (const auto& [name, handler] : kQueries)
            if (what->asString() == name) return (this->*handler)(cmd);
        return "unknown command \"" + what->asString() + "\"";
    }

  private:
    void Print(const Value& v) { out_ << v.dump() << '\n'; }

    std::string Load(const Value& cmd) {
        CommandArgs a(cmd);
        std::string scene = a.text("scene");
        if (!a.ok()) return a.error();
        std::string error;
        if (!LoadSceneNow(scene, error)) return "cannot load scene \"" + scene + "\": " + error;
        return {};
    }

    std::string Frames(const Value& cmd) {
        CommandArgs a(cmd);
        // A count above the limit is an error, not a shorter run, so a script never gets fewer
        // frames than it asked for without being told, unless the game fails.
        int64_t n = a.count("n", options_.frameLimit);
        if (!a.ok()) return a.error();
        RunFrames(n);
        return {};
    }

    std::string Seconds(const Value& cmd) {
        CommandArgs a(cmd);
        double s = a.number("s");
        if (!a.ok()) return a.error();
        // Has to come before FramesFor, which neither refuses negative seconds nor knows the
        // limit.
        if (std::string error = CheckSeconds("s", s, options_.frameLimit); !error.empty())
            return error;
        RunFrames(FramesFor(s));
        return {};
    }

    // Runs frames until a trace event matches the command, or until the timeout has passed.
    // Members other than "do" and "timeout" form the pattern. The listener is added here, so an
    // event emitted before this command does not count.
    std::string Until(const Value& cmd) {
        double timeout = options_.defaultTimeout;
        if (cmd.find("timeout")) {
            CommandArgs a(cmd);
            timeout = a.number("timeout");
            if (!a.ok()) return a.error();
            if (std::string error = CheckSeconds("timeout", timeout, options_.frameLimit);
                !error.empty())
                return error;
        }
        Value wanted = Value::Object();
        for (const auto& [k, v] : cmd.asObject())
            if (k != "do" && k != "timeout") wanted.set(k, v);
        bool seen = false;
        // The listener refers to locals of this call, so it has to be removed before the function
        // returns. For that reason nothing between here and RemoveListener may return early.
        int id = Trace::AddListener([&](const Value& ev) {
            if (!seen && ValueMatches(ev, wanted)) seen = true;
        });
        int64_t limit = FramesFor(timeout);
        Engine& e = Engine::Get();
        const double dt = 1.0 / e.settings().fps;
        // A drawn frame ends with the frame that showed the event, as at x1.
        for (int64_t i = 0; i < limit && !seen && !e.failureStatus();)
            i += RunDrawnFrame(dt, limit - i, [&] { return seen; });
        Trace::RemoveListener(id);
        if (seen) return {};
        return "until: no event " + wanted.dump() + " within " + Value(timeout).dump() + " s (" +
               std::to_string(limit) + " frames)";
    }

    std::string Set(const Value& cmd) {
        CommandArgs a(cmd);
        std::string key = a.text("key");
        if (!a.ok()) return a.error();
        const Value* i = cmd.find("int");
        const Value* f = cmd.find("float");
        // The two tests are equal when both members are given or both are absent, so exactly one
        // of them passes.
        if ((i != nullptr) == (f != nullptr)) return "set needs one of \"int\" and \"float\"";
        if (i) {
            int v = 0;
            std::string err = Codec<int>::load(v, *i, ctx_);
            if (!err.empty()) return "\"int\": " + err;
            Store::SetInt(key, v);
        } else {
            float v = a.single("float");
            if (!a.ok()) return a.error();
            Store::SetFloat(key, v);
        }
        return {};
    }

    std::string Delete(const Value& cmd) {
        CommandArgs a(cmd);
        std::string key = a.text("key");
        if (!a.ok()) return a.error();
        Store::DeleteKey(key);
        return {};
    }

    std::string Get(const Value& cmd) {
        CommandArgs a(cmd);
        std::string key = a.text("key");
        // Optional members are read only when present. One that is present with the wrong kind is
        // an error and is not replaced by the default.
        std::string type = cmd.find("type") ? a.text("type") : "int";
        double def = cmd.find("default") ? a.number("default") : 0;
        if (!a.ok()) return a.error();
        Value v;
        if (type == "int") {
            // Tested before the cast, which is undefined outside the range of int. A fraction
            // inside the range is cut toward zero, so 2.7 becomes 2.
            if (!(def >= std::numeric_limits<int>::min() && def <= std::numeric_limits<int>::max()))
                return "\"default\" must be within the range of an int";
            v = Store::GetInt(key, static_cast<int>(def));
        } else if (type == "float") {
            if (std::fabs(def) > std::numeric_limits<float>::max())
                return "\"default\" must be within the range of a float";
            v = Store::GetFloat(key, static_cast<float>(def));
        } else {
            return "\"type\" must be \"int\" or \"float\"";
        }
        Print(Value::Object().set("key", key).set("value", v));
        return {};
    }

    std::string Call(const Value& cmd) {
        CommandArgs a(cmd);
        std::string component = a.text("component");
        std::string op = a.text("op");
        if (!a.ok()) return a.error();
        std::vector<Value> args;
        if (const Value* given = cmd.find("args")) {
            // Without "args" the operation is called with an empty list. Only the array itself is
            // checked here; its elements go on as they are.
            if (!given->isArray()) return "\"args\" must be an array";
            args = given->asArray();
        }
        std::string error;
        const TypeInfo* type = FindType(component, error);
        if (!type) return error;
        // Stays null unless the operation belongs to an instance of a component. For the others no
        // object is selected, so the call does not depend on what the scene contains.
        void* self = nullptr;
        if (type->fromComponent && HasInstanceOp(*type, op)) {
            ComponentTarget target;
            error = SelectComponent(*type, cmd, target);
            if (!error.empty()) return error;
            self = target.self;
        }
        OpResult r = CallOperation(*type, self, op, args, ctx_);
        if (!r.error.empty()) return component + "." + op + ": " + r.error;
        // An operation without a result prints nothing, so a script's reader must not expect one
        // answer per call.
        if (r.hasValue) Print(Value::Object().set("op", op).set("result", r.value));
        return {};
    }

    // The field a command names: class-wide, or on the instance it selects.
    std::string FindFieldSlot(const Value& cmd, const std::string& component,
                              const std::string& name, FieldSlot& slot) {
        // The same split as in Call: a class-wide field is resolved with a null instance, any
        // other field of a component on the one the command selects. On success the slot holds the
        // field and the object to use it on.
        std::string error;
        const TypeInfo* type = FindType(component, error);
        if (!type) return error;
        void* self = nullptr;
        if (type->fromComponent && !IsClassWideField(*type, name)) {
            ComponentTarget target;
            error = SelectComponent(*type, cmd, target);
            if (!error.empty()) return error;
            self = target.self;
        }
        return ResolveFieldPath(*type, self, name, slot);
    }

    // With "value" the field is written and nothing is printed; without it the current value is
    // printed. The slot points into a live object, so it is used at once and not kept between
    // commands.
    std::string Field(const Value& cmd) {
        CommandArgs a(cmd);
        std::string component = a.text("component");
        std::string name = a.text("name");
        if (!a.ok()) return a.error();
        FieldSlot slot;
        std::string error = FindFieldSlot(cmd, component, name, slot);
        if (!error.empty()) return error;
        if (const Value* v = cmd.find("value")) {
            error = slot.field->set(slot.self, *v, ctx_);
            if (!error.empty()) return component + "." + name + ": " + error;
            return {};
        }
        Print(Value::Object()
                  .set("component", component)
                  .set("name", name)
                  .set("value", slot.field->get(slot.self)));
        return {};
    }

    std::string Position(const Value& cmd) {
        CommandArgs a(cmd);
        std::string name = a.text("object");
        if (!a.ok()) return a.error();
        GameObject* object = GameObject::Find(name);
        if (!object) return "no active object \"" + name + "\"";
        const Vec3 p = object->transform().position();
        // Only x and y are printed; z is left out.
        Print(Value::Object()
                  .set("object", name)
                  .set("position", Value(Value::Array{Value(p.x), Value(p.y)})));
        return {};
    }

    // Tells whether an object is active, counting its parents too: an object under an inactive
    // parent gives false. The object is named either directly by "object", or through a reference
    // field given by "component" and "name".
    std::string Active(const Value& cmd) {
        CommandArgs a(cmd);
        GameObject* object = nullptr;
        if (cmd.find("component")) {
            std::string component = a.text("component");
            std::string name = a.text("name");
            if (!a.ok()) return a.error();
            FieldSlot slot;
            std::string error = FindFieldSlot(cmd, component, name, slot);
            if (!error.empty()) return error;
            FieldTarget t;
            if (slot.field->descend) t = slot.field->descend(slot.self);
            // A field that cannot be followed, or that leads to a record, names no object, so
            // asking whether it is active is an error and not a false.
            if (!slot.field->descend || t.record) return "\"" + name + "\" is not a reference";
            // An empty reference names no object, so nothing is active.
            object = dynamic_cast<GameObject*>(t.object);
            // A reference to a component stands for the game object it sits on.
            if (auto* c = dynamic_cast<Component*>(t.object)) object = c->gameObject();
        } else {
            std::string name = a.text("object");
            if (!a.ok()) return a.error();
            object = FindObjectAnywhere(name);
            if (!object) return "no object \"" + name + "\"";
        }
        Print(Value::Object().set("active", object && object->activeInHierarchy()));
        return {};
    }

    // A press and release at the centre of a UI object (through the event system), or at
    // the screen point of any other object's position.
    std::string Click(const Value& cmd) {
        CommandArgs a(cmd);
        std::string name = a.text("object");
        if (!a.ok()) return a.error();
        GameObject* object = FindObjectAnywhere(name);
        if (!object) return "no object \"" + name + "\"";
        Rect r;
        // ScreenRectOf decides between the two cases: when it returns true, r holds the rectangle
        // of a UI object, otherwise r is not used and the object's position is mapped as a world
        // point.
        Vec2 at = EventSystem::ScreenRectOf(object, r)
                      ? r.center()
                      : WorldToScreen(object->transform().position());
        // The press is queued before the release and at the same point. This command runs no frame
        // itself.
        Input::QueuePointerDown(at);
        Input::QueuePointerUp(at);
        return {};
    }

    std::string Tap(const Value& cmd) {
        CommandArgs a(cmd);
        float x = a.single("x");
        float y = a.single("y");
        std::string space = cmd.find("space") ? a.text("space") : "screen";
        if (!a.ok()) return a.error();
        Vec2 at{x, y};
        // World coordinates are turned into pixels here, while screen ones are used as given. On a
        // 1920 x 1080 screen without a camera, the world point (1, 0) is tapped at (1068, 540).
        if (space == "world")
            at = WorldToScreen(Vec3(at));
        else if (space != "screen")
            return "\"space\" must be \"world\" or \"screen\"";
        Input::QueuePointerDown(at);
        Input::QueuePointerUp(at);
        return {};
    }

    std::string Key(const Value& cmd) {
        CommandArgs a(cmd);
        std::string name = a.text("name");
        if (!a.ok()) return a.error();
        Input::QueueKeyDown(name);
        return {};
    }

    std::string Ad(const Value& cmd) {
        CommandArgs a(cmd);
        std::string name = a.text("event");
        if (!a.ok()) return a.error();
        AdEvent e;
        // `e` has no value until AdEventFromName accepts the name, so it is not read before this
        // test. The names in the message are written out by hand and have to follow that function.
        if (!AdEventFromName(name, e))
            return "unknown ad event \"" + name +
                   "\" (loaded, failed, opening, started, rewarded, closed, left)";
        Advertising::Notify(e);
        return {};
    }

    // Read-only queries, kept in their own file.
    std::string Query(std::string (*query)(const Value&, Value&), const Value& cmd) {
        // The result is printed only when the query gave no error, so a failed query leaves no
        // partial answer in the output.
        Value result;
        std::string error = query(cmd, result);
        if (error.empty()) Print(result);
        return error;
    }
    std::string Time(const Value& cmd) { return Query(&TimeQuery, cmd); }
    std::string Count(const Value& cmd) { return Query(&CountQuery, cmd); }

    std::ostream& out_;
    const DriverOptions& options_;
    ScriptContext ctx_;
};

}  // namespace

// Builds a scene in one call, without running frames, and switches to it. The load event is
// emitted first, so it is traced even when the load then fails. Each failure returns before
// SwitchTo, so the switch happens only with a complete scene.
bool LoadSceneNow(const std::string& name, std::string& error) {
    Engine& e = Engine::Get();
    Trace::Emit("load", Value::Object().set("scene", name));
    if (!e.scenes().source()) {
        error = "no scene data is installed";
        return false;
    }
    std::unique_ptr<SceneBuild> build = e.scenes().source()(name, error);
    if (!build) return false;
    // Runs the build's steps in a row until Step returns false. Whether the build worked shows
    // only in Take, which gives the scene or an error.
    while (build->Step()) {
    }
    std::unique_ptr<Scene> scene = build->Take(error);
    if (!scene) return false;
    // The engine takes over ownership; `scene` is empty afterwards.
    e.SwitchTo(std::move(scene));
    return true;
}

// Returns 0 when the script ran to its end, 1 at the first command error, and the engine's own
// status when the game failed. Commands before the failing one keep their effect.
int RunScript(std::istream& script, std::ostream& out, std::ostream& err,
              const DriverOptions& options) {
    // Made only when tracing is wanted. It writes to the same stream as the answers, and it lives
    // until this function returns, so it covers the whole script.
    std::optional<TracePrinter> printer;
    if (options.trace) printer.emplace(out);
    Runner runner(out, options);
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
        // A blank line is skipped but still counted, so the numbers in messages match the script.
        // The "\r" lets lines with Windows endings count as blank.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::string error = runner.RunLine(line);
        // Flushed before an error is written, so the answers stand ahead of it when both streams
        // go to one place.
        out.flush();
        // Tested before the engine's status: when one line causes both, the command's error is
        // reported and the result is 1.
        if (!error.empty()) {
            err << "script line " << number << ": " << error << '\n';
            return 1;
        }
        // The game failed (the reason went to standard error): the run ends with it.
        if (int status = Engine::Get().failureStatus()) {
            err << "script line " << number << ": the game stopped with a failure\n";
            return status;
        }
    }
    return 0;
}

}  // namespace vd::runtime::headless
