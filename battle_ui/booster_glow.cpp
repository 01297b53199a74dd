#include "battle_ui/booster_glow.h"

#include <algorithm>
#include <cmath>

#include "core/sound_manager.h"
#include "platform/time.h"

namespace vd {

bool BoosterGlow::IsReady() const {
    const Button* b = button.get();
    if (!b || !b->interactable) return false;
    const Image* g = gauge.get();
    return !g || g->fillAmount >= 1;
}

void BoosterGlow::Start() {
    // Ready from the start (a gauge kept full): it glows, but only a change is announced.
    wasReady_ = IsReady();
    readySince_ = Time::unscaledTime();
    Show(wasReady_);
}

void BoosterGlow::Update() {
    const bool ready = IsReady();
    if (ready && !wasReady_) {
        readySince_ = Time::unscaledTime();
        // The archer command sounds a full gauge; an item has no gauge to do it.
        SoundManager* sm = SoundManager::Instance.get();
        if (!gauge && sm && sm->beginSoundInMainMenu)
            SoundManager::PlaySfx(sm->beginSoundInMainMenu, readyVolume);
    }
    if (ready != wasReady_) Show(ready);
    wasReady_ = ready;
    if (!ready || !button) return;
    // Real time: the pulse goes on while a purchase panel has stopped the game.
    const float t = (Time::unscaledTime() - readySince_) / std::max(pulsePeriod, 0.05f);
    const float k = 1 + (pulseScale - 1) * 0.5f * (1 - std::cos(t * 6.2831853f));
    button->transform().setLocalScale({k, k, 1});
}

void BoosterGlow::Show(bool ready) {
    if (glow) glow->SetActive(ready);
    if (!ready && button) button->transform().setLocalScale({1, 1, 1});
}

VD_REGISTER_COMPONENT(BoosterGlow, Behaviour) {
    b.field("button", &BoosterGlow::button);
    b.field("gauge", &BoosterGlow::gauge);
    b.field("glow", &BoosterGlow::glow);
    b.field("readyVolume", &BoosterGlow::readyVolume);
    b.field("pulseScale", &BoosterGlow::pulseScale);
    b.field("pulsePeriod", &BoosterGlow::pulsePeriod);
}

}  // namespace vd
