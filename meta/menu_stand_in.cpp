/*
 * Plays the click sound, then loads the scene named by the level number in digits, so level 12
 * loads "12".
 */
#include "meta/menu_stand_in.h"

#include <string>

#include "core/global_value.h"
#include "core/sound_manager.h"
#include "platform/scene.h"

namespace vd {

void MenuStandIn::Play() {
    SoundManager::ClickBut();
    SceneManager::LoadScene(std::to_string(GlobalValue::levelPlaying));
}

VD_REGISTER_COMPONENT(MenuStandIn, Behaviour) {
    b.op("Play", &MenuStandIn::Play);
}

}  // namespace vd
