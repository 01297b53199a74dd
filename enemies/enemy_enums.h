// The enumerations that describe an enemy: its state, status effect, entrance, death, hit
// reaction, kind and attack.
#pragma once

#include "platform/reflect.h"

namespace vd {

// Enemy::isAliveInBattle tests for DEATH alone, so a SPAWNING enemy already counts as alive.
enum class ENEMYSTATE : int { SPAWNING = 0, IDLE = 1, ATTACK = 2, WALK = 3, HIT = 4, DEATH = 5 };
// The numbers repeat the enumerators by hand; change both together.
VD_ENUM(ENEMYSTATE, {"SPAWNING", 0}, {"IDLE", 1}, {"ATTACK", 2}, {"WALK", 3}, {"HIT", 4},
        {"DEATH", 5})

enum class ENEMYEFFECT : int {
    // An enemy holds one effect at a time, so each starter in Enemy must settle the running one
    // before setting its own.
    NONE = 0,
    BURNING = 1,
    FREEZE = 2,
    SHOKING = 3,
    POISON = 4,
    // EnemyLook has no pose, tint or effect object for this value; it falls to the default cases
    // there.
    EXPLOSION = 5
};
VD_ENUM(ENEMYEFFECT, {"NONE", 0}, {"BURNING", 1}, {"FREEZE", 2}, {"SHOKING", 3}, {"POISON", 4},
        {"EXPLOSION", 5})

enum class STARTBEHAVIOR : int {
    NONE = 0,
    BURROWUP = 1,
    PARACHUTE = 2,
    WALK_RIGHT = 3,
    WALK_LEFT = 4
};
VD_ENUM(STARTBEHAVIOR, {"NONE", 0}, {"BURROWUP", 1}, {"PARACHUTE", 2}, {"WALK_RIGHT", 3},
        {"WALK_LEFT", 4})

enum class DIEBEHAVIOR : int { NORMAL = 0, DESTROY = 1, BLOWUP = 2, RAGDOLL = 3 };
// EnemyLook fades out a dead body unless this is RAGDOLL.
VD_ENUM(DIEBEHAVIOR, {"NORMAL", 0}, {"DESTROY", 1}, {"BLOWUP", 2}, {"RAGDOLL", 3})

enum class HITBEHAVIOR : int { NONE = 0, CANKNOCKBACK = 1 };
VD_ENUM(HITBEHAVIOR, {"NONE", 0}, {"CANKNOCKBACK", 1})

enum class ENEMYTYPE : int { ONGROUND = 0, INWATER = 1, FLY = 2 };
VD_ENUM(ENEMYTYPE, {"ONGROUND", 0}, {"INWATER", 1}, {"FLY", 2})

enum class ATTACKTYPE : int { RANGE = 0, MELEE = 1, THROW = 2, NONE = 3 };
// Unlike the other enumerations with a NONE, zero here means RANGE.
VD_ENUM(ATTACKTYPE, {"RANGE", 0}, {"MELEE", 1}, {"THROW", 2}, {"NONE", 3})

}  // namespace vd
