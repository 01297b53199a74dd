// The settings of one pop-up text, kept together so callers can store them as one field.
#pragma once

#include <string>

#include "platform/math.h"
#include "platform/reflect.h"

namespace vd {

struct FloatingTextParameter {
    std::string message = "MESSAGE";
    // Offset from the owner's position, in world units.
    Vec2 localTextOffset{0, 1};
    Color textColor{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
    // -1 takes the pop-up's own default size.
    int fontSize = -1;

    static void Declare(TypeBuilder<FloatingTextParameter>& b) {
        b.field("message", &FloatingTextParameter::message);
        b.field("localTextOffset", &FloatingTextParameter::localTextOffset);
        b.field("textColor", &FloatingTextParameter::textColor);
        b.field("fontSize", &FloatingTextParameter::fontSize);
    }
};

}  // namespace vd
