#include "battle_ui/menu_victory.h"

#include "core/global_value.h"
#include "core/sound_manager.h"
#include "core/the_fortrest.h"

namespace vd {

namespace {
// Thresholds are shares of the base wall health, so upgraded walls earn stars more easily.
constexpr float kBaseHealth = 1000;
constexpr float kStarDelay = 0.6f;
constexpr float kButtonsDelay = 0.7f;

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void PlayStar(AudioClipRef SoundManager::*clip) {
    if (SoundManager* sm = SoundManager::Instance.get()) SoundManager::PlaySfx(sm->*clip);
}
}  // namespace

void Menu_Victory::Awake() {
    Show(ObjButtons, false);
    Show(Star1, false);
    Show(Star2, false);
    Show(Star3, false);
}

// Hiding the panel ends its routine. One ended before the stars were stored starts over when
// the panel shows again (a scene may wake the panel before the menu hides it); otherwise the
// level would keep no stars and the panel would never get its buttons.
void Menu_Victory::OnEnable() {
    if (done_ || IsRunning(routine_)) return;
    if (routine_) starsNumber = 0;
    routine_ = StartCoroutine(ShowStarsCo());
}

Routine Menu_Victory::ShowStarsCo() {
    Show(Star1, false);
    Show(Star2, false);
    Show(Star3, false);
    const TheFortrest* fortress = FindObjectOfType<TheFortrest>();
    const float r = fortress ? fortress->currentHealth / kBaseHealth : 0.0f;
    if (r > 0) {
        co_await WaitForSeconds{kStarDelay};
        Show(Star1, true);
        PlayStar(&SoundManager::soundStar1);
        starsNumber = 1;
    }
    if (r > 0.4f) {
        co_await WaitForSeconds{kStarDelay};
        Show(Star2, true);
        PlayStar(&SoundManager::soundStar2);
        starsNumber = 2;
    }
    if (r > 0.6f) {
        co_await WaitForSeconds{kStarDelay};
        Show(Star3, true);
        PlayStar(&SoundManager::soundStar3);
        starsNumber = 3;
    }
    co_await WaitForSeconds{kButtonsDelay};
    // Replaces the level's earlier result, a better one too.
    GlobalValue::LevelStar(GlobalValue::levelPlaying, starsNumber);
    done_ = true;
    Show(ObjButtons, true);
}

VD_REGISTER_COMPONENT(Menu_Victory, Behaviour) {
    b.field("ObjButtons", &Menu_Victory::ObjButtons);
    b.field("Star1", &Menu_Victory::Star1);
    b.field("Star2", &Menu_Victory::Star2);
    b.field("Star3", &Menu_Victory::Star3);
    b.field("starsNumber", &Menu_Victory::starsNumber);
}

}  // namespace vd
