#include "runtime/animation/animation_passes.h"

#include <array>

#include "runtime/engine.h"

namespace vd::runtime {

namespace {
using Step = void (*)(double);

// Each pass lives in its own file and installs itself at start-up, in no known order;
// one engine hook runs them in the order of the enumeration.
std::array<Step, 3>& passes() {
    static std::array<Step, 3> steps{};
    static const bool hooked = [] {
        Engine::Get().hooks().animation.push_back([](double dt) {
            for (Step s : steps)
                if (s) s(dt);
        });
        return true;
    }();
    (void)hooked;
    return steps;
}

}  // namespace

void SetAnimationPass(AnimationPass pass, void (*step)(double dt)) {
    passes()[static_cast<size_t>(pass)] = step;
}

}  // namespace vd::runtime
