#include "battle_ui/floating_text.h"

#include "battle_ui/floating_text_manager.h"

namespace vd {

void FloatingText::SetText(const std::string& text, Color color, Vec2 worldPos, int fontSize) {
    currentPos = worldPos;
    Text* label = floatingText.get();
    if (!label) return;
    label->color = color;
    label->text = text;
    label->fontSize = fontSize == -1 ? defaultFontSize : fontSize;
}

void FloatingText::Update() {
    // Re-projected every frame: the battlefield camera may have moved or shaken.
    if (FloatingTextManager* manager = FloatingTextManager::Instance.get())
        transform().setPosition(manager->CanvasPoint(currentPos));
}

VD_REGISTER_COMPONENT(FloatingText, Behaviour) {
    b.field("floatingText", &FloatingText::floatingText);
    b.field("defaultFontSize", &FloatingText::defaultFontSize);
    b.field("currentPos", &FloatingText::currentPos);
    b.op("SetText", &FloatingText::SetText);
}

}  // namespace vd
