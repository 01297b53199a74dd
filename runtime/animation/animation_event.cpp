#include "runtime/animation/animation_event.h"

#include <vector>

#include "platform/reflect.h"
#include "runtime/engine.h"
#include "runtime/ops.h"

namespace vd::runtime {

namespace {
// Calls the first form of `op` on `c` that accepts `args`; true when one ran.
bool CallFirstForm(Component* c, const std::string& op, const std::vector<Value>& args) {
    const TypeInfo& t = c->type();
    void* self = t.fromComponent(c);
    SceneContext ctx;
    for (auto& [info, s] : t.FindOps(op, self)) {
        if (info->arity != args.size()) continue;
        if (info->call(s, args, ctx).error.empty()) return true;
    }
    return false;
}
}  // namespace

void SendAnimationEvent(GameObject* go, const std::string& op, const Value& argument) {
    if (!go) return;
    // The calls may add or remove components; walk a snapshot of weak references.
    std::vector<Ref<Component>> targets;
    for (const auto& c : go->components()) targets.emplace_back(c.get());
    std::vector<Value> withArg;
    if (!argument.isNull()) withArg.push_back(argument);
    const std::vector<Value> none;
    for (const Ref<Component>& ref : targets) {
        Component* c = ref.get();
        if (!c || detail::Access::destroyPending(c)) continue;
        if (!CallFirstForm(c, op, withArg) && !withArg.empty()) CallFirstForm(c, op, none);
    }
}

}  // namespace vd::runtime
