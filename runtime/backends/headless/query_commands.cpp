#include "runtime/backends/headless/query_commands.h"

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/time.h"
#include "runtime/engine.h"

namespace vd::runtime::headless {

namespace {
// The string member `key` of a command, or an error naming it.
std::string Text(const Value& command, const char* key, std::string& out) {
    const Value* v = command.find(key);
    if (!v || !v->isString()) return std::string("\"") + key + "\" must be a string";
    out = v->asString();
    return {};
}
}  // namespace

std::string TimeQuery(const Value&, Value& out) {
    // The engine's own clock: game time as it counts it, not rounded to a float.
    const auto& clock = Engine::Get().clock();
    out = Value::Object()
              .set("t", clock.time)
              .set("frame", static_cast<int64_t>(clock.frame))
              .set("timeScale", clock.timeScale);
    return {};
}

std::string CountQuery(const Value& command, Value& out) {
    std::string name;
    if (std::string error = Text(command, "component", name); !error.empty()) return error;
    const TypeInfo* type = Types::Find(name);
    if (!type || !type->fromComponent) return "unknown component \"" + name + "\"";
    int64_t n = 0;
    for (Component* c : detail::AllComponents())
        if (c && c->type().IsA(*type) && c->isActiveAndEnabled()) ++n;
    out = Value::Object().set("component", name).set("count", n);
    return {};
}

}  // namespace vd::runtime::headless
