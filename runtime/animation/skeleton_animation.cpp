/*
 * Plays skeletal animations on a component and lets its bones fall as a ragdoll. At startup it
 * installs the pass that walks the awoken components and poses those that are active and enabled,
 * followed by the pass for bone followers. Pose advances the animation state, writes it into the
 * bones, hands the local values to UpdateLocal and then computes the world transforms. The
 * skeleton and state come from live(), which builds them on first use and again once
 * skeletonDataAsset has changed, so a new asset takes effect at the next call that goes through
 * it.
 */
#include "platform/skeleton.h"

#include <algorithm>

#include "runtime/animation/animation_passes.h"
#include "runtime/animation/bone_follower_pass.h"
#include "runtime/animation/live_list.h"
#include "runtime/animation/skeleton_data_loader.h"
#include "runtime/engine.h"

namespace vd {

namespace {

// Ragdoll bones fall in scene units per second squared.
constexpr float kRagdollGravity = 9.81f;

runtime::LiveList<SkeletonAnimation>& skeletons() {
    // Never destroyed: templates kept by the asset store are freed after other statics, and
    // their destructors still leave this list.
    static auto* list = new runtime::LiveList<SkeletonAnimation>();
    return *list;
}

void StepSkeletons(double dt) {
    skeletons().ForEach([dt](SkeletonAnimation* s) {
        if (s->isActiveAndEnabled()) s->Pose(dt);
    });
}

// The initialiser does the registering during static initialisation; the value itself is not read.
[[maybe_unused]] const bool installed = [] {
    runtime::SetAnimationPass(runtime::AnimationPass::Skeletons, &StepSkeletons);
    runtime::SetAnimationPass(runtime::AnimationPass::BoneFollowers, &runtime::StepBoneFollowers);
    runtime::RegisterSkeletonAssets();
    runtime::Engine::Get().hooks().onReset.push_back([] { skeletons().Clear(); });
    return true;
}();

}  // namespace

// The run-time part of the component. `data` remembers which asset it was built for, and live()
// compares it with the public field to notice a swap.
struct SkeletonAnimation::Live {
    SkeletonDataRef data;  // the asset the skeleton was built from
    // Shared so a pose in progress survives a callback that swaps the asset.
    std::shared_ptr<Skeleton> skeleton;
    AnimationState state;
    bool ragdoll = false;
    // The motion of one ragdoll bone; only the height changes, by vy units per second.
    struct Falling {
        Vec3 position;  // scene coordinates
        float vy = 0;
    };
    std::vector<Falling> falling;  // by bone
};

SkeletonAnimation::SkeletonAnimation() = default;
SkeletonAnimation::~SkeletonAnimation() {
    // OnDestroy may have removed the component already; a second Remove finds nothing and returns.
    skeletons().Remove(this);
}

SkeletonAnimation::Live& SkeletonAnimation::live() {
    if (!live_) live_ = std::make_unique<Live>();
    Live& l = *live_;
    if (l.data != skeletonDataAsset) {
        l.data = skeletonDataAsset;
        l.skeleton = l.data ? std::make_shared<Skeleton>(l.data) : nullptr;
        // Tracks and falling bones belong to the old skeleton, so they are dropped before the
        // start animation is set on the new data.
        l.state.Reset(l.data);
        l.ragdoll = false;
        l.falling.clear();
        if (!AnimationName.empty()) l.state.SetAnimation(0, AnimationName, loop);
    }
    return l;
}

Skeleton* SkeletonAnimation::skeleton() {
    return live().skeleton.get();
}

AnimationState& SkeletonAnimation::state() {
    return live().state;
}

Bone* SkeletonAnimation::FindBone(const std::string& name) {
    Skeleton* s = skeleton();
    return s ? s->FindBone(name) : nullptr;
}

Vec3 SkeletonAnimation::GetBoneWorldPosition(const std::string& name) {
    Bone* b = FindBone(name);
    return b ? b->GetWorldPosition(transform()) : transform().position();
}

void SkeletonAnimation::SetRagdoll(bool on) {
    Live& l = live();
    // Asking for the current mode again changes nothing, so a second SetRagdoll(true) does not
    // restart the fall at zero speed.
    if (!l.skeleton || on == l.ragdoll) return;
    l.ragdoll = on;
    l.falling.clear();
    if (!on) return;
    // The bones start from their last computed world positions, in the order of bones(), by which
    // StepRagdoll pairs them up.
    for (const auto& b : l.skeleton->bones())
        l.falling.push_back({b->GetWorldPosition(transform()), 0});
}

bool SkeletonAnimation::isRagdoll() const {
    // Looks at live_ directly, since a const method cannot build it; before the first build the
    // answer is false.
    return live_ && live_->ragdoll;
}

void SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loopIt) {
    state().SetAnimation(track, name, loopIt);
}

void SkeletonAnimation::AddAnimation(int track, const std::string& name, bool loopIt, float delay) {
    state().AddAnimation(track, name, loopIt, delay);
}

void SkeletonAnimation::ClearTrack(int track) {
    state().ClearTrack(track);
}

std::string SkeletonAnimation::GetCurrentAnimationName(int track) {
    TrackEntry* e = state().GetCurrent(track);
    return e ? e->animationName() : std::string();
}

void SkeletonAnimation::Pose(double dt) {
    Live& l = live();
    if (!l.skeleton) return;
    if (l.ragdoll) return StepRagdoll(l, static_cast<float>(dt));
    const std::shared_ptr<Skeleton> hold = l.skeleton;
    l.state.Update(static_cast<float>(dt) * timeScale);
    // Going on would overwrite the falling bones, or pose a skeleton that the component has
    // already replaced.
    if (l.ragdoll || l.skeleton != hold) return;  // a callback took over the bones
    // The order matters. Apply writes only values that have keys, so the reset clears what an
    // earlier animation left. UpdateLocal comes after Apply so its changes are kept, and before
    // the world update so they reach child bones.
    hold->SetToSetupPose();
    l.state.Apply(*hold);
    UpdateLocal.Invoke(*this);
    hold->UpdateWorldTransform();
}

// Each bone falls on its own, in scene coordinates, and rests on the floor; bones that start
// below the floor stay where they are.
void SkeletonAnimation::StepRagdoll(Live& l, float dt) {
    const Transform& t = transform();
    const auto& bones = l.skeleton->bones();
    for (size_t i = 0; i < bones.size() && i < l.falling.size(); ++i) {
        Live::Falling& f = l.falling[i];
        // Speed first, then height: from rest at y = 2 with dt = 0.1, vy becomes -0.981 and y
        // becomes 1.9019.
        f.vy -= kRagdollGravity * dt;
        float y = f.position.y + f.vy * dt;
        if (y < ragdollFloorY) {
            // With the floor at 0, a bone falling from 0.05 lands at 0, while one at -1 stays at
            // -1.
            y = std::min(f.position.y, ragdollFloorY);
            f.vy = 0;
        }
        f.position.y = y;
        // A bone's world values are in the skeleton's space, so the scene position is converted
        // each step. Moving the object therefore does not drag falling bones along.
        Vec3 local = t.InverseTransformPoint(f.position);
        bones[i]->worldX = local.x;
        bones[i]->worldY = local.y;
    }
}

void SkeletonAnimation::Awake() {
    skeletons().Add(this);
    live();  // bones exist from the start, in their setup pose
}

void SkeletonAnimation::OnDestroy() {
    skeletons().Remove(this);
}

VD_REGISTER_COMPONENT(SkeletonAnimation, Behaviour) {
    b.field("skeletonDataAsset", &SkeletonAnimation::skeletonDataAsset);
    b.field("AnimationName", &SkeletonAnimation::AnimationName);
    b.field("loop", &SkeletonAnimation::loop);
    b.field("timeScale", &SkeletonAnimation::timeScale);
    b.field("ragdollFloorY", &SkeletonAnimation::ragdollFloorY);
    b.op("SetAnimation", &SkeletonAnimation::SetAnimation);
    b.op("AddAnimation", &SkeletonAnimation::AddAnimation);
    b.op("ClearTrack", &SkeletonAnimation::ClearTrack);
    b.op("GetCurrentAnimationName", &SkeletonAnimation::GetCurrentAnimationName);
    b.op("GetBoneWorldPosition", &SkeletonAnimation::GetBoneWorldPosition);
    b.op("SetRagdoll", &SkeletonAnimation::SetRagdoll);
    b.op("isRagdoll", &SkeletonAnimation::isRagdoll);
}

}  // namespace vd
