// Synthesises clips on a worker thread ahead of need, so that no frame waits for the music.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"

namespace vd::runtime::sdl {

class ClipMaker {
  public:
    ClipMaker() = default;
    ClipMaker(const ClipMaker&) = delete;
    ClipMaker& operator=(const ClipMaker&) = delete;
    ~ClipMaker();

    // Queues clips for the worker, in this order, after those already queued; a clip queued
    // before keeps its place. All clips of one maker share one sample rate.
    void Queue(const std::vector<AudioClipRef>& clips, int sampleRate);

    enum class Result { NotQueued, NotReady, Made, Failed };
    // Takes the samples of a queued clip (or, on Failed, the error naming it), and forgets
    // the clip. Needed `now`, a clip the worker has not started is made here and one it is
    // making is waited for; otherwise such a clip goes to the front of the queue and the
    // answer is NotReady.
    Result Take(const AudioClip* clip, bool now, std::vector<float>& samples, std::string& error);
    // Errors of the clips that failed since the last call, each once; `prefix` goes before
    // each, and the failed clips keep that error for Take.
    std::vector<std::string> TakeNewFailures(const std::string& prefix);
    // Whether the clip is queued, being made or made and not taken.
    bool Holds(const AudioClip* clip);
    // Forgets queued clips that nobody else holds any more.
    void DropUnused();
    // Waits for the clip the worker is making, ends the worker and forgets every clip.
    void Stop();
    // Clips still queued or made and not taken (for tests).
    size_t Waiting();

  private:
    enum class State { Queued, Making, Made };
    struct Job {
        AudioClipRef clip;  // held, so that its address stays a valid key
        State state = State::Queued;
        bool ok = false;
        bool failureTold = false;
        std::vector<float> samples;
        std::string error;
    };
    void Work();
    void Make(Job& job, std::unique_lock<std::mutex>& lock);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<const AudioClip*, Job> jobs_;
    std::deque<const AudioClip*> queue_;  // jobs not started, next first
    int sampleRate_ = 0;
    int untoldFailures_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace vd::runtime::sdl
