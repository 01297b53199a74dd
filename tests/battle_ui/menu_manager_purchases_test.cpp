/*
 * Buys potions, increases and a healing potion in a loaded battle of level 3 and checks what each
 * purchase leaves behind: coins, stored flag, logged event, sound, button and time scale. Battle
 * loads the scene and hands back its menu controller, and the tests then call the same purchase
 * methods the buttons use. Results are read from the store, the recorded trace and the live scene
 * objects. The last tests cover the ad request made when a panel opens and the order in which the
 * back key closes panels.
 */
#include <functional>
#include <string>
#include <vector>

#include "battle_ui/menu_manager.h"
#include "core/global_value.h"
#include "core/not_enough_coins.h"
#include "core/the_fortrest.h"
#include "platform/advertising.h"
#include "platform/device.h"
#include "platform/store.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "tests/meta/meta_scene_fixture.h"

namespace vd {
namespace {

class PurchaseTest : public test::MetaSceneTest {
  protected:
    // Each call loads the scene again, so a pointer from an earlier call must be replaced by the
    // returned one. The frames let the scene start up before a test touches it.
    MenuManager* Battle() {
        GlobalValue::levelPlaying = 3;
        Load("3");
        Frames(70);
        return MenuManager::Instance.get();
    }
};

TEST_F(PurchaseTest, EveryPurchaseTakesItsPriceWritesItsFlagAndLogsItsEvent) {
    struct Row {
        const char* button;  // under Canvas; an increase passes it as its object
        std::function<void(MenuManager&, GameObject*)> buy;
        int price;
        const char* key;
        // The number stored under the key: the factor for life steal and the increases, plain 1
        // for the damage potions.
        int value;
        const char* event;
        const char* status;
        bool potion;
    };
    using M = MenuManager;
    const std::vector<Row> rows = {
        {"", [](M& m, GameObject*) { m.BuyPotionLifeSteal2x(); }, 1250, "lifeStealX", 2,
         "n_potion_life_steal_2x", "potion of life steal by 2x bought", true},
        {"", [](M& m, GameObject*) { m.BuyPotionLifeSteal4x(); }, 2250, "lifeStealX", 4,
         "n_potion_life_steal_4x", "potion of life steal by 4x bought", true},
        {"", [](M& m, GameObject*) { m.BuyPotionDamage(); }, 2500, "isPotionDamage", 1,
         "n_potion_damage", "potion of damage bought", true},
        {"", [](M& m, GameObject*) { m.BuyPotionDamage2(); }, 4500, "isPotionDamage2", 1,
         "n_potion_damage_2x", "potion of damage by 2x bought", true},
        {"", [](M& m, GameObject*) { m.BuyPotionDamage3(); }, 8500, "isPotionDamage3", 1,
         "n_potion_damage_4x", "potion of damage by 4x bought", true},
        {"ExtraPanel/ButtonExtraWeapons", [](M& m, GameObject* o) { m.BuyIncreasesWeapons(o); },
         6750, "isIncreasesWeapons", 3, "n_special_boost_weapons_3x",
         "special boost weapons by 3x bought", false},
        {"ExtraPanel/ButtonExtraBigBall", [](M& m, GameObject* o) { m.BuyIncreasesBigBall(o); },
         8250, "isIncreasesBigBall", 9, "n_special_boost_bomb_9x",
         "special boost bomb by 9x bought", false},
        {"ExtraPanel/ButtonExtraFire", [](M& m, GameObject* o) { m.BuyIncreasesFire(o); }, 9500,
         "isIncreasesFire", 5, "n_special_boost_fire_5x", "special boost fire by 5x bought", false},
        {"ExtraPanel/ButtonExtraDamage", [](M& m, GameObject* o) { m.BuyIncreasesDamage(o); }, 9750,
         "isIncreasesDamage", 7, "n_special_boost_damage_7x", "special boost damage by 7x bought",
         false},
        {"LegendaryPanel/ButtonLegendaryArcher",
         [](M& m, GameObject* o) { m.BuyIncreasesArcher(o); }, 9500, "isIncreasesArcher", 3,
         "n_increase_archer_3x", "increase archer by 3x bought", false},
        {"LegendaryPanel/ButtonLegendaryCannon",
         [](M& m, GameObject* o) { m.BuyIncreasesCannon(o); }, 9500, "isIncreasesCannon", 3,
         "n_increase_cannon_3x", "increase cannon by 3x bought", false},
        {"LegendaryPanel/ButtonLegendaryPoison",
         [](M& m, GameObject* o) { m.BuyIncreasesPoison(o); }, 9500, "isIncreasesPoison", 10,
         "n_increase_poison_10x", "increase poison by 10x bought", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.event);
        TearDown();
        SetUp();
        // Set again for each row because SetUp starts afresh, and before the scene loads because
        // the controller checks the platform when it is created. Off Android no event would be
        // logged.
        Device::setPlatform(RuntimePlatform::Android);
        MenuManager* m = Battle();
        ASSERT_NE(m, nullptr);
        Transform* canvas = &m->transform();
        // May be null: the potion calls ignore the object, and the button checks at the end are
        // then skipped.
        GameObject* button = *r.button ? canvas->Find(r.button)->gameObject() : nullptr;
        // One coin short: nothing happens but the not-enough sound.
        GlobalValue::SavedCoins(r.price - 1);
        trace.events.clear();
        r.buy(*m, button);
        EXPECT_EQ(GlobalValue::SavedCoins(), r.price - 1);
        // Compared with the bought value and not with 0, because creating the controller already
        // writes 1 for life steal and for increases not yet bought.
        EXPECT_NE(Store::GetInt(r.key, 0), r.value);
        EXPECT_TRUE(trace.Named("analytics").empty());
        // Exactly the price.
        m->OpenLegendaryPanel(true);
        GlobalValue::SavedCoins(r.price);
        // Cleared after the panel opens, so the exact lists below hold only what the purchase
        // itself recorded.
        trace.events.clear();
        r.buy(*m, button);
        EXPECT_EQ(GlobalValue::SavedCoins(), 0);
        EXPECT_EQ(Store::GetInt(r.key, 0), r.value);
        EXPECT_EQ(trace.Strings("analytics", "name"), std::vector<std::string>{r.event});
        EXPECT_EQ(trace.Strings("analytics", "status"), std::vector<std::string>{r.status});
        EXPECT_EQ(trace.Strings("sfx", "clip"),
                  std::vector<std::string>{r.potion ? "use_boost" : "upgrade"});
        // The legendary panel was opened above for every row, so this tells the two kinds apart: a
        // potion closes it and time runs again, an increase leaves it open with time stopped.
        EXPECT_EQ(m->objLegendaryPanel->activeSelf(), !r.potion) << "a potion resumes the game";
        EXPECT_EQ(Time::timeScale(), r.potion ? 1.0f : 0.0f);
        if (button) {
            EXPECT_FALSE(button->GetComponent<Button>()->interactable);
            EXPECT_EQ(button->transform().GetChild(0)->gameObject()->GetComponent<Text>()->text,
                      "DONE");
        }
    }
}

TEST_F(PurchaseTest, HealingPotionFillsTheFortressUpToItsMaximum) {
    MenuManager* m = Battle();
    TheFortrest* fortress = TheFortrest::Instance.get();
    ASSERT_NE(fortress, nullptr);
    // Only 200 health is missing, so the potion has to end exactly at the maximum.
    fortress->currentHealth = fortress->maxHealth - 200;
    GlobalValue::SavedCoins(500);
    m->BuyPotion(500);
    EXPECT_EQ(GlobalValue::SavedCoins(), 0);
    EXPECT_EQ(fortress->currentHealth, fortress->maxHealth);
    EXPECT_TRUE(trace.Named("analytics").empty()) << "nothing is logged off Android";
}

TEST_F(PurchaseTest, PotionsLastOneBattleAndIncreasesStayDone) {
    MenuManager* m = Battle();
    // The three purchases cost 1250 + 2250 + 9500 = 13000, so none is refused for lack of coins.
    GlobalValue::SavedCoins(30000);
    m->BuyPotionLifeSteal2x();
    m->BuyPotionLifeSteal4x();
    // Both potions share one key, and the later purchase replaces the 2 with 4.
    EXPECT_EQ(Store::GetInt("lifeStealX", 0), 4);
    m->BuyIncreasesFire(m->buttonExtraFire->gameObject());
    m = Battle();
    // The new battle puts life steal back to 1, while the fire increase is found in the store and
    // its button is marked again.
    EXPECT_EQ(Store::GetInt("lifeStealX", 0), 1);
    EXPECT_FALSE(m->buttonExtraFire->interactable);
    EXPECT_EQ(m->textExtraFire->text, "DONE");
    EXPECT_TRUE(m->buttonExtraDamage->interactable);
}

TEST_F(PurchaseTest, OpeningAPanelWithoutAVideoRequestsOne) {
    Device::setPlatform(RuntimePlatform::Android);
    MenuManager* m = Battle();
    // Loading the battle may already have made requests, so only the difference is checked.
    const int loads = Advertising::Simulated().loadRequests;
    m->OpenLegendaryPanel(true);
    Frames(1);
    EXPECT_EQ(Advertising::Simulated().loadRequests, loads + 1);
}

TEST_F(PurchaseTest, BackKeyClosesTheCoinOfferBeforeThePanelUnderIt) {
    Device::setPlatform(RuntimePlatform::Android);
    MenuManager* m = Battle();
    // The ad is reported as loaded before the purchase is refused, and the refusal then shows the
    // coin offer over the potions panel.
    Advertising::Notify(AdEvent::Loaded);
    m->OpenPotionsPanel(true);
    Frames(1);
    GlobalValue::SavedCoins(0);
    m->BuyPotionLifeSteal2x();
    ASSERT_TRUE(NotEnoughCoins::Instance->Panel->activeSelf());
    BackKey();
    EXPECT_FALSE(NotEnoughCoins::Instance->Panel->activeSelf());
    EXPECT_TRUE(m->objPotionsPanel->activeSelf()) << "one press, one panel";
    BackKey();
    EXPECT_FALSE(m->objPotionsPanel->activeSelf());
    // Time runs again only once the last panel has closed.
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace vd
