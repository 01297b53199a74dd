#include "core/combat/damage.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace vd {

int DamageToInt(float damage) {
    // 2^31 is exact in float; converting anything at or beyond it to int is undefined.
    constexpr float kLimit = 2147483648.0f;
    if (std::isnan(damage)) return 0;
    if (damage >= kLimit) return INT_MAX;
    if (damage <= -kLimit) return INT_MIN;
    return static_cast<int>(damage);
}

int SubtractDamage(int health, float damage) {
    int64_t r = static_cast<int64_t>(health) - DamageToInt(damage);
    if (r > INT_MAX) return INT_MAX;
    if (r < INT_MIN) return INT_MIN;
    return static_cast<int>(r);
}

}  // namespace vd
