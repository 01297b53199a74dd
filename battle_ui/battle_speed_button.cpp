/*
 * Puts the chosen game speed in force while the button is enabled, and redraws its label every
 * frame, so a speed changed elsewhere shows too.
 */
#include "battle_ui/battle_speed_button.h"

#include <string>

#include "core/sound_manager.h"
#include "platform/game_speed.h"

namespace vd {

void BattleSpeedButton::CycleSpeed() {
    GameSpeed::Cycle();
    SoundManager::ClickBut();
    ShowSpeed();
}

void BattleSpeedButton::OnEnable() {
    GameSpeed::setInForce(true);
    ShowSpeed();
}

void BattleSpeedButton::OnDisable() {
    GameSpeed::setInForce(false);
}

void BattleSpeedButton::Update() {
    ShowSpeed();
}

void BattleSpeedButton::ShowSpeed() {
    // Without a label the button still changes the speed.
    if (Text* t = label.get()) t->text = "\u00d7" + std::to_string(GameSpeed::chosen());
}

VD_REGISTER_COMPONENT(BattleSpeedButton, Behaviour) {
    b.field("label", &BattleSpeedButton::label);
    b.op("CycleSpeed", &BattleSpeedButton::CycleSpeed);
}

}  // namespace vd
