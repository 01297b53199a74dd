/*
 * Runs routines and delayed calls for behaviours. Each task is owned by `tasks_`, and tasks with
 * an owner are also listed by raw pointer in `byOwner_`. RunTasks passes tasks whose wait is over
 * to ResumeTask. Killing a task marks it done and releases its work but leaves the Task itself in
 * place, so pointers to it hold until Compact or Clear frees it.
 */
#include "runtime/scheduler.h"

#include <algorithm>
#include <cstdio>

#include "platform/reflect.h"
#include "runtime/engine.h"

namespace vd::runtime {

using detail::Access;
using detail::Task;

namespace {
// Tolerance for comparing accumulated frame times with a wait's end.
constexpr double kTimeEpsilon = 1e-7;
// Exit status of a run stopped by a fault in the game's code (EX_SOFTWARE).
constexpr int kSoftwareFailure = 70;
}  // namespace

uint64_t Scheduler::AddTask(std::unique_ptr<Task> t) {
    t->id = nextTaskId_++;
    // A task added in frame 10 is first considered by RunTasks in frame 11, and only if its wait
    // is no longer None.
    t->waitFrame = Engine::Get().clock().frame;
    if (t->owner) {
        ++Access::liveTasks(t->owner);
        byOwner_[t->owner].push_back(t.get());
    }
    uint64_t id = t->id;
    tasks_.push_back(std::move(t));
    return id;
}

Task* Scheduler::FindTask(uint64_t id) {
    // Ids only grow and tasks are appended, and Compact keeps their order, so a binary search
    // works. A finished task that is not yet freed counts as not found.
    auto it =
        std::lower_bound(tasks_.begin(), tasks_.end(), id,
                         [](const std::unique_ptr<Task>& t, uint64_t v) { return t->id < v; });
    if (it == tasks_.end() || (*it)->id != id || (*it)->done) return nullptr;
    return it->get();
}

void Scheduler::KillTask(Task* t) {
    // Returning here for a finished task keeps the owner's live count from dropping twice.
    if (t->done) return;
    t->done = true;
    if (t->owner) --Access::liveTasks(t->owner);
    t->pred = nullptr;
    if (t->running) return;  // the frame is destroyed once its resume returns
    // Inner coroutines are destroyed before the outer ones that wait on them.
    for (auto it = t->stack.rbegin(); it != t->stack.rend(); ++it) it->destroy();
    t->stack.clear();
    t->call = nullptr;
}

void Scheduler::KillTasks(Behaviour* owner, bool routines, bool invokes) {
    if (Access::liveTasks(owner) == 0) return;
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return;
    // This reference survives a rehash of the map if another owner gains its first task meanwhile.
    const std::vector<Task*>& own = it->second;
    // By index, and only those there now: a routine's end may start another.
    const size_t n = own.size();
    for (size_t i = 0; i < n; ++i) {
        Task* t = own[i];
        if (t->done) continue;
        if ((t->isInvoke() && invokes) || (!t->isInvoke() && routines)) KillTask(t);
    }
}

bool Scheduler::HasInvoke(const Behaviour* owner) {
    if (Access::liveTasks(const_cast<Behaviour*>(owner)) == 0) return false;
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return false;
    for (const Task* t : it->second)
        if (!t->done && t->isInvoke()) return true;
    return false;
}

void Scheduler::ResumeTask(Task* t) {
    t->wait = Task::Wait::None;
    t->running = true;
    if (t->isInvoke()) {
        auto fn = t->call;  // the call may cancel its own task
        fn();
        t->running = false;
        if (!t->done) {
            if (t->repeat > 0) {
                t->wait = Task::Wait::GameTime;
                // Counted from the previous due time, not from now, so lateness does not add up:
                // due at 2.0 with a period of 0.5 and run at 2.01, the next call is due at 2.5.
                // After a long frame, missed calls catch up one per frame, because `waitFrame` is
                // renewed too.
                t->until += t->repeat;
                t->waitFrame = Engine::Get().clock().frame;
            } else {
                KillTask(t);
            }
        } else {
            t->call = nullptr;  // cancelled from inside its own call
        }
        return;
    }
    // The innermost coroutine is the one to continue. If the task is killed during the resume,
    // KillTask leaves the frames alone and they are destroyed below.
    t->stack.back().resume();
    t->running = false;
    if (t->done) {
        for (auto it = t->stack.rbegin(); it != t->stack.rend(); ++it) it->destroy();
        t->stack.clear();
    }
}

void Scheduler::RunTasks() {
    const Clock& clock = Engine::Get().clock();
    size_t n = tasks_.size();  // tasks started now wait at least until the next frame
    for (size_t i = 0; i < n; ++i) {
        Task* t = tasks_[i].get();
        // `t` stays valid even if a resumed task adds others and `tasks_` reallocates, since the
        // vector holds only the owning pointers.
        if (t->done || t->running || t->waitFrame >= clock.frame) continue;
        bool ready = false;
        switch (t->wait) {
            case Task::Wait::None:
                ready = false;
                break;
            case Task::Wait::Frame:
                ready = true;
                break;
            case Task::Wait::GameTime:
                // Summed frame times may fall just short: 0.99999995 already counts as reaching
                // 1.0.
                ready = clock.time + kTimeEpsilon >= t->until;
                break;
            case Task::Wait::RealTime:
                ready = clock.realTime + kTimeEpsilon >= t->until;
                break;
            case Task::Wait::Predicate:
                ready = t->pred && t->pred();
                break;
        }
        if (ready) ResumeTask(t);
    }
}

void Scheduler::Compact() {
    std::erase_if(tasks_, [this](const std::unique_ptr<Task>& t) {
        if (!t->done || t->running) return false;
        // The raw pointer must leave the owner's list before the task is freed. Empty lists go
        // too, so the map holds only owners that still have tasks.
        if (auto it = byOwner_.find(t->owner); it != byOwner_.end()) {
            std::erase(it->second, t.get());
            if (it->second.empty()) byOwner_.erase(it);
        }
        return true;
    });
}

void Scheduler::Clear() {
    // Task has no destructor that destroys its coroutine frames, so each is killed before the list
    // is dropped.
    for (auto& t : tasks_) KillTask(t.get());
    tasks_.clear();
    byOwner_.clear();
}

// With no task or owner the message just says "a routine". If the task is still running, KillTask
// only marks it and ResumeTask destroys its frames afterwards.
void Scheduler::ReportThrow(Task* t, const char* routine, const std::string& what) {
    std::string where = "a routine";
    if (t && t->owner) {
        where = t->owner->type().name + "." + (routine ? routine : "?") + " on \"" +
                (t->owner->gameObject() ? t->owner->gameObject()->path() : "") + "\"";
    }
    std::fprintf(stderr, "valdrenne: %s stopped with an error: %s\n", where.c_str(), what.c_str());
    if (t) KillTask(t);
    Engine::Get().Fail(kSoftwareFailure);
}

}  // namespace vd::runtime
