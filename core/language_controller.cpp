/*
 * Fills two labels once at start, in Portuguese when the device reports exactly that language and
 * in English for any other. A missing label is skipped without affecting the other.
 */
#include "core/language_controller.h"

#include "platform/device.h"

namespace vd {

void LanguageController::Start() {
    const bool portuguese = Device::language() == "Portuguese";
    if (text1) text1->text = portuguese ? PTtext1 : ENtext1;
    if (text2) text2->text = portuguese ? PTtext2 : ENtext2;
}

VD_REGISTER_COMPONENT(LanguageController, Behaviour) {
    using C = LanguageController;
    b.field("PTtext1", &C::PTtext1);
    b.field("PTtext2", &C::PTtext2);
    b.field("ENtext1", &C::ENtext1);
    b.field("ENtext2", &C::ENtext2);
    b.field("text1", &C::text1);
    b.field("text2", &C::text2);
}

}  // namespace vd
