// The UI toolkit: canvases, rectangles with anchors, images, texts, buttons, sliders, and
// the event system that turns pointer presses into clicks.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/render.h"

namespace vd {

// A rectangle in canvas units, origin bottom-left.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

// Placement of a UI element inside its parent's rectangle.
class RectTransform : public Component {
    VD_COMPONENT(RectTransform)
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    // The element's rectangle in canvas units.
    Rect rect() const;
};

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
VD_ENUM(RenderMode, {"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1})

// The root of a UI tree; scales its reference resolution to the screen.
class Canvas : public Behaviour {
    VD_COMPONENT(Canvas)
  public:
    Vec2 referenceResolution{1920, 1080};
    // 0 matches the width, 1 the height, in between a blend.
    float matchWidthOrHeight = 0.5f;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Ref<Camera> worldCamera;
    float planeDistance = 100;
    int sortingOrder = 0;

    void Awake() override;

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    // The canvas's own rectangle in canvas units.
    Rect rect() const;
    // Canvas units to screen pixels and back.
    Vec2 CanvasToScreen(Vec2 p) const;
    Vec2 ScreenToCanvas(Vec2 p) const;
};

// Opacity and input switch for a whole subtree.
class CanvasGroup : public Behaviour {
    VD_COMPONENT(CanvasGroup)
  public:
    float alpha = 1;
    bool interactable = true;
    // When false, nothing below it takes pointer presses.
    bool blocksRaycasts = true;
};

// Something drawn by the UI; the topmost one under the pointer takes presses.
class Graphic : public Behaviour {
    VD_COMPONENT(Graphic)
  public:
    Color color = Color::white();
    bool raycastTarget = true;
};

enum class ImageType { Simple, Sliced, Filled };
VD_ENUM(ImageType, {"Simple", 0}, {"Sliced", 1}, {"Filled", 2})

class Image : public Graphic {
    VD_COMPONENT(Image)
  public:
    std::shared_ptr<Sprite> sprite;
    ImageType imageType = ImageType::Simple;
    float fillAmount = 1;
    bool preserveAspect = false;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
VD_ENUM(TextAnchor, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
        {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7},
        {"LowerRight", 8})

class Text : public Graphic {
    VD_COMPONENT(Text)
  public:
    std::string text;
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    std::string font = "DejaVuSans";

    Text() { raycastTarget = false; }
};

// A dark edge drawn around the texts of its object, so they read on any background.
class Outline : public Behaviour {
    VD_COMPONENT(Outline)
  public:
    Color effectColor{0, 0, 0, 1};
    // Width of the edge in canvas units.
    float effectDistance = 2;
};

// One click binding from data: an operation of a component, with an optional argument.
struct ClickBinding {
    Ref<GameObject> target;
    std::string component;  // type name of the component on `target`
    std::string op;
    Value arg;  // null for none; int, float, bool, string, or an object path in {"object": ...}
    static void Declare(TypeBuilder<ClickBinding>& b);
};

class Button : public Behaviour {
    VD_COMPONENT(Button)
  public:
    bool interactable = true;
    std::vector<ClickBinding> onClick;

    // Adds a code listener, called after the data bindings.
    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    // Whether a press here would be taken: interactable, active, and no group switches it off.
    bool IsInteractable() const;
    // Runs the bindings and listeners, as a click does.
    void Click();

  private:
    std::vector<std::function<void()>> listeners_;
};

class Slider : public Behaviour {
    VD_COMPONENT(Slider)
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    bool interactable = true;
    // A child drawn cut to the value's share of its width (the gauge's fill); empty draws a
    // plain fill.
    Ref<RectTransform> fillRect;

    // The set value kept inside the current range (and rounded with wholeNumbers).
    float value() const;
    void setValue(float v);
    float normalizedValue() const;

  private:
    float value_ = 0;
};

namespace EventSystem {
// The topmost button under a screen point that would take a press, or nullptr.
Button* ButtonAt(Vec2 screenPoint);
// The topmost raycast target under a screen point, or nullptr.
Graphic* GraphicAt(Vec2 screenPoint);
// Screen rectangle of a UI object (centre used by scripted clicks); false when not on a canvas.
bool ScreenRectOf(const GameObject* object, Rect& out);
}  // namespace EventSystem

}  // namespace vd
