#include "battle_ui/floating_text_manager.h"

#include "battle_ui/floating_text.h"
#include "core/spawn_system_helper.h"
#include "platform/trace.h"

namespace vd {

Ref<FloatingTextManager> FloatingTextManager::Instance;

void FloatingTextManager::Awake() {
    Instance = this;
    // Enemies and weapons send their numbers through core's link.
    FloatingTextLink::Attach(this);
}

Vec3 FloatingTextManager::CanvasPoint(Vec2 worldPoint) {
    Canvas* canvas = myCanvas.get();
    myCamera = canvas ? canvas->worldCamera.get() : nullptr;
    Camera* battleCamera = Camera::main();
    if (!battleCamera) return Vec3(worldPoint);
    const Vec3 screen = battleCamera->WorldToScreenPoint(Vec3(worldPoint));
    Camera* canvasCamera = myCamera.get();
    // A canvas drawn over the screen without a camera lays out in screen pixels.
    if (!canvasCamera) return {screen.x, screen.y, 0};
    return canvasCamera->ScreenToWorldPoint({screen.x, screen.y, canvas->planeDistance});
}

void FloatingTextManager::ShowText(const std::string& message, Vec2 localOffset, Color textColor,
                                   Vec2 ownerPosition, int fontSize) {
    if (!FloatingText) return;
    GameObject* popup = SpawnSystemHelper::GetNextObject(FloatingText.get(), false);
    // A template the pool never preloaded gives nothing to show.
    if (!popup) return;
    const Vec2 w = localOffset + ownerPosition;
    const Vec3 at = CanvasPoint(w);
    if (GameObject* parent = FloatTextParent.get())
        popup->transform().SetParent(&parent->transform());
    popup->transform().setPosition(at);
    if (auto* text = popup->GetComponent<vd::FloatingText>())
        text->SetText(message, textColor, w, fontSize);
    popup->SetActive(true);
    Trace::Emit(
        "text",
        Value::Object().set("message", message).set("color", Codec<Color>::save(textColor)));
}

void FloatingTextManager::ShowText(const FloatingTextParameter& para, Vec2 ownerPosition) {
    ShowText(para.message, para.localTextOffset, para.textColor, ownerPosition, para.fontSize);
}

VD_REGISTER_COMPONENT(FloatingTextManager, Behaviour) {
    using C = FloatingTextManager;
    b.staticField("Instance", &C::Instance);
    b.field("FloatingText", &C::FloatingText);
    b.field("myCamera", &C::myCamera);
    b.field("myCanvas", &C::myCanvas);
    b.field("FloatTextParent", &C::FloatTextParent);
    b.op("ShowText",
         static_cast<void (C::*)(const std::string&, Vec2, Color, Vec2, int)>(&C::ShowText));
    b.op("ShowText", static_cast<void (C::*)(const FloatingTextParameter&, Vec2)>(&C::ShowText));
    b.op("CanvasPoint", &C::CanvasPoint);
}

}  // namespace vd
