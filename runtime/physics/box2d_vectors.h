// Vectors between the game's types and Box2D's (runtime-internal).
#pragma once

#include <box2d/box2d.h>

#include "platform/math.h"

namespace vd::runtime {

inline b2Vec2 B2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 V(b2Vec2 v) {
    return {v.x, v.y};
}

}  // namespace vd::runtime
