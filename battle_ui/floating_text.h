// One pop-up text that stays over the battlefield point it was shown for.
#pragma once

#include <string>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace vd {

class FloatingText : public Behaviour {
    VD_COMPONENT(FloatingText)
  public:
    Ref<Text> floatingText;
    // Size used when a caller asks for -1.
    int defaultFontSize = 18;
    // The world point the text follows while the camera moves.
    Vec2 currentPos;

    // Sets the look and the point to follow; a fontSize of -1 means defaultFontSize.
    void SetText(const std::string& text, Color color, Vec2 worldPos, int fontSize);

    void Update() override;
};

}  // namespace vd
