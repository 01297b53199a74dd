/*
 * Sells bundles of one battle item for saved coins. A row per item kind holds the stored count's
 * getter and setter, the price field in GameMode and the event to log, so one purchase path serves
 * all kinds. Start copies the price and stored count into the component, UseCoin checks and takes
 * the coins, and DoReward raises both the shown copy and the stored count.
 */
#include "meta/shop_item_reward.h"

#include "core/game_events.h"
#include "core/global_value.h"
#include "core/not_enough_coins.h"
#include "core/sound_manager.h"
#include "meta/game_mode.h"
#include "platform/device.h"

namespace vd {

namespace {
using Kind = ShopItemReward::ItemType;

struct KindRow {
    int (*stored)();
    // RowOf gives the same GlobalValue name for this and stored; the differing signatures select
    // the writing and the reading overload.
    void (*setStored)(int);
    int GameMode::*price;
    const char* event;
    const char* status;
};

KindRow RowOf(Kind t) {
    switch (t) {
        case Kind::TripleArrow:
            return {&GlobalValue::ItemTripleArrow, &GlobalValue::ItemTripleArrow,
                    &GameMode::tripleArrowPrice, "n_boost_triple_arrow",
                    "boost triple arrow bought"};
        case Kind::Posion:
            return {&GlobalValue::ItemPoison, &GlobalValue::ItemPoison, &GameMode::poisonArrowPrice,
                    "n_boost_poison", "boost poison bought"};
        case Kind::Freeze:
            return {&GlobalValue::ItemFreeze, &GlobalValue::ItemFreeze, &GameMode::freezeArrowPrice,
                    "n_boost_freeze", "boost freeze bought"};
        case Kind::DoubleArrow:
            break;
    }
    // DoubleArrow breaks out of the switch to here, which also gives every path a return value.
    return {&GlobalValue::ItemDoubleArrow, &GlobalValue::ItemDoubleArrow,
            &GameMode::doubleArrowPrice, "n_boost_double_arrow", "boost double arrow bought"};
}
}  // namespace

void ShopItemReward::Awake() {
    isAndroidDevice = Device::platform() == RuntimePlatform::Android;
}

// Returns a reference so that Start can assign the count and DoReward can add to it. The mapping
// has to agree with RowOf, or one item's count would be shown while another's is stored.
int& ShopItemReward::CurrentCount() {
    switch (itemType) {
        case Kind::TripleArrow:
            return currentTripleArrows;
        case Kind::Posion:
            return currentPoison;
        case Kind::Freeze:
            return currentFreeze;
        case Kind::DoubleArrow:
            break;
    }
    return currentDoubleArrows;
}

void ShopItemReward::Start() {
    const GameMode* service = GameMode::Instance.get();
    if (!service) return;
    const KindRow row = RowOf(itemType);
    if (rewardedAmountTxt) rewardedAmountTxt->text = "x" + std::to_string(rewardedUnit);
    if (nameTxt) nameTxt->text = itemName;
    coinPrice = service->*row.price;
    if (coinTxt) coinTxt->text = std::to_string(coinPrice);
    CurrentCount() = row.stored();
    UpdateAmount();
}

void ShopItemReward::UpdateAmount() {
    if (currentAmountTxt) currentAmountTxt->text = "CURRENT: " + std::to_string(CurrentCount());
}

// Having exactly the price is enough: 50 coins buy an item costing 50 and leave 0, while 49 go to
// React and nothing is charged.
void ShopItemReward::UseCoin() {
    if (GlobalValue::SavedCoins() < coinPrice) {
        NotEnoughCoins::React();
        return;
    }
    GlobalValue::SavedCoins(GlobalValue::SavedCoins() - coinPrice);
    if (SoundManager* sm = SoundManager::Instance.get()) SoundManager::PlaySfx(sm->soundPurchased);
    DoReward();
}

void ShopItemReward::DoReward() {
    CurrentCount() += rewardedUnit;
    UpdateAmount();
    const KindRow row = RowOf(itemType);
    // Adds to the stored count instead of writing the shown copy back, so a change made elsewhere
    // since Start is kept.
    row.setStored(row.stored() + rewardedUnit);
    GameEvents::Log(row.event, row.status);
}

VD_REGISTER_COMPONENT(ShopItemReward, Behaviour) {
    using C = ShopItemReward;
#define VD_FIELD(Name) b.field(#Name, &C::Name)
    VD_FIELD(itemName);
    VD_FIELD(itemType);
    VD_FIELD(rewardedUnit);
    VD_FIELD(nameTxt);
    VD_FIELD(rewardedAmountTxt);
    VD_FIELD(currentAmountTxt);
    VD_FIELD(coinPrice);
    VD_FIELD(coinTxt);
    VD_FIELD(currentDoubleArrows);
    VD_FIELD(currentTripleArrows);
    VD_FIELD(currentPoison);
    VD_FIELD(currentFreeze);
    VD_FIELD(isAndroidDevice);
#undef VD_FIELD
    b.op("UseCoin", &C::UseCoin);
    b.op("DoReward", &C::DoReward);
    b.op("UpdateAmount", &C::UpdateAmount);
}

}  // namespace vd
