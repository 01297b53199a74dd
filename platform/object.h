// Scene objects, transforms, components and behaviours.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace vd {

class GameObject;
class Component;
class Scene;
class Collider2D;
struct Collision2D;
struct TypeInfo;

namespace detail {
struct Access;
// Notes that an object's transform, layer or activation changed, so that services caching
// world placements (physics) revisit only what moved. Called only for objects that hold
// physics state or have children: nothing of another is cached.
void NoteMoved(GameObject* g);

// Where a component stands in its lifecycle; only the runtime's lifecycle module changes it.
struct LifeState {
    bool awoken = false;
    bool enabled = false;  // OnEnable ran and OnDisable has not yet
    bool started = false;
    bool destroyPending = false;
    uint8_t phases = 0;  // the per-phase lists it is in
    int registryIndex = -1;
    int startSlot = -1;  // place in the start queue
    uint64_t order = 0;  // registration order, which every phase follows
};
}  // namespace detail

// Position, rotation and scale of an object, and its place in the hierarchy.
class Transform {
  public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    // The object this transform belongs to.
    GameObject* gameObject() const { return owner_; }

    // World position.
    Vec3 position() const;
    void setPosition(Vec3 p);
    // Moves to world x and y keeping the world z, as setPosition({x, y, position().z}) does.
    void setPositionXY(float x, float y);
    // Position relative to the parent.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        moved();
    }
    // World rotation.
    Quat rotation() const { return (known_ & kRotationKnown) ? worldRotation_ : computeRotation(); }
    void setRotation(Quat q);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        localRotation_ = q;
        notePlain();
        forget(kRotationKnown);
        moved();
    }
    // World rotation as Euler degrees.
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::Euler(e)); }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 e) { setLocalRotation(Quat::Euler(e)); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        notePlain();
        forget(kScaleKnown);
        moved();
    }
    // Scale in the world (product of the scales up the hierarchy).
    Vec3 lossyScale() const { return (known_ & kScaleKnown) ? worldScale_ : computeScale(); }

    // The object's own axes in world space.
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }

    // Moves by `delta` along the object's own axes (or world axes when `world`).
    void Translate(Vec3 delta, bool world = false);
    // Rotates by Euler degrees about the object's own axes.
    void Rotate(Vec3 euler);

    // Local point to world point, and back.
    Vec3 TransformPoint(Vec3 p) const;
    Vec3 InverseTransformPoint(Vec3 p) const;
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }

    Transform* parent() const;
    // Moves the object under a new parent (nullptr: to the scene's root).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // Child by name or slash-separated path, inactive ones included.
    Transform* Find(const std::string& path) const;
    // Whether this is `t` or below it.
    bool IsChildOf(const Transform* t) const;

  private:
    friend class GameObject;
    friend struct detail::Access;
    static constexpr uint8_t kRotationKnown = 1, kScaleKnown = 2;
    inline void moved();
    inline void notePlain();
    // Drops the remembered world values of `what` here and below, as a local value or the
    // parent changed.
    void forget(uint8_t what);
    // Work out the world rotation and scale and remember them.
    Quat computeRotation() const;
    Vec3 computeScale() const;
    // The mappings of points one level at a time, which the shortcuts above must match.
    Vec3 TransformPointByLevel(Vec3 p) const;
    Vec3 InverseTransformPointByLevel(Vec3 p) const;
    // A point of the parent's space into this level's, by the general formula.
    Vec3 InverseLevel(Vec3 d) const;

    GameObject* owner_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
    // No turn (a rotation that leaves every vector as it is, bit for bit) and a scale of exactly
    // 1: mapping a finite point through this transform then only adds.
    bool plain_ = true;
    // Which of the world rotation and scale below are known: the values recomputing would
    // give. One known here is known all the way up, so forgetting stops where one is not.
    mutable uint8_t known_ = 0;
    mutable Quat worldRotation_;
    mutable Vec3 worldScale_;
};

// A named object of a scene, with a transform, components and children.
class GameObject final : public Object {
  public:
    // Creates an object in the active scene (or under `parent`); active at once.
    static GameObject* Create(const std::string& name, Transform* parent = nullptr);
    // First active object with that name or path in the loaded scenes.
    static GameObject* Find(const std::string& nameOrPath);

    explicit GameObject(std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(const std::string& t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void setLayer(int l) {
        layer_ = l;
        transform_.moved();
    }

    bool activeSelf() const { return activeSelf_; }
    // Active itself and every parent active, in a scene (templates are never active).
    bool activeInHierarchy() const { return activeChain_ && scene_ != nullptr; }
    // Activates or deactivates; runs OnEnable/Awake or OnDisable down the hierarchy.
    void SetActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parentObject() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // The scene the object belongs to; nullptr for templates.
    Scene* scene() const { return scene_; }
    // Slash-separated names from the root.
    std::string path() const;

    template <class T>
    T* AddComponent();
    // Adds a component of a registered type by its type description.
    Component* AddComponent(const TypeInfo& type);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // On this object or below it; inactive children only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // On this object or above it.
    template <class T>
    T* GetComponentInParent() const;

  private:
    friend struct detail::Access;
    friend class Transform;
    Component* attach(std::unique_ptr<Component> c);
    template <class T>
    void collect(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
    // Recomputes the cached activity of this object and those below it.
    void refreshActiveChain();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeChain_ = true;  // activeSelf_ here and up to the root
    bool destroyPending_ = false;
    int movedSlot_ = -1;           // place in the list of moved objects, -1 when not in it
    void* physicsLink_ = nullptr;  // the physics world's record of its colliders and body
    int linksBelow_ = 0;           // physics records on it and below: empty subtrees are skipped
    Transform transform_{this};
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Base of everything attached to an object.
class Component : public Object {
  public:
    static const TypeInfo& StaticType();
    // Registered description of the concrete type.
    virtual const TypeInfo& type() const = 0;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    const std::string& name() const;
    // Whether the object is active in the hierarchy and the component enabled.
    bool isActiveAndEnabled() const;
    virtual bool enabled() const { return true; }

    template <class T>
    T* GetComponent() const {
        return owner_->GetComponent<T>();
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return owner_->GetComponentInChildren<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        return owner_->GetComponentsInChildren<T>(includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        return owner_->GetComponentInParent<T>();
    }

    // Lifecycle hooks, called by the frame loop.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}

  private:
    friend struct detail::Access;
    friend class GameObject;
    friend class Behaviour;
    GameObject* owner_ = nullptr;
    detail::LifeState life_;
    int liveTasks_ = 0;  // routines and delayed calls still pending
};

// A component that can be switched on and off, and runs timed routines.
class Behaviour : public Component {
  public:
    static const TypeInfo& StaticType();

    bool enabled() const override { return enabled_; }
    // Switches the component; runs OnEnable/OnDisable when the object is active.
    void setEnabled(bool e);

    // Runs the routine up to its first wait, then resumes it from the frame loop.
    // Nothing starts while the object is inactive.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine handle);
    void StopAllCoroutines();
    // Whether the routine or delayed call is still pending.
    bool IsRunning(Coroutine handle) const;

    // Calls `fn` after `delay` seconds of game time (repeating every `rate` when rate > 0).
    Coroutine Invoke(std::function<void()> fn, float delay);
    Coroutine InvokeRepeating(std::function<void()> fn, float delay, float rate);
    template <class C>
    Coroutine Invoke(void (C::*method)(), float delay) {
        C* self = static_cast<C*>(this);
        return Invoke([self, method] { (self->*method)(); }, delay);
    }
    // Cancels every delayed call of this component.
    void CancelInvoke();
    bool IsInvoking() const;

  private:
    bool enabled_ = true;
};

// Copies an object tree into the active scene (or under `parent`); the copy is named
// after the original followed by "(Clone)" and its references point into the copy.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Vec3 position, Quat rotation,
                        Transform* parent = nullptr);
// Copies the object of a component and returns the matching component of the copy.
template <class T>
T* Instantiate(const T* original, Vec3 position, Quat rotation, Transform* parent = nullptr);

// Destroys an object (with its children) or a component at the end of the frame.
void Destroy(Object* target);
// Destroys after `delay` seconds of game time.
void Destroy(Object* target, float delay);
// Keeps a root object alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

namespace detail {
// dynamic_cast<T*>(c), with the answer remembered for each concrete component type: lookups
// run every frame over the same few types, and a dynamic_cast that fails compares type names.
template <class T>
T* ComponentAs(Component* c) {
    if constexpr (std::is_base_of_v<Component, T> && !std::is_same_v<Component, T>) {
        struct Known {
            const std::type_info* type;
            bool isT;
        };
        static thread_local std::vector<Known> known;
        const std::type_info* type = &typeid(*c);
        for (const Known& k : known)
            if (k.type == type) return k.isT ? static_cast<T*>(c) : nullptr;
        T* t = dynamic_cast<T*>(c);
        known.push_back({type, t != nullptr});
        return t;
    } else {
        return dynamic_cast<T*>(c);
    }
}
// Every live component of the loaded scenes, in creation order (with holes as nullptr).
const std::vector<Component*>& AllComponents();
Component* CopyCounterpart(const GameObject* original, const GameObject* copy, const Component* c);
}  // namespace detail

// Every component of type (or interface) T on active objects, in creation order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Component* c : detail::AllComponents()) {
        if (!c) continue;
        if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
        if (T* t = detail::ComponentAs<T>(c)) out.push_back(t);
    }
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    for (Component* c : detail::AllComponents()) {
        if (!c) continue;
        if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
        if (T* t = detail::ComponentAs<T>(c)) return t;
    }
    return nullptr;
}

// ---- templates ----

inline Transform* Transform::parent() const {
    return owner_->parent_ ? &owner_->parent_->transform_ : nullptr;
}

inline void Transform::notePlain() {
    const Quat& r = localRotation_;
    plain_ = r.x == 0 && r.y == 0 && r.z == 0 && r.w == 1 && localScale_ == Vec3::one();
}

inline void Transform::moved() {
    // A leaf without colliders or a body (most sprites) affects no cached placement; what it
    // gains later is filed afresh or moves itself.
    const GameObject* g = owner_;
    if (g->movedSlot_ < 0 && (g->physicsLink_ || !g->children_.empty())) detail::NoteMoved(owner_);
}

template <class T>
T* GameObject::AddComponent() {
    return static_cast<T*>(attach(std::make_unique<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->life_.destroyPending) continue;
        if (T* t = detail::ComponentAs<T>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (c->life_.destroyPending) continue;
        if (T* t = detail::ComponentAs<T>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
void GameObject::collect(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_) {
        if (c->life_.destroyPending) continue;
        if (T* t = detail::ComponentAs<T>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (const auto& child : children_) {
        child->collect(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collect(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collect(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_) {
        if (T* t = g->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* Instantiate(const T* original, Vec3 position, Quat rotation, Transform* parent) {
    if (!original) return nullptr;
    GameObject* copy = Instantiate(original->gameObject(), position, rotation, parent);
    return dynamic_cast<T*>(detail::CopyCounterpart(original->gameObject(), copy, original));
}

}  // namespace vd
