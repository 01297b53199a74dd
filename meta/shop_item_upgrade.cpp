/*
 * Sells stepwise upgrades for saved coins, up to maxUpgrade. Start copies the price and stored
 * level into the component and draws them. Upgrade tests the cap and the coins, charges, raises
 * the shown level and then the stored one, and logs the purchase; two of the kinds also grow a
 * bonus value with each step. Upgrade_Longshoot replaces Start with one that fixes the kind and
 * reads just the level, leaving price and labels as the component already has them.
 */
#include "meta/shop_item_upgrade.h"

#include "core/game_events.h"
#include "core/global_value.h"
#include "core/not_enough_coins.h"
#include "core/sound_manager.h"
#include "meta/game_mode.h"
#include "platform/device.h"

namespace vd {

namespace {
struct KindRow {
    const char* event;
    const char* status;
};

KindRow RowOf(ShopItemUpgrade::ItemType t) {
    switch (t) {
        case ShopItemUpgrade::ItemType::LongShoot:
            return {"n_shoot_updated", "shoot updated bought"};
        case ShopItemUpgrade::ItemType::Archers:
            return {"n_archer_updated", "archer updated bought"};
        case ShopItemUpgrade::ItemType::Fortress:
            return {"n_fortress_updated", "fortress updated bought"};
        case ShopItemUpgrade::ItemType::Cannon:
            return {"n_cannon_updated", "cannon updated bought"};
    }
    return {"", ""};
}

// Reads the saved level, which CurrentLevel's fields only mirror for display and the cap test.
// Fortress is saved under the StrongWall names.
int StoredLevel(ShopItemUpgrade::ItemType t) {
    switch (t) {
        case ShopItemUpgrade::ItemType::LongShoot:
            return GlobalValue::UpgradeLongShoot();
        case ShopItemUpgrade::ItemType::Archers:
            return GlobalValue::UpgradeArcher();
        case ShopItemUpgrade::ItemType::Fortress:
            return GlobalValue::UpgradeStrongWall();
        case ShopItemUpgrade::ItemType::Cannon:
            return GlobalValue::UpgradeCannon();
    }
    return 0;
}

// Takes a reference because Start has already returned if there is no GameMode.
int PriceOf(const GameMode& g, ShopItemUpgrade::ItemType t) {
    switch (t) {
        case ShopItemUpgrade::ItemType::LongShoot:
            return g.upgradeLongShootrice;
        case ShopItemUpgrade::ItemType::Archers:
            return g.upgradeArcherPrice;
        case ShopItemUpgrade::ItemType::Fortress:
            return g.upgradeFortressPrice;
        case ShopItemUpgrade::ItemType::Cannon:
            return g.upgradeCannonPrice;
    }
    return 0;
}
}  // namespace

void ShopItemUpgrade::Awake() {
    isAndroidDevice = Device::platform() == RuntimePlatform::Android;
}

// Returns a reference, so Start can fill the field and Upgrade can increment it in place.
// LongShoot leaves the switch and takes the last return.
int& ShopItemUpgrade::CurrentLevel() {
    switch (itemType) {
        case ItemType::Archers:
            return archerCurrentUpgrade;
        case ItemType::Fortress:
            return fortressCurrentUpgrade;
        case ItemType::Cannon:
            return cannonCurrentUpgrade;
        case ItemType::LongShoot:
            break;
    }
    return shootCurrentUpgrade;
}

void ShopItemUpgrade::Start() {
    const GameMode* service = GameMode::Instance.get();
    if (!service) return;
    if (nameTxt) nameTxt->text = itemName;
    if (inforTxt) inforTxt->text = infor;
    coinPrice = PriceOf(*service, itemType);
    // Has to come before CurrentStatusUpdate, which overwrites the price with "MAX" for an item
    // already at its cap.
    if (coinTxt) coinTxt->text = std::to_string(coinPrice);
    CurrentLevel() = StoredLevel(itemType);
    CurrentStatusUpdate(CurrentLevel());
}

// Dots with an index below number get the on sprite: for five dots and number 3, indexes 0 to 2
// are on, 3 and 4 off. Zero turns them all off.
void ShopItemUpgrade::SetDots(int number) {
    for (size_t i = 0; i < upgradeDots.size(); ++i) {
        if (upgradeDots[i])
            upgradeDots[i]->sprite = static_cast<int>(i) < number ? dotImageOn : dotImageOff;
    }
}

// Below the cap only the dots change. At or above it the button is disabled, and nothing in this
// class enables it again.
void ShopItemUpgrade::CurrentStatusUpdate(int currentUpgrade) {
    SetDots(currentUpgrade);
    if (currentUpgrade < maxUpgrade) return;
    if (coinTxt) coinTxt->text = "MAX";
    if (upgradeButton) upgradeButton->interactable = false;
    SetDots(maxUpgrade);
}

void ShopItemUpgrade::Upgrade() {
    // A button left enabled by the scene must not take coins past the cap.
    if (CurrentLevel() >= maxUpgrade) return;
    // Tested before anything changes, so a refused purchase leaves coins, level and dots
    // untouched.
    if (GlobalValue::SavedCoins() < coinPrice) {
        NotEnoughCoins::React();
        return;
    }
    if (SoundManager* sm = SoundManager::Instance.get())
        SoundManager::PlaySfx(sm->soundUpgrade, 0.7f);
    GlobalValue::SavedCoins(GlobalValue::SavedCoins() - coinPrice);
    // The shown level goes up here and the stored one in the switch below; both have to rise by
    // one, or the dots would differ after the next Start.
    const int level = ++CurrentLevel();
    CurrentStatusUpdate(level);
    switch (itemType) {
        case ItemType::LongShoot:
            GlobalValue::UpgradeLongShoot(GlobalValue::UpgradeLongShoot() + 1);
            // The bonus is saved as a running sum, not worked out from the level: with 2 per
            // upgrade, three purchases add 6. A new forcePerUpgrade therefore affects later
            // purchases only.
            GlobalValue::LongShootExtra(GlobalValue::LongShootExtra() + forcePerUpgrade);
            break;
        // Archers and Cannon store a level alone, with no bonus sum beside it.
        case ItemType::Archers:
            GlobalValue::UpgradeArcher(GlobalValue::UpgradeArcher() + 1);
            break;
        case ItemType::Fortress:
            GlobalValue::UpgradeStrongWall(GlobalValue::UpgradeStrongWall() + 1);
            GlobalValue::StrongWallExtra(GlobalValue::StrongWallExtra() + StrongPerUpgrade);
            break;
        case ItemType::Cannon:
            GlobalValue::UpgradeCannon(GlobalValue::UpgradeCannon() + 1);
            break;
    }
    const KindRow row = RowOf(itemType);
    GameEvents::Log(row.event, row.status);
}

void Upgrade_Longshoot::Start() {
    // Set here because the inherited Upgrade uses itemType to choose the counter, the stored level
    // and the event.
    itemType = ItemType::LongShoot;
    // The stored level, so purchases count on from what the player owns.
    shootCurrentUpgrade = GlobalValue::UpgradeLongShoot();
    UpdateStatus();
}

// Takes the level from the field instead of a parameter. The inherited Upgrade does not call this;
// it redraws through CurrentStatusUpdate, which gives the same result for this kind.
void Upgrade_Longshoot::UpdateStatus() {
    if (shootCurrentUpgrade < maxUpgrade) {
        SetDots(shootCurrentUpgrade);
        return;
    }
    if (coinTxt) coinTxt->text = "MAX";
    if (upgradeButton) upgradeButton->interactable = false;
    SetDots(maxUpgrade);
}

VD_REGISTER_COMPONENT(ShopItemUpgrade, Behaviour) {
    using C = ShopItemUpgrade;
// The registered name is the member's own spelling, so renaming a member also changes the name it
// is registered under.
#define VD_FIELD(Name) b.field(#Name, &C::Name)
    VD_FIELD(itemName);
    VD_FIELD(infor);
    VD_FIELD(itemType);
    VD_FIELD(maxUpgrade);
    VD_FIELD(upgradeDots);
    VD_FIELD(dotImageOn);
    VD_FIELD(dotImageOff);
    VD_FIELD(nameTxt);
    VD_FIELD(inforTxt);
    VD_FIELD(coinTxt);
    VD_FIELD(coinPrice);
    VD_FIELD(archerCurrentUpgrade);
    VD_FIELD(shootCurrentUpgrade);
    VD_FIELD(fortressCurrentUpgrade);
    VD_FIELD(cannonCurrentUpgrade);
    VD_FIELD(upgradeButton);
    VD_FIELD(forcePerUpgrade);
    VD_FIELD(StrongPerUpgrade);
    VD_FIELD(isAndroidDevice);
#undef VD_FIELD
    b.op("Upgrade", &C::Upgrade);
    b.op("CurrentStatusUpdate", &C::CurrentStatusUpdate);
    b.op("SetDots", &C::SetDots);
}

// Names ShopItemUpgrade as the base, where the shared fields and operations are registered, so
// only the added operation is listed.
VD_REGISTER_COMPONENT(Upgrade_Longshoot, ShopItemUpgrade) {
    b.op("UpdateStatus", &Upgrade_Longshoot::UpdateStatus);
}

}  // namespace vd
