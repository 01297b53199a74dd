// Shows pop-up texts (damage numbers and the like) over points of the battlefield.
#pragma once

#include <string>

#include "battle_ui/floating_text_parameter.h"
#include "core/floating_text_link.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace vd {

// One per battle scene. Pop-ups are copies of the template taken from the scene's pool.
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

    // Shows `message` at ownerPosition + localOffset (world units); fontSize -1 for the default.
    void ShowText(const std::string& message, Vec2 localOffset, Color textColor, Vec2 ownerPosition,
                  int fontSize) override;
    void ShowText(const FloatingTextParameter& para, Vec2 ownerPosition);

    // Where a battlefield point seen by the main camera lies in the canvas's world.
    Vec3 CanvasPoint(Vec2 worldPoint);

    void Awake() override;
};

}  // namespace vd
