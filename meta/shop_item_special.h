// Shop special boosters: bought once, then equipped for every later battle.
#pragma once

#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace vd {

class ShopItemSpecial : public Behaviour {
    VD_COMPONENT(ShopItemSpecial)
  public:
    // VD_ENUM below repeats these numbers, so keep both lists in step when adding a kind.
    enum class ItemType { Fire, Shield, Slow, Damage };

    std::string itemName = "ITEM NAME";
    std::string infor = "information for item";
    ItemType itemType = ItemType::Fire;
    // How many purchases are accepted. Upgrade refuses once the counter reaches it, so 1 means a
    // single purchase.
    int maxUpgrade = 1;
    std::vector<Ref<Image>> upgradeDots;
    SpriteRef dotImageOn;
    SpriteRef dotImageOff;
    Ref<Text> nameTxt;
    Ref<Text> inforTxt;
    // Start replaces this with the GameMode price when there is a GameMode.
    int coinPrice = 1;
    Ref<Text> coinTxt;
    // Only the counter matching itemType is used; it mirrors the equipped count in GlobalValue.
    int fireCurrentUpgrade = 0;
    int shieldCurrentUpgrade = 0;
    int slowCurrentUpgrade = 0;
    int damageCurrentUpgrade = 0;
    Ref<Button> upgradeButton;
    bool isAndroidDevice = false;

    // Buys the booster; refused without charging once it is equipped.
    void Upgrade();
    // Draws the given count without storing it, and disables the button at the cap.
    void CurrentStatusUpdate(int currentUpgrade);
    void SetDots(int number);

    void Awake() override;
    void Start() override;

  private:
    int& CurrentCount();
};

VD_ENUM(ShopItemSpecial::ItemType, {"Fire", 0}, {"Shield", 1}, {"Slow", 2}, {"Damage", 3})

}  // namespace vd
