#include "core/tutorial_hold.h"

#include <algorithm>
#include <vector>

#include "platform/time.h"

namespace vd::TutorialHold {

namespace {
// Weak, so a tutorial destroyed with its scene never leaves the next battle held.
std::vector<Ref<Object>>& holders() {
    static std::vector<Ref<Object>> h;
    return h;
}

// The frame of the release that left no holder; none yet is -1.
int& endedFrame() {
    static int f = -1;
    return f;
}

void Forget(Object* holder) {
    std::erase_if(holders(), [holder](const Ref<Object>& h) { return !h || h.get() == holder; });
}
}  // namespace

void Hold(Object* holder) {
    if (!holder) return;
    Forget(holder);
    holders().emplace_back(holder);
}

void Release(Object* holder) {
    const bool held = Held();
    Forget(holder);
    if (held && holders().empty()) endedFrame() = Time::frameCount();
}

bool Held() {
    Forget(nullptr);
    return !holders().empty();
}

bool EndedThisFrame() {
    return endedFrame() == Time::frameCount();
}

}  // namespace vd::TutorialHold
