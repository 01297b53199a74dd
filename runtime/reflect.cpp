/*
 * Keeps a by-name registry of type descriptions, answers member lookups along their single chain
 * of bases, and turns JSON-like values into ints, vectors, colors and object references. Lookups
 * start at the most derived type and carry the object's address along, converting it at each step
 * to a base. Loaders report failure through the returned string, where empty means success. The
 * descriptions of Component and Behaviour at the end are built on first use and linked by `base`
 * and `toBase`, which the lookups follow.
 */
#include "platform/reflect.h"

#include <cmath>
#include <limits>
#include <map>

namespace vd {

namespace Types {
namespace {
// A function-local static is built on first call, so types may register during static
// initialisation in any order.
std::map<std::string, const TypeInfo*>& registry() {
    static std::map<std::string, const TypeInfo*> r;
    return r;
}
std::vector<std::string>& errors() {
    static std::vector<std::string> e;
    return e;
}
}  // namespace
// Stores the address, not a copy, so `t` must outlive the registry. Registering the same object
// twice is harmless; a different one under a taken name is recorded as an error and the first
// stays.
void Register(const TypeInfo& t) {
    auto [it, added] = registry().try_emplace(t.name, &t);
    if (!added && it->second != &t)
        errors().push_back("two types are registered under the name \"" + t.name + "\"");
}
const std::vector<std::string>& RegistrationErrors() {
    return errors();
}
const TypeInfo* Find(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : it->second;
}
std::vector<const TypeInfo*> All() {
    std::vector<const TypeInfo*> out;
    for (auto& [n, t] : registry()) out.push_back(t);
    return out;
}
}  // namespace Types

// `self` is both input and output: on success it becomes the address of the base part that
// declares the field, on failure it is untouched. A derived field hides a base field of the same
// name. A null `self` stays null, so it works for a lookup by type alone.
const FieldInfo* TypeInfo::FindField(const std::string& n, void*& self) const {
    const TypeInfo* t = this;
    void* s = self;
    while (t) {
        for (const FieldInfo& f : t->fields) {
            if (f.name == n) {
                self = s;
                return &f;
            }
        }
        if (!t->base) break;
        if (s && t->toBase) s = t->toBase(s);
        t = t->base;
    }
    return nullptr;
}

const FieldInfo* TypeInfo::FindStaticField(const std::string& n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const FieldInfo& f : t->staticFields)
            if (f.name == n) return &f;
    return nullptr;
}

// Collects every match instead of stopping at the first, derived types before bases. Static ops
// are paired with null, having no object.
std::vector<std::pair<const OpInfo*, void*>> TypeInfo::FindOps(const std::string& n,
                                                               void* self) const {
    std::vector<std::pair<const OpInfo*, void*>> out;
    const TypeInfo* t = this;
    void* s = self;
    while (t) {
        for (const OpInfo& op : t->ops)
            if (op.name == n) out.emplace_back(&op, s);
        for (const OpInfo& op : t->staticOps)
            if (op.name == n) out.emplace_back(&op, nullptr);
        if (!t->base) break;
        if (s && t->toBase) s = t->toBase(s);
        t = t->base;
    }
    return out;
}

void TypeInfo::ForEachField(void* self,
                            const std::function<void(const FieldInfo&, void*)>& fn) const {
    std::vector<std::pair<const TypeInfo*, void*>> chain;
    const TypeInfo* t = this;
    void* s = self;
    while (t) {
        chain.emplace_back(t, s);
        if (!t->base) break;
        if (s && t->toBase) s = t->toBase(s);
        t = t->base;
    }
    // The links only lead from derived to base, so the chain is gathered first and walked
    // backwards to visit base fields first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        for (const FieldInfo& f : it->first->fields) fn(f, it->second);
}

bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other || t->name == other.name) return true;
    return false;
}

std::string ExpectError(const char* expected, const Value& got) {
    return std::string("expected ") + expected + ", got " + got.kindName();
}

std::string Codec<int>::load(int& out, const Value& v, const LoadContext&) {
    if (!v.isNumber()) return ExpectError(kind(), v);
    double d = v.asNumber();
    // 3.0 is accepted as 3, while 3.5 is refused; NaN is refused here too, since it never equals
    // itself.
    if (!v.isInt() && d != std::floor(d)) return ExpectError(kind(), v) + " with a fraction";
    // Checked before the cast, because converting an out-of-range double to an integer is
    // undefined. Infinity passes the fraction test and stops here.
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
        return "integer out of range";
    out = static_cast<int>(v.isInt() ? v.asInt() : static_cast<int64_t>(d));
    return {};
}

bool FitsFloat(double d) {
    return std::fabs(d) <= std::numeric_limits<float>::max();
}

namespace {
// May fill part of `out` before a later element fails, so callers pass a temporary and copy it
// only on success. When the optional last element is absent, its slot keeps the caller's preset.
std::string loadFloats(float* out, size_t n, const Value& v, const char* kind, bool optionalLast) {
    if (!v.isArray()) return ExpectError(kind, v);
    const auto& a = v.asArray();
    if (a.size() != n && !(optionalLast && a.size() == n - 1)) return ExpectError(kind, v);
    for (size_t i = 0; i < a.size(); ++i) {
        if (!a[i].isNumber()) return ExpectError(kind, v);
        if (!FitsFloat(a[i].asNumber())) return ExpectError(kind, v) + " out of range";
        out[i] = static_cast<float>(a[i].asNumber());
    }
    return {};
}
}  // namespace

std::string Codec<Vec2>::load(Vec2& out, const Value& v, const LoadContext&) {
    float f[2];
    std::string err = loadFloats(f, 2, v, kind(), false);
    if (err.empty()) out = {f[0], f[1]};
    return err;
}

std::string Codec<Vec3>::load(Vec3& out, const Value& v, const LoadContext&) {
    float f[3] = {0, 0, 0};
    std::string err = loadFloats(f, 3, v, kind(), true);  // [x, y] means z = 0
    if (err.empty()) out = {f[0], f[1], f[2]};
    return err;
}

std::string Codec<Color>::load(Color& out, const Value& v, const LoadContext&) {
    float f[4] = {1, 1, 1, 1};
    std::string err = loadFloats(f, 4, v, kind(), true);  // [r, g, b] means opaque
    if (err.empty()) out = {f[0], f[1], f[2], f[3]};
    return err;
}

std::string RefLoadTarget(const Value& v, const LoadContext& ctx, GameObject*& out) {
    out = nullptr;
    if (v.isNull()) return {};
    if (v.isString()) {
        out = ctx.ResolvePath(v.asString());
        if (!out) return "no object at path \"" + v.asString() + "\"";
        return {};
    }
    if (v.isObject()) {
        // The size check makes an object with any further key fall through to the error below.
        if (const Value* t = v.find("template"); t && t->isString() && v.size() == 1) {
            std::string err;
            out = ctx.ResolveTemplate(t->asString(), err);
            return out ? std::string() : err;
        }
    }
    return "expected an object path, {\"template\": NAME} or null, got " + v.kindName();
}

Value RefSave(const Object* target) {
    if (!target) return nullptr;
    if (auto* g = dynamic_cast<const GameObject*>(target)) return g->path();
    // A component is saved as its object's path, so the text does not tell which component was
    // meant.
    if (auto* c = dynamic_cast<const Component*>(target)) return c->gameObject()->path();
    return nullptr;
}

const TypeInfo& Component::StaticType() {
    static const TypeInfo t = [] {
        TypeInfo i;
        i.name = "Component";
        i.fromComponent = [](Component* c) -> void* { return c; };
        return i;
    }();
    return t;
}

const TypeInfo& Behaviour::StaticType() {
    static const TypeInfo t = [] {
        TypeInfo i;
        i.name = "Behaviour";
        i.base = &Component::StaticType();
        // A void pointer carries no type, so it must be cast back to Behaviour first; only then
        // can the cast to Component adjust the address.
        i.toBase = [](void* p) -> void* {
            return static_cast<Component*>(static_cast<Behaviour*>(p));
        };
        i.fromComponent = [](Component* c) -> void* { return dynamic_cast<Behaviour*>(c); };
        TypeBuilder<Behaviour> b(i);
        b.property("enabled", &Behaviour::enabled, &Behaviour::setEnabled);
        return i;
    }();
    return t;
}

}  // namespace vd
