/*
 * Turns queued pointer and key events into per-frame state that game code polls. The Queue
 * functions only append; Sample, hooked in before each frame, moves the queues into the State that
 * the getters read. A feed, when set, replaces what is queued before sampling, and a tap is handed
 * what the frame took. An engine reset replaces the whole State, so the tap and the feed go with
 * it.
 */
#include "platform/input.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "runtime/engine.h"
#include "runtime/input_record.h"

namespace vd::Input {
namespace {

// The order of Down, Up, Move must match the start of InputEvent::Kind, because Sample casts
// between the two.
struct Event {
    enum class Kind { Down, Up, Move };
    Kind kind;
    Vec2 position;
};

using runtime::InputEvent;

struct State {
    bool down = false, up = false, held = false, back = false;
    Vec2 position;
    std::vector<std::string> keys;
    std::deque<Event> pointerQueue;
    std::vector<std::string> keyQueue;
    std::function<void(const std::vector<InputEvent>&)> tap;
    std::function<std::vector<InputEvent>()> feed;
};

State& state() {
    static State s;
    return s;
}

// Moves queued input into this frame. Queued keys all arrive at once; of the pointer, one
// press or release per frame, so that game code reading "down, else up" sees both.
void Sample() {
    State& s = state();
    if (s.feed) {
        s.keyQueue.clear();
        s.pointerQueue.clear();
        for (const InputEvent& e : s.feed()) {
            if (e.kind == InputEvent::Kind::Key)
                s.keyQueue.push_back(e.key);
            else
                s.pointerQueue.push_back({static_cast<Event::Kind>(e.kind), e.position});
        }
    }
    std::vector<InputEvent> taken;
    s.down = s.up = false;
    // The swap leaves last frame's keys in the queue, hence the clear after it.
    s.keys.swap(s.keyQueue);
    s.keyQueue.clear();
    s.back = std::find(s.keys.begin(), s.keys.end(), "Escape") != s.keys.end();
    bool pointerChanged = false;
    while (!s.pointerQueue.empty()) {
        const Event& e = s.pointerQueue.front();
        if (e.kind != Event::Kind::Move) {
            // The event stays queued for the next frame. Down, Move, Up, Down takes three frames:
            // Down with Move, then Up, then Down.
            if (pointerChanged) break;
            pointerChanged = true;
            if (e.kind == Event::Kind::Down) {
                s.down = s.held = true;
            } else {
                s.up = true;
                s.held = false;
            }
        }
        // Read before pop_front, which ends the life of the event that e refers to.
        s.position = e.position;
        if (s.tap) taken.push_back({static_cast<InputEvent::Kind>(e.kind), e.position, {}});
        s.pointerQueue.pop_front();
    }
    // The tap gets pointer events first, then keys, and is called with an empty list when the
    // frame took nothing.
    if (!s.tap) return;
    for (const std::string& k : s.keys) taken.push_back({InputEvent::Kind::Key, {}, k});
    s.tap(taken);
}

[[maybe_unused]] const bool installed = [] {
    auto& engine = runtime::Engine::Get();
    engine.hooks().beforeFrame.push_back(&Sample);
    engine.hooks().onReset.push_back([] { state() = State{}; });
    return true;
}();

}  // namespace

bool pointerDown() {
    return state().down;
}
bool pointerUp() {
    return state().up;
}
bool pointerHeld() {
    return state().held;
}
Vec2 pointerPosition() {
    return state().position;
}
bool backKeyDown() {
    return state().back;
}
bool GetKeyDown(const std::string& name) {
    const auto& keys = state().keys;
    return std::find(keys.begin(), keys.end(), name) != keys.end();
}

void QueuePointerDown(Vec2 screen) {
    state().pointerQueue.push_back({Event::Kind::Down, screen});
}
void QueuePointerUp(Vec2 screen) {
    state().pointerQueue.push_back({Event::Kind::Up, screen});
}
void QueuePointerMove(Vec2 screen) {
    state().pointerQueue.push_back({Event::Kind::Move, screen});
}
void QueueKeyDown(const std::string& name) {
    state().keyQueue.push_back(name);
}

}  // namespace vd::Input

namespace vd::runtime {

void SetInputTap(std::function<void(const std::vector<InputEvent>&)> tap) {
    Input::state().tap = std::move(tap);
}

void SetInputFeed(std::function<std::vector<InputEvent>()> feed) {
    Input::state().feed = std::move(feed);
}

}  // namespace vd::runtime
