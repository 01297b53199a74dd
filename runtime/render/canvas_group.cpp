#include "platform/ui.h"

namespace vd {

// Out of line so that the type description is linked wherever the class is used.
CanvasGroup::~CanvasGroup() = default;

VD_REGISTER_COMPONENT(CanvasGroup, Behaviour) {
    b.field("alpha", &CanvasGroup::alpha);
    b.field("interactable", &CanvasGroup::interactable);
    b.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace vd
