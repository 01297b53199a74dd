#include <cmath>

#include "platform/skeleton.h"
#include "runtime/animation/bone_follower_pass.h"
#include "runtime/animation/live_list.h"
#include "runtime/engine.h"

namespace vd {

namespace {
runtime::LiveList<BoneFollower>& followers() {
    // Never destroyed: templates kept by the asset store are freed after other statics, and
    // their destructors still leave this list.
    static auto& list = *new runtime::LiveList<BoneFollower>();
    static const bool hooked = [] {
        runtime::Engine::Get().hooks().onReset.push_back([] { followers().Clear(); });
        return true;
    }();
    (void)hooked;
    return list;
}
}  // namespace

void runtime::StepBoneFollowers(double) {
    followers().ForEach([](BoneFollower* f) {
        if (f->isActiveAndEnabled()) f->Follow();
    });
}

BoneFollower::~BoneFollower() {
    followers().Remove(this);
}

void BoneFollower::Follow() {
    SkeletonAnimation* sa = skeletonAnimation.get();
    if (!sa) return;
    Skeleton* skeleton = sa->skeleton();
    if (!skeleton) return;
    // Found again only when the skeleton was rebuilt (its data asset changed) or the name did.
    if (skeletonId_ != skeleton->id() || foundName_ != boneName) {
        skeletonId_ = skeleton->id();
        foundName_ = boneName;
        bone_ = skeleton->FindBone(boneName);
    }
    const Bone* bone = bone_;
    if (!bone) return;
    const Transform& st = sa->transform();
    Transform& t = transform();
    if (followXYPosition) {
        const Vec3 p = bone->GetWorldPosition(st);
        t.setPositionXY(p.x, p.y);
    }
    if (followRotation) {
        // The bone's axis through the skeleton's scale, so a mirrored skeleton mirrors it.
        const Vec3 s = st.lossyScale();
        const float r = bone->worldRotation() * kDeg2Rad;
        const float angle = std::atan2(s.y * std::sin(r), s.x * std::cos(r)) * kRad2Deg;
        t.setRotation(st.rotation() * Quat::AngleZ(angle));
    }
}

void BoneFollower::Awake() {
    followers().Add(this);
}

void BoneFollower::OnDestroy() {
    followers().Remove(this);
}

VD_REGISTER_COMPONENT(BoneFollower, Behaviour) {
    b.field("skeletonAnimation", &BoneFollower::skeletonAnimation);
    b.field("boneName", &BoneFollower::boneName);
    b.field("followRotation", &BoneFollower::followRotation);
    b.field("followXYPosition", &BoneFollower::followXYPosition);
    b.op("Follow", &BoneFollower::Follow);
}

}  // namespace vd
