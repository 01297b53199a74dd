// What the balance run buys between battles: one fixed list, bought in order while the coins
// last, so that every run with the same results spends the same way.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vd::campaign {

// One thing the shop sells for good: an upgrade level or a special booster.
enum class Goods { Archers, Fortress, Cannon, LongShoot, Fire, Shield, Slow, Damage };

// The shop's item object (below the shop panel) that sells `g`, and its tab button.
const char* ShopItemPath(Goods g);
const char* ShopTabPath(Goods g);
const char* GoodsName(Goods g);

// Levels owned and the most each can reach.
struct Owned {
    int archers = 0, fortress = 0, cannon = 0, longShoot = 0;
    bool fire = false, shield = false, slow = false, damage = false;
    int maxUpgrade = 5;
    // Archer upgrades beyond the fortress's free archer places would buy nobody.
    int maxArchers = 5;
};

// The shopping list: round after round one more archer (while a place is free), wall, cannon
// and long-shot level
// (the fire booster after the first round, as it burns in every battle); once the upgrades
// are full, the shield, slow and damage boosters. Returns the first entry not yet owned, or
// nothing when everything is bought.
std::optional<Goods> NextWanted(const Owned& owned);

}  // namespace vd::campaign
