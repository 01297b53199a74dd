/*
 * Turns a parsed skeleton file into SkeletonData, or into one error text that names the place.
 * LoadSkeletonData reads the bones first, since animations refer to them by name and store an
 * index into the bone list. The nested readers each make an ObjectReader with a longer `where`
 * text over the same error string, and the first failure returns up the chain and drops the partly
 * built data. RegisterSkeletonAssets connects the loader to the asset store.
 */
#include "runtime/animation/skeleton_data_loader.h"

#include <algorithm>
#include <utility>

#include "runtime/animation/asset_file.h"
#include "runtime/animation/object_reader.h"
#include "runtime/data/assets.h"

namespace vd::runtime {

namespace {

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// Appends one bone, or fails and leaves `data` as it was. The bone is added only after its checks,
// so FindBone sees earlier bones alone: a bone naming itself as parent fails, and a parent's index
// is smaller than its child's, which the Skeleton constructor relies on.
bool ReadBone(const Value& v, const std::string& where, SkeletonData& data, std::string& error) {
    ObjectReader r(v, where, error);
    SkeletonData::BoneData b;
    std::string parent, aim;
    r.String("name", b.name, true);
    r.String("parent", parent);
    r.String("aim", aim);
    r.Number("x", b.x);
    r.Number("y", b.y);
    r.Number("rotation", b.rotation);
    r.Number("scaleX", b.scaleX);
    r.Number("scaleY", b.scaleY);
    if (r.ok() && b.name.empty()) r.Fail("empty bone name");
    if (r.ok() && data.FindBone(b.name) >= 0)
        r.Fail("bone " + Quoted(b.name) + " is declared twice");
    if (r.ok() && !parent.empty()) {
        b.parent = data.FindBone(parent);
        if (b.parent < 0) r.Fail("parent " + Quoted(parent) + " is not declared before this bone");
    }
    if (r.ok() && !aim.empty()) {
        // The same order rule means that the target has been placed when
        // Skeleton::UpdateWorldTransform reaches this bone.
        b.aim = data.FindBone(aim);
        if (b.aim < 0) r.Fail("aim " + Quoted(aim) + " is not declared before this bone");
    }
    if (!r.Finish()) return false;
    data.bones.push_back(std::move(b));
    return true;
}

// Reads keys of one timeline; `angle` keys carry one value, the others x and y.
bool ReadKeys(const std::vector<Value>& keys, const std::string& where, bool angle, float duration,
              std::vector<SkeletonData::Key>& out, std::string& error) {
    for (size_t i = 0; i < keys.size(); ++i) {
        ObjectReader r(keys[i], where + ": key " + std::to_string(i), error);
        SkeletonData::Key k;
        r.Number("time", k.time, true);
        if (angle) {
            // The angle goes into x, the member Animation::Apply reads for rotate timelines.
            r.Number("angle", k.x, true);
        } else {
            r.Number("x", k.x, true);
            r.Number("y", k.y, true);
        }
        // Both ends are allowed, so a duration of 0 leaves 0 as the one valid time.
        if (r.ok() && (k.time < 0 || k.time > duration))
            r.Fail("\"time\" must lie within the animation (0 to " + Value(duration).dump() +
                   " s)");
        // Equal times pass: with keys at 0, 1 and 1, Sample jumps to the last of them at time 1.
        if (r.ok() && !out.empty() && k.time < out.back().time)
            r.Fail("keys must be in time order");
        if (!r.Finish()) return false;
        out.push_back(k);
    }
    return true;
}

bool ReadTimeline(const Value& v, const std::string& where, int bone, float duration,
                  SkeletonData::BoneTimeline& out, std::string& error) {
    ObjectReader r(v, where, error);
    out.bone = bone;
    // An absent list reads as empty and leaves its part of the timeline empty, which
    // Animation::Apply takes as not animated.
    const auto& rotate = r.Array("rotate");
    const auto& translate = r.Array("translate");
    const auto& scale = r.Array("scale");
    // Unknown keys of this object are reported before problems inside its lists.
    if (!r.Finish()) return false;
    return ReadKeys(rotate, where + ": rotate", true, duration, out.rotate, error) &&
           ReadKeys(translate, where + ": translate", false, duration, out.translate, error) &&
           ReadKeys(scale, where + ": scale", false, duration, out.scale, error);
}

bool ReadEvent(const Value& v, const std::string& where, float duration, SkeletonEvent& out,
               std::string& error) {
    ObjectReader r(v, where, error);
    r.Number("time", out.time, true);
    r.String("name", out.name, true);
    r.Integer("int", out.intValue);
    r.Number("float", out.floatValue);
    r.String("string", out.stringValue);
    // A missing name has already failed above; this catches a name that is present but empty.
    if (r.ok() && out.name.empty()) r.Fail("empty event name");
    if (r.ok() && (out.time < 0 || out.time > duration))
        r.Fail("\"time\" must lie within the animation (0 to " + Value(duration).dump() + " s)");
    return r.Finish();
}

// Reads one animation and appends it to `data` once it is complete. The duration is read and
// checked first, because key and event times are tested against it, and the bone list must be
// complete by now.
bool ReadAnimation(const std::string& animName, const Value& v, const std::string& where,
                   SkeletonData& data, std::string& error) {
    ObjectReader r(v, where, error);
    SkeletonData::Animation a;
    a.name = animName;
    r.Number("duration", a.duration, true);
    if (r.ok() && a.duration < 0) r.Fail("\"duration\" must not be negative");
    const Value* bones = r.Object("bones");
    const auto& events = r.Array("events");
    if (!r.Finish()) return false;
    if (bones) {
        for (const auto& [boneName, timeline] : bones->asObject()) {
            std::string at = where + ": bone " + Quoted(boneName);
            int bone = data.FindBone(boneName);
            if (bone < 0) {
                // Written directly, because r has passed Finish and the error string is still
                // empty at this point.
                error = at + ": no such bone";
                return false;
            }
            SkeletonData::BoneTimeline tl;
            if (!ReadTimeline(timeline, at, bone, a.duration, tl, error)) return false;
            a.timelines.push_back(std::move(tl));
        }
    }
    for (size_t i = 0; i < events.size(); ++i) {
        SkeletonEvent e;
        if (!ReadEvent(events[i], where + ": event " + std::to_string(i), a.duration, e, error))
            return false;
        a.events.push_back(std::move(e));
    }
    // The file may list events in any order. A stable sort keeps events of the same time in file
    // order.
    std::stable_sort(
        a.events.begin(), a.events.end(),
        [](const SkeletonEvent& x, const SkeletonEvent& y) { return x.time < y.time; });
    data.animations.push_back(std::move(a));
    return true;
}

}  // namespace

std::shared_ptr<SkeletonData> LoadSkeletonData(const Value& json, const std::string& name,
                                               std::string& error) {
    // ObjectReader takes a non-empty string as an error already made, so text left from an earlier
    // load would stop every read.
    error.clear();
    auto data = std::make_shared<SkeletonData>();
    data->name = name;
    ObjectReader r(json, "", error);
    const auto& bones = r.Array("bones", true);
    const Value* animations = r.Object("animations");
    // Array also returns an empty list on failure, so this check comes before the one for no bones
    // and keeps the more exact message.
    if (!r.Finish()) return nullptr;
    if (bones.empty()) {
        error = "a skeleton needs at least one bone";
        return nullptr;
    }
    for (size_t i = 0; i < bones.size(); ++i)
        if (!ReadBone(bones[i], "bone " + std::to_string(i), *data, error)) return nullptr;
    if (animations) {
        for (const auto& [animName, anim] : animations->asObject())
            if (!ReadAnimation(animName, anim, "animation " + Quoted(animName), *data, error))
                return nullptr;
    }
    return data;
}

void RegisterSkeletonAssets() {
    Assets::RegisterKind(SkeletonData::kAssetKind,
                         [](const std::string& name, std::string& error) -> std::shared_ptr<void> {
                             return LoadAssetFile("skeletons", name, &LoadSkeletonData, error);
                         });
}

}  // namespace vd::runtime
