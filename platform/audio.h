// Audio clips and audio outputs.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/value.h"

namespace vd {

// A sound: synthesised from a recipe in data or read from a file by the window backend.
struct AudioClip {
    static constexpr const char* kAssetKind = "clip";
    std::string name;
    float length = 1.0f;  // seconds
    Value recipe;         // how the sound is made; read by the audio backend
};
using AudioClipRef = std::shared_ptr<AudioClip>;

// A one-shot play that the audio backend has not taken yet.
struct OneShotPlay {
    AudioClipRef clip;
    float volume = 1.0f;  // the output's volume x the play's scale, at the time of the call
};

// An audio output on an object: one clip that plays, loops, pauses and mutes, plus
// one-shot plays on top.
class AudioSource : public Behaviour {
    VD_COMPONENT(AudioSource)
  public:
    AudioClipRef clip;
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    // Trace event for this output's plays: "sfx" or "music".
    std::string traceAs = "sfx";

    // Starts the clip from the beginning.
    void Play();
    // Stops advancing; UnPause resumes where it was.
    void Pause();
    void UnPause();
    void Stop();
    // Plays `c` once at volume x `volumeScale`, on top of the current clip.
    void PlayOneShot(const AudioClipRef& c, float volumeScale = 1.0f);
    void setMute(bool m);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    // Play position in seconds.
    float time() const { return position_; }
    // One-shot plays so far (for tests and the backend).
    int oneShotCount() const { return oneShots_; }
    // Calls of Play so far: a change tells the backend to start the clip again.
    int playCount() const { return plays_; }
    // One-shot plays since the last call, oldest first (for the audio backend, once a frame).
    std::vector<OneShotPlay> TakeOneShots();
    // Without a backend taking them, only the newest plays wait.
    static constexpr size_t kMaxWaitingOneShots = 32;

    void Awake() override;
    void Update() override;

    AudioSource();
    ~AudioSource() override;
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;
    // Every audio output that exists, in creation order, those of templates included (for
    // the audio backend, which visits them every frame without walking all components).
    static const std::vector<AudioSource*>& Instances();

  private:
    bool playing_ = false;
    bool paused_ = false;
    float position_ = 0;
    int oneShots_ = 0;
    int plays_ = 0;
    std::vector<OneShotPlay> waitingOneShots_;
};

}  // namespace vd
