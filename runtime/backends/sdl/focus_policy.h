// What the game does when its window loses or regains the focus.
#pragma once

#include <functional>

namespace vd::runtime::sdl {

class FocusPolicy {
  public:
    // `muteMusic(true)` silences the music until `muteMusic(false)`.
    explicit FocusPolicy(std::function<void(bool)> muteMusic) : muteMusic_(std::move(muteMusic)) {}

    // In a battle that is playing, losing the focus pauses it through the battle menu's own
    // pause, as the player's pause button does; a battle that is over, already paused or
    // behind a purchase panel stays as it is. Outside battles the music is muted until the
    // focus returns.
    void FocusChanged(bool focused);

  private:
    std::function<void(bool)> muteMusic_;
    bool muted_ = false;
};

}  // namespace vd::runtime::sdl
