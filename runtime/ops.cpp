/*
 * Turns names held in data into live objects and calls. Paths are looked up in the active scene
 * and then in the persistent one, while templates and assets are handed on to Assets. Operations
 * are found through the TypeInfo chain, filtered by argument count and tried in turn, and failures
 * come back as an OpResult with a message.
 */
#include "runtime/ops.h"

#include "runtime/data/assets.h"
#include "runtime/engine.h"

namespace vd::runtime {

namespace {
GameObject* findUnder(const std::vector<std::unique_ptr<GameObject>>& roots,
                      const std::string& path) {
    // For "A/B/C" the root name is "A" and Find gets "B/C"; with no slash, substr takes the whole
    // path and the root itself is the answer.
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (const auto& r : roots) {
        if (r->name() != first) continue;
        if (slash == std::string::npos) return r.get();
        // A miss here does not end the search: root names may repeat, so a later root of the same
        // name is still tried.
        if (Transform* t = r->transform().Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}
}  // namespace

GameObject* FindByPath(const std::string& path) {
    Engine& e = Engine::Get();
    if (Scene* s = e.activeScene())
        if (GameObject* g = findUnder(s->roots(), path)) return g;
    return findUnder(e.persistentScene()->roots(), path);
}

GameObject* SceneContext::ResolvePath(const std::string& path) const {
    return FindByPath(path);
}

GameObject* SceneContext::ResolveTemplate(const std::string& name, std::string& error) const {
    return Assets::Template(name, error);
}

std::shared_ptr<void> SceneContext::ResolveAsset(const std::string& kind, const std::string& name,
                                                 std::string& error) const {
    return Assets::Get(kind, name, error);
}

Component* FindComponentByType(const GameObject* go, const std::string& typeName) {
    if (!go) return nullptr;
    const TypeInfo* t = Types::Find(typeName);
    if (!t || !t->fromComponent) return nullptr;
    // fromComponent serves only as a type test here; the caller gets the Component pointer, not
    // the converted one.
    for (const auto& c : go->components())
        if (t->fromComponent(c.get())) return c.get();
    return nullptr;
}

namespace {
std::vector<std::pair<const OpInfo*, void*>> classWideOps(const TypeInfo& type,
                                                          const std::string& name) {
    std::vector<std::pair<const OpInfo*, void*>> out;
    // Walks from the type up to its bases, so a derived type's overloads are tried before
    // inherited ones.
    for (const TypeInfo* t = &type; t; t = t->base)
        for (const OpInfo& op : t->staticOps)
            if (op.name == name) out.emplace_back(&op, nullptr);
    return out;
}

std::string arities(const std::vector<std::pair<const OpInfo*, void*>>& ops) {
    std::string s;
    for (const auto& [op, self] : ops) {
        if (!s.empty()) s += " or ";
        s += std::to_string(op->arity);
    }
    return s;
}
}  // namespace

bool HasInstanceOp(const TypeInfo& type, const std::string& name) {
    for (const TypeInfo* t = &type; t; t = t->base)
        for (const OpInfo& op : t->ops)
            if (op.name == name) return true;
    return false;
}

OpResult CallOperation(const TypeInfo& type, void* self, const std::string& name,
                       const std::vector<Value>& args, const LoadContext& ctx) {
    // Without an instance, FindOps would pair instance operations with a null self.
    auto ops = self ? type.FindOps(name, self) : classWideOps(type, name);
    if (ops.empty()) return OpResult::Fail(type.name + " has no operation \"" + name + "\"");
    OpResult last;
    // Separates a wrong argument count from arguments that did not convert, which keep their own
    // error.
    bool tried = false;
    for (const auto& [op, target] : ops) {
        if (op->arity != args.size()) continue;
        tried = true;
        last = op->call(target, args, ctx);
        // Only a failed conversion moves on to the next overload.
        if (last.error.rfind("argument:", 0) != 0) return last;
    }
    // With forms of 1 and 2 parameters and 3 arguments, the message ends "takes 1 or 2 arguments,
    // got 3".
    if (!tried)
        return OpResult::Fail(type.name + "." + name + " takes " + arities(ops) +
                              " arguments, got " + std::to_string(args.size()));
    return last;
}

OpResult CallOperation(Component* c, const std::string& op, const std::vector<Value>& args,
                       const LoadContext& ctx) {
    if (!c) return OpResult::Fail("no component");
    // The void pointer must match the TypeInfo passed with it, so both come from the component's
    // own type.
    return CallOperation(c->type(), c->type().fromComponent(c), op, args, ctx);
}

}  // namespace vd::runtime
