// The battle's state.
#pragma once

#include "platform/reflect.h"

namespace vd {

// Stored and scripted as its number or member name.
enum class GameState : int { Menu = 0, Playing = 1, GameOver = 2, Success = 3, Pause = 4 };
VD_ENUM(GameState, {"Menu", 0}, {"Playing", 1}, {"GameOver", 2}, {"Success", 3}, {"Pause", 4})

}  // namespace vd
