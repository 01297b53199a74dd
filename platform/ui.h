// UI opacity groups.
#pragma once

#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

// Opacity and input switch for a whole subtree.
class CanvasGroup : public Behaviour {
    VD_COMPONENT(CanvasGroup)
  public:
    ~CanvasGroup() override;

    // Multiplies the opacity of everything below, 0 to 1.
    float alpha = 1;
    // Whether the buttons below take clicks.
    bool interactable = true;
    // Whether the subtree catches pointer presses (and hides them from what lies behind).
    bool blocksRaycasts = true;
};

}  // namespace vd
