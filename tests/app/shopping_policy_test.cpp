// The balance run's shopping list.
#include "app/campaign/shopping_policy.h"

#include <gtest/gtest.h>

namespace vd::campaign {
namespace {

// Fields not set here keep the defaults of Owned; cases that need another archer limit, upgrade
// limit or booster change the result afterwards.
Owned Levels(int archers, int fortress, int cannon, int longShoot, bool fire = false) {
    Owned o;
    o.archers = archers;
    o.fortress = fortress;
    o.cannon = cannon;
    o.longShoot = longShoot;
    o.fire = fire;
    o.maxArchers = 3;
    return o;
}

TEST(ShoppingPolicy, BuysRoundByRoundThenTheBoosters) {
    struct Case {
        const char* what;
        Owned owned;
        std::optional<Goods> next;
    };
    Owned full = Levels(3, 5, 5, 5, true);
    // Each state adds one booster to the state before it, so the order shield, slow, damage is
    // tested one step at a time.
    Owned shieldOwned = full;
    shieldOwned.shield = true;
    Owned allButDamage = shieldOwned;
    allButDamage.slow = true;
    Owned everything = allButDamage;
    everything.damage = true;
    // Archers come first for a new player, so with no place for them the choice must pass on to
    // the fortress.
    Owned noArcherPlace = Levels(0, 0, 0, 0);
    noArcherPlace.maxArchers = 0;
    Owned oneLevelShop = Levels(1, 1, 1, 1, true);
    oneLevelShop.maxUpgrade = 1;
    // A round raises archers, fortress, cannon and longShoot by one level, in that order. At 2, 1,
    // 1, 3 the second round still lacks the fortress, so it comes next although longShoot is
    // ahead.
    const Case cases[] = {
        {"a new player", Levels(0, 0, 0, 0), Goods::Archers},
        {"the first round goes on", Levels(1, 1, 0, 0), Goods::Cannon},
        {"fire after the first round", Levels(1, 1, 1, 1), Goods::Fire},
        {"second round", Levels(1, 1, 1, 1, true), Goods::Archers},
        {"a round is finished before the next", Levels(2, 1, 1, 3, true), Goods::Fortress},
        {"no archer beyond the free places", Levels(3, 3, 3, 3, true), Goods::Fortress},
        {"no archer place at all", noArcherPlace, Goods::Fortress},
        {"upgrades full", full, Goods::Shield},
        {"slow after shield", shieldOwned, Goods::Slow},
        {"damage last", allButDamage, Goods::Damage},
        {"nothing left", everything, std::nullopt},
        {"a shop of one level per upgrade", oneLevelShop, Goods::Shield},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NextWanted(c.owned), c.next);
    }
}

TEST(ShoppingPolicy, EveryGoodsHasItsItemUnderItsTab) {
    // Listed by hand, so a new kind of goods is tested only once it is added here.
    for (Goods g : {Goods::Archers, Goods::Fortress, Goods::Cannon, Goods::LongShoot, Goods::Fire,
                    Goods::Shield, Goods::Slow, Goods::Damage}) {
        const std::string item = ShopItemPath(g);
        const std::string tab = ShopTabPath(g);
        SCOPED_TRACE(GoodsName(g));
        const bool upgrade = tab == "Canvas/Shop/TabUpgrades";
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means the path has that prefix.
        EXPECT_EQ(item.rfind(upgrade ? "Canvas/Shop/Upgrades/" : "Canvas/Shop/Specials/", 0), 0u)
            << item;
    }
}

}  // namespace
}  // namespace vd::campaign
