// The heavy battle both weapon benchmarks run: level 40 with five archers, five cannons, the
// four special weapons and the fire, 60 enemies that never die and 100 arrows kept in flight.
#pragma once

#include <string>
#include <vector>

#include "enemies/smart_enemy_grounded.h"
#include "weapons/arrow_projectile.h"

namespace vd::bench {

class HeavyBattle {
  public:
    // Loads the battle and plays its first three seconds; false with `error` when the data
    // cannot make it.
    bool Start(std::string& error);
    // Heals everyone and launches arrows until 100 fly again.
    void TopUp();

  private:
    GameObject* arrow_ = nullptr;
    std::vector<Ref<SmartEnemyGrounded>> enemies_;
    std::vector<Ref<ArrowProjectile>> flying_;
};

}  // namespace vd::bench
