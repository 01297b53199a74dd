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
    // The pop-up's motion, all off by default: it rises this far (world units) over its
    // lifetime, pops from small to popScale and settles at 1, and fades out through `group`
    // in the last part of `lifetime` seconds.
    float riseDistance = 0;
    float popScale = 1;
    float lifetime = 0;
    Ref<CanvasGroup> group;
    // Numbers draw bigger the bigger they are (damage).
    bool sizeByValue = false;
    // Part of the lifetime after which it fades out.
    static constexpr float kFadeFrom = 0.55f;

    // How far it has risen `age` seconds after it was shown.
    float RiseAfter(float age) const;
    // Seconds from its showing to the start of its fade.
    float OpaqueTime() const { return lifetime * kFadeFrom; }

    // Scale for a message by the number it shows: 1 at 100, up to 1.6, down to 0.75; a
    // message without a leading number is 1.
    static float SizeForMessage(const std::string& message);

    // Sets the look and the point to follow; a fontSize of -1 means defaultFontSize.
    void SetText(const std::string& text, Color color, Vec2 worldPos, int fontSize);

    void Update() override;

  private:
    float shownAt_ = 0;
    float size_ = 1;
};

}  // namespace vd
