#include "runtime/physics/physics_world.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "runtime/engine.h"
#include "runtime/moved_objects.h"
#include "runtime/physics/box2d_vectors.h"
#include "runtime/physics/free_flight.h"
#include "runtime/physics/layer_table.h"
#include "runtime/physics/shape_builder.h"
#include "runtime/physics/shape_overlap.h"

namespace vd::runtime {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kFriction = 0.4f;
const Vec2 kDefaultGravity{0, -9.81f};

bool InRange(int layer) {
    return layer >= 0 && layer < 32;
}

}  // namespace

PhysicsWorld::PhysicsWorld() : engine_(Engine::Get()) {
    MakeWorld();
    Engine& e = engine_;
    e.hooks().physics.push_back(
        [](double dt) { PhysicsWorld::Get().Step(static_cast<float>(dt)); });
    e.hooks().onReset.push_back([] { PhysicsWorld::Get().Reset(); });
}

void PhysicsWorld::MakeWorld() {
    world_ = std::make_unique<b2World>(B2(gravity));
    resting_.Clear();
    verdicts_.Clear();
    queries_.Clear();
    stale_.clear();
    world_->SetContactListener(&contacts_);
    world_->SetContactFilter(&contacts_);
    // A sleeping body is skipped by Box2D's contact update, so a trigger moved onto it by its
    // transform would never be noticed.
    world_->SetAllowSleeping(false);
}

void PhysicsWorld::Reset() {
    for (auto& cs : colliders_) cs->collider->shapeHandle = nullptr;
    for (auto& bs : bodies_) bs->rb->bodyHandle = nullptr;
    for (auto& [g, link] : links_) {
        detail::Access::physicsLink(const_cast<GameObject*>(g)) = nullptr;
        detail::Access::CountLinks(const_cast<GameObject*>(g), -1);
    }
    links_.clear();
    objectsWithBody_ = 0;
    colliders_.clear();
    checks_.clear();
    emptyChecks_ = 0;
    offTable_ = 0;
    bodies_.clear();
    massDirty_.clear();
    ForgetDeferred();
    registrationChanged_ = changedSinceStep_ = true;
    gravity = kDefaultGravity;
    queriesHitTriggers = true;
    freeFlight = true;
    flyers_.clear();
    moving_.clear();
    world_.reset();
    contacts_.Clear();
    MakeWorld();
    LayerTable::Get().ResetMatrix();
}

// ---- registration ----

PhysicsWorld::ObjectLink& PhysicsWorld::MakeLink(GameObject* g) {
    if (ObjectLink* link = LinkOf(g)) return *link;
    ObjectLink& link = links_[g];
    detail::Access::physicsLink(g) = &link;
    detail::Access::CountLinks(g, 1);
    return link;
}

void PhysicsWorld::TrimLink(GameObject* g) {
    ObjectLink* link = LinkOf(g);
    if (!link || link->body || !link->colliders.empty()) return;
    detail::Access::physicsLink(g) = nullptr;
    detail::Access::CountLinks(g, -1);
    links_.erase(g);
}

void PhysicsWorld::AddCollider(Collider2D* c) {
    if (StateOf(c)) return;
    auto cs = std::make_unique<ColliderState>();
    cs->collider = c;
    cs->id = c->instanceId();
    cs->kind = KindOf(*c);
    cs->layer = c->gameObject()->layer();
    c->shapeHandle = cs.get();
    QuickCheck q;
    q.collider = c;
    q.transform = &c->transform();
    q.state = cs.get();
    cs->check = checks_.size();
    checks_.push_back(q);
    MakeLink(c->gameObject()).colliders.push_back(cs.get());
    colliders_.push_back(std::move(cs));
    registrationChanged_ = changedSinceStep_ = true;
}

void PhysicsWorld::RemoveCollider(Collider2D* c) {
    ColliderState* cs = StateOf(c);
    if (!cs) return;
    contacts_.Forget(*cs);  // before the fixtures go, so their ends are not counted twice
    resting_.Remove(*cs);
    if (cs->attached) std::erase(cs->attached->riders, cs);
    for (uint32_t left = deferredLayers_; left; left &= left - 1)
        std::erase(deferred_[std::countr_zero(left)], cs);
    DestroyFixtures(*cs);
    if (cs->ownsBody && cs->body) world_->DestroyBody(cs->body);
    c->shapeHandle = nullptr;
    if (ObjectLink* link = LinkOf(c->gameObject())) {
        std::erase(link->colliders, cs);
        TrimLink(c->gameObject());
    }
    // The colliders stand in the order of their checks, less the empty ones: its place is
    // at most that many before its check's.
    const size_t from = std::min(cs->check - std::min(cs->check, emptyChecks_), colliders_.size());
    // Its check is left empty: moving a thousand checks down for each arrow that goes costs
    // more than skipping the few empty ones until they are swept out together.
    checks_[cs->check] = QuickCheck{};
    if (++emptyChecks_ * 4 > checks_.size()) SweepChecks();
    auto same = [cs](const auto& p) { return p.get() == cs; };
    auto it = std::find_if(colliders_.begin() + from, colliders_.end(), same);
    if (it == colliders_.end()) it = std::find_if(colliders_.begin(), colliders_.end(), same);
    if (it != colliders_.end()) colliders_.erase(it);
    registrationChanged_ = changedSinceStep_ = true;
}

void PhysicsWorld::SweepChecks() {
    std::erase_if(checks_, [](const QuickCheck& q) { return !q.state; });
    for (size_t i = 0; i < checks_.size(); ++i) checks_[i].state->check = i;
    emptyChecks_ = 0;
}

void PhysicsWorld::AddBody(Rigidbody2D* rb) {
    if (StateOf(rb)) return;
    auto bs = std::make_unique<BodyState>();
    bs->rb = rb;
    bs->transform = &rb->transform();
    bs->pose = bs->seen = ComputeWorldPose(*bs->transform);
    b2BodyDef def;
    def.type = ToBox2D(rb->bodyType);
    def.position = B2(bs->pose.position);
    def.angle = bs->angleOfPose.Of(bs->pose.rotation);
    if (rb->bodyType != RigidbodyType2D::Static) {
        def.linearVelocity = B2(rb->pendingVelocity);
        def.angularVelocity = rb->pendingAngularVelocity * kDeg2Rad;
    }
    def.gravityScale = rb->gravityScale;
    def.linearDamping = rb->drag;
    def.angularDamping = rb->angularDrag;
    def.fixedRotation = rb->freezeRotation;
    bs->body = world_->CreateBody(&def);
    bs->position = bs->body->GetPosition();
    bs->angle = bs->body->GetAngle();
    bs->type = rb->bodyType;
    bs->gravityScale = rb->gravityScale;
    bs->drag = rb->drag;
    bs->angularDrag = rb->angularDrag;
    bs->freezeRotation = rb->freezeRotation;
    bs->mass = rb->mass;
    rb->bodyHandle = bs.get();
    ObjectLink& link = MakeLink(rb->gameObject());
    if (!link.body) {
        link.body = bs.get();
        ++objectsWithBody_;
    }
    bodies_.push_back(std::move(bs));
    MarkReattach(rb->gameObject());  // colliders below it move onto it at the next sync
    registrationChanged_ = changedSinceStep_ = true;
}

namespace {
// Whether a rigid body of the object other than `rb` is registered.
bool OtherBodyOn(const Rigidbody2D* rb) {
    for (const auto& c : rb->gameObject()->components()) {
        if (c.get() == rb) continue;
        if (const auto* other = detail::ComponentAs<Rigidbody2D>(c.get());
            other && other->bodyHandle)
            return true;
    }
    return false;
}
}  // namespace

void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
    BodyState* bs = StateOf(rb);
    if (!bs) return;
    // Kept for reading while the body is away, and restored when it comes back.
    rb->pendingVelocity = V(bs->body->GetLinearVelocity());
    rb->pendingAngularVelocity = bs->body->GetAngularVelocity() * kRad2Deg;
    for (ColliderState* cs : bs->riders) {
        DestroyFixtures(*cs);
        cs->attached = nullptr;
        cs->body = nullptr;
        QuickCheck& q = checks_[cs->check];
        q.applies = false;  // to be built again, and its check not to look at the body gone
        q.body = nullptr;
        q.ownBody = nullptr;
    }
    world_->DestroyBody(bs->body);
    rb->bodyHandle = nullptr;
    ObjectLink* link = LinkOf(rb->gameObject());
    if (link && link->body == bs) {
        link->body = nullptr;
        --objectsWithBody_;
        // Almost always the object's only body: then there is no other to look for.
        if (OtherBodyOn(rb)) {
            for (auto& other : bodies_) {
                if (other.get() == bs || other->rb->gameObject() != rb->gameObject()) continue;
                if (!link->body) {
                    link->body = other.get();
                    ++objectsWithBody_;
                }
                other->moved = true;  // its object's moves were marked on the one that left
            }
        }
        TrimLink(rb->gameObject());
    }
    std::erase(massDirty_, bs);
    if (auto it = std::find_if(bodies_.begin(), bodies_.end(),
                               [bs](const auto& p) { return p.get() == bs; });
        it != bodies_.end())
        bodies_.erase(it);
    MarkReattach(rb->gameObject());
    registrationChanged_ = changedSinceStep_ = true;
}

// ---- keeping Box2D in step with the objects ----

bool PhysicsWorld::ApplyFields(BodyState& bs) {
    if (FieldsApplied(bs)) return false;
    const Rigidbody2D& rb = *bs.rb;
    b2Body* b = bs.body;
    if (rb.bodyType != bs.type) {
        b->SetType(ToBox2D(rb.bodyType));
        bs.type = rb.bodyType;
        bs.massDirty = true;
    }
    if (rb.gravityScale != bs.gravityScale) b->SetGravityScale(bs.gravityScale = rb.gravityScale);
    if (rb.drag != bs.drag) b->SetLinearDamping(bs.drag = rb.drag);
    if (rb.angularDrag != bs.angularDrag) b->SetAngularDamping(bs.angularDrag = rb.angularDrag);
    if (rb.freezeRotation != bs.freezeRotation) {
        b->SetFixedRotation(bs.freezeRotation = rb.freezeRotation);
        bs.massDirty = true;
    }
    if (rb.mass != bs.mass) bs.massDirty = true;
    if (bs.massDirty) UpdateMass(bs);
    return true;
}

void PhysicsWorld::MarkMassDirty(BodyState& bs) {
    bs.massDirty = true;
    massDirty_.push_back(&bs);
}

void PhysicsWorld::UpdateMass(BodyState& bs) {
    bs.massDirty = false;
    bs.mass = bs.rb->mass;
    b2Body* b = bs.body;
    if (b->GetType() != b2_dynamicBody) return;
    // Fixtures have density 1, so Box2D's mass is the area: scale it to the body's mass.
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    const float mass = bs.rb->mass > 0 ? bs.rb->mass : 1e-3f;
    if (b->GetFixtureList() && md.mass > 0) {
        md.I *= mass / md.mass;
    } else {
        md.center.SetZero();
        md.I = 0;
    }
    md.mass = mass;
    b->SetMassData(&md);
}

bool PhysicsWorld::SyncBody(BodyState& bs) {
    // Nothing above it moved: its transform is where the body was last put or left.
    if (!bs.moved && objectsWithBody_ == bodies_.size()) {
        const bool changed = !FieldsApplied(bs) && ApplyFields(bs);
        changedSinceStep_ |= changed;
        return changed;
    }
    bs.moved = false;
    // The rigid body's fields are asked for while the walk up its parents runs: applying them
    // moves no transform, so the pose is the same worked out before or after.
    __builtin_prefetch(&bs.rb->bodyType);
    const WorldPose& pose = bs.seen = ComputeWorldPose(*bs.transform);
    const bool changed = !FieldsApplied(bs) && ApplyFields(bs);
    changedSinceStep_ |= changed;
    if (pose == bs.pose) return changed;
    bs.body->SetTransform(B2(pose.position), bs.angleOfPose.Of(pose.rotation));
    for (ColliderState* cs : bs.riders) queries_.Mark(*cs);
    bs.pose = pose;
    bs.position = bs.body->GetPosition();
    bs.angle = bs.body->GetAngle();
    changedSinceStep_ = true;
    return true;
}

BodyState* PhysicsWorld::FindAttachment(const Collider2D& c) const {
    if (objectsWithBody_ == 0) return nullptr;
    for (const GameObject* g = c.gameObject(); g; g = g->parentObject())
        if (const ObjectLink* link = LinkOf(g); link && link->body) return link->body;
    return nullptr;
}

void PhysicsWorld::DestroyFixtures(ColliderState& cs) {
    if (cs.body) {
        for (b2Fixture* f : cs.fixtures) cs.body->DestroyFixture(f);
    }
    if (cs.attached && !cs.fixtures.empty()) MarkMassDirty(*cs.attached);
    if (!cs.fixtures.empty()) ++cs.fixturesMade;
    if (!cs.fixtures.empty() && !InRange(cs.layer)) --offTable_;
    queries_.Remove(cs);
    cs.fixtures.clear();
    cs.built = false;
}

void PhysicsWorld::Build(ColliderState& cs, BodyState* attach, const WorldPose& pose) {
    DestroyFixtures(cs);
    Collider2D& c = *cs.collider;
    cs.params.Read(c, cs.kind);
    cs.pose = pose;
    cs.nearMap.valid = false;
    if (cs.attached != attach) {
        if (cs.attached) std::erase(cs.attached->riders, &cs);
        if (attach) attach->riders.push_back(&cs);
        cs.attached = attach;
    }
    if (attach) {
        if (cs.ownsBody && cs.body) world_->DestroyBody(cs.body);
        cs.ownsBody = false;
        cs.body = attach->body;
        const b2Transform& xf = cs.body->GetTransform();
        cs.framePosition = V(xf.p);
        cs.frameCos = xf.q.c;
        cs.frameSin = xf.q.s;
        cs.map = MapInFrame(pose, cs.framePosition, cs.frameCos, cs.frameSin);
        MarkMassDirty(*attach);
    } else {
        const float angle = cs.angleOfPose.Of(pose.rotation);
        if (cs.ownsBody && cs.body) {
            cs.body->SetTransform(B2(pose.position), angle);
        } else {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = B2(pose.position);
            def.angle = angle;
            def.enabled = false;  // until a dynamic collider may meet it
            cs.body = world_->CreateBody(&def);
            cs.ownsBody = true;
        }
        cs.map = MapInFrame(pose, Vec2(pose.position), angle);
    }
    ShapeSet set = BuildShapes(cs.kind, cs.params, cs.map);
    b2FixtureDef fd;
    fd.isSensor = cs.params.isTrigger;
    fd.density = attach ? 1.0f : 0.0f;
    fd.friction = kFriction;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&cs);
    auto add = [&](const b2Shape& s) {
        fd.shape = &s;
        cs.fixtures.push_back(cs.body->CreateFixture(&fd));
    };
    for (const auto& s : set.polygons) add(s);
    for (const auto& s : set.circles) add(s);
    for (const auto& s : set.edges) add(s);
    ++cs.fixturesMade;
    if (!cs.fixtures.empty() && !InRange(cs.layer)) ++offTable_;
    cs.built = true;
    queries_.Mark(cs);
}

// Inline: the sync before a query asks both of every collider.
inline bool PhysicsWorld::FrameUnchanged(const QuickCheck& q) {
    if (!q.body) return true;
    const b2Transform& xf = q.body->GetTransform();
    return V(xf.p) == q.framePosition && xf.q.c == q.frameCos && xf.q.s == q.frameSin;
}

inline bool PhysicsWorld::FieldsUnchanged(const QuickCheck& q) {
    if (!q.applies) return false;
    const Collider2D& c = *q.collider;
    if (c.isTrigger != q.isTrigger || !(c.offset == q.offset)) return false;
    if (q.box) return static_cast<const BoxCollider2D&>(c).size == q.size;
    return static_cast<const CircleCollider2D&>(c).radius == q.radius;
}

bool PhysicsWorld::Unchanged(const QuickCheck& q, const WorldPose& pose) {
    return pose == q.pose && !q.reattach && q.collider->gameObject()->layer() == q.layer &&
           FieldsUnchanged(q) && FrameUnchanged(q);
}

void PhysicsWorld::Remember(QuickCheck& q) {
    const ColliderState& cs = *q.state;
    q.pose = cs.pose;
    q.reattach = cs.reattach;
    q.layer = cs.layer;
    q.applies = cs.built && (cs.kind == ShapeKind::Box || cs.kind == ShapeKind::Circle);
    q.box = cs.kind == ShapeKind::Box;
    q.isTrigger = cs.params.isTrigger;
    q.offset = cs.params.offset;
    q.size = cs.params.size;
    q.radius = cs.params.radius;
    q.body = cs.attached ? cs.body : nullptr;
    q.ownBody = cs.attached && cs.attached->transform == q.transform ? cs.attached : nullptr;
    q.framePosition = cs.framePosition;
    q.frameCos = cs.frameCos;
    q.frameSin = cs.frameSin;
}

bool PhysicsWorld::SyncCollider(ColliderState& cs, const WorldPose& pose) {
    Collider2D& c = *cs.collider;
    bool changed = false;
    const int layer = c.gameObject()->layer();
    if (layer != cs.layer) {
        if (!cs.fixtures.empty()) offTable_ += !InRange(layer) - !InRange(cs.layer);
        cs.layer = layer;
        for (b2Fixture* f : cs.fixtures) f->Refilter();
        queries_.Mark(cs);
        changed = true;
    }
    const bool shapeChanged = !cs.built || !cs.params.Matches(c, cs.kind);
    // A collider that turns into a trigger (or back) meets its neighbours anew.
    if (cs.built && c.isTrigger != cs.params.isTrigger) contacts_.Forget(cs);

    BodyState* attach = cs.attached;
    if (!cs.built || pose.parents != cs.pose.parents || cs.reattach) {
        attach = FindAttachment(c);
        cs.reattach = false;
    }
    if (shapeChanged || attach != cs.attached) {
        Build(cs, attach, pose);
        return true;
    }
    if (attach) {
        const b2Transform& xf = cs.body->GetTransform();
        if (pose == cs.pose && V(xf.p) == cs.framePosition && xf.q.c == cs.frameCos &&
            xf.q.s == cs.frameSin)
            return changed;
        // Fixtures ride on the body; only a move relative to it needs new ones.
        const FrameInputs in = FrameInputs::Of(pose, V(xf.p), xf.q.c, xf.q.s);
        if (!in.Same(cs.nearMap)) {
            PlaneMap map = MapInFrame(pose, V(xf.p), xf.q.c, xf.q.s);
            if (!map.Near(cs.map)) {
                Build(cs, attach, pose);
                return true;
            }
            cs.nearMap = in;
        }
        cs.pose = pose;
        cs.framePosition = V(xf.p);
        cs.frameCos = xf.q.c;
        cs.frameSin = xf.q.s;
        return changed;
    }
    if (pose == cs.pose) return changed;
    const float angle = cs.angleOfPose.Of(pose.rotation);
    // Moving and turning in the plane only moves the body; scaling or tilting needs new shapes.
    const FrameInputs in = FrameInputs::OfOwnBody(pose, angle);
    if (!in.Same(cs.nearMap)) {
        if (!MapInFrame(pose, Vec2(pose.position), angle).Near(cs.map)) {
            Build(cs, nullptr, pose);
            return true;
        }
        cs.nearMap = in;
    }
    cs.body->SetTransform(B2(pose.position), angle);
    queries_.Mark(cs);
    cs.pose = pose;
    return true;
}

bool PhysicsWorld::SyncOne(QuickCheck& q, const WorldPose* known) {
    q.dirty = false;
    const WorldPose pose = known ? *known : ComputeWorldPose(*q.transform);
    if (Unchanged(q, pose)) return false;
    const bool changed = SyncCollider(*q.state, pose);
    Remember(q);
    changedSinceStep_ |= changed;
    return changed;
}

namespace {
// Depth first, parents before children: a body moves before the colliders on it. Only the
// objects that hold a link or have one below are met: most of an enemy's sixty objects
// (sprites, effects, stuck arrows' parts) hold none.
// Asks for the object's link and count ahead of the walk reaching it: the objects are
// scattered, and each visit waits for the last.
void PrefetchLinks(const GameObject* g) {
    __builtin_prefetch(&detail::Access::physicsLink(const_cast<GameObject*>(g)));
}
template <class Visit>
void VisitBelow(const GameObject* o, Visit& visit) {
    const auto& children = o->children();
    for (size_t i = 0, n = children.size(); i < n; ++i) {
        if (i + 2 < n) PrefetchLinks(children[i + 2].get());
        const GameObject* c = children[i].get();
        const int links = detail::Access::linksBelow(c);
        if (!links) continue;
        visit(c);
        if (links > (detail::Access::physicsLink(c) != nullptr)) VisitBelow(c, visit);
    }
}
}  // namespace

void PhysicsWorld::MarkReattach(const GameObject* g) {
    // Only the colliders on the object and below it look for their body through it.
    auto mark = [this](const GameObject* o) {
        if (const ObjectLink* link = LinkOf(o))
            for (ColliderState* cs : link->colliders)
                cs->reattach = checks_[cs->check].reattach = true;
    };
    mark(g);
    if (detail::Access::linksBelow(g) > (detail::Access::physicsLink(g) != nullptr))
        VisitBelow(g, mark);
}

template <class Visit>
void PhysicsWorld::ForEachMoved(Visit&& visit) {
    const auto& list = MovedObjects::List();
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        if (i + 4 < n && list[i + 4]) PrefetchLinks(list[i + 4]);
        const GameObject* g = list[i];
        if (!g || !detail::Access::linksBelow(g)) continue;
        visit(g);
        if (detail::Access::linksBelow(g) > (detail::Access::physicsLink(g) != nullptr))
            VisitBelow(g, visit);
    }
    MovedObjects::Clear();
}

namespace {
// Whether a query against the mask may meet the collider on an object of layer `objectLayer`;
// one whose layer changed is always synced, so that it waits under the one layer its fixtures
// and its object agree on.
bool Sees(unsigned layerMask, int layer, int objectLayer) {
    return layer != objectLayer || layer < 0 || layer >= 32 || ((layerMask >> layer) & 1u);
}
bool Sees(unsigned layerMask, const ColliderState& cs, int objectLayer) {
    return Sees(layerMask, cs.layer, objectLayer);
}
}  // namespace

void PhysicsWorld::Defer(ColliderState& cs, QuickCheck& q) {
    q.dirty = true;
    deferred_[cs.layer].push_back(&cs);
    deferredLayers_ |= 1u << cs.layer;
}

void PhysicsWorld::MarkMoved(unsigned layerMask) {
    ForEachMoved([this, layerMask](const GameObject* o) {
        const ObjectLink* link = LinkOf(o);
        if (!link) return;
        if (link->body) link->body->moved = true;
        for (ColliderState* cs : link->colliders) {
            QuickCheck& q = checks_[cs->check];
            if (!q.dirty && !Sees(layerMask, *cs, o->layer()))
                Defer(*cs, q);
            else
                q.dirty = true;
        }
    });
}

void PhysicsWorld::SyncMoved(unsigned layerMask) {
    bool anyBody = false;
    ForEachMoved([this, &anyBody, layerMask](const GameObject* o) {
        const ObjectLink* link = LinkOf(o);
        if (!link) return;
        if (link->body) {
            link->body->moved = true;
            SyncBody(*link->body);
            anyBody = true;
        }
        for (ColliderState* cs : link->colliders) {
            QuickCheck& q = checks_[cs->check];
            if (Sees(layerMask, *cs, o->layer())) {
                // On the body just synced, its pose is the body's.
                const bool onBody = link->body && cs->attached == link->body;
                SyncOne(q, onBody ? &link->body->seen : nullptr);
            } else if (!q.dirty) {
                Defer(*cs, q);
            }
        }
    });
    if (!anyBody) return;
    for (BodyState* bs : massDirty_)
        if (bs->massDirty) UpdateMass(*bs);
    massDirty_.clear();
}

void PhysicsWorld::SyncDeferred(unsigned layerMask) {
    for (uint32_t left = deferredLayers_ & layerMask; left; left &= left - 1) {
        const int layer = std::countr_zero(left);
        // Synced since, or moved to another layer: SyncOne takes either as it finds it.
        for (ColliderState* cs : deferred_[layer]) {
            QuickCheck& q = checks_[cs->check];
            if (q.dirty) SyncOne(q);
        }
        deferred_[layer].clear();
        deferredLayers_ &= ~(1u << layer);
    }
}

void PhysicsWorld::ForgetDeferred(unsigned layerMask) {
    for (uint32_t left = deferredLayers_ & layerMask; left; left &= left - 1)
        deferred_[std::countr_zero(left)].clear();
    deferredLayers_ &= ~layerMask;
}

void PhysicsWorld::SyncChanged(unsigned layerMask) {
    if (registrationChanged_ || engine_.clock().frame != syncedFrame_) {
        SyncSeen(layerMask);
        return;
    }
    if (deferredLayers_ & layerMask) SyncDeferred(layerMask);
    if (!MovedObjects::List().empty()) SyncMoved(layerMask);
}

bool PhysicsWorld::Sync() {
    return SyncSeen(~0u);
}

bool PhysicsWorld::SyncSeen(unsigned layerMask) {
    bool changed = registrationChanged_;
    syncedFrame_ = engine_.clock().frame;
    registrationChanged_ = false;
    MarkMoved(layerMask);
    // Both walks below read one scattered object per entry (the rigid body, the collider);
    // asking for them a few entries ahead overlaps the waits.
    constexpr size_t kAhead = 8;
    for (size_t i = 0, n = bodies_.size(); i < n; ++i) {
        if (i + 2 * kAhead < n) __builtin_prefetch(bodies_[i + 2 * kAhead].get());
        if (i + kAhead < n) __builtin_prefetch(&bodies_[i + kAhead]->rb->bodyType);
        BodyState& bs = *bodies_[i];
        if (!Settled(bs)) changed |= SyncBody(bs);
    }
    for (size_t i = 0, n = checks_.size(); i < n; ++i) {
        if (i + kAhead < n)
            if (const Collider2D* ahead = checks_[i + kAhead].collider)
                __builtin_prefetch(&ahead->isTrigger);
        QuickCheck& q = checks_[i];
        if (!q.collider) continue;  // it left
        if (q.dirty && layerMask != ~0u && Waits(q, layerMask)) continue;
        if (!q.dirty && FieldsUnchanged(q) && FrameUnchanged(q)) {
            // Neither moved nor changed: no need to work out where it is. A rigid body that
            // came or went above it may leave it where it was.
            if (!q.reattach) continue;
            if (FindAttachment(*q.collider) == q.state->attached) {
                q.reattach = q.state->reattach = false;
                continue;
            }
        }
        // Every body is synced by now: one on the collider's own object knows its pose.
        changed |= SyncOne(q, q.ownBody ? &q.ownBody->seen : nullptr);
    }
    // Every body left the loop above with its mass made: only colliders marked any since.
    for (BodyState* bs : massDirty_)
        if (bs->massDirty) UpdateMass(*bs);
    massDirty_.clear();
    ForgetDeferred(layerMask);  // the loop above took them
    // And those it synced on the other layers: each waiting collider is listed once.
    for (uint32_t left = deferredLayers_; left; left &= left - 1) {
        const int layer = std::countr_zero(left);
        std::erase_if(deferred_[layer],
                      [this](const ColliderState* cs) { return !checks_[cs->check].dirty; });
        if (deferred_[layer].empty()) deferredLayers_ &= ~(1u << layer);
    }
    return changed;
}

bool PhysicsWorld::Waits(const QuickCheck& q, unsigned layerMask) const {
    // Only what a later sync does the same: a built, unchanged collider carried by the first
    // body of its own object, which it keeps whatever bodies come or go elsewhere.
    const BodyState* on = q.ownBody;
    if (!on) return false;
    const GameObject* g = q.collider->gameObject();
    return !Sees(layerMask, q.layer, g->layer()) && LinkOf(g)->body == on && FieldsUnchanged(q);
}

bool PhysicsWorld::AnyBodyMoving() const {
    for (const auto& bs : bodies_) {
        if (bs->type == RigidbodyType2D::Dynamic) return true;
        if (bs->type == RigidbodyType2D::Kinematic &&
            (bs->body->GetLinearVelocity() != b2Vec2_zero || bs->body->GetAngularVelocity() != 0))
            return true;
    }
    return false;
}

namespace {
void SetSimulated(b2Body* b, bool on) {
    if (b->IsEnabled() != on) b->SetEnabled(on);
}
}  // namespace

void PhysicsWorld::ChooseSimulated(float dt) {
    const LayerTable& layers = LayerTable::Get();
    // The search for what free flyers touch looks in the query index, which leaves out
    // colliders on layers outside the table: with any such collider, Box2D flies them all.
    const bool mayFly = freeFlight && offTable_ == 0;
    flyers_.clear();
    moving_.clear();
    uint32_t met = 0;  // layers that some dynamic collider in Box2D meets
    bool anyDynamic = false, metAll = false;
    for (const auto& bs : bodies_) {
        bs->flying = mayFly && bs->body->GetType() == b2_dynamicBody &&
                     CanFlyFree(*bs->body, bs->pushed) &&
                     PlanFreeStep(*bs->body, dt, B2(gravity), bs->flight);
        bs->pushed = false;  // the step about to run takes what waits
        if (bs->flying) {
            flyers_.push_back(bs.get());
            continue;
        }
        if (bs->body->GetType() != b2_dynamicBody) continue;
        for (const ColliderState* cs : bs->riders) {
            if (cs->fixtures.empty()) continue;
            anyDynamic = true;
            if (!InRange(cs->layer)) metAll = true;
            met |= ~layers.IgnoredBy(cs->layer);
        }
    }
    auto metByDynamic = [&](const ColliderState& cs) {
        return anyDynamic && !cs.fixtures.empty() &&
               (metAll || !InRange(cs.layer) || ((met >> cs.layer) & 1u));
    };
    for (const auto& cs : colliders_)
        if (cs->ownsBody && cs->body) SetSimulated(cs->body, metByDynamic(*cs));
    for (const auto& bs : bodies_) {
        b2Body* b = bs->body;
        bool on = b->GetType() == b2_dynamicBody && !bs->flying;
        if (!on && b->GetType() == b2_kinematicBody)
            on = b->GetLinearVelocity() != b2Vec2_zero || b->GetAngularVelocity() != 0;
        for (size_t i = 0; !on && !bs->flying && i < bs->riders.size(); ++i)
            on = metByDynamic(*bs->riders[i]);
        SetSimulated(b, on);
        // Box2D leaves the others where they are, which is where the world last put them.
        if (on || bs->flying) moving_.push_back(bs.get());
    }
}

namespace {
// Box2D's own order for the two shapes of a contact, which b2TestOverlap's rounding follows:
// edges and chains before polygons, polygons before circles.
int PairRank(b2Shape::Type t) {
    return t == b2Shape::e_circle ? 0 : t == b2Shape::e_polygon ? 1 : 2;
}
bool Touch(const b2Fixture& a, const b2Fixture& b, int childB) {
    const b2Shape* sa = a.GetShape();
    const b2Shape* sb = b.GetShape();
    const b2Transform& xa = a.GetBody()->GetTransform();
    const b2Transform& xb = b.GetBody()->GetTransform();
    if (PairRank(sb->GetType()) > PairRank(sa->GetType()))
        return ShapesOverlap(*sb, childB, *sa, 0, xb, xa);
    return ShapesOverlap(*sa, 0, *sb, childB, xa, xb);
}
}  // namespace

void PhysicsWorld::SenseFreeFlyers() {
    contacts_.ClearSensed();
    const LayerTable& layers = LayerTable::Get();
    unsigned seen = 0;  // the layers met: their index must be up to date
    for (BodyState* bs : flyers_) {
        for (ColliderState* cs : bs->riders) {
            seen |= ~layers.IgnoredBy(cs->layer);
            __builtin_prefetch(&cs->fixtures);
        }
    }
    if (seen) queries_.Refresh(seen);
    // Each flyer's box reads its fixture, that fixture's body and shape, all scattered:
    // asked for in stages some flyers ahead (the list of fixtures, the fixture, then what
    // it points to), the waits overlap. Nothing read or decided changes.
    constexpr size_t kStage = 2;  // flyers between the stages of asking
    const size_t n = flyers_.size();
    // Calls ask(f) for each fixture of the flyer at i, if there is one.
    auto eachFixture = [this, n](size_t i, auto&& ask) {
        if (i >= n) return;
        for (const ColliderState* cs : flyers_[i]->riders)
            for (const b2Fixture* f : cs->fixtures) ask(f);
    };
    for (size_t i = 0; i < n; ++i) {
        if (i + 3 * kStage < n)
            for (const ColliderState* cs : flyers_[i + 3 * kStage]->riders)
                __builtin_prefetch(cs->fixtures.data());
        eachFixture(i + 2 * kStage, [](const b2Fixture* f) { __builtin_prefetch(f); });
        eachFixture(i + kStage, [](const b2Fixture* f) {
            __builtin_prefetch(f->GetBody());
            __builtin_prefetch(f->GetShape());
        });
        BodyState* bs = flyers_[i];
        for (ColliderState* cs : bs->riders) {
            const unsigned mask = ~layers.IgnoredBy(cs->layer);
            for (b2Fixture* f : cs->fixtures) {
                // Polygons and circles only: one child each.
                queries_.Query(FixtureBox(*f, 0), mask, [&](b2Fixture* of) {
                    ColliderState* other = runtime::StateOf(of->GetUserData().pointer);
                    if (!other || other->body == cs->body) return;
                    for (int j = 0; j < of->GetShape()->GetChildCount(); ++j) {
                        if (Touch(*f, *of, j)) {
                            contacts_.MarkSensed(*cs, *other);
                            return;
                        }
                    }
                });
            }
        }
    }
}

void PhysicsWorld::Refilter() {
    for (auto& cs : colliders_)
        for (b2Fixture* f : cs->fixtures) f->Refilter();
    registrationChanged_ = changedSinceStep_ = true;  // pairs may begin or end at the next step
}

// ---- the step ----

void PhysicsWorld::WriteBack(BodyState& bs) {
    if (bs.type == RigidbodyType2D::Static) return;
    const b2Vec2 p = bs.body->GetPosition();
    const float a = bs.body->GetAngle();
    if (p == bs.position && a == bs.angle) return;
    for (ColliderState* cs : bs.riders) queries_.Mark(*cs);
    Transform& t = *bs.transform;
    t.setPosition({p.x, p.y, bs.pose.position.z});
    // Turn about the world z axis only, so a mirrored object stays mirrored.
    if (a != bs.angle) t.setRotation(Quat::AngleZ((a - bs.angle) * kRad2Deg) * bs.pose.rotation);
    bs.pose = bs.seen = ComputeWorldPose(t);
    bs.position = p;
    bs.angle = a;
}

void PhysicsWorld::Step(float dt) {
    Sync();
    // What a query synced since the last step counts too: a collider switched on and then
    // met by a cast is already built, but has not met its neighbours yet.
    const bool changed = std::exchange(changedSinceStep_, false);
    if (!changed && !AnyBodyMoving() && !contacts_.HasPendingEvents()) return;
    ++simulatedSteps_;
    ChooseSimulated(dt);
    SenseFreeFlyers();
    world_->SetGravity(B2(gravity));
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    for (BodyState* bs : flyers_) TakeFreeStep(*bs->body, bs->flight);
    flyers_.clear();
    for (BodyState* bs : moving_) WriteBack(*bs);
    FindTriggerOverlaps();
    contacts_.Deliver();
}

}  // namespace vd::runtime
