/*
 * Each frame picks the wall's picture from the fortress's share of health left and swaps the
 * sprite only when it differs.
 */
#include "core/fortress_damage_look.h"

#include <algorithm>
#include <cmath>

#include "core/the_fortrest.h"

namespace vd {

int FortressDamageLook::StateOf(float healthShare) const {
    const int n = static_cast<int>(states.size());
    if (n == 0) return -1;
    if (!(healthShare == healthShare)) return 0;  // NaN: nothing known, show it whole
    // With 4 states, a share of 0.6 loses 0.4, and 1.6 floors to index 1. A share of 0 gives 4,
    // which the last clamp brings back to 3.
    const float lost = 1 - std::clamp(healthShare, 0.0f, 1.0f);
    return std::clamp(static_cast<int>(std::floor(lost * static_cast<float>(n))), 0, n - 1);
}

void FortressDamageLook::Update() {
    TheFortrest* fortress = TheFortrest::Instance.get();
    SpriteRenderer* r = wall.get();
    // Written as a negated test so that a NaN maximum is refused along with zero, before the
    // division.
    if (!fortress || !r || !(fortress->maxHealth > 0)) return;
    const int state = StateOf(fortress->currentHealth / fortress->maxHealth);
    if (state >= 0 && states[state] && r->sprite != states[state]) r->sprite = states[state];
}

VD_REGISTER_COMPONENT(FortressDamageLook, Behaviour) {
    using C = FortressDamageLook;
    b.field("wall", &C::wall);
    b.field("states", &C::states);
    b.op("StateOf", &C::StateOf);
}

}  // namespace vd
