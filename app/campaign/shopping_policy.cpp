/*
 * Picks the next purchase and names the scene objects to press for it. The shop loop passes in
 * what is owned, presses the tab and item of the answer, then asks again. No state is kept here,
 * so the counts must be fresh on each call.
 */
#include "app/campaign/shopping_policy.h"

namespace vd::campaign {

const char* ShopItemPath(Goods g) {
    switch (g) {
        case Goods::Archers:
            return "Canvas/Shop/Upgrades/ItemArchers";
        case Goods::Fortress:
            return "Canvas/Shop/Upgrades/ItemFortress";
        case Goods::Cannon:
            return "Canvas/Shop/Upgrades/ItemCannon";
        case Goods::LongShoot:
            return "Canvas/Shop/Upgrades/ItemLongShoot";
        case Goods::Fire:
            return "Canvas/Shop/Specials/ItemFire";
        case Goods::Shield:
            return "Canvas/Shop/Specials/ItemShield";
        case Goods::Slow:
            return "Canvas/Shop/Specials/ItemSlow";
        case Goods::Damage:
            return "Canvas/Shop/Specials/ItemDamage";
    }
    return "";
}

const char* ShopTabPath(Goods g) {
    switch (g) {
        case Goods::Archers:
        case Goods::Fortress:
        case Goods::Cannon:
        case Goods::LongShoot:
            return "Canvas/Shop/TabUpgrades";
        // Goods not listed above open the specials tab, so a new upgrade needs its own case here.
        default:
            return "Canvas/Shop/TabSpecials";
    }
}

const char* GoodsName(Goods g) {
    switch (g) {
        case Goods::Archers:
            return "archers";
        case Goods::Fortress:
            return "fortress";
        case Goods::Cannon:
            return "cannon";
        case Goods::LongShoot:
            return "long shot";
        case Goods::Fire:
            return "fire";
        case Goods::Shield:
            return "shield";
        case Goods::Slow:
            return "slow";
        case Goods::Damage:
            return "damage";
    }
    return "";
}

std::optional<Goods> NextWanted(const Owned& o) {
    // The round is the level to bring each upgrade to: with archers and fortress at 1 and cannon
    // at 0, round 1 answers Cannon.
    for (int round = 1; round <= o.maxUpgrade; ++round) {
        // With 2 places and 2 archers, round 3 passes over this line to the fortress.
        if (o.archers < round && o.archers < o.maxArchers) return Goods::Archers;
        if (o.fortress < round) return Goods::Fortress;
        if (o.cannon < round) return Goods::Cannon;
        if (o.longShoot < round) return Goods::LongShoot;
        // Round 2 is reached only with fire owned, so this can answer only in round 1.
        if (!o.fire) return Goods::Fire;
    }
    if (!o.shield) return Goods::Shield;
    if (!o.slow) return Goods::Slow;
    if (!o.damage) return Goods::Damage;
    return std::nullopt;
}

}  // namespace vd::campaign
