// Skeletons: bones posed by keyed animations on tracks, a local-pose callback, objects that
// follow bones, and a simple ragdoll.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

// Callbacks in the order they were added. One tied to an object is dropped once that object
// is destroyed; callbacks added while the list runs wait for its next run.
template <class... Args>
class CallbackList {
  public:
    // Adds a callback; returns an id for Remove.
    int Add(std::function<void(Args...)> fn, Object* owner = nullptr) {
        entries_.push_back({nextId_, std::move(fn), Ref<Object>(owner), owner != nullptr});
        return nextId_++;
    }
    void Remove(int id) {
        for (auto& e : entries_)
            if (e.id == id) e.fn = nullptr;
        Compact();
    }
    void Clear() {
        for (auto& e : entries_) e.fn = nullptr;
        Compact();
    }
    size_t size() const { return entries_.size(); }
    // Runs every callback.
    void Invoke(Args... args) {
        if (entries_.empty()) return;  // most lists, every frame
        ++running_;
        const size_t n = entries_.size();
        for (size_t i = 0; i < n && i < entries_.size(); ++i) {
            if (entries_[i].owned && !entries_[i].owner) entries_[i].fn = nullptr;
            if (!entries_[i].fn) continue;
            auto fn = entries_[i].fn;  // the callback may add entries and move the vector
            fn(args...);
        }
        --running_;
        Compact();
    }

  private:
    struct Entry {
        int id;
        std::function<void(Args...)> fn;
        Ref<Object> owner;
        bool owned;
    };
    void Compact() {
        if (running_ == 0) std::erase_if(entries_, [](const Entry& e) { return !e.fn; });
    }
    std::vector<Entry> entries_;
    int nextId_ = 1;
    int running_ = 0;
};

// A named moment of a skeleton animation, with optional values.
struct SkeletonEvent {
    std::string name;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

class Skeleton;

// Bones and animations of a skeleton (data/skeletons/NAME.json).
struct SkeletonData {
    static constexpr const char* kAssetKind = "skeleton";

    // A bone's setup pose, relative to its parent; parents come before their children.
    struct BoneData {
        std::string name;
        int parent = -1;  // index into `bones`, -1 for a root
        float x = 0, y = 0;
        float rotation = 0;  // degrees
        float scaleX = 1, scaleY = 1;
        // Index of a bone declared before this one that this bone's x axis turns towards
        // after the local-pose callbacks (an archer's arm follows its aim bone), or -1.
        int aim = -1;
    };
    // A key of a timeline: degrees in `x` for rotations, a pair for translations and scales.
    struct Key {
        float time = 0;
        float x = 0, y = 0;
    };
    // Keys of one bone, interpolated linearly: rotations add to the setup rotation,
    // translations add to the setup position, scales multiply the setup scale.
    struct BoneTimeline {
        int bone = -1;
        std::vector<Key> rotate, translate, scale;
    };
    struct Animation {
        std::string name;
        float duration = 0;  // seconds
        std::vector<BoneTimeline> timelines;
        std::vector<SkeletonEvent> events;  // by time
        // Sets the local poses this animation keys, at `time` seconds.
        void Apply(Skeleton& skeleton, float time) const;
    };

    std::string name;
    std::vector<BoneData> bones;
    std::vector<Animation> animations;

    // Index of the bone, or -1.
    int FindBone(const std::string& boneName) const;
    const Animation* FindAnimation(const std::string& animationName) const;
};
using SkeletonDataRef = std::shared_ptr<SkeletonData>;

// One bone of a posed skeleton.
class Bone {
  public:
    Bone(const SkeletonData::BoneData& data, Bone* parent) : data_(data), parent_(parent) {
        SetToSetupPose();
    }

    const std::string& name() const { return data_.name; }
    Bone* parent() const { return parent_; }
    const SkeletonData::BoneData& data() const { return data_; }

    // Local pose relative to the parent (rotation in degrees); writable.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;

    // World pose in the skeleton's own space, world units: position and axes.
    float worldX = 0, worldY = 0;
    float a = 1, b = 0, c = 0, d = 1;
    // Direction of the bone's x axis in the skeleton's space, degrees.
    float worldRotation() const;
    // Position in the scene: the skeleton object's transform applied (flips included).
    Vec3 GetWorldPosition(const Transform& skeletonTransform) const;

    void SetToSetupPose();
    // World pose from the local pose and the parent's world pose.
    void UpdateWorldTransform();
    // Sets the local rotation so the x axis points at `target`'s world position; nothing when
    // the target stands on this bone.
    void AimAt(const Bone& target);

  private:
    const SkeletonData::BoneData& data_;
    Bone* parent_;
};

// The bones of one skeleton instance.
class Skeleton {
  public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    // In the data's order: parents before children.
    const std::vector<std::unique_ptr<Bone>>& bones() const { return bones_; }
    Bone* FindBone(const std::string& name) const;
    void SetToSetupPose();
    void UpdateWorldTransform();
    // Differs between any two skeletons built in one run, so a cache can tell a rebuilt one.
    uint64_t id() const { return id_; }

  private:
    uint64_t id_;
    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::unique_ptr<Bone>> bones_;
};

// One animation playing (or queued) on a track.
class TrackEntry {
  public:
    const SkeletonData::Animation& animation() const { return *animation_; }
    const std::string& animationName() const { return animation_->name; }
    int trackIndex() const { return track_; }

    bool loop = false;
    // Speed of this entry.
    float timeScale = 1;
    // Queued entries: start once the previous entry's trackTime reaches this.
    float delay = 0;
    // Seconds played (negative while an entry added to an empty track waits its delay).
    float trackTime = 0;
    // Where the animation stands: looped, or held at its end.
    float animationTime() const;
    // Completed passes (a non-looping entry completes once, at its end).
    int completions() const { return completions_; }

    // Each completion of this entry.
    CallbackList<TrackEntry&> Complete;

  private:
    friend class AnimationState;
    const SkeletonData::Animation* animation_ = nullptr;
    int track_ = 0;
    bool started_ = false;
    int completions_ = 0;
};

// Tracks of animations on one skeleton; higher tracks override lower ones.
class AnimationState {
  public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> data = nullptr);
    ~AnimationState();
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    // Plays an animation on a track at once, dropping what was queued there; nullptr (and
    // nothing changes) for an unknown name. Entries live until they are replaced or cleared,
    // at the latest until the next Update after that.
    TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
    // Queues an animation after the last one of the track: `delay` seconds after that one
    // starts, or when its first pass ends plus `delay` (<= 0). On an empty track it starts
    // after `delay`.
    TrackEntry* AddAnimation(int track, const std::string& name, bool loop, float delay);
    void ClearTrack(int track);
    void ClearTracks();
    // The entry playing on a track, or nullptr.
    TrackEntry* GetCurrent(int track) const;

    // Speed of every track.
    float timeScale = 1;
    // Completions and events of every entry.
    CallbackList<TrackEntry&> Complete;
    CallbackList<TrackEntry&, const SkeletonEvent&> Event;

    // Advances the tracks and sends events and completions (called by the frame loop).
    void Update(float dt);
    // Poses the skeleton's local bones, track by track.
    void Apply(Skeleton& skeleton) const;

  private:
    friend class SkeletonAnimation;
    struct Track;
    // Drops every track and plays from `data` from now on; subscribers stay.
    void Reset(std::shared_ptr<const SkeletonData> data);
    Track* TrackAt(int track);
    std::unique_ptr<TrackEntry> NewEntry(int track, const std::string& name, bool loop);
    // Moves an entry's time by `step`; false once callbacks replaced it on its track.
    bool Advance(TrackEntry* e, float step);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<std::unique_ptr<Track>> tracks_;
    std::vector<std::unique_ptr<TrackEntry>> retired_;  // replaced entries, freed next Update
};

// Plays a skeleton's animations on its object; poses after animators, each frame.
class SkeletonAnimation : public Behaviour {
    VD_COMPONENT(SkeletonAnimation)
  public:
    SkeletonAnimation();
    ~SkeletonAnimation() override;

    SkeletonDataRef skeletonDataAsset;
    // Animation started on track 0 when the skeleton is built ("" for none).
    std::string AnimationName;
    bool loop = false;
    // Speed of the animation.
    float timeScale = 1;
    // Scene y at which ragdoll bones stop falling.
    float ragdollFloorY = -100;

    // The skeleton; nullptr without data. Bones stay valid while the data asset is unchanged.
    Skeleton* skeleton();
    AnimationState& state();
    Bone* FindBone(const std::string& name);
    // Scene position of a bone; the object's position for an unknown bone.
    Vec3 GetBoneWorldPosition(const std::string& name);

    // Runs after the animation has set the local poses, before world poses are computed.
    CallbackList<SkeletonAnimation&> UpdateLocal;

    // On: the animation stops driving the bones, which fall under gravity to ragdollFloorY.
    // Off: the animation takes over again where it was.
    void SetRagdoll(bool on);
    bool isRagdoll() const;

    // Track operations by name, for data and scripts.
    void SetAnimation(int track, const std::string& name, bool loop);
    void AddAnimation(int track, const std::string& name, bool loop, float delay);
    void ClearTrack(int track);
    // Name of the animation on a track ("" for none).
    std::string GetCurrentAnimationName(int track);

    // Animation, local-pose callbacks, world poses (called by the frame loop).
    void Pose(double dt);

    void Awake() override;
    void OnDestroy() override;

  private:
    struct Live;
    Live& live();
    void StepRagdoll(Live& l, float dt);

    std::unique_ptr<Live> live_;
};

// Keeps its object on a bone, after the skeletons have posed (body-part colliders, muzzles).
class BoneFollower : public Behaviour {
    VD_COMPONENT(BoneFollower)
  public:
    ~BoneFollower() override;

    Ref<SkeletonAnimation> skeletonAnimation;
    std::string boneName;
    // Turn with the bone.
    bool followRotation = true;
    // Move to the bone's x and y (z is kept).
    bool followXYPosition = true;

    // Places the object on the bone now.
    void Follow();

    void Awake() override;
    void OnDestroy() override;

  private:
    // The bone last found for `foundName_` in the skeleton of id `skeletonId_`.
    uint64_t skeletonId_ = 0;
    std::string foundName_;
    const Bone* bone_ = nullptr;
};

}  // namespace vd
