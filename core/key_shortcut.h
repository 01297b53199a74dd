// A keyboard key for a button, with the key shown as a small label on the button.
#pragma once

#include <string>

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace vd {

// The key presses the button through the button's own click, and only where a pointer could
// press it: the button is shown, interactable and not covered by a panel. One key press
// presses one button, so two buttons sharing a key (pause and resume) take turns.
class KeyShortcut : public Behaviour {
    VD_COMPONENT(KeyShortcut)
  public:
    // Key name as the input reports it: "Space", "Tab", "Return", "1", "Q", "Left".
    std::string key;
    Ref<Button> button;
    // The key cap, placed on the button's top-left corner and shown while the button is.
    // Its parent's rectangle must be its canvas's (a stretched child of the canvas).
    Ref<RectTransform> label;

    // Whether a press of the key now would press the button.
    bool CanPress() const;
    // Forgets the keys taken this frame (a restarted runtime counts frames from 0 again).
    static void ForgetTakenKeys();

    void Update() override;
    void LateUpdate() override;
};

}  // namespace vd
