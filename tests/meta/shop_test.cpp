/*
 * Checks buying and tab switching in the shop, both on the home scene and in a battle. Tests that
 * need coins or levels write them to GlobalValue before the shop opens, then call the items' buy
 * methods directly in place of clicks. Results are read from two sides, the stored values and the
 * widgets that show them, so a purchase that updates just one of them fails. Recorded trace events
 * show what a purchase or a tab click sent out.
 */
#include <string>
#include <vector>

#include "battle_ui/menu_manager.h"
#include "core/global_value.h"
#include "meta/game_mode.h"
#include "meta/main_menu_home_scene.h"
#include "meta/shop_item_reward.h"
#include "meta/shop_item_upgrade.h"
#include "meta/shop_manager.h"
#include "platform/device.h"
#include "tests/meta/meta_scene_fixture.h"

namespace vd {
namespace {

class ShopTest : public test::MetaSceneTest {
  protected:
    // The home scene's shop, opened on its first frame.
    void OpenShop() {
        Load("Menu");
        MainMenuHomeScene::Instance->OpenShop(true);
        Frames(1);
    }
    template <class T>
    static T* Item(const std::string& name) {
        // Looks through the scene that is loaded now, so the same helper serves the home shop and
        // the battle shop. The name must match exactly, and null means no such item.
        for (T* t : FindObjectsOfType<T>(true))
            if (t->gameObject()->name() == name) return t;
        return nullptr;
    }
    // Dots showing the item's "on" picture, whatever the scene names it.
    template <typename Item>
    static int OnDots(const Item& item) {
        int n = 0;
        // The comparison adds 1 or 0. Both pictures must be set, otherwise a dot without a sprite
        // would equal an item without an "on" picture and be counted.
        for (const Ref<Image>& d : item.upgradeDots)
            n += d->sprite && item.dotImageOn && d->sprite == item.dotImageOn;
        return n;
    }
};

TEST_F(ShopTest, UpgradesStopAtTheirMaximumWithoutCharging) {
    struct Case {
        const char* item;
        int stored;
        int coinsAfterTwoPresses;  // price 1000, 5000 to start
    };
    // At 4 of 5 one press buys the last level and the second is refused; a stored level
    // above the maximum (or the long shot, whose start reads the store itself) shows MAX.
    for (Case c : {Case{"ItemArchers", 4, 4000}, Case{"ItemLongShoot", 4, 4000},
                   Case{"ItemCannon", 7, 5000}, Case{"ItemLongShoot", 6, 5000}}) {
        SCOPED_TRACE(testing::Message() << c.item << " at " << c.stored);
        // Ends the fixture's current run and starts another, so coins, levels and scene of one
        // case do not leak into the next. The test framework's own SetUp and TearDown pair up with
        // the first and last of these calls.
        TearDown();
        SetUp();
        // All three levels are set whichever item the case is about, which keeps the loop free of
        // a branch per item.
        GlobalValue::UpgradeArcher(c.stored);
        GlobalValue::UpgradeCannon(c.stored);
        GlobalValue::UpgradeLongShoot(c.stored);
        GlobalValue::SavedCoins(5000);
        OpenShop();
        ShopItemUpgrade* item = Item<ShopItemUpgrade>(c.item);
        ASSERT_NE(item, nullptr);
        // From level 4 the first press takes 5000 to 4000 and reaches level 5, so the second must
        // change nothing. From 6 or 7 both presses are refused and the 5000 stay.
        item->Upgrade();
        item->Upgrade();
        EXPECT_EQ(GlobalValue::SavedCoins(), c.coinsAfterTwoPresses);
        EXPECT_EQ(item->coinTxt->text, "MAX");
        EXPECT_FALSE(item->upgradeButton->interactable);
        // The dots stop at the maximum too: a stored 7 still lights five.
        EXPECT_EQ(OnDots(*item), 5);
    }
    // The last case stored 6, and two presses must neither raise it nor cut it back to 5.
    EXPECT_EQ(GlobalValue::UpgradeLongShoot(), 6) << "nothing bought past the cap";
}

TEST_F(ShopTest, PurchaseWithExactCoinsWritesItsRowAndEvent) {
    Device::setPlatform(RuntimePlatform::Android);
    // Exactly one price, so the purchase must accept a balance equal to the cost and leave 0.
    GlobalValue::SavedCoins(1000);
    OpenShop();
    ShopItemUpgrade* wall = Item<ShopItemUpgrade>("ItemFortress");
    wall->Upgrade();
    EXPECT_EQ(GlobalValue::SavedCoins(), 0);
    EXPECT_EQ(GlobalValue::UpgradeStrongWall(), 1);
    EXPECT_FLOAT_EQ(GlobalValue::StrongWallExtra(), 0.2f);
    // One level is bought and more remain, so the label still shows a price and not MAX.
    EXPECT_EQ(wall->coinTxt->text, "1000");
    EXPECT_EQ(OnDots(*wall), 1);
    wall->Upgrade();  // a shortfall
    EXPECT_EQ(GlobalValue::UpgradeStrongWall(), 1);
    // Comparing with one-element lists also proves that the refused second press sent no event.
    EXPECT_EQ(trace.Strings("analytics", "name"), std::vector<std::string>{"n_fortress_updated"});
    EXPECT_EQ(trace.Strings("analytics", "status"),
              std::vector<std::string>{"fortress updated bought"});
}

TEST_F(ShopTest, BattleItemsAccumulate) {
    GlobalValue::SavedCoins(2500);
    // The stock is read first so that the test does not depend on how many a new game starts with.
    const int before = GlobalValue::ItemDoubleArrow();
    OpenShop();
    ShopManager* shop = FindObjectOfType<ShopManager>();
    // Battle items are bought with their own panel, number 1, in front; the frame after it lets
    // the switch take effect.
    shop->SwichPanel(shop->shopPanels[1].get());
    Frames(1);
    ShopItemReward* arrows = Item<ShopItemReward>("ItemDoubleArrow");
    arrows->UseCoin();
    arrows->UseCoin();
    arrows->UseCoin();  // 500 left: refused
    // Two purchases at 1000 each take 2500 down to 500, and each adds the 3 shown as "x3", hence 6
    // more.
    EXPECT_EQ(GlobalValue::ItemDoubleArrow(), before + 6);
    EXPECT_EQ(arrows->currentAmountTxt->text, "CURRENT: " + std::to_string(before + 6));
    EXPECT_EQ(arrows->rewardedAmountTxt->text, "x3");
    EXPECT_EQ(GlobalValue::SavedCoins(), 500);
}

TEST_F(ShopTest, TabsSwitchOnlyToTheirOwnPanels) {
    OpenShop();
    ShopManager* shop = FindObjectOfType<ShopManager>();
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(shop->shopPanels[0]->activeSelf());
    EXPECT_EQ(shop->upgradeBut->sprite, shop->buttonActiveImage);
    shop->SwichPanel(shop->shopPanels[3].get());
    EXPECT_FALSE(shop->shopPanels[0]->activeSelf());
    EXPECT_TRUE(shop->shopPanels[3]->activeSelf());
    EXPECT_EQ(shop->specialBut->sprite, shop->buttonActiveImage);
    EXPECT_EQ(shop->upgradeBut->sprite, shop->buttonInActiveImage);
    // Forgets the sounds of opening and of the first switch, so the count below belongs to the
    // next call alone.
    trace.events.clear();
    // This object is not one of the shop's panels. The call must leave panel 3 and its button
    // selected, although the click is still heard.
    shop->SwichPanel(MainMenuHomeScene::Instance->objButtonMain.get());
    EXPECT_TRUE(shop->shopPanels[3]->activeSelf());
    EXPECT_EQ(shop->specialBut->sprite, shop->buttonActiveImage);
    EXPECT_EQ(trace.Named("sfx").size(), 1u) << "only the click";
}

TEST_F(ShopTest, BattleShopSellsWithTheSamePrices) {
    GlobalValue::SavedCoins(1000);
    // The level number is stored before its scene loads, so the battle starts with it in place.
    GlobalValue::levelPlaying = 2;
    Load("2");
    Frames(1);
    ASSERT_TRUE(MenuManager::Instance);
    MenuManager::Instance->OpenShop(true);
    Frames(1);
    ShopItemUpgrade* cannon = Item<ShopItemUpgrade>("ItemCannon");
    ASSERT_NE(cannon, nullptr);
    EXPECT_EQ(cannon->coinTxt->text, "1000");
    // The 1000 coins pay for one level at the home shop's price, which ends at exactly 0.
    cannon->Upgrade();
    EXPECT_EQ(GlobalValue::UpgradeCannon(), 1);
    EXPECT_EQ(GlobalValue::SavedCoins(), 0);
}

}  // namespace
}  // namespace vd
