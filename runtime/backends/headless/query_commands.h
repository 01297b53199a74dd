// Script commands that only read the game: the clock, and how many components of a class
// are at work.
#pragma once

#include <string>

#include "platform/value.h"

namespace vd::runtime::headless {

// {"do":"time"}: sets `out` to {"t":T,"frame":F,"timeScale":S}. Returns an error text, or "".
std::string TimeQuery(const Value& command, Value& out);
// {"do":"count","component":CLASS}: sets `out` to {"component":CLASS,"count":N}, the
// instances of that class (or a class derived from it) that are active and enabled.
std::string CountQuery(const Value& command, Value& out);

}  // namespace vd::runtime::headless
