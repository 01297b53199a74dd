/*
 * Runs SynthesizeClip on one worker thread and hands the finished samples to callers. Queue adds a
 * job per clip and starts the worker, which makes the clip at the front of the queue; Take
 * collects a result and removes its job, making the clip on the calling thread if it is needed at
 * once. One mutex guards the jobs, the queue and the flags, and one condition variable signals new
 * work, finished jobs and stopping.
 */
#include "runtime/backends/sdl/audio/clip_maker.h"

#include <algorithm>
#include <utility>

#include "runtime/backends/sdl/audio/clip_synth.h"

namespace vd::runtime::sdl {

ClipMaker::~ClipMaker() {
    Stop();
}

void ClipMaker::Queue(const std::vector<AudioClipRef>& clips, int sampleRate) {
    std::lock_guard<std::mutex> lock(mutex_);
    sampleRate_ = sampleRate;
    for (const AudioClipRef& clip : clips) {
        if (!clip || jobs_.count(clip.get())) continue;
        jobs_[clip.get()].clip = clip;
        queue_.push_back(clip.get());
    }
    // Lets the maker be used again after Stop, which joined the old thread, so a new one starts
    // below.
    stopping_ = false;
    if (!worker_.joinable() && !queue_.empty()) worker_ = std::thread([this] { Work(); });
    changed_.notify_all();
}

// Called with the lock held; makes the job's samples without it.
void ClipMaker::Make(Job& job, std::unique_lock<std::mutex>& lock) {
    // The state and the queue change before the lock is released, so no other thread starts the
    // same job.
    job.state = State::Making;
    queue_.erase(std::find(queue_.begin(), queue_.end(), job.clip.get()));
    const AudioClipRef clip = job.clip;
    // Copied under the lock, since Queue may change the rate meanwhile.
    const int rate = sampleRate_;
    lock.unlock();
    std::vector<float> samples;
    std::string error;
    // The clip is never changed once loaded, so reading it here while the game runs is safe.
    const bool ok = SynthesizeClip(*clip, rate, samples, error);
    lock.lock();
    job.ok = ok;
    job.samples = std::move(samples);
    job.error = std::move(error);
    job.state = State::Made;
    if (!ok) ++untoldFailures_;
    changed_.notify_all();
}

void ClipMaker::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        // Checked before the queue, so stopping leaves the remaining clips unmade.
        if (stopping_) return;
        Make(jobs_.at(queue_.front()), lock);
    }
}

ClipMaker::Result ClipMaker::Take(const AudioClip* clip, bool now, std::vector<float>& samples,
                                  std::string& error) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto it = jobs_.find(clip);
    if (it == jobs_.end()) return Result::NotQueued;
    if (it->second.state == State::Queued) {
        if (now) {
            Make(it->second, lock);
        } else {
            // With A, B, C queued, asking for C gives C, A, B.
            std::erase(queue_, clip);
            queue_.push_front(clip);
            return Result::NotReady;
        }
    }
    if (it->second.state == State::Making) {
        if (!now) return Result::NotReady;
        changed_.wait(lock, [&] { return it->second.state == State::Made; });
    }
    Job& job = it->second;
    const bool ok = job.ok;
    samples = std::move(job.samples);
    error = std::move(job.error);
    jobs_.erase(it);
    return ok ? Result::Made : Result::Failed;
}

std::vector<std::string> ClipMaker::TakeNewFailures(const std::string& prefix) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> errors;
    // The count only saves a scan; a failed clip may have been taken since, so the scan can still
    // find nothing.
    if (untoldFailures_ == 0) return errors;
    untoldFailures_ = 0;
    for (auto& [clip, job] : jobs_) {
        if (job.state != State::Made || job.ok || job.failureTold) continue;
        job.failureTold = true;
        job.error = prefix + job.error;
        errors.push_back(job.error);
    }
    return errors;
}

bool ClipMaker::Holds(const AudioClip* clip) {
    std::lock_guard<std::mutex> lock(mutex_);
    return jobs_.count(clip) > 0;
}

void ClipMaker::DropUnused() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (jobs_.empty()) return;
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        // A count of one means only the job holds the clip; a job in the making is kept because
        // Make still writes to it.
        if (it->second.state != State::Making && it->second.clip.use_count() == 1) {
            std::erase(queue_, it->first);
            it = jobs_.erase(it);
        } else {
            ++it;
        }
    }
}

void ClipMaker::Stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        changed_.notify_all();
    }
    // Joined without the lock, which the worker needs to finish its clip and see the flag.
    if (worker_.joinable()) worker_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.clear();
    queue_.clear();
    untoldFailures_ = 0;
}

size_t ClipMaker::Waiting() {
    std::lock_guard<std::mutex> lock(mutex_);
    // Includes a clip that is being made.
    return jobs_.size();
}

}  // namespace vd::runtime::sdl
