/*
 * Computes where the bones of a skeleton are. Animation::Apply writes sampled keys into the bones'
 * local values, as offsets from the setup pose or, for scale, as factors of it.
 * Skeleton::UpdateWorldTransform then turns the local values into matrices and positions in the
 * skeleton's space, going through the bones in data order, so a parent has to stand before its
 * children. Apply leaves values without keys alone; a caller that wants those in the setup pose
 * calls SetToSetupPose first.
 */
#include "platform/skeleton.h"

#include <cmath>
#include <utility>

namespace vd {

namespace {
// Linear interpolation of a timeline at `time`; held at its first and last keys.
SkeletonData::Key Sample(const std::vector<SkeletonData::Key>& keys, float time) {
    // Needs at least one key; Apply checks for empty timelines before it calls.
    if (time <= keys.front().time) return keys.front();
    for (size_t i = 1; i < keys.size(); ++i) {
        const auto& k1 = keys[i];
        // Stops at the first key past `time`, so k0 is at or before it: keys at 0 and 2 with time
        // 0.5 give t = 0.25.
        if (time >= k1.time) continue;
        const auto& k0 = keys[i - 1];
        const float span = k1.time - k0.time;
        const float t = span > 0 ? (time - k0.time) / span : 1.0f;
        return {time, k0.x + (k1.x - k0.x) * t, k0.y + (k1.y - k0.y) * t};
    }
    return keys.back();
}
}  // namespace

int SkeletonData::FindBone(const std::string& boneName) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName) return static_cast<int>(i);
    return -1;
}

const SkeletonData::Animation* SkeletonData::FindAnimation(const std::string& animationName) const {
    for (const Animation& a : animations)
        if (a.name == animationName) return &a;
    return nullptr;
}

void SkeletonData::Animation::Apply(Skeleton& skeleton, float time) const {
    for (const BoneTimeline& tl : timelines) {
        Bone& bone = *skeleton.bones()[tl.bone];
        const BoneData& setup = bone.data();
        if (!tl.rotate.empty()) bone.rotation = setup.rotation + Sample(tl.rotate, time).x;
        if (!tl.translate.empty()) {
            Key k = Sample(tl.translate, time);
            bone.x = setup.x + k.x;
            bone.y = setup.y + k.y;
        }
        if (!tl.scale.empty()) {
            Key k = Sample(tl.scale, time);
            bone.scaleX = setup.scaleX * k.x;
            bone.scaleY = setup.scaleY * k.y;
        }
    }
}

float Bone::worldRotation() const {
    // The angle of the bone's x axis, whose components are the first matrix column, a and c.
    return std::atan2(c, a) * kRad2Deg;
}

Vec3 Bone::GetWorldPosition(const Transform& skeletonTransform) const {
    return skeletonTransform.TransformPoint({worldX, worldY, 0});
}

void Bone::SetToSetupPose() {
    x = data_.x;
    y = data_.y;
    rotation = data_.rotation;
    scaleX = data_.scaleX;
    scaleY = data_.scaleY;
}

void Bone::UpdateWorldTransform() {
    const float r = rotation * kDeg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    const float la = cs * scaleX, lb = -sn * scaleY, lc = sn * scaleX, ld = cs * scaleY;
    if (!parent_) {
        worldX = x;
        worldY = y;
        a = la, b = lb, c = lc, d = ld;
        return;
    }
    const Bone& p = *parent_;
    worldX = p.a * x + p.b * y + p.worldX;
    worldY = p.c * x + p.d * y + p.worldY;
    a = p.a * la + p.b * lc;
    b = p.a * lb + p.b * ld;
    c = p.c * la + p.d * lc;
    d = p.c * lb + p.d * ld;
}

void Bone::AimAt(const Bone& target) {
    // The target in the parent's space, where x and y of this bone live.
    float tx = target.worldX, ty = target.worldY;
    if (parent_) {
        const Bone& p = *parent_;
        const float det = p.a * p.d - p.b * p.c;
        // A parent scaled to nothing on an axis has no inverse, so the bone keeps the rotation it
        // has.
        if (det == 0) return;
        const float dx = tx - p.worldX, dy = ty - p.worldY;
        tx = (p.d * dx - p.b * dy) / det;
        ty = (p.a * dy - p.c * dx) / det;
    }
    const float dx = tx - x, dy = ty - y;
    if (dx == 0 && dy == 0) return;
    rotation = std::atan2(dy, dx) * kRad2Deg;
}

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    static uint64_t built = 0;
    // Ids start at 1 and go up, so a skeleton built at the address of a freed one still has a
    // different id.
    id_ = ++built;
    bones_.reserve(data_->bones.size());
    // The parent is taken from the bones built so far, so its index must be smaller than this
    // bone's own.
    for (const auto& bd : data_->bones)
        bones_.push_back(
            std::make_unique<Bone>(bd, bd.parent >= 0 ? bones_[bd.parent].get() : nullptr));
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(const std::string& name) const {
    int i = data_->FindBone(name);
    return i < 0 ? nullptr : bones_[i].get();
}

void Skeleton::SetToSetupPose() {
    for (auto& b : bones_) b->SetToSetupPose();
}

void Skeleton::UpdateWorldTransform() {
    for (auto& b : bones_) {
        // Aiming sets the local rotation, so it comes before this bone's matrix is computed. A
        // target earlier in the list already has its position of this pass.
        if (b->data().aim >= 0) b->AimAt(*bones_[b->data().aim]);
        b->UpdateWorldTransform();
    }
}

}  // namespace vd
