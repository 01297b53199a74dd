// Arrows per shot and the arrow effect, set by the battle items and read by every unit.
#pragma once

#include "platform/reflect.h"

namespace vd {

enum class ARCHER_FIRE_ARROWS : int { ONE = 0, DOUBLE = 1, TRIPLE = 2 };
VD_ENUM(ARCHER_FIRE_ARROWS, {"ONE", 0}, {"DOUBLE", 1}, {"TRIPLE", 2})

// POSION is spelled so in the saved data and the scenes.
enum class ARCHER_ABILITY : int { NONE = 0, POSION = 1, FREEZE = 2 };
VD_ENUM(ARCHER_ABILITY, {"NONE", 0}, {"POSION", 1}, {"FREEZE", 2})

}  // namespace vd
