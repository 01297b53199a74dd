#include "runtime/animation/animation_passes.h"

#include <array>

#include "platform/animator.h"
#include "platform/skeleton.h"
#include "runtime/engine.h"

namespace vd::runtime {

namespace {
using Step = void (*)(double);

// Each pass lives in its own file and installs itself at start-up, in no known order;
// one engine hook runs them in the order of the enumeration.
std::array<Step, 3>& passes() {
    static std::array<Step, 3> steps{};
    static const bool hooked = [] {
        Engine::Get().animation.push_back([](double dt) {
            for (Step s : steps)
                if (s) s(dt);
        });
        return true;
    }();
    (void)hooked;
    return steps;
}
// The runtime is a static library: a component type that only data names would be left out by
// the linker. Every animation file uses this one, which keeps all their types in.
[[maybe_unused]] const bool allTypesLinked =
    (Animator::StaticType(), SkeletonAnimation::StaticType(), BoneFollower::StaticType(), true);

}  // namespace

void SetAnimationPass(AnimationPass pass, void (*step)(double dt)) {
    passes()[static_cast<size_t>(pass)] = step;
}

}  // namespace vd::runtime
