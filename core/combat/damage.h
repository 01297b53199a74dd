// Turning a float hit into whole points of integer health.
#pragma once

namespace vd {

// Points to subtract for `damage`: truncated toward zero and saturated to the 32-bit range
// (NaN gives 0), so the largest float an arrow passes becomes the largest int.
int DamageToInt(float damage);

// `health` less `damage`, saturated rather than overflowing (a hit of INT_MAX on negative
// health, or a huge negative damage on positive health).
int SubtractDamage(int health, float damage);

}  // namespace vd
