// Type descriptions: each component, record and class declares its fields and operations
// once; loading, copying, bindings, the script driver and tests all go through them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/value.h"

namespace vd {

struct TypeInfo;

// Resolves names in data: object paths of the scene or template being read, and assets.
struct LoadContext {
    virtual ~LoadContext() = default;
    // Object at a slash-separated path, or nullptr.
    virtual GameObject* ResolvePath(const std::string& path) const = 0;
    // Root of a named template; on failure nullptr and `error` says why.
    virtual GameObject* ResolveTemplate(const std::string& name, std::string& error) const = 0;
    // A named asset of a kind ("clip", ...); on failure nullptr and `error` says why.
    virtual std::shared_ptr<void> ResolveAsset(const std::string& kind, const std::string& name,
                                               std::string& error) const = 0;
};

// Maps objects of an original tree to their copies during Instantiate.
struct CopyContext {
    virtual ~CopyContext() = default;
    // The copy of `o` when it lies inside the copied tree, else `o` itself.
    virtual Object* Map(Object* o) const = 0;
};

// Where a dotted field name leads: into a record or through a reference.
struct FieldTarget {
    void* record = nullptr;
    const TypeInfo* recordType = nullptr;
    Object* object = nullptr;
};

// One declared field. `self` is a pointer to the declaring class.
struct FieldInfo {
    std::string name;
    std::string kind;  // for messages: "a number", "a reference to Transform", ...
    std::function<Value(const void* self)> get;
    // Sets from a value; returns an error text, empty on success.
    std::function<std::string(void* self, const Value& v, const LoadContext& ctx)> set;
    std::function<void(void* dst, const void* src, const CopyContext& ctx)> copy;
    std::function<FieldTarget(void* self)> descend;
};

// Result of calling an operation by name.
struct OpResult {
    std::string error;  // empty on success
    bool hasValue = false;
    Value value;
    static OpResult Fail(std::string e) {
        OpResult r;
        r.error = std::move(e);
        return r;
    }
    static OpResult Of(Value v) {
        OpResult r;
        r.hasValue = true;
        r.value = std::move(v);
        return r;
    }
};

// One declared operation, callable with values.
struct OpInfo {
    std::string name;
    size_t arity = 0;
    std::function<OpResult(void* self, const std::vector<Value>& args, const LoadContext& ctx)>
        call;
};

// The description of a component, record or class.
struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    // From a pointer to this type to a pointer to its base.
    std::function<void*(void*)> toBase;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::vector<FieldInfo> staticFields;  // class-wide fields and properties (self unused)
    std::vector<OpInfo> staticOps;
    // Components only: make a fresh one, and view a component as this type (nullptr if not).
    std::function<std::unique_ptr<Component>()> create;
    std::function<void*(Component*)> fromComponent;
    // Components only: the frame phases the type overrides (FixedUpdate, Update, LateUpdate
    // as bits 0, 1, 2), so the frame loop visits only components with work there.
    uint8_t phases = 0;
    // Components only: the contact hooks the type overrides (OnTriggerEnter2D, OnTriggerExit2D,
    // OnCollisionEnter2D as bits 0, 1, 2), so contacts skip the components with nothing to do.
    uint8_t contactHooks = 0;

    // Field by name on this type or its bases; `self` is adjusted to the declaring type.
    const FieldInfo* FindField(const std::string& n, void*& self) const;
    const FieldInfo* FindStaticField(const std::string& n) const;
    // Operations of that name on this type or its bases, with `self` adjusted to each.
    std::vector<std::pair<const OpInfo*, void*>> FindOps(const std::string& n, void* self) const;
    // Every field, bases first, with `self` adjusted.
    void ForEachField(void* self, const std::function<void(const FieldInfo&, void*)>& fn) const;
    bool IsA(const TypeInfo& other) const;
};

// Registered types by name.
namespace Types {
// Adds a type under its name; a second type of the same name is refused and reported by
// RegistrationErrors, the first one stays.
void Register(const TypeInfo& t);
const TypeInfo* Find(const std::string& name);
std::vector<const TypeInfo*> All();
// One line per refused registration; the game checks it at start-up.
const std::vector<std::string>& RegistrationErrors();
}  // namespace Types

// ---- enumerations ----

// Member names of an enumeration, declared with VD_ENUM.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> members;
    const char* NameOf(int v) const {
        for (auto& m : members)
            if (m.second == v) return m.first.c_str();
        return nullptr;
    }
};
template <class E>
const EnumInfo& EnumOf();

// ---- codecs: how one field type is read, written and copied ----

template <class T, class = void>
struct Codec;

std::string ExpectError(const char* expected, const Value& got);
// Whether a number read from data lies within the float range (so it does not become infinite).
bool FitsFloat(double d);

template <>
struct Codec<bool> {
    static const char* kind() { return "a boolean"; }
    static Value save(bool v) { return v; }
    static std::string load(bool& out, const Value& v, const LoadContext&) {
        if (v.isBool())
            out = v.asBool();
        else if (v.isInt() && (v.asInt() == 0 || v.asInt() == 1))
            out = v.asInt() == 1;
        else
            return ExpectError(kind(), v);
        return {};
    }
};

template <>
struct Codec<int> {
    static const char* kind() { return "an integer"; }
    static Value save(int v) { return v; }
    static std::string load(int& out, const Value& v, const LoadContext&);
};

template <>
struct Codec<float> {
    static const char* kind() { return "a number"; }
    static Value save(float v) { return v; }
    static std::string load(float& out, const Value& v, const LoadContext&) {
        if (!v.isNumber()) return ExpectError(kind(), v);
        if (!FitsFloat(v.asNumber())) return "number out of range";
        out = static_cast<float>(v.asNumber());
        return {};
    }
};

template <>
struct Codec<std::string> {
    static const char* kind() { return "a string"; }
    static Value save(const std::string& v) { return v; }
    static std::string load(std::string& out, const Value& v, const LoadContext&) {
        if (!v.isString()) return ExpectError(kind(), v);
        out = v.asString();
        return {};
    }
};

// A free-form value (binding arguments).
template <>
struct Codec<Value> {
    static const char* kind() { return "a value"; }
    static Value save(const Value& v) { return v; }
    static std::string load(Value& out, const Value& v, const LoadContext&) {
        out = v;
        return {};
    }
};

template <>
struct Codec<Vec2> {
    static const char* kind() { return "a vector [x, y]"; }
    static Value save(Vec2 v) { return Value::Array{v.x, v.y}; }
    static std::string load(Vec2& out, const Value& v, const LoadContext&);
};

template <>
struct Codec<Vec3> {
    static const char* kind() { return "a vector [x, y, z]"; }
    static Value save(Vec3 v) { return Value::Array{v.x, v.y, v.z}; }
    static std::string load(Vec3& out, const Value& v, const LoadContext&);
};

template <>
struct Codec<Color> {
    static const char* kind() { return "a colour [r, g, b, a]"; }
    static Value save(Color c) { return Value::Array{c.r, c.g, c.b, c.a}; }
    static std::string load(Color& out, const Value& v, const LoadContext&);
};

template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const char* kind() { return "an enumeration member"; }
    static Value save(E v) {
        const char* n = EnumOf<E>().NameOf(static_cast<int>(v));
        return n ? Value(n) : Value(static_cast<int>(v));
    }
    static std::string load(E& out, const Value& v, const LoadContext&) {
        const EnumInfo& info = EnumOf<E>();
        for (auto& m : info.members) {
            if ((v.isString() && v.asString() == m.first) || (v.isInt() && v.asInt() == m.second)) {
                out = static_cast<E>(m.second);
                return {};
            }
        }
        return "expected a member of " + info.name + ", got " + v.dump();
    }
};

// References to objects and components: a path in data; {"template": NAME} for templates.
std::string RefLoadTarget(const Value& v, const LoadContext& ctx, GameObject*& out);
Value RefSave(const Object* target);

template <class T>
struct Codec<Ref<T>> {
    static const char* kind() { return "a reference (object path or null)"; }
    static Value save(const Ref<T>& r) { return RefSave(dynamic_cast<const Object*>(r.get())); }
    static std::string load(Ref<T>& out, const Value& v, const LoadContext& ctx) {
        GameObject* go = nullptr;
        std::string err = RefLoadTarget(v, ctx, go);
        if (!err.empty()) return err;
        if (!go) {
            out.reset();
            return {};
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            out.reset(go);
        } else {
            T* t = go->GetComponent<T>();
            if (!t) return "object \"" + go->path() + "\" has no component of the expected type";
            out.reset(t);
        }
        return {};
    }
    static void copy(Ref<T>& dst, const Ref<T>& src, const CopyContext& ctx) {
        T* p = src.get();
        if (!p) {
            dst.reset();
            return;
        }
        Object* mapped = ctx.Map(dynamic_cast<Object*>(p));
        dst.reset(dynamic_cast<T*>(mapped));
    }
    static FieldTarget descend(Ref<T>& r) {
        return {nullptr, nullptr, dynamic_cast<Object*>(r.get())};
    }
};

// Assets (clips, ...): a type with `static constexpr const char* kAssetKind` and a `name`.
template <class T>
struct Codec<std::shared_ptr<T>, std::void_t<decltype(T::kAssetKind)>> {
    static const char* kind() { return "an asset name"; }
    static Value save(const std::shared_ptr<T>& a) { return a ? Value(a->name) : Value(); }
    static std::string load(std::shared_ptr<T>& out, const Value& v, const LoadContext& ctx) {
        if (v.isNull()) {
            out.reset();
            return {};
        }
        if (!v.isString()) return ExpectError("an asset name", v);
        std::string err;
        auto p = ctx.ResolveAsset(T::kAssetKind, v.asString(), err);
        if (!p) return err;
        out = std::static_pointer_cast<T>(p);
        return {};
    }
};

// Records: plain structs with `static void Declare(TypeBuilder<T>&)`.
template <class T>
const TypeInfo& RecordType();

template <class T>
class TypeBuilder;

template <class T>
concept DeclaredRecord = requires(TypeBuilder<T>& b) {
    T::Declare(b);
};

template <class T>
requires DeclaredRecord<T>
struct Codec<T> {
    static const char* kind() { return "an object"; }
    static Value save(const T& r);
    static std::string load(T& out, const Value& v, const LoadContext& ctx);
    static void copy(T& dst, const T& src, const CopyContext& ctx);
    static FieldTarget descend(T& r) { return {&r, &RecordType<T>(), nullptr}; }
};

template <class T>
struct Codec<std::vector<T>> {
    static const char* kind() { return "an array"; }
    static Value save(const std::vector<T>& v) {
        Value::Array a;
        for (const auto& e : v) a.push_back(Codec<T>::save(e));
        return a;
    }
    static std::string load(std::vector<T>& out, const Value& v, const LoadContext& ctx) {
        if (!v.isArray()) return ExpectError(kind(), v);
        std::vector<T> tmp(v.asArray().size());
        for (size_t i = 0; i < tmp.size(); ++i) {
            std::string err = Codec<T>::load(tmp[i], v.asArray()[i], ctx);
            if (!err.empty()) return "[" + std::to_string(i) + "]: " + err;
        }
        out = std::move(tmp);
        return {};
    }
    static void copy(std::vector<T>& dst, const std::vector<T>& src, const CopyContext& ctx) {
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) CopyValue(dst[i], src[i], ctx);
    }

  private:
    template <class U>
    static void CopyValue(U& d, const U& s, const CopyContext& ctx);
};

template <class T>
concept HasCodecCopy = requires(T& d, const T& s, const CopyContext& c) {
    Codec<T>::copy(d, s, c);
};
template <class T>
concept HasCodecDescend = requires(T& v) {
    Codec<T>::descend(v);
};

template <class T>
void CopyField(T& dst, const T& src, const CopyContext& ctx) {
    if constexpr (HasCodecCopy<T>)
        Codec<T>::copy(dst, src, ctx);
    else
        dst = src;
}

template <class T>
template <class U>
void Codec<std::vector<T>>::CopyValue(U& d, const U& s, const CopyContext& ctx) {
    CopyField(d, s, ctx);
}

// ---- operation argument conversion ----

namespace detail {
template <class A>
using Arg = std::remove_cvref_t<A>;

template <class A>
bool ConvertArg(Arg<A>& out, const Value& v, const LoadContext& ctx, std::string& err) {
    using T = Arg<A>;
    if constexpr (std::is_pointer_v<T>) {
        // Raw pointer arguments take an object path, as references do.
        using P = std::remove_pointer_t<T>;
        Ref<P> r;
        err = Codec<Ref<P>>::load(r, v, ctx);
        out = r.get();
    } else {
        err = Codec<T>::load(out, v, ctx);
    }
    return err.empty();
}

template <class R>
Value ResultValue(R&& r) {
    using T = std::remove_cvref_t<R>;
    if constexpr (std::is_pointer_v<T>) {
        return RefSave(dynamic_cast<const Object*>(r));
    } else {
        return Codec<T>::save(r);
    }
}

template <class... A, class F, size_t... I>
OpResult InvokeWith(const F& f, void* self, const std::vector<Value>& args, const LoadContext& ctx,
                    std::index_sequence<I...>) {
    std::tuple<Arg<A>...> t;
    std::string err;
    bool ok = true;
    ((ok = ok && ConvertArg<A>(std::get<I>(t), args[I], ctx, err)), ...);
    if (!ok) return OpResult::Fail("argument: " + err);
    using R = decltype(f(self, std::get<I>(t)...));
    if constexpr (std::is_void_v<R>) {
        f(self, std::get<I>(t)...);
        return {};
    } else {
        return OpResult::Of(ResultValue(f(self, std::get<I>(t)...)));
    }
}

template <class... A, class F>
OpInfo MakeOp(const char* name, F f) {
    OpInfo op;
    op.name = name;
    op.arity = sizeof...(A);
    op.call = [f](void* self, const std::vector<Value>& args, const LoadContext& ctx) -> OpResult {
        if (args.size() != sizeof...(A))
            return OpResult::Fail("expected " + std::to_string(sizeof...(A)) + " arguments, got " +
                                  std::to_string(args.size()));
        return InvokeWith<A...>(f, self, args, ctx, std::index_sequence_for<A...>{});
    };
    return op;
}

template <class T>
FieldInfo MakeField(const char* name, std::function<T&(void*)> ref) {
    FieldInfo f;
    f.name = name;
    f.kind = Codec<T>::kind();
    f.get = [ref](const void* self) { return Codec<T>::save(ref(const_cast<void*>(self))); };
    f.set = [ref](void* self, const Value& v, const LoadContext& ctx) {
        return Codec<T>::load(ref(self), v, ctx);
    };
    f.copy = [ref](void* dst, const void* src, const CopyContext& ctx) {
        CopyField(ref(dst), ref(const_cast<void*>(src)), ctx);
    };
    if constexpr (HasCodecDescend<T>) {
        f.descend = [ref](void* self) { return Codec<T>::descend(ref(self)); };
    }
    return f;
}
}  // namespace detail

// Declares fields and operations of `C`.
template <class C>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& t) : t_(t) {}

    // A field stored in a member; copied by Instantiate, set by data and the driver.
    template <class F>
    TypeBuilder& field(const char* name, F C::*member) {
        t_.fields.push_back(detail::MakeField<F>(
            name, [member](void* self) -> F& { return static_cast<C*>(self)->*member; }));
        return *this;
    }

    // An operation of the interface, callable by name.
    template <class R, class... A>
    TypeBuilder& op(const char* name, R (C::*fn)(A...)) {
        t_.ops.push_back(detail::MakeOp<A...>(
            name, [fn](void* self, auto&&... a) { return (static_cast<C*>(self)->*fn)(a...); }));
        return *this;
    }
    template <class R, class... A>
    TypeBuilder& op(const char* name, R (C::*fn)(A...) const) {
        t_.ops.push_back(detail::MakeOp<A...>(
            name, [fn](void* self, auto&&... a) { return (static_cast<C*>(self)->*fn)(a...); }));
        return *this;
    }

    // A class-wide variable.
    template <class F>
    TypeBuilder& staticField(const char* name, F* var) {
        FieldInfo f = detail::MakeField<F>(name, [var](void*) -> F& { return *var; });
        f.copy = nullptr;
        t_.staticFields.push_back(std::move(f));
        return *this;
    }

    // A class-wide property: a read and a write operation.
    template <class F>
    TypeBuilder& staticProperty(const char* name, F (*getter)(), void (*setter)(F)) {
        FieldInfo f;
        f.name = name;
        f.kind = Codec<F>::kind();
        f.get = [getter](const void*) { return Codec<F>::save(getter()); };
        f.set = [setter](void*, const Value& v, const LoadContext& ctx) {
            F tmp{};
            std::string err = Codec<F>::load(tmp, v, ctx);
            if (err.empty()) setter(tmp);
            return err;
        };
        t_.staticFields.push_back(std::move(f));
        return *this;
    }

    // A per-instance property: a read and a write member function.
    template <class F>
    TypeBuilder& property(const char* name, F (C::*getter)() const, void (C::*setter)(F)) {
        FieldInfo f;
        f.name = name;
        f.kind = Codec<F>::kind();
        f.get = [getter](const void* self) {
            return Codec<F>::save((static_cast<const C*>(self)->*getter)());
        };
        f.set = [setter](void* self, const Value& v, const LoadContext& ctx) {
            F tmp{};
            std::string err = Codec<F>::load(tmp, v, ctx);
            if (err.empty()) (static_cast<C*>(self)->*setter)(tmp);
            return err;
        };
        f.copy = [getter, setter](void* dst, const void* src, const CopyContext&) {
            (static_cast<C*>(dst)->*setter)((static_cast<const C*>(src)->*getter)());
        };
        t_.fields.push_back(std::move(f));
        return *this;
    }

    // A class-wide operation.
    template <class R, class... A>
    TypeBuilder& staticOp(const char* name, R (*fn)(A...)) {
        t_.staticOps.push_back(
            detail::MakeOp<A...>(name, [fn](void*, auto&&... a) { return fn(a...); }));
        return *this;
    }

  private:
    TypeInfo& t_;
};

namespace detail {
// Builds and registers a type description at start-up.
struct Registrar {
    explicit Registrar(const TypeInfo& t) { Types::Register(t); }
};

// The phases a component type overrides: a member pointer to a hook it does not override
// still has the type of the base class that declares it. Written as a macro so that it is
// evaluated inside the class (overrides may be private).
#define VD_PHASES_OF(Class)                                                                    \
    static_cast<uint8_t>(                                                                      \
        (std::is_same_v<decltype(&Class::FixedUpdate), void (::vd::Component::*)()> ? 0 : 1) | \
        (std::is_same_v<decltype(&Class::Update), void (::vd::Component::*)()> ? 0 : 2) |      \
        (std::is_same_v<decltype(&Class::LateUpdate), void (::vd::Component::*)()> ? 0 : 4))

// The types of the contact hooks as Component declares them.
using TriggerHook = void (Component::*)(Collider2D*);
using CollisionHook = void (Component::*)(const Collision2D&);

// The contact hooks a component type overrides, found the same way.
#define VD_CONTACT_HOOKS_OF(Class)                                                                \
    static_cast<uint8_t>(                                                                         \
        (std::is_same_v<decltype(&Class::OnTriggerEnter2D), ::vd::detail::TriggerHook> ? 0 : 1) | \
        (std::is_same_v<decltype(&Class::OnTriggerExit2D), ::vd::detail::TriggerHook> ? 0 : 2) |  \
        (std::is_same_v<decltype(&Class::OnCollisionEnter2D), ::vd::detail::CollisionHook> ? 0    \
                                                                                           : 4))

template <class C, class Base>
TypeInfo MakeComponentType(const char* name, void (*declare)(TypeBuilder<C>&), uint8_t phases,
                           uint8_t contactHooks) {
    TypeInfo t;
    t.name = name;
    t.phases = phases;
    t.contactHooks = contactHooks;
    t.base = &Base::StaticType();
    t.toBase = [](void* p) -> void* { return static_cast<Base*>(static_cast<C*>(p)); };
    if constexpr (!std::is_abstract_v<C>) {
        t.create = [] { return std::unique_ptr<Component>(new C()); };
    }
    t.fromComponent = [](Component* c) -> void* { return dynamic_cast<C*>(c); };
    TypeBuilder<C> b(t);
    declare(b);
    return t;
}

template <class C>
TypeInfo MakeClassType(const char* name, void (*declare)(TypeBuilder<C>&)) {
    TypeInfo t;
    t.name = name;
    TypeBuilder<C> b(t);
    declare(b);
    return t;
}
}  // namespace detail

template <class T>
const TypeInfo& RecordType() {
    static const TypeInfo t = [] {
        TypeInfo info;
        TypeBuilder<T> b(info);
        T::Declare(b);
        return info;
    }();
    return t;
}

template <class T>
requires DeclaredRecord<T> Value Codec<T>::save(const T& r) {
    Value out = Value::Object();
    for (const FieldInfo& f : RecordType<T>().fields) out.set(f.name, f.get(&r));
    return out;
}

template <class T>
requires DeclaredRecord<T> std::string Codec<T>::load(T& out, const Value& v,
                                                      const LoadContext& ctx) {
    if (!v.isObject()) return ExpectError(kind(), v);
    const TypeInfo& t = RecordType<T>();
    for (const auto& [key, val] : v.asObject()) {
        const FieldInfo* f = nullptr;
        for (const FieldInfo& fi : t.fields)
            if (fi.name == key) f = &fi;
        if (!f) return "unknown field \"" + key + "\"";
        std::string err = f->set(&out, val, ctx);
        if (!err.empty()) return "field \"" + key + "\": " + err;
    }
    return {};
}

template <class T>
requires DeclaredRecord<T>
void Codec<T>::copy(T& dst, const T& src, const CopyContext& ctx) {
    for (const FieldInfo& f : RecordType<T>().fields) f.copy(&dst, &src, ctx);
}

}  // namespace vd

// Inside a component class: declares its registered type.
#define VD_COMPONENT(Class)                               \
  public:                                                 \
    static const ::vd::TypeInfo& StaticType();            \
    const ::vd::TypeInfo& type() const override {         \
        return StaticType();                              \
    }                                                     \
    static void DeclareType(::vd::TypeBuilder<Class>& b); \
                                                          \
  private:

// In the component's source file: registers it under its class name, then declares fields:
//   VD_REGISTER_COMPONENT(GameManager, Behaviour) { b.field("Point", &GameManager::Point); }
#define VD_REGISTER_COMPONENT(Class, Base)                                                 \
    const ::vd::TypeInfo& Class::StaticType() {                                            \
        static const ::vd::TypeInfo t = ::vd::detail::MakeComponentType<Class, Base>(      \
            #Class, &Class::DeclareType, VD_PHASES_OF(Class), VD_CONTACT_HOOKS_OF(Class)); \
        return t;                                                                          \
    }                                                                                      \
    static const ::vd::detail::Registrar vd_registrar_##Class(Class::StaticType());        \
    void Class::DeclareType([[maybe_unused]] ::vd::TypeBuilder<Class>& b)

// Registers a class with class-wide fields only (GlobalValue, Time, ...).
#define VD_REGISTER_CLASS(Class)                                                \
    static void vd_declare_##Class(::vd::TypeBuilder<Class>& b);                \
    static const ::vd::TypeInfo vd_type_##Class =                               \
        ::vd::detail::MakeClassType<Class>(#Class, &vd_declare_##Class);        \
    static const ::vd::detail::Registrar vd_registrar_##Class(vd_type_##Class); \
    static void vd_declare_##Class([[maybe_unused]] ::vd::TypeBuilder<Class>& b)

// Names the members of an enumeration: VD_ENUM(GameState, {"Menu", 0}, {"Playing", 1})
// Use inside namespace vd, after the enumeration.
#define VD_ENUM(Enum, ...)                                \
    template <>                                           \
    inline const EnumInfo& EnumOf<Enum>() {               \
        static const EnumInfo info{#Enum, {__VA_ARGS__}}; \
        return info;                                      \
    }
