/*
 * Keeps one shop panel showing and its tab image highlighted. Start and SwichPanel both hide every
 * listed panel, show one, then repaint the tabs. A panel's index in shopPanels doubles as its tab
 * number, so the list must follow the tab order.
 */
#include "meta/shop_manager.h"

#include "core/sound_manager.h"

namespace vd {

void ShopManager::Start() {
    DisableObj();
    if (!shopPanels.empty() && shopPanels[0]) shopPanels[0]->SetActive(true);
    SetActiveBut(0);
}

void ShopManager::SwichPanel(GameObject* obj) {
    // Testing obj here keeps a null argument from matching an empty list entry and being
    // dereferenced.
    for (size_t i = 0; obj && i < shopPanels.size(); ++i) {
        if (shopPanels[i].get() != obj) continue;
        // Hiding comes first because obj is itself in the list and would otherwise be switched off
        // again.
        DisableObj();
        obj->SetActive(true);
        SetActiveBut(static_cast<int>(i));
        break;
    }
    SoundManager::ClickBut();
}

void ShopManager::SetActiveBut(int i) {
    const Ref<Image>* tabs[] = {&upgradeBut, &boostBut, &buyCoinBut, &specialBut};
    for (const Ref<Image>* tab : tabs)
        if (*tab) (*tab)->sprite = buttonInActiveImage;
    // An index outside 0 to 3 leaves all tabs inactive: a fifth panel, index 4, shows with none
    // lit.
    if (i >= 0 && i < 4 && *tabs[i]) (*tabs[i])->sprite = buttonActiveImage;
}

void ShopManager::ActivePanel(GameObject* obj) {
    // Leaves the other panels and the tab images as they are, unlike SwichPanel.
    if (obj) obj->SetActive(true);
}

void ShopManager::DisableObj() {
    for (const Ref<GameObject>& panel : shopPanels)
        if (panel) panel->SetActive(false);
}

VD_REGISTER_COMPONENT(ShopManager, Behaviour) {
    using C = ShopManager;
    b.field("shopPanels", &C::shopPanels);
    b.field("buttonActiveImage", &C::buttonActiveImage);
    b.field("buttonInActiveImage", &C::buttonInActiveImage);
    b.field("upgradeBut", &C::upgradeBut);
    b.field("boostBut", &C::boostBut);
    b.field("buyCoinBut", &C::buyCoinBut);
    b.field("specialBut", &C::specialBut);
    b.op("SwichPanel", &C::SwichPanel);
    b.op("ActivePanel", &C::ActivePanel);
    b.op("SetActiveBut", &C::SetActiveBut);
    b.op("DisableObj", &C::DisableObj);
}

VD_REGISTER_COMPONENT(ShopMenuPopupUI, Behaviour) {}

}  // namespace vd
