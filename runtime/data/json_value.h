// Reading JSON text into vd::Value (runtime-internal: game code never sees the JSON library).
#pragma once

#include <cstddef>
#include <string>

#include "platform/value.h"

namespace vd::runtime {

// Arrays and objects nest at most this deep; deeper text is an error, not a stack overflow.
constexpr size_t kMaxJsonDepth = 512;

// Parses JSON text. Integers stay integers, other numbers become doubles, object members keep
// their written order. On failure returns false and `error` reads
// "line L, column C: what went wrong".
bool ParseJson(const std::string& text, Value& out, std::string& error);

// Reads and parses a file; `error` says why it failed (without the path, which the caller
// names the way its messages need).
bool ParseJsonFile(const std::string& path, Value& out, std::string& error);

}  // namespace vd::runtime
