// The object model: hierarchy, activation, components and copies.
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/reflect.h"
#include "runtime/engine.h"
#include "runtime/moved_objects.h"

namespace vd {

using detail::Access;
using runtime::Engine;
using runtime::Lifecycle;

namespace {
// Never set back here, so an id is not used twice in one run.
uint64_t nextObjectId = 1;
}

// The anchor is shared, so it can outlive the object; the destructor nulls its pointer, which
// tells whoever still holds it that the object is gone.
Object::Object() : anchor_(std::make_shared<detail::Anchor>()), id_(nextObjectId++) {
    anchor_->object = this;
}

Object::~Object() {
    anchor_->object = nullptr;
}

// ---- Transform ----

void Transform::forget(uint8_t what) {
    // Computing a world value asks the parent for its own first, so a value known in a child is
    // known in its parents too. A child that lacks a bit therefore has nothing below it to forget,
    // and the walk goes down only with the bits the child had.
    known_ &= ~what;
    for (const auto& child : owner_->children_) {
        Transform& c = child->transform_;
        if (const uint8_t had = c.known_ & what) c.forget(had);
    }
}

// Fills the cache from a const method. The parent's rotation stands on the left, so the local turn
// is applied first.
Quat Transform::computeRotation() const {
    const Transform* par = parent();
    worldRotation_ = par ? par->rotation() * localRotation_ : localRotation_;
    known_ |= kRotationKnown;
    return worldRotation_;
}

// Multiplies axis by axis and ignores the rotations between levels: a parent scale of (2, 1, 1)
// and a local one of (3, 1, 1) give (6, 1, 1).
Vec3 Transform::computeScale() const {
    const Transform* par = parent();
    worldScale_ = par ? Vec3::Scale(par->lossyScale(), localScale_) : localScale_;
    known_ |= kScaleKnown;
    return worldScale_;
}

namespace {
bool Finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
// What turning a finite vector by the identity gives (see Quat's operator*).
Vec3 PlusZero(Vec3 v) {
    // Adding +0 turns -0 into +0 and leaves other finite values as they are, so the shortcut
    // matches the full formula to the bit.
    return {v.x + 0.0f, v.y + 0.0f, v.z + 0.0f};
}
// Deeper hierarchies are mapped back by recursion.
constexpr int kShortChain = 16;
}  // namespace

Vec3 Transform::TransformPoint(Vec3 p) const {
    // Through a run of plain levels a point only gains offsets. A sum with anything not finite
    // is not finite, so a finite end of the run shows that every level of it was given a
    // finite point and took the shortcut; otherwise the walk is done again level by level.
    Vec3 q = p;
    // Goes from this level up to the root; q is in the space of t before a step and in that of its
    // parent after it. Offsets of (1, 0, 0) and (2, 0, 0) on two plain levels take (5, 0, 0) to
    // (8, 0, 0).
    for (const Transform* t = this; t;) {
        if (t->plain_) {
            q = t->localPosition_ + PlusZero(q);
            t = t->parent();
            if (t && t->plain_) continue;
            // Restarts from the original p, since q may already hold the result of a shortcut that
            // did not apply.
            if (!Finite(q)) return TransformPointByLevel(p);
        } else {
            // Scale, then rotation, then offset; InverseLevel and the subtraction before it undo
            // these in the opposite order.
            q = t->localPosition_ + t->localRotation_ * Vec3::Scale(t->localScale_, q);
            t = t->parent();
        }
    }
    return q;
}

// The same walk with the finite test made at each level. TransformPoint falls back on it, so both
// must give equal results for finite points.
Vec3 Transform::TransformPointByLevel(Vec3 p) const {
    for (const Transform* t = this; t; t = t->parent()) {
        // A scale of exactly 1 leaves a finite point as it is.
        if (t->plain_ && Finite(p))
            p = t->localPosition_ + PlusZero(p);
        else
            p = t->localPosition_ + t->localRotation_ * Vec3::Scale(t->localScale_, p);
    }
    return p;
}

Vec3 Transform::InverseTransformPoint(Vec3 p) const {
    // From the root down, like the recursion below; as above, a run of plain levels is checked
    // once, at its end.
    const Transform* chain[kShortChain];
    int n = 0;
    for (const Transform* t = this; t; t = t->parent()) {
        // Sixteen levels fit in the array; a seventeenth hands the whole point over to the
        // recursion.
        if (n == kShortChain) return InverseTransformPointByLevel(p);
        chain[n++] = t;
    }
    Vec3 q = p;
    while (n > 0) {
        // The chain was filled from this transform upwards, so taking it from the back starts at
        // the root.
        const Transform* t = chain[--n];
        const Vec3 d = q - t->localPosition_;
        if (t->plain_) {
            q = PlusZero(d);
            if (n > 0 && chain[n - 1]->plain_) continue;
            if (!Finite(q)) return InverseTransformPointByLevel(p);
        } else {
            q = t->InverseLevel(d);
        }
    }
    return q;
}

// The parent maps the point into its own space first, then this level removes its offset, rotation
// and scale.
Vec3 Transform::InverseTransformPointByLevel(Vec3 p) const {
    const Transform* par = parent();
    Vec3 q = par ? par->InverseTransformPointByLevel(p) : p;
    const Vec3 d = q - localPosition_;
    if (plain_ && Finite(d)) return PlusZero(d);
    return InverseLevel(d);
}

// Takes a vector whose offset is already removed. An axis with scale 0 has no inverse and gives 0:
// with scale (2, 1, 0), a turned-back (6, 5, 3) becomes (3, 5, 0).
Vec3 Transform::InverseLevel(Vec3 d) const {
    Vec3 r = localRotation_.inverse() * d;
    // Dividing by a scale of 1 is exact, and most scales are 1.
    auto div = [](float a, float s) { return s == 1 ? a : s != 0 ? a / s : 0.0f; };
    return {div(r.x, localScale_.x), div(r.y, localScale_.y), div(r.z, localScale_.z)};
}

// World positions are not cached like rotation and scale, so each call walks up the parents. The
// local position is already in the parent's space, which is why the walk starts there.
Vec3 Transform::position() const {
    const Transform* par = parent();
    return par ? par->TransformPoint(localPosition_) : localPosition_;
}

// Children keep their local positions and so move along; no cached rotation or scale depends on a
// position, so nothing is forgotten.
void Transform::setPosition(Vec3 p) {
    const Transform* par = parent();
    localPosition_ = par ? par->InverseTransformPoint(p) : p;
    moved();
}

// Keeps the world z, not the local one. With a plain root parent at (10, 0, 2) and a local z of 3,
// the world z is 5, and moving to x 15, y 4 stores the local position (5, 4, 3).
void Transform::setPositionXY(float x, float y) {
    const Transform* par = parent();
    if (!par) {
        localPosition_ = {x, y, localPosition_.z};
        moved();
        return;
    }
    // Through parents that are all plain, the walk up for the z and the walk down for the new
    // local position are the ones TransformPoint and InverseTransformPoint make, on one chain.
    const Transform* chain[kShortChain];
    int n = 0;
    Vec3 q = localPosition_;
    for (const Transform* t = par; t; t = t->parent()) {
        // One level that turns or scales, or a chain that is too long, sends the call through the
        // general path.
        if (n == kShortChain || !t->plain_) return setPosition({x, y, position().z});
        chain[n++] = t;
        q = t->localPosition_ + PlusZero(q);
    }
    if (Finite(q)) {
        Vec3 v{x, y, q.z};
        // Counts down from the root to the parent, taking away the offsets that the walk up added.
        for (int i = n; i > 0;) v = PlusZero(v - chain[--i]->localPosition_);
        if (Finite(v)) {
            localPosition_ = v;
            moved();
            return;
        }
    }
    setPosition({x, y, position().z});
}

// The inverse of the parent's rotation cancels it, so that the product in computeRotation comes
// out as q again. The plain flag is renewed because the local rotation was written directly.
void Transform::setRotation(Quat q) {
    const Transform* par = parent();
    localRotation_ = par ? par->rotation().inverse() * q : q;
    notePlain();
    forget(kRotationKnown);
    moved();
}

// A local delta is turned by the world rotation but not scaled, so its length does not depend on
// the scale.
void Transform::Translate(Vec3 delta, bool world) {
    setPosition(position() + (world ? delta : rotation() * delta));
}

void Transform::Rotate(Vec3 euler) {
    // The new turn stands on the right, so it is about the object's own axes.
    setLocalRotation(localRotation_ * Quat::Euler(euler));
}

int Transform::childCount() const {
    return static_cast<int>(owner_->children_.size());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &owner_->children_[index]->transform_;
}

// Takes the first matching child at each level and does not go back to try a later one of the same
// name. Inactive children are found too, while those being destroyed are passed over.
Transform* Transform::Find(const std::string& path) const {
    const GameObject* cur = owner_;
    size_t start = 0;
    // The equality lets the empty part after a trailing slash be looked up as a name as well.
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

// A transform counts as a child of itself, which SetParent relies on to refuse parenting an object
// to itself.
bool Transform::IsChildOf(const Transform* t) const {
    for (const Transform* p = this; p; p = p->parent())
        if (p == t) return true;
    return false;
}

// Takes the object out of its old list, puts it last in the new one, and runs activation hooks
// only at the end, when parent, scene and placement are settled, since a hook may read all of
// them.
void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* self = owner_;
    GameObject* np = newParent ? newParent->owner_ : nullptr;
    if (np == self->parent_) return;
    if (np && newParent->IsChildOf(this)) return;  // would make a loop
    // World values must be read while the old parent is still in place.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    bool wasActive = self->activeInHierarchy();

    // An object without a parent is owned by the root list of its scene.
    auto& from = self->parent_ ? self->parent_->children_
                               : Access::Roots(self->scene_ ? self->scene_
                                                            : Engine::Get().sceneForNewObjects());
    // Keeps the object alive between the two lists; dropping the pointer would destroy the whole
    // tree.
    std::unique_ptr<GameObject> holder;
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (it->get() == self) {
            holder = std::move(*it);
            from.erase(it);
            break;
        }
    }
    // Nothing has been changed up to here when the object is not in the list it should be in.
    if (!holder) return;
    // The count covers the whole tree being moved, so it is taken off the old ancestors and added
    // to the new ones.
    const int links = self->linksBelow_;
    if (links && self->parent_) Access::CountLinks(self->parent_, -links);
    Scene* targetScene =
        np ? np->scene_ : (self->scene_ ? self->scene_ : Engine::Get().sceneForNewObjects());
    auto& to = np ? np->children_ : Access::Roots(targetScene);
    to.push_back(std::move(holder));
    self->parent_ = np;
    if (links && np) Access::CountLinks(np, links);
    self->refreshActiveChain();
    if (targetScene != self->scene_) Access::SetScene(self, targetScene);
    // The cached values below were worked out under the old parent.
    forget(kRotationKnown | kScaleKnown);
    moved();

    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        // Dividing by the new parent's scale keeps the world scale: 6 under a parent of 2 is
        // stored as 3. Under a parent scale of 0 the world value itself is stored.
        Vec3 ps = np ? np->transform_.lossyScale() : Vec3::one();
        auto div = [](float a, float s) { return s != 0 ? a / s : a; };
        localScale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
        notePlain();
        forget(kScaleKnown);
    }
    // An object that is active both before and after the move gets no hooks.
    bool nowActive = self->activeInHierarchy();
    Lifecycle& life = Engine::Get().lifecycle();
    if (!wasActive && nowActive)
        life.ActivateTree(self);
    else if (wasActive && !nowActive)
        life.DeactivateTree(self);
}

// ---- GameObject ----

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
// Without this the moved list would keep a pointer to freed memory.
GameObject::~GameObject() {
    runtime::MovedObjects::Forget(this);
}

// Derives the flag from the parent's, which must be right already, and then passes it down, so it
// has to run after each change of parent or of the object's own flag.
void GameObject::refreshActiveChain() {
    const bool chain = activeSelf_ && (!parent_ || parent_->activeChain_);
    activeChain_ = chain;
    for (auto& c : children_) c->refreshActiveChain();
}

// Ownership goes to the parent's child list or to the scene's roots, and the returned pointer only
// refers to it. A parent without a scene leaves the new object with the scene for new objects.
GameObject* GameObject::Create(const std::string& name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(name);
    GameObject* go = owned.get();
    Scene* scene = parent && parent->gameObject()->scene_ ? parent->gameObject()->scene_
                                                          : Engine::Get().sceneForNewObjects();
    if (parent) {
        go->parent_ = parent->gameObject();
        go->activeChain_ = go->parent_->activeChain_;
        parent->gameObject()->children_.push_back(std::move(owned));
    } else {
        Access::Roots(scene).push_back(std::move(owned));
    }
    go->scene_ = scene;
    return go;
}

namespace {
// The first part of the path names a root and the rest goes through Transform::Find, which ignores
// activation, so the object found is tested again here. If that fails, the next root of the same
// name is tried.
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

// Searches depth first: a match below an earlier object wins over a later sibling of the same
// name.
GameObject* findByName(const std::vector<std::unique_ptr<GameObject>>& list, const std::string& n) {
    for (const auto& g : list) {
        if (g->name() == n && g->activeInHierarchy()) return g.get();
        if (GameObject* f = findByName(g->children(), n)) return f;
    }
    return nullptr;
}
}  // namespace

// The active scene comes before the persistent one. A slash makes the text a path from a root,
// while a plain name may match at any depth.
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

// The object's own flag can change without effect on the hierarchy: under an inactive parent both
// was and now are false, and no hook runs.
void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool was = activeInHierarchy();
    activeSelf_ = active;
    // Must come before now is read and before the hooks, which test the refreshed flags all down
    // the tree.
    refreshActiveChain();
    transform_.moved();
    bool now = activeInHierarchy();
    Lifecycle& life = Engine::Get().lifecycle();
    if (!was && now)
        life.ActivateTree(this);
    else if (was && !now)
        life.DeactivateTree(this);
}

// Names joined from the root down, the form that Find takes.
std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

// The owner is set before Attached runs, because that looks at the object and may call Awake and
// OnEnable at once. On an active object the caller therefore gets a component that is already
// awake.
Component* GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = Access::AttachRaw(this, std::move(c));
    Engine::Get().lifecycle().Attached(this, raw);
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

// The owner is null until the component is attached, which counts as not active.
bool Component::isActiveAndEnabled() const {
    return owner_ && owner_->activeInHierarchy() && enabled() && !life_.destroyPending;
}

void Behaviour::setEnabled(bool e) {
    if (enabled_ == e) return;
    // Stored before the call, since EnabledChanged reads the new value to choose between enabling
    // and disabling.
    enabled_ = e;
    Engine::Get().lifecycle().EnabledChanged(this);
}

// ---- Access ----

namespace detail {

// Sets the owner and takes ownership without registering or waking the component, so that a copy
// can be built in full first.
Component* Access::AttachRaw(GameObject* g, std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = g;
    g->components_.push_back(std::move(c));
    return raw;
}

// Sets only the child's side of the link; the caller must also put the child into the parent's
// list. No hooks run.
void Access::SetParentRaw(GameObject* child, GameObject* parent) {
    child->parent_ = parent;
    if (child->linksBelow_ && parent) CountLinks(parent, child->linksBelow_);
    child->transform_.forget(Transform::kRotationKnown | Transform::kScaleKnown);
    child->refreshActiveChain();
}

// Adds n to g and each ancestor; n is negative when a tree is taken away.
void Access::CountLinks(GameObject* g, int n) {
    for (; g; g = g->parent_) g->linksBelow_ += n;
}

void Access::SetActiveSelfRaw(GameObject* g, bool a) {
    g->activeSelf_ = a;
    g->refreshActiveChain();
}

void Access::SetScene(GameObject* go, Scene* s) {
    go->scene_ = s;
    for (auto& c : go->children_) SetScene(c.get(), s);
}

// Registers an object's components before those of its children. Registration hands out the order
// numbers by which RunStarts sorts, so parents start first.
void Access::AdoptTree(GameObject* go, Scene* scene) {
    go->scene_ = scene;
    Lifecycle& life = Engine::Get().lifecycle();
    for (auto& c : go->components_) life.Register(c.get());
    for (auto& child : go->children_) AdoptTree(child.get(), scene);
}

}  // namespace detail

// ---- Instantiate, Destroy ----

namespace {

// Redirects references while fields are copied: one to an object inside the copied tree becomes
// its copy, and one to anything else stays as it is.
struct CloneMap final : CopyContext {
    std::unordered_map<const Object*, Object*> map;
    Object* Map(Object* o) const override {
        auto it = map.find(o);
        return it == map.end() ? o : it->second;
    }
};

// Builds the tree without hooks or field values. It records each component with its copy in pairs
// and each object in the map, so that the fields can be copied once everything exists.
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
        // keptIndex skips the same entries, and CopyCounterpart depends on that to match
        // positions.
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
        // The child's own tree is complete by now, so its active flags are refreshed down to the
        // leaves under the new parent.
        Access::SetParentRaw(cc.get(), dst.get());
        Access::Children(dst.get()).push_back(std::move(cc));
    }
    return dst;
}

// The copy function of a field expects a pointer to the type that declares it, so both pointers
// are converted with toBase at each step up. Fields without a copy function keep what the new
// component was created with.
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
    // Waits until the whole tree is cloned, because a field may refer to an object that comes
    // later in it.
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
    // Done after parenting, since the given place is in world space, and before activation, so
    // that Awake already sees it.
    if (place) {
        raw->transform().setPosition(pos);
        raw->transform().setRotation(rot);
    }
    // Registering comes before waking, so that the components are in the registry when their hooks
    // run.
    Access::AdoptTree(raw, scene);
    if (raw->activeInHierarchy()) Engine::Get().lifecycle().ActivateTree(raw);
    return raw;
}

}  // namespace

// The local transform is kept as copied, so it now counts from the new parent.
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
    // In a list a, b, c where b is being destroyed, c has index 1 because the copy has no b.
    int index = 0;
    for (const auto& p : list) {
        if (p.get() == item) return Access::destroyPending(const_cast<T*>(item)) ? -1 : index;
        if (!Access::destroyPending(p.get())) ++index;
    }
    return -1;
}
}  // namespace

// Finds the matching component by position, not by name. The result is null when c does not lie
// under the original, when it or an object on the way is being destroyed, or when the copy has no
// such index.
Component* CopyCounterpart(const GameObject* original, const GameObject* copy, const Component* c) {
    if (!original || !copy || !c) return nullptr;
    // Child indices from the component's object up to the original root.
    std::vector<int> indices;
    for (const GameObject* g = c->gameObject(); g != original; g = g->parentObject()) {
        // Reaching the top without meeting the original means that c belongs to another tree.
        if (!g || !g->parentObject()) return nullptr;
        int index = keptIndex(g->parentObject()->children(), g);
        if (index < 0) return nullptr;
        indices.push_back(index);
    }
    const GameObject* target = copy;
    // The indices were gathered from the leaf up, so they are followed in reverse from the copy's
    // root.
    for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
        if (*it >= static_cast<int>(target->children().size())) return nullptr;
        target = target->children()[*it].get();
    }
    int index = keptIndex(c->gameObject()->components(), c);
    if (index < 0 || index >= static_cast<int>(target->components().size())) return nullptr;
    return target->components()[index].get();
}
}  // namespace detail

// Moves the whole tree that holds the object, since only roots belong directly to a scene. No
// hooks run, and pointers to the objects stay valid because just the owning pointer moves.
void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object;
    while (root->parentObject()) root = root->parentObject();
    Engine& e = Engine::Get();
    // Once this is passed the two root lists are different ones, so the push_back below cannot
    // invalidate the iterator into the old list.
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
