// Shop battle items, bought in bundles and used up in battle.
#pragma once

#include <string>

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace vd {

class ShopItemReward : public Behaviour {
    VD_COMPONENT(ShopItemReward)
  public:
    // The numbers are repeated in VD_ENUM below. A new kind also needs a case in RowOf and
    // CurrentCount, which otherwise treat it as DoubleArrow.
    enum class ItemType { DoubleArrow, TripleArrow, Posion, Freeze };

    std::string itemName = "ITEM NAME";
    ItemType itemType = ItemType::DoubleArrow;
    // Items per purchase.
    int rewardedUnit = 1;
    Ref<Text> nameTxt;
    Ref<Text> rewardedAmountTxt;
    Ref<Text> currentAmountTxt;
    // Overwritten by Start from the GameMode price for itemType, if a GameMode exists.
    int coinPrice = 0;
    Ref<Text> coinTxt;
    // Of these four counters only the one matching itemType is loaded and raised.
    int currentDoubleArrows = 0;
    int currentTripleArrows = 0;
    int currentPoison = 0;
    int currentFreeze = 0;
    bool isAndroidDevice = false;

    void UseCoin();
    void DoReward();
    void UpdateAmount();

    void Awake() override;
    void Start() override;

  private:
    int& CurrentCount();
};

VD_ENUM(ShopItemReward::ItemType, {"DoubleArrow", 0}, {"TripleArrow", 1}, {"Posion", 2},
        {"Freeze", 3})

}  // namespace vd
