// The floating health bar of one enemy: shown on every change, faded out after a while.
#pragma once

#include "platform/math.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/render.h"

namespace vd {

// A separate object that follows its enemy (the "HealthBar" resource).
class HealthBarEnemyNew : public Behaviour {
    VD_COMPONENT(HealthBarEnemyNew)
  public:
    // Its horizontal scale is the fill.
    Ref<GameObject> healthBar;
    // Seconds the bar stays visible after a change, and the length of its fade.
    float showTime = 1;
    float hideSpeed = 0.5f;
    Ref<SpriteRenderer> backgroundImage;
    Ref<SpriteRenderer> barImage;
    // Colours of the two renderers, remembered on first start.
    Color oriBGImage;
    Color oriBarImage;
    Ref<GameObject> target;
    Vec3 offset;

    void Init(GameObject* target, Vec3 offset);
    // Shows the bar filled to `value` (0 to 1); at 0 or below the bar goes away.
    void UpdateValue(float value);
    void HideBar();

    void Start() override;
    void Update() override;

  private:
    void SetFill(float v);
};

}  // namespace vd
