// Shows pop-up texts (damage numbers and the like) over points of the battlefield.
#pragma once

#include <string>
#include <vector>

#include "battle_ui/floating_text_parameter.h"
#include "core/floating_text_link.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace vd {

class FloatingText;

// One per battle scene. Pop-ups are copies of the template taken from the scene's pool.
// Hits that land together would stack their numbers on one spot: a number shown while others
// are still near it moves beside or below them.
class FloatingTextManager : public Behaviour, public IFloatingTextShow {
    VD_COMPONENT(FloatingTextManager)
  public:
    // The newest manager created.
    static Ref<FloatingTextManager> Instance;

    // Template of one pop-up; it carries a FloatingText component.
    Ref<GameObject> FloatingText;
    // The canvas's camera, refreshed on every use.
    Ref<Camera> myCamera;
    Ref<Canvas> myCanvas;
    // Pop-ups are placed under this object.
    Ref<GameObject> FloatTextParent;
    // Seconds a number is kept clear of when its pop-up has no lifetime (and never fades).
    float spreadTime = 0.5f;
    // A character's width and a line's height of a default-sized number, outline included,
    // in world units; the pop-up's pop scale is added to them.
    Vec2 spreadCharSize{0.24f, 0.3f};
    // Height of the HUD's bar along the top of the screen, in canvas units: a number starts
    // inside the screen and low enough to rise clear of the bar until it fades.
    float topBarHeight = 0;

    // Shows `message` at ownerPosition + localOffset (world units); fontSize -1 for the default.
    void ShowText(const std::string& message, Vec2 localOffset, Color textColor, Vec2 ownerPosition,
                  int fontSize) override;
    void ShowText(const FloatingTextParameter& para, Vec2 ownerPosition);

    // Where a battlefield point seen by the main camera lies in the canvas's world.
    Vec3 CanvasPoint(Vec2 worldPoint);

    void Awake() override;

  private:
    const vd::FloatingText* Look() const;
    // Size of the box `message` draws in at its biggest, in world units.
    Vec2 TextBox(const std::string& message) const;
    // Where a number for a hit at hitPoint starts, clear of the recent ones.
    Vec2 SpreadPoint(const std::string& message, Vec2 hitPoint);
    // The rectangle [lo, hi] a number of box `own` that rises by `rise` may start in; false
    // without a battle camera.
    bool PlaceBounds(Vec2 own, float rise, Vec2& lo, Vec2& hi) const;

    struct Recent {
        Ref<vd::FloatingText> text;
        Vec2 at;   // where it started
        Vec2 box;  // TextBox of its message
        float shownAt = 0;
    };
    std::vector<Recent> recent_;
};

}  // namespace vd
