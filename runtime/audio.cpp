// Audio outputs. Headless, an output only keeps its state and play position; the window
// backend reads that state to drive the mixer.
#include "platform/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/time.h"
#include "platform/trace.h"

namespace vd {

namespace {
Value clipName(const AudioClipRef& c) {
    return c ? Value(c->name) : Value();
}

std::vector<AudioSource*>& instances() {
    static std::vector<AudioSource*> all;
    return all;
}
}  // namespace

AudioSource::AudioSource() {
    instances().push_back(this);
}

AudioSource::~AudioSource() {
    auto& all = instances();
    all.erase(std::find(all.begin(), all.end(), this));
}

const std::vector<AudioSource*>& AudioSource::Instances() {
    return instances();
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::Play() {
    if (!clip) return;
    playing_ = true;
    paused_ = false;
    position_ = 0;
    ++plays_;
    if (traceAs == "music") {
        Trace::Emit(
            "music",
            Value::Object().set("clip", clipName(clip)).set("volume", volume).set("muted", mute));
    }
}

void AudioSource::Pause() {
    if (playing_) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0;
}

void AudioSource::PlayOneShot(const AudioClipRef& c, float volumeScale) {
    if (!c) return;
    ++oneShots_;
    if (waitingOneShots_.size() >= kMaxWaitingOneShots)
        waitingOneShots_.erase(waitingOneShots_.begin());
    waitingOneShots_.push_back({c, volume * volumeScale});
    // Sounds play many times a frame in battle: build the event only when it is recorded.
    if (Trace::Active())
        Trace::Emit(traceAs,
                    Value::Object().set("clip", c->name).set("volume", volume * volumeScale));
}

std::vector<OneShotPlay> AudioSource::TakeOneShots() {
    std::vector<OneShotPlay> taken;
    taken.swap(waitingOneShots_);
    return taken;
}

void AudioSource::setMute(bool m) {
    mute = m;
    if (traceAs == "music") {
        Trace::Emit(
            "music",
            Value::Object().set("clip", clipName(clip)).set("volume", volume).set("muted", mute));
    }
}

void AudioSource::Update() {
    if (!isPlaying()) return;
    // Sound runs on real time: a paused game (time scale 0) keeps its music going.
    const float length = clip ? clip->length : 0.0f;
    position_ += Time::unscaledDeltaTime();
    if (position_ < length) return;
    if (loop && length > 0) {
        position_ = std::fmod(position_, length);
    } else {
        // A finished clip rewinds, as Stop does.
        Stop();
    }
}

VD_REGISTER_COMPONENT(AudioSource, Behaviour) {
    b.field("clip", &AudioSource::clip);
    b.field("volume", &AudioSource::volume);
    b.field("loop", &AudioSource::loop);
    b.field("mute", &AudioSource::mute);
    b.field("playOnAwake", &AudioSource::playOnAwake);
    b.field("traceAs", &AudioSource::traceAs);
    b.op("Play", &AudioSource::Play);
    b.op("Pause", &AudioSource::Pause);
    b.op("UnPause", &AudioSource::UnPause);
    b.op("Stop", &AudioSource::Stop);
}

}  // namespace vd
