/*
 * Turns the names in a script command into live objects and component instances. Object lookups
 * walk the scene trees by bare name or by slash path, while SelectComponent filters the engine's
 * component list by type, object and field values, reading fields through ResolveFieldPath and
 * judging them with ValueMatches. ScriptContext offers the same object lookup to value loading.
 * Results are raw pointers that the caller does not own.
 */
#include "runtime/backends/headless/script_lookup.h"

#include <vector>

#include "runtime/backends/headless/field_path.h"
#include "runtime/data/assets.h"
#include "runtime/engine.h"

namespace vd::runtime::headless {

namespace {
// Goes depth first and lists a parent before its children, so earlier roots and shallower objects
// on a branch come first.
void CollectByName(const std::vector<std::unique_ptr<GameObject>>& list, const std::string& name,
                   std::vector<GameObject*>& out) {
    for (const auto& g : list) {
        if (g->name() == name) out.push_back(g.get());
        CollectByName(g->children(), name, out);
    }
}

void CollectByPath(const std::vector<std::unique_ptr<GameObject>>& roots, const std::string& path,
                   std::vector<GameObject*>& out) {
    size_t slash = path.find('/');
    // Without a slash, substr takes the whole path, so `first` is then the full name.
    std::string first = path.substr(0, slash);
    // Roots may share a name, so each is tried: "A/B/C" looks for "B/C" under every root called
    // "A" and adds at most one object per root.
    for (const auto& r : roots) {
        if (r->name() != first) continue;
        if (slash == std::string::npos) {
            out.push_back(r.get());
        } else if (Transform* t = r->transform().Find(path.substr(slash + 1))) {
            out.push_back(t->gameObject());
        }
    }
}

// A slash asks for the whole path to be equal; the tail of a path does not match.
bool NameMatches(const GameObject* g, const std::string& nameOrPath) {
    return nameOrPath.find('/') == std::string::npos ? g->name() == nameOrPath
                                                     : g->path() == nameOrPath;
}

// Whether `self` has every wanted field value. A field that cannot be reached (an empty
// reference on the way, say) does not match; `error` keeps the first such reason.
bool WhereMatches(const TypeInfo& type, void* self, const Value& where, std::string& error) {
    for (const auto& [name, wanted] : where.asObject()) {
        FieldSlot slot;
        std::string err = ResolveFieldPath(type, self, name, slot);
        if (!err.empty()) {
            if (error.empty()) error = err;
            return false;
        }
        if (!ValueMatches(slot.field->get(slot.self), wanted)) return false;
    }
    return true;
}
}  // namespace

GameObject* FindObjectAnywhere(const std::string& nameOrPath) {
    Engine& e = Engine::Get();
    std::vector<GameObject*> found;
    // The active scene goes first, so its matches precede those of the persistent scene; either
    // scene may be null.
    for (Scene* s : {e.activeScene(), e.persistentScene()}) {
        if (!s) continue;
        if (nameOrPath.find('/') != std::string::npos)
            CollectByPath(s->roots(), nameOrPath, found);
        else
            CollectByName(s->roots(), nameOrPath, found);
    }
    // An active match in the persistent scene therefore beats an inactive one in the active scene.
    for (GameObject* g : found)
        if (g->activeInHierarchy()) return g;
    return found.empty() ? nullptr : found.front();
}

GameObject* ScriptContext::ResolvePath(const std::string& path) const {
    return FindObjectAnywhere(path);
}

// {"template": NAME} as in data files, so that a script can give a wave list its enemies.
GameObject* ScriptContext::ResolveTemplate(const std::string& name, std::string& error) const {
    return Assets::Template(name, error);
}

std::shared_ptr<void> ScriptContext::ResolveAsset(const std::string& kind, const std::string& name,
                                                  std::string& error) const {
    error = kind + " \"" + name + "\" cannot be named from a script";
    return nullptr;
}

bool ValueMatches(const Value& actual, const Value& wanted) {
    if (actual.isNumber() && wanted.isNumber()) {
        // Two integers compare exactly, because as floats 16777216 and 16777217 would be equal.
        if (actual.isInt() && wanted.isInt()) return actual.asInt() == wanted.asInt();
        // A float field holding 0.1 reads back as about 0.10000000149, so both sides are narrowed
        // to let a script's 0.1 match it.
        return static_cast<float>(actual.asNumber()) == static_cast<float>(wanted.asNumber());
    }
    if (actual.isArray() && wanted.isArray()) {
        if (actual.size() != wanted.size()) return false;
        for (size_t i = 0; i < actual.size(); ++i)
            if (!ValueMatches(actual.asArray()[i], wanted.asArray()[i])) return false;
        return true;
    }
    if (actual.isObject() && wanted.isObject()) {
        // {"x":1} matches {"x":1,"y":2}, and an empty wanted object matches any object.
        for (const auto& [key, w] : wanted.asObject()) {
            const Value* a = actual.find(key);
            if (!a || !ValueMatches(*a, w)) return false;
        }
        return true;
    }
    return actual == wanted;
}

std::string SelectComponent(const TypeInfo& type, const Value& command, ComponentTarget& out) {
    const Value* object = command.find("object");
    const Value* where = command.find("where");
    if (object && !object->isString()) return "\"object\" must be a name or path";
    if (where && !where->isObject()) return "\"where\" must be an object of field values";

    ComponentTarget inactive;
    std::string lookupError;
    for (Component* c : detail::AllComponents()) {
        if (!c || detail::Access::destroyPending(c)) continue;
        // Null means the component is not of this type; otherwise this is the pointer that the
        // field lookup works on.
        void* self = type.fromComponent(c);
        if (!self) continue;
        if (object && !NameMatches(c->gameObject(), object->asString())) continue;
        if (where && !WhereMatches(type, self, *where, lookupError)) continue;
        // Only the object's activity counts, so a disabled component on an active object still
        // wins.
        if (c->gameObject()->activeInHierarchy()) {
            out = {c, self};
            return {};
        }
        if (!inactive.component) inactive = {c, self};
    }
    if (inactive.component) {
        out = inactive;
        return {};
    }
    std::string msg = "no component " + type.name;
    if (object) msg += " on an object \"" + object->asString() + "\"";
    if (where) msg += " where " + where->dump();
    // The reason tells a field that could not be reached from values that merely differed.
    if (!lookupError.empty()) msg += " (" + lookupError + ")";
    return msg;
}

}  // namespace vd::runtime::headless
