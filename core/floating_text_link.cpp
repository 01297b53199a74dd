/*
 * Forwards pop-up texts to one display held by a Ref; attaching another replaces it.
 */
#include "core/floating_text_link.h"

#include "platform/ref.h"

namespace vd::FloatingTextLink {

namespace {
// A function-local static is built on first use, whatever the initialization order of other files.
Ref<IFloatingTextShow>& display() {
    static Ref<IFloatingTextShow> d;
    return d;
}
}  // namespace

void ShowText(const std::string& message, Vec2 localOffset, Color textColor, Vec2 ownerPosition,
              int fontSize) {
    if (IFloatingTextShow* d = display().get())
        d->ShowText(message, localOffset, textColor, ownerPosition, fontSize);
}

void Attach(IFloatingTextShow* d) {
    display().reset(d);
}

}  // namespace vd::FloatingTextLink
