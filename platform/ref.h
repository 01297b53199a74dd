// Objects with identity, and weak references to them.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

namespace vd {

class Object;

namespace detail {
// Shared between an object and every reference to it; cleared when the object is destroyed.
struct Anchor {
    Object* object = nullptr;
};
}  // namespace detail

// Base of everything a reference can point to (scene objects and components).
class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique id of this object for the run.
    uint64_t instanceId() const { return id_; }
    const std::shared_ptr<detail::Anchor>& anchor() const { return anchor_; }

  private:
    std::shared_ptr<detail::Anchor> anchor_;
    uint64_t id_;
};

// A weak reference: tests false once its target is destroyed, never dangles.
// T may be an interface; the target must then also derive from Object.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) {
        reset(o.get());
    }

    // The target, or nullptr once it is gone.
    T* get() const { return anchor_ && anchor_->object ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

    void reset(T* p = nullptr) {
        ptr_ = p;
        anchor_.reset();
        if (!p) return;
        const Object* o;
        if constexpr (std::is_base_of_v<Object, T>) {
            o = p;
        } else {
            o = dynamic_cast<const Object*>(p);
        }
        if (o)
            anchor_ = o->anchor();
        else
            ptr_ = nullptr;
    }

  private:
    std::shared_ptr<detail::Anchor> anchor_;
    T* ptr_ = nullptr;
};

}  // namespace vd
