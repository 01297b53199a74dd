// Routines and delayed calls of behaviours: the coroutine plumbing and the Behaviour API.
#include <exception>
#include <string>

#include "runtime/engine.h"

namespace vd {

using detail::Access;
using detail::Task;
using runtime::Engine;

// Called inside the handler for the escaped exception, so the bare throw raises it again to reach
// its text. Things thrown that are not a std::exception keep the default text.
void Routine::promise_type::unhandled_exception() {
    std::string what = "an unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Engine::Get().scheduler().ReportThrow(task, name, what);
}

// Runs when a routine has finished: frees its frame, then goes on in the caller that awaited it,
// or ends the task if it was the outermost one.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    // The promise lives inside the frame, so the continuation and task are copied out before
    // h.destroy() frees both.
    promise_type& p = h.promise();
    std::coroutine_handle<> next = p.continuation;
    Task* t = p.task;
    if (t && !t->stack.empty() && t->stack.back() == h) t->stack.pop_back();
    h.destroy();
    // A routine ended from inside a nested one must not go on in its caller.
    if (t && t->done) return std::noop_coroutine();
    if (next) return next;
    if (t && !t->done) Engine::Get().scheduler().KillTask(t);
    return std::noop_coroutine();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = std::exchange(o.h_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

// Starts a nested routine. The child joins its parent's task and goes on top of the stack, so the
// task's back handle is the innermost routine; returning the child's handle runs it straight away.
std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
    // Ownership leaves the Routine object here, so its destructor will not free the frame a second
    // time.
    Handle child = release();
    child.promise().task = parent.promise().task;
    child.promise().continuation = parent;
    Task* t = parent.promise().task;
    if (t) t->stack.push_back(child);
    // Ended already: the frames are freed once the current resume returns, unrun.
    if (t && t->done) return std::noop_coroutine();
    return child;
}

namespace detail {
namespace {
// The frame in which the wait began is stored along with its kind, for every sort of wait.
void BeginWait(Task* t, Task::Wait wait) {
    t->wait = wait;
    t->waitFrame = Engine::Get().clock().frame;
}
}  // namespace
void WaitFrames(Task* t) {
    if (t) BeginWait(t, Task::Wait::Frame);
}
void WaitGameTime(Task* t, double seconds) {
    if (!t) return;
    BeginWait(t, Task::Wait::GameTime);
    // An absolute time on the game clock: waiting 2 seconds at time 10 ends at 12. WaitRealTime
    // does the same on `realTime`.
    t->until = Engine::Get().clock().time + seconds;
}
void WaitRealTime(Task* t, double seconds) {
    if (!t) return;
    BeginWait(t, Task::Wait::RealTime);
    t->until = Engine::Get().clock().realTime + seconds;
}
void WaitPredicate(Task* t, std::function<bool()> pred) {
    if (!t) return;
    BeginWait(t, Task::Wait::Predicate);
    t->pred = std::move(pred);
}
}  // namespace detail

namespace {
// Torn down by the destruction of its object: its routines were already ended, so a new one
// would outlive it.
bool tornDown(Behaviour* b) {
    return Access::destroyPending(b->gameObject()) && !runtime::Lifecycle::registered(b);
}
}  // namespace

Coroutine Behaviour::StartCoroutine(Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    GameObject* go = gameObject();
    if (!go || !go->activeInHierarchy() || tornDown(this)) {
        // The handle was released above, so nobody else would free the frame of a routine that is
        // refused.
        h.destroy();
        return {};
    }
    auto& scheduler = Engine::Get().scheduler();
    auto task = std::make_unique<Task>();
    task->owner = this;
    task->stack.push_back(h);
    Task* raw = task.get();
    h.promise().task = raw;
    // The id is taken before the first resume, because a routine with no wait runs to its end
    // there and its task is killed.
    uint64_t id = scheduler.AddTask(std::move(task));
    // Runs synchronously up to its first wait.
    scheduler.ResumeTask(raw);
    return {id};
}

void Behaviour::StopCoroutine(Coroutine handle) {
    auto& scheduler = Engine::Get().scheduler();
    // Handles of another behaviour, of ended tasks and of delayed calls are ignored.
    if (Task* t = scheduler.FindTask(handle.id); t && t->owner == this && !t->isInvoke())
        scheduler.KillTask(t);
}

void Behaviour::StopAllCoroutines() {
    Engine::Get().scheduler().KillTasks(this, true, false);
}

bool Behaviour::IsRunning(Coroutine handle) const {
    Task* t = Engine::Get().scheduler().FindTask(handle.id);
    // Unlike StopCoroutine this does not exclude delayed calls, so a handle from Invoke also
    // counts as running.
    return t && t->owner == this;
}

// Adds a task that holds a function instead of a coroutine stack. The first call is due at the
// current game time plus `delay`, and nothing runs inside this call. An empty function or an
// inactive object gives an empty handle.
Coroutine Behaviour::InvokeRepeating(std::function<void()> fn, float delay, float rate) {
    GameObject* go = gameObject();
    if (!fn || !go || !go->activeInHierarchy() || tornDown(this)) return {};
    Engine& e = Engine::Get();
    auto task = std::make_unique<Task>();
    task->owner = this;
    task->call = std::move(fn);
    // Negative and NaN rates become 0, the same value Invoke passes for a single call.
    task->repeat = rate > 0 ? rate : 0;
    task->wait = Task::Wait::GameTime;
    task->until = e.clock().time + delay;
    return {e.scheduler().AddTask(std::move(task))};
}

Coroutine Behaviour::Invoke(std::function<void()> fn, float delay) {
    return InvokeRepeating(std::move(fn), delay, 0);
}

void Behaviour::CancelInvoke() {
    // The flags are the reverse of those in StopAllCoroutines, so each leaves the other's tasks
    // running.
    Engine::Get().scheduler().KillTasks(this, false, true);
}

bool Behaviour::IsInvoking() const {
    return Engine::Get().scheduler().HasInvoke(this);
}

}  // namespace vd
