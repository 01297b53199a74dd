// Timed routines: C++20 coroutines resumed by the frame loop.
//
// A routine is a member function returning Routine. Inside it, co_await one of the waits
// below. Routines resume in the order they were started; deactivating or destroying their
// object ends them.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace vd {

namespace detail {
struct Task;
}

// The coroutine type of a timed routine.
class [[nodiscard]] Routine {
  public:
    struct promise_type {
        detail::Task* task = nullptr;
        std::coroutine_handle<> continuation;
        const char* name;  // the routine's function, for reports

        explicit promise_type(const char* function = __builtin_FUNCTION()) : name(function) {}

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over; the caller now owns its frame.
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a routine runs it inside the current one until it finishes.
    bool await_ready() const noexcept { return !h_; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent);
    void await_resume() noexcept {}

  private:
    Handle h_;
};

namespace detail {
// Registers the wait of the running routine; resumed by the scheduler.
void WaitFrames(detail::Task* t);
void WaitGameTime(detail::Task* t, double seconds);
void WaitRealTime(detail::Task* t, double seconds);
void WaitPredicate(detail::Task* t, std::function<bool()> pred);
}  // namespace detail

// Resumes on the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::WaitFrames(h.promise().task); }
    void await_resume() noexcept {}
};

// Resumes once `seconds` of game time have passed (frozen while the time scale is 0).
struct WaitForSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::WaitGameTime(h.promise().task, seconds); }
    void await_resume() noexcept {}
};

// Resumes once `seconds` of real time have passed, whatever the time scale.
struct WaitForSecondsRealtime {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::WaitRealTime(h.promise().task, seconds); }
    void await_resume() noexcept {}
};

// Resumes on the first frame on which the predicate holds, checked once per frame.
struct WaitUntil {
    std::function<bool()> pred;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        detail::WaitPredicate(h.promise().task, std::move(pred));
    }
    void await_resume() noexcept {}
};

// Handle of a started routine or delayed call; empty when nothing was started.
struct Coroutine {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const Coroutine&) const = default;
};

}  // namespace vd
