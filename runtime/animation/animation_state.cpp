/*
 * Plays named animations on numbered tracks, each with one current entry and a queue of followers.
 * Update moves the current entry's time, raises the events and completions passed on the way, and
 * hands over to queued entries; Apply then poses a skeleton from those times. Entries hold plain
 * pointers into the skeleton data, which Reset swaps after clearing the tracks. Because callbacks
 * may replace what is playing, removed entries are parked in retired_ until the next Update, and
 * pointers to them must not be kept beyond it.
 */
#include "platform/skeleton.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vd {

namespace {
// A huge frame step over a short looping animation reports this many passes at most.
constexpr long kMaxPassesPerStep = 8;
// Tracks are few in practice; an absurd index is refused rather than allocated.
constexpr int kMaxTracks = 64;
}  // namespace

struct AnimationState::Track {
    std::unique_ptr<TrackEntry> current;
    std::vector<std::unique_ptr<TrackEntry>> queue;
};

// With a duration of 2, a track time of 5 gives 1 when looping and 2 otherwise; a negative time, a
// delay still running, gives 0.
float TrackEntry::animationTime() const {
    const float t = std::max(0.0f, trackTime);
    const float duration = animation_->duration;
    if (loop && duration > 0) return std::fmod(t, duration);
    return std::min(t, duration);
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}
AnimationState::~AnimationState() = default;

void AnimationState::Reset(std::shared_ptr<const SkeletonData> data) {
    ClearTracks();
    tracks_.clear();
    data_ = std::move(data);
}

AnimationState::Track* AnimationState::TrackAt(int track) {
    if (track < 0 || track >= kMaxTracks) return nullptr;
    while (static_cast<int>(tracks_.size()) <= track) tracks_.push_back(std::make_unique<Track>());
    return tracks_[track].get();
}

std::unique_ptr<TrackEntry> AnimationState::NewEntry(int track, const std::string& name,
                                                     bool loop) {
    if (!data_ || track < 0 || track >= kMaxTracks) return nullptr;
    const SkeletonData::Animation* anim = data_->FindAnimation(name);
    if (!anim) return nullptr;
    auto e = std::make_unique<TrackEntry>();
    e->animation_ = anim;
    e->track_ = track;
    e->loop = loop;
    return e;
}

TrackEntry* AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    // Built before the track is cleared, so an unknown name returns null and leaves the current
    // animation playing.
    auto e = NewEntry(track, name, loop);
    if (!e) return nullptr;
    ClearTrack(track);
    Track* t = TrackAt(track);
    t->current = std::move(e);
    return t->current.get();
}

TrackEntry* AnimationState::AddAnimation(int track, const std::string& name, bool loop,
                                         float delay) {
    auto e = NewEntry(track, name, loop);
    if (!e) return nullptr;
    Track* t = TrackAt(track);
    TrackEntry* last = t->queue.empty() ? t->current.get() : t->queue.back().get();
    if (!last) {
        // With nothing to follow, the delay becomes negative track time: a delay of 0.5 starts at
        // -0.5, and no event fires and no pose is applied until it reaches 0.
        e->trackTime = delay > 0 ? -delay : 0;
        t->current = std::move(e);
        return t->current.get();
    }
    // Counted on the previous entry's track time. Zero or less is measured from that animation's
    // end: duration 2 and delay -0.5 give 1.5.
    e->delay = delay > 0 ? delay : std::max(0.0f, last->animation().duration + delay);
    t->queue.push_back(std::move(e));
    return t->queue.back().get();
}

void AnimationState::ClearTrack(int track) {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return;
    Track& t = *tracks_[track];
    // Callbacks of the entry may still be running: it is freed on the next Update.
    if (t.current) retired_.push_back(std::move(t.current));
    for (auto& q : t.queue) retired_.push_back(std::move(q));
    t.queue.clear();
}

void AnimationState::ClearTracks() {
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) ClearTrack(i);
}

TrackEntry* AnimationState::GetCurrent(int track) const {
    if (track < 0 || track >= static_cast<int>(tracks_.size())) return nullptr;
    return tracks_[track]->current.get();
}

// Returns false once a callback has displaced the entry; the caller must then stop working on it.
bool AnimationState::Advance(TrackEntry* e, float step) {
    if (!(step > 0)) return true;
    const double from = e->trackTime;
    const bool first = !e->started_;
    e->trackTime += step;
    if (e->trackTime < 0) return true;  // still waiting for its delay
    e->started_ = true;
    const double to = e->trackTime;
    const SkeletonData::Animation& anim = e->animation();
    const double duration = anim.duration;
    const bool looping = e->loop && duration > 0;
    long pass = 0, lastPass = 0;
    // With duration 1, a step from 0.9 to 2.1 walks passes 0 to 2 and completes at 1 and 2. Passes
    // over the cap are dropped, not carried over, as trackTime has already moved on.
    if (looping) {
        pass = from <= 0 ? 0 : static_cast<long>(std::floor(from / duration));
        lastPass =
            std::min(static_cast<long>(std::floor(to / duration)), pass + kMaxPassesPerStep - 1);
    }
    // A step covers times after `from` up to and including `to`, so a time on the border of two
    // steps fires once. The first step also takes in its own start, or an event at 0 would be
    // lost.
    auto due = [&](double t) { return t <= to && (t > from || (first && t == from)); };
    auto stillCurrent = [&] { return GetCurrent(e->track_) == e; };
    for (; pass <= lastPass; ++pass) {
        const double base = static_cast<double>(pass) * duration;
        for (const SkeletonEvent& ev : anim.events) {
            const double t = base + ev.time;
            // Relies on the events being sorted by time.
            if (t > to) break;
            if (!due(t)) continue;
            Event.Invoke(*e, ev);
            if (!stillCurrent()) return false;
        }
        if (due(base + duration)) {
            ++e->completions_;
            e->Complete.Invoke(*e);
            if (!stillCurrent()) return false;
            Complete.Invoke(*e);
            if (!stillCurrent()) return false;
        }
    }
    return true;
}

void AnimationState::Update(float dt) {
    retired_.clear();
    for (size_t ti = 0; ti < tracks_.size(); ++ti) {
        TrackEntry* e = tracks_[ti]->current.get();
        if (!e) continue;
        if (!Advance(e, dt * timeScale * e->timeScale)) continue;
        // Queued entries whose time has come take over, with the time left over.
        for (int guard = 0; guard < kMaxPassesPerStep; ++guard) {
            Track& t = *tracks_[ti];
            if (t.current.get() != e || t.queue.empty()) break;
            TrackEntry* next = t.queue.front().get();
            if (e->trackTime < next->delay) break;
            // A track time of 1.6 against a delay of 1.5 gives the next entry a first step of 0.1.
            const float excess = e->trackTime - next->delay;
            retired_.push_back(std::move(t.current));
            t.current = std::move(t.queue.front());
            t.queue.erase(t.queue.begin());
            e = next;
            if (!Advance(e, excess)) break;
        }
    }
}

void AnimationState::Apply(Skeleton& skeleton) const {
    for (const auto& t : tracks_) {
        const TrackEntry* e = t->current.get();
        if (e && e->trackTime >= 0) e->animation().Apply(skeleton, e->animationTime());
    }
}

}  // namespace vd
