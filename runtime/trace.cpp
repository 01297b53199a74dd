/*
 * Builds one object per event, stamped with the time and frame number, and hands it to the
 * registered listeners in the order they were added. Without listeners an event is dropped before
 * any object is built.
 */
#include "platform/trace.h"

#include <utility>
#include <vector>

#include "platform/time.h"

namespace vd::Trace {
namespace {
struct Listener {
    int id;
    std::function<void(const Value&)> fn;
};
std::vector<Listener>& listeners() {
    static std::vector<Listener> l;
    return l;
}
int nextId = 1;
}  // namespace

bool Active() {
    return !listeners().empty();
}

void Emit(const std::string& ev, Value fields) {
    if (!Active()) return;
    Value e = Value::Object();
    e.set("t", Time::time());
    e.set("frame", Time::frameCount());
    e.set("ev", ev);
    // Copied after the stamps, so a field named "t", "frame" or "ev" replaces the stamp.
    if (fields.isObject())
        for (const auto& [k, v] : fields.asObject()) e.set(k, v);
    // Listeners may add or remove listeners; walk a copy.
    auto copy = listeners();
    for (auto& l : copy) l.fn(e);
}

int AddListener(std::function<void(const Value&)> fn) {
    int id = nextId++;
    listeners().push_back({id, std::move(fn)});
    return id;
}

void RemoveListener(int id) {
    auto& l = listeners();
    std::erase_if(l, [id](const Listener& x) { return x.id == id; });
}

}  // namespace vd::Trace
