/*
 * Keeps a bar at a fixed offset from its target and shows health as a horizontal scale. Start
 * remembers the two sprites' colours and makes them transparent; UpdateValue brings the colours
 * back, sets the fill and schedules HideBar, which fades them out again. Start has to remember the
 * colours before the first UpdateValue relies on them.
 */
#include "enemies/health_bar_enemy_new.h"

#include <algorithm>

#include "core/mm_fade.h"

namespace vd {

namespace {
// Keeps red, green and blue, so that a fade towards this colour changes only the alpha.
Color Transparent(Color c) {
    c.a = 0;
    return c;
}
}  // namespace

void HealthBarEnemyNew::SetFill(float v) {
    if (GameObject* bar = healthBar.get()) {
        Vec3 s = bar->transform().localScale();
        s.x = v;
        bar->transform().setLocalScale(s);
    }
}

void HealthBarEnemyNew::Start() {
    SetFill(1);
    if (SpriteRenderer* bg = backgroundImage.get()) {
        // Remembered before the next line clears the alpha, or the visible colour would be lost.
        oriBGImage = bg->color;
        bg->color = Transparent(oriBGImage);
    }
    if (SpriteRenderer* bar = barImage.get()) {
        oriBarImage = bar->color;
        bar->color = Transparent(oriBarImage);
    }
}

void HealthBarEnemyNew::Init(GameObject* t, Vec3 o) {
    target = t;
    offset = o;
}

void HealthBarEnemyNew::Update() {
    GameObject* t = target.get();
    if (!t) return;
    // Set only when it changes: an enemy standing at the wall leaves its bar alone.
    const Vec3 at = t->transform().position() + offset;
    if (at != transform().position()) transform().setPosition(at);
}

void HealthBarEnemyNew::UpdateValue(float value) {
    // A fade still running or a hide still pending from the last change would dim the bar just
    // shown.
    StopAllCoroutines();
    CancelInvoke();
    if (SpriteRenderer* bg = backgroundImage.get()) bg->color = oriBGImage;
    if (SpriteRenderer* bar = barImage.get()) bar->color = oriBarImage;
    // A negative value, such as -0.2 after an overkill, would mirror the bar; it becomes 0 and
    // takes the exit below.
    const float v = std::max(0.0f, value);
    SetFill(v);
    if (v <= 0) {
        gameObject()->SetActive(false);
        return;
    }
    // Counted from the latest change: with showTime 1 and hideSpeed 0.5 the bar is gone about 1.5
    // seconds after it.
    Invoke(&HealthBarEnemyNew::HideBar, showTime);
}

void HealthBarEnemyNew::HideBar() {
    if (backgroundImage)
        StartCoroutine(
            MMFade::FadeSpriteRenderer(backgroundImage, hideSpeed, Transparent(oriBGImage)));
    if (barImage)
        StartCoroutine(MMFade::FadeSpriteRenderer(barImage, hideSpeed, Transparent(oriBarImage)));
}

VD_REGISTER_COMPONENT(HealthBarEnemyNew, Behaviour) {
    using C = HealthBarEnemyNew;
    b.field("healthBar", &C::healthBar);
    b.field("showTime", &C::showTime);
    b.field("hideSpeed", &C::hideSpeed);
    b.field("backgroundImage", &C::backgroundImage);
    b.field("barImage", &C::barImage);
    b.field("oriBGImage", &C::oriBGImage);
    b.field("oriBarImage", &C::oriBarImage);
    b.field("target", &C::target);
    b.field("offset", &C::offset);
    b.op("Init", &C::Init);
    b.op("UpdateValue", &C::UpdateValue);
    b.op("HideBar", &C::HideBar);
}

}  // namespace vd
