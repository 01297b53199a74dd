#include "core/tutorial_hold.h"

#include <algorithm>
#include <vector>

namespace vd::TutorialHold {

namespace {
// Weak, so a tutorial destroyed with its scene never leaves the next battle held.
std::vector<Ref<Object>>& holders() {
    static std::vector<Ref<Object>> h;
    return h;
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
    Forget(holder);
}

bool Held() {
    Forget(nullptr);
    return !holders().empty();
}

}  // namespace vd::TutorialHold
