// Shop upgrades that grow a level per purchase up to a maximum, and the long-shot variant.
#pragma once

#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace vd {

class ShopItemUpgrade : public Behaviour {
    VD_COMPONENT(ShopItemUpgrade)
  public:
    enum class ItemType { LongShoot, Archers, Fortress, Cannon };

    std::string itemName = "ITEM NAME";
    std::string infor = "information for item";
    ItemType itemType = ItemType::LongShoot;
    int maxUpgrade = 5;
    std::vector<Ref<Image>> upgradeDots;
    SpriteRef dotImageOn;
    SpriteRef dotImageOff;
    Ref<Text> nameTxt;
    Ref<Text> inforTxt;
    Ref<Text> coinTxt;
    int coinPrice = 0;
    int archerCurrentUpgrade = 0;
    int shootCurrentUpgrade = 0;
    int fortressCurrentUpgrade = 0;
    int cannonCurrentUpgrade = 0;
    Ref<Button> upgradeButton;
    float forcePerUpgrade = 0.1f;
    float StrongPerUpgrade = 0.2f;
    bool isAndroidDevice = false;

    // Buys one level; refused without charging once the maximum is reached.
    void Upgrade();
    void CurrentStatusUpdate(int currentUpgrade);
    void SetDots(int number);

    void Awake() override;
    void Start() override;

  protected:
    // The current level of this item's kind.
    int& CurrentLevel();
};

// The long-shot upgrade priced by its scene rather than by the shop's prices.
class Upgrade_Longshoot : public ShopItemUpgrade {
    VD_COMPONENT(Upgrade_Longshoot)
  public:
    void UpdateStatus();
    void Start() override;
};

VD_ENUM(ShopItemUpgrade::ItemType, {"LongShoot", 0}, {"Archers", 1}, {"Fortress", 2}, {"Cannon", 3})

}  // namespace vd
