/*
 * Gives the damage call, the status calls and the battle events empty bodies, so a Character can
 * be hit or notified and nothing about it changes. The registration then exposes them by name,
 * with DeclareListenerOps adding the listener's part.
 */
#include "enemies/character.h"

namespace vd {

void Character::TakeDamage(float, Vec2, Vec2, GameObject*, BODYPART,
                           std::shared_ptr<WeaponEffect>) {}
void Character::Hit() {}
void Character::Dead() {}
void Character::GetFrezze() {}
void Character::GetPosion() {}

void Character::IPlay() {}
void Character::ISuccess() {}
void Character::IPause() {}
void Character::IUnPause() {}
void Character::IGameOver() {}
void Character::IOnRespawn() {}
void Character::IOnStopMovingOn() {}
void Character::IOnStopMovingOff() {}

VD_REGISTER_COMPONENT(Character, Behaviour) {
    using C = Character;
    b.op("TakeDamage", &C::TakeDamage);
    b.op("Hit", &C::Hit);
    b.op("Dead", &C::Dead);
    b.op("GetFrezze", &C::GetFrezze);
    b.op("GetPosion", &C::GetPosion);
    DeclareListenerOps(b);
}

}  // namespace vd
