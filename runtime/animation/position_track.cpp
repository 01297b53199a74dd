/*
 * Evaluates a state's anchored-position keys and writes the result to the RectTransform:
 * ApplyPosition turns the time spent in the state into clip time, and SamplePosition blends the
 * two keys around it.
 */
#include "runtime/animation/position_track.h"

#include <algorithm>
#include <cmath>

#include "platform/ui.h"

namespace vd::runtime {

Vec2 SamplePosition(const std::vector<AnimatorController::PositionKey>& keys, double t) {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return keys.front().value;
    // With keys at 0, 1 and 1 and t = 1 this passes both keys at 1, so the later one gives the
    // value.
    auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                  [](double x, const auto& k) { return x < k.time; });
    if (after == keys.end()) return keys.back().value;
    const auto& a = *(after - 1);
    const auto& b = *after;
    // Keys of one time make a jump: `after` is the first key past `t`, so b.time > a.time.
    const float f = static_cast<float>((t - a.time) / (b.time - a.time));
    return a.value + (b.value - a.value) * f;
}

void ApplyPosition(GameObject& go, const AnimatorController::State& s, double time) {
    if (s.anchoredPosition.empty()) return;
    auto* rt = go.GetComponent<RectTransform>();
    if (!rt) return;
    // With a length of 2, time 5 samples at 1 when looping and at 2 when not.
    const double t = s.loop ? std::fmod(time, static_cast<double>(s.length))
                            : std::min(time, static_cast<double>(s.length));
    rt->anchoredPosition = SamplePosition(s.anchoredPosition, t);
}

}  // namespace vd::runtime
