// Where battle objects send their pop-up texts (damage numbers and the like). Core owns this
// port; the display that draws the texts attaches to it, so senders never name that folder.
#pragma once

#include <string>

#include "platform/math.h"

namespace vd {

// What the pop-up display does with a text it is sent.
class IFloatingTextShow {
  public:
    virtual ~IFloatingTextShow() = default;
    virtual void ShowText(const std::string& message, Vec2 localOffset, Color textColor,
                          Vec2 ownerPosition, int fontSize) = 0;
};

namespace FloatingTextLink {

// Shows `message` at ownerPosition + localOffset; fontSize -1 for the default. Nothing shows
// while no display is attached.
void ShowText(const std::string& message, Vec2 localOffset, Color textColor, Vec2 ownerPosition,
              int fontSize);
// The newest display attached gets the texts; it must also be an Object (a component), so
// that the link forgets it when it goes away.
void Attach(IFloatingTextShow* display);

}  // namespace FloatingTextLink

}  // namespace vd
