// The object model: hierarchy, activation, components and copies.
#include <algorithm>
#include <unordered_map>

#include "platform/reflect.h"
#include "runtime/engine.h"

namespace vd {

using detail::Access;
using runtime::Engine;

namespace {
uint64_t nextObjectId = 1;
}

Object::Object() : anchor_(std::make_shared<detail::Anchor>()), id_(nextObjectId++) {
    anchor_->object = this;
}

Object::~Object() {
    anchor_->object = nullptr;
}

// ---- Transform ----

Transform* Transform::parent() const {
    return owner_->parent_ ? &owner_->parent_->transform_ : nullptr;
}

Vec3 Transform::TransformPoint(Vec3 p) const {
    Vec3 local = localPosition_ + localRotation_ * Vec3::Scale(localScale_, p);
    const Transform* par = parent();
    return par ? par->TransformPoint(local) : local;
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
    const Transform* par = parent();
    Vec3 q = par ? par->InverseTransformPoint(p) : p;
    Vec3 r = localRotation_.inverse() * (q - localPosition_);
    auto div = [](float a, float s) { return s != 0 ? a / s : 0.0f; };
    return {div(r.x, localScale_.x), div(r.y, localScale_.y), div(r.z, localScale_.z)};
}

Vec3 Transform::position() const {
    const Transform* par = parent();
    return par ? par->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 p) {
    const Transform* par = parent();
    localPosition_ = par ? par->InverseTransformPoint(p) : p;
    ++detail::transformEpoch;
}

Quat Transform::rotation() const {
    const Transform* par = parent();
    return par ? par->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(Quat q) {
    const Transform* par = parent();
    localRotation_ = par ? par->rotation().inverse() * q : q;
    ++detail::transformEpoch;
}

Vec3 Transform::lossyScale() const {
    const Transform* par = parent();
    return par ? Vec3::Scale(par->lossyScale(), localScale_) : localScale_;
}

void Transform::Translate(Vec3 delta, bool world) {
    setPosition(position() + (world ? delta : rotation() * delta));
}

void Transform::Rotate(Vec3 euler) {
    setLocalRotation(localRotation_ * Quat::Euler(euler));
}

int Transform::childCount() const {
    return static_cast<int>(owner_->children_.size());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &owner_->children_[index]->transform_;
}

Transform* Transform::Find(const std::string& path) const {
    const GameObject* cur = owner_;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? slash : slash - start);
        const GameObject* next = nullptr;
        for (const auto& c : cur->children_) {
            if (c->name() == part && !c->destroyPending_) {
                next = c.get();
                break;
            }
        }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return cur ? const_cast<Transform*>(&cur->transform_) : nullptr;
}

bool Transform::IsChildOf(const Transform* t) const {
    for (const Transform* p = this; p; p = p->parent())
        if (p == t) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* self = owner_;
    GameObject* np = newParent ? newParent->owner_ : nullptr;
    if (np == self->parent_) return;
    if (np && newParent->IsChildOf(this)) return;  // would make a loop
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = self->activeInHierarchy();

    auto& from = self->parent_ ? self->parent_->children_
                               : Access::Roots(self->scene_ ? self->scene_
                                                            : Engine::Get().sceneForNewObjects());
    std::unique_ptr<GameObject> holder;
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (it->get() == self) {
            holder = std::move(*it);
            from.erase(it);
            break;
        }
    }
    if (!holder) return;
    Scene* targetScene =
        np ? np->scene_ : (self->scene_ ? self->scene_ : Engine::Get().sceneForNewObjects());
    auto& to = np ? np->children_ : Access::Roots(targetScene);
    to.push_back(std::move(holder));
    self->parent_ = np;
    if (targetScene != self->scene_) Access::SetScene(self, targetScene);
    ++detail::transformEpoch;

    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = np ? np->transform_.lossyScale() : Vec3::one();
        auto div = [](float a, float s) { return s != 0 ? a / s : a; };
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
    }
    bool nowActive = self->activeInHierarchy();
    if (!wasActive && nowActive)
        Access::Activate(self);
    else if (wasActive && !nowActive)
        Access::Deactivate(self);
}

// ---- GameObject ----

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(name);
    GameObject* go = owned.get();
    Scene* scene = parent && parent->gameObject()->scene_ ? parent->gameObject()->scene_
                                                          : Engine::Get().sceneForNewObjects();
    if (parent) {
        go->parent_ = parent->gameObject();
        parent->gameObject()->children_.push_back(std::move(owned));
    } else {
        Access::Roots(scene).push_back(std::move(owned));
    }
    go->scene_ = scene;
    return go;
}

namespace {
GameObject* findIn(const std::vector<std::unique_ptr<GameObject>>& roots, const std::string& path) {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (const auto& r : roots) {
        if (r->name() != first || !r->activeInHierarchy()) continue;
        if (slash == std::string::npos) return r.get();
        Transform* t = r->transform().Find(path.substr(slash + 1));
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}

GameObject* findByName(const std::vector<std::unique_ptr<GameObject>>& list, const std::string& n) {
    for (const auto& g : list) {
        if (g->name() == n && g->activeInHierarchy()) return g.get();
        if (GameObject* f = findByName(g->children(), n)) return f;
    }
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(const std::string& nameOrPath) {
    Engine& e = Engine::Get();
    std::vector<Scene*> scenes;
    if (e.activeScene()) scenes.push_back(e.activeScene());
    scenes.push_back(e.persistentScene());
    for (Scene* s : scenes) {
        if (nameOrPath.find('/') != std::string::npos) {
            if (GameObject* g = findIn(Access::Roots(s), nameOrPath)) return g;
        } else if (GameObject* g = findByName(Access::Roots(s), nameOrPath)) {
            return g;
        }
    }
    return nullptr;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (!g->activeSelf_) return false;
    return scene_ != nullptr;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    ++detail::transformEpoch;
    bool now = activeInHierarchy();
    if (!was && now)
        Access::Activate(this);
    else if (was && !now)
        Access::Deactivate(this);
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

Component* GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = Access::AttachRaw(this, std::move(c));
    if (scene_) Engine::Get().Register(raw);
    if (activeInHierarchy()) {
        raw->awoken_ = true;
        raw->Awake();
        if (raw->enabled() && !raw->enableCalled_ && activeInHierarchy()) {
            raw->enableCalled_ = true;
            raw->OnEnable();
        }
    }
    return raw;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    if (!type.create) return nullptr;
    return attach(type.create());
}

// ---- Component and Behaviour ----

Transform& Component::transform() const {
    return owner_->transform();
}
const std::string& Component::name() const {
    return owner_->name();
}

bool Component::isActiveAndEnabled() const {
    return owner_ && owner_->activeInHierarchy() && enabled() && !destroyPending_;
}

void Behaviour::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    GameObject* go = gameObject();
    if (!go || !go->activeInHierarchy() || !awoken_) return;
    if (e && !enableCalled_) {
        enableCalled_ = true;
        OnEnable();
    } else if (!e && enableCalled_) {
        enableCalled_ = false;
        OnDisable();
    }
}

// ---- Access ----

namespace detail {

Component*& Access::registrySlot(Component* c) {
    return Engine::Get().components[c->registryIndex_];
}

Component* Access::AttachRaw(GameObject* g, std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = g;
    g->components_.push_back(std::move(c));
    return raw;
}

void Access::SetScene(GameObject* go, Scene* s) {
    go->scene_ = s;
    for (auto& c : go->children_) SetScene(c.get(), s);
}

void Access::AdoptTree(GameObject* go, Scene* scene) {
    go->scene_ = scene;
    for (auto& c : go->components_) Engine::Get().Register(c.get());
    for (auto& child : go->children_) AdoptTree(child.get(), scene);
}

void Access::Activate(GameObject* go) {
    // Index loops: hooks may add components or children.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c->destroyPending_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
            if (!go->activeInHierarchy()) return;
        }
        if (c->enabled() && !c->enableCalled_) {
            c->enableCalled_ = true;
            c->OnEnable();
            if (!go->activeInHierarchy()) return;
        }
    }
    for (size_t i = 0; i < go->children_.size(); ++i) {
        GameObject* child = go->children_[i].get();
        if (child->activeSelf_ && !child->destroyPending_) Activate(child);
        if (!go->activeInHierarchy()) return;
    }
}

void Access::Deactivate(GameObject* go) {
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            c->OnDisable();
        }
        if (auto* b = dynamic_cast<Behaviour*>(c)) Engine::Get().KillTasks(b, true, true);
    }
    for (size_t i = 0; i < go->children_.size(); ++i) {
        GameObject* child = go->children_[i].get();
        if (child->activeSelf_) Deactivate(child);
    }
}

void Access::DestroyTree(GameObject* go) {
    go->destroyPending_ = true;
    // Index loops: hooks may add components or children, which must be torn down too.
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c->enableCalled_) {
            c->enableCalled_ = false;
            c->OnDisable();
        }
    }
    for (size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c->awoken_) c->OnDestroy();
        if (auto* b = dynamic_cast<Behaviour*>(c)) Engine::Get().KillTasks(b, true, true);
        Engine::Get().Unregister(c);
    }
    for (size_t i = 0; i < go->children_.size(); ++i) DestroyTree(go->children_[i].get());
}

}  // namespace detail

// ---- Instantiate, Destroy ----

namespace {

struct CloneMap final : CopyContext {
    std::unordered_map<const Object*, Object*> map;
    Object* Map(Object* o) const override {
        auto it = map.find(o);
        return it == map.end() ? o : it->second;
    }
};

std::unique_ptr<GameObject> cloneNode(const GameObject* src, CloneMap& m,
                                      std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto dst = std::make_unique<GameObject>(src->name());
    dst->setTag(src->tag());
    dst->setLayer(src->layer());
    Access::SetActiveSelfRaw(dst.get(), src->activeSelf());
    const Transform& st = src->transform();
    dst->transform().setLocalPosition(st.localPosition());
    dst->transform().setLocalRotation(st.localRotation());
    dst->transform().setLocalScale(st.localScale());
    m.map[src] = dst.get();
    for (const auto& c : src->components()) {
        if (Access::destroyPending(const_cast<Component*>(c.get()))) continue;
        const TypeInfo& t = c->type();
        if (!t.create) continue;
        Component* copy = Access::AttachRaw(dst.get(), t.create());
        m.map[c.get()] = copy;
        pairs.emplace_back(c.get(), copy);
    }
    for (const auto& child : src->children()) {
        if (Access::destroyPending(child.get())) continue;
        auto cc = cloneNode(child.get(), m, pairs);
        Access::SetParentRaw(cc.get(), dst.get());
        Access::Children(dst.get()).push_back(std::move(cc));
    }
    return dst;
}

void copyComponentFields(const Component* src, Component* dst, const CopyContext& ctx) {
    const TypeInfo& t = src->type();
    void* s = t.fromComponent(const_cast<Component*>(src));
    void* d = t.fromComponent(dst);
    // Walk the declaring types from the concrete one down to Component.
    for (const TypeInfo* ti = &t; ti; ti = ti->base) {
        for (const FieldInfo& f : ti->fields)
            if (f.copy) f.copy(d, s, ctx);
        if (!ti->base || !ti->toBase) break;
        s = ti->toBase(s);
        d = ti->toBase(d);
    }
}

GameObject* instantiate(const GameObject* original, Transform* parent, bool place, Vec3 pos,
                        Quat rot) {
    if (!original) return nullptr;
    CloneMap m;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::unique_ptr<GameObject> root = cloneNode(original, m, pairs);
    for (auto& [s, d] : pairs) copyComponentFields(s, d, m);
    root->setName(original->name() + "(Clone)");
    GameObject* raw = root.get();
    Scene* scene = parent && parent->gameObject()->scene() ? parent->gameObject()->scene()
                                                           : Engine::Get().sceneForNewObjects();
    if (parent) {
        Access::SetParentRaw(raw, parent->gameObject());
        Access::Children(parent->gameObject()).push_back(std::move(root));
    } else {
        Access::Roots(scene).push_back(std::move(root));
    }
    if (place) {
        raw->transform().setPosition(pos);
        raw->transform().setRotation(rot);
    }
    Access::AdoptTree(raw, scene);
    if (raw->activeInHierarchy()) Access::Activate(raw);
    return raw;
}

}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    return instantiate(original, parent, false, {}, {});
}

GameObject* Instantiate(const GameObject* original, Vec3 position, Quat rotation,
                        Transform* parent) {
    return instantiate(original, parent, true, position, rotation);
}

namespace detail {
namespace {
// Position of `item` among the entries of `list` that a copy keeps (those not being
// destroyed), or -1 when the copy left it out.
template <class T>
int keptIndex(const std::vector<std::unique_ptr<T>>& list, const T* item) {
    int index = 0;
    for (const auto& p : list) {
        if (p.get() == item) return Access::destroyPending(const_cast<T*>(item)) ? -1 : index;
        if (!Access::destroyPending(p.get())) ++index;
    }
    return -1;
}
}  // namespace

Component* CopyCounterpart(const GameObject* original, const GameObject* copy, const Component* c) {
    if (!original || !copy || !c) return nullptr;
    // Child indices from the component's object up to the original root.
    std::vector<int> indices;
    for (const GameObject* g = c->gameObject(); g != original; g = g->parentObject()) {
        if (!g || !g->parentObject()) return nullptr;
        int index = keptIndex(g->parentObject()->children(), g);
        if (index < 0) return nullptr;
        indices.push_back(index);
    }
    const GameObject* target = copy;
    for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
        if (*it >= static_cast<int>(target->children().size())) return nullptr;
        target = target->children()[*it].get();
    }
    int index = keptIndex(c->gameObject()->components(), c);
    if (index < 0 || index >= static_cast<int>(target->components().size())) return nullptr;
    return target->components()[index].get();
}
}  // namespace detail

void Destroy(Object* target) {
    if (!target) return;
    if (auto* g = dynamic_cast<GameObject*>(target)) {
        if (Access::destroyPending(g)) return;
        Access::destroyPending(g) = true;
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        if (Access::destroyPending(c)) return;
        Access::destroyPending(c) = true;
    }
    Engine::Get().pendingDestroy.emplace_back(target);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object;
    while (root->parentObject()) root = root->parentObject();
    Engine& e = Engine::Get();
    if (root->scene() == e.persistentScene() || !root->scene()) return;
    auto& from = Access::Roots(root->scene());
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (it->get() == root) {
            Access::Roots(e.persistentScene()).push_back(std::move(*it));
            from.erase(it);
            break;
        }
    }
    Access::SetScene(root, e.persistentScene());
}

}  // namespace vd
