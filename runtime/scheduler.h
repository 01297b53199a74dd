// Timed routines and delayed calls of behaviours, resumed in start order (runtime-internal).
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/object.h"

namespace vd {

namespace detail {
// One routine or delayed call owned by a behaviour.
struct Task {
    enum class Wait { None, Frame, GameTime, RealTime, Predicate };
    uint64_t id = 0;
    Behaviour* owner = nullptr;
    std::vector<std::coroutine_handle<>> stack;  // outermost first
    std::function<void()> call;                  // delayed calls
    double repeat = 0;                           // delayed calls: period, 0 for once
    Wait wait = Wait::None;
    double until = 0;
    std::function<bool()> pred;
    int64_t waitFrame = 0;  // frame on which the wait began
    bool done = false;
    bool running = false;
    bool isInvoke() const { return static_cast<bool>(call); }
};
}  // namespace detail

namespace runtime {

class Scheduler {
  public:
    uint64_t AddTask(std::unique_ptr<detail::Task> t);
    detail::Task* FindTask(uint64_t id);
    // Ends every task of `owner` (only invokes, only routines, or both).
    void KillTasks(Behaviour* owner, bool routines, bool invokes);
    void KillTask(detail::Task* t);
    bool HasInvoke(const Behaviour* owner);
    void ResumeTask(detail::Task* t);
    // Resumes every task whose wait is over (step 5 of the frame).
    void RunTasks();
    // Frees finished tasks (end of frame).
    void Compact();
    // Ends every task.
    void Clear();
    // A routine ended by an exception: says which, and stops the game with a failure.
    void ReportThrow(detail::Task* t, const char* routine, const std::string& what);

  private:
    std::vector<std::unique_ptr<detail::Task>> tasks_;  // in id order
    // The same tasks by owner, each list in id order, so that ending one behaviour's tasks
    // does not walk everyone's.
    std::unordered_map<const Behaviour*, std::vector<detail::Task*>> byOwner_;
    uint64_t nextTaskId_ = 1;
};

}  // namespace runtime
}  // namespace vd
