/*
 * Sells special boosters for saved coins and records them in GlobalValue. Start loads the price
 * and equipped count for the item's kind, and CurrentStatusUpdate draws the dots and locks the
 * button once the cap is reached. Upgrade tests the cap, then the coins, then charges, redraws,
 * stores the new equipped count and logs the purchase. A row per kind supplies the accessors,
 * price field and event names, so these steps are written once.
 */
#include "meta/shop_item_special.h"

#include "core/game_events.h"
#include "core/global_value.h"
#include "core/not_enough_coins.h"
#include "core/sound_manager.h"
#include "meta/game_mode.h"
#include "platform/device.h"

namespace vd {

namespace {
using Kind = ShopItemSpecial::ItemType;

struct KindRow {
    int (*equipped)();
    void (*setEquipped)(int);
    void (*setUse)(int);
    // A pointer to a member, not a price: it yields a number only when applied to a GameMode, as
    // Start does.
    int GameMode::*price;
    const char* event;
    const char* status;
};

KindRow RowOf(Kind t) {
    switch (t) {
        case Kind::Shield:
            return {&GlobalValue::SpecialShieldEquipped,
                    &GlobalValue::SpecialShieldEquipped,
                    &GlobalValue::SpecialShieldUse,
                    &GameMode::specialShieldPrice,
                    "n_special_boost_shield",
                    "special boost shield bought"};
        // This kind is logged as "stun", though the enum and GlobalValue call it Slow, so search
        // for both words when tracing it.
        case Kind::Slow:
            return {&GlobalValue::SpecialSlowEquipped,
                    &GlobalValue::SpecialSlowEquipped,
                    &GlobalValue::SpecialSlowUse,
                    &GameMode::specialSlowPrice,
                    "n_special_boost_stun",
                    "special boost stun bought"};
        case Kind::Damage:
            return {&GlobalValue::SpecialDamageEquipped,
                    &GlobalValue::SpecialDamageEquipped,
                    &GlobalValue::SpecialDamageUse,
                    &GameMode::specialDamagePrice,
                    "n_special_boost_damage",
                    "special boost damage bought"};
        case Kind::Fire:
            break;
    }
    return {&GlobalValue::SpecialFireEquipped,
            &GlobalValue::SpecialFireEquipped,
            &GlobalValue::SpecialFireUse,
            &GameMode::specialFirePrice,
            "n_special_boost_fire",
            "special boost fire bought"};
}
}  // namespace

void ShopItemSpecial::Awake() {
    isAndroidDevice = Device::platform() == RuntimePlatform::Android;
}

// Gives Start and Upgrade a writable reference to the one counter for itemType; Fire takes the
// return after the switch.
int& ShopItemSpecial::CurrentCount() {
    switch (itemType) {
        case Kind::Shield:
            return shieldCurrentUpgrade;
        case Kind::Slow:
            return slowCurrentUpgrade;
        case Kind::Damage:
            return damageCurrentUpgrade;
        case Kind::Fire:
            break;
    }
    return fireCurrentUpgrade;
}

void ShopItemSpecial::Start() {
    const GameMode* service = GameMode::Instance.get();
    if (!service) return;
    const KindRow row = RowOf(itemType);
    if (nameTxt) nameTxt->text = itemName;
    if (inforTxt) inforTxt->text = infor;
    coinPrice = service->*row.price;
    // Written before CurrentStatusUpdate, which replaces the price with "EQUIPPED" for an owned
    // booster; the other order would show a price on it.
    if (coinTxt) coinTxt->text = std::to_string(coinPrice);
    CurrentCount() = row.equipped();
    CurrentStatusUpdate(CurrentCount());
}

// Lights the dots whose index is below number: with three dots and number 2, indexes 0 and 1 are
// on and 2 is off. An empty entry is skipped but still uses up its index.
void ShopItemSpecial::SetDots(int number) {
    for (size_t i = 0; i < upgradeDots.size(); ++i) {
        if (upgradeDots[i])
            upgradeDots[i]->sprite = static_cast<int>(i) < number ? dotImageOn : dotImageOff;
    }
}

void ShopItemSpecial::CurrentStatusUpdate(int currentUpgrade) {
    SetDots(currentUpgrade);
    if (currentUpgrade < maxUpgrade) return;
    if (coinTxt) coinTxt->text = "EQUIPPED";
    if (upgradeButton) upgradeButton->interactable = false;
    // Redraws with the cap, so a count above it lights no extra dots: count 3 with a cap of 1
    // lights one.
    SetDots(maxUpgrade);
}

void ShopItemSpecial::Upgrade() {
    if (CurrentCount() >= maxUpgrade) return;
    if (GlobalValue::SavedCoins() < coinPrice) {
        NotEnoughCoins::React();
        return;
    }
    if (SoundManager* sm = SoundManager::Instance.get()) SoundManager::PlaySfx(sm->soundPurchased);
    GlobalValue::SavedCoins(GlobalValue::SavedCoins() - coinPrice);
    // Incremented first, so the status sees the new count: with a cap of 1, going from 0 to 1
    // locks the button at once.
    const int count = ++CurrentCount();
    CurrentStatusUpdate(count);
    const KindRow row = RowOf(itemType);
    row.setEquipped(row.equipped() + 1);
    // A purchase also sets the use value to 1, whatever it was before.
    row.setUse(1);
    GameEvents::Log(row.event, row.status);
}

VD_REGISTER_COMPONENT(ShopItemSpecial, Behaviour) {
    using C = ShopItemSpecial;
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
    VD_FIELD(coinPrice);
    VD_FIELD(coinTxt);
    VD_FIELD(fireCurrentUpgrade);
    VD_FIELD(shieldCurrentUpgrade);
    VD_FIELD(slowCurrentUpgrade);
    VD_FIELD(damageCurrentUpgrade);
    VD_FIELD(upgradeButton);
    VD_FIELD(isAndroidDevice);
#undef VD_FIELD
    b.op("Upgrade", &C::Upgrade);
    b.op("CurrentStatusUpdate", &C::CurrentStatusUpdate);
    b.op("SetDots", &C::SetDots);
}

}  // namespace vd
