// The shop's tab switcher, and the marker of the shop's pop-up.
#pragma once

#include <vector>

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace vd {

class ShopManager : public Behaviour {
    VD_COMPONENT(ShopManager)
  public:
    // The tab panels; the first shows at start.
    std::vector<Ref<GameObject>> shopPanels;
    SpriteRef buttonActiveImage;
    SpriteRef buttonInActiveImage;
    // The tab buttons' images, in tab order.
    Ref<Image> upgradeBut;
    Ref<Image> boostBut;
    Ref<Image> buyCoinBut;
    Ref<Image> specialBut;

    // Shows the tab panel `obj`; a panel not in the list changes nothing but the click.
    void SwichPanel(GameObject* obj);
    void ActivePanel(GameObject* obj);
    void SetActiveBut(int i);
    void DisableObj();

    void Start() override;
};

// Marks the shop's pop-up; it has no behaviour.
class ShopMenuPopupUI : public Behaviour {
    VD_COMPONENT(ShopMenuPopupUI)
};

}  // namespace vd
