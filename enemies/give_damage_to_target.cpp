/*
 * Deals a fixed damage to what enters its trigger, once per activation unless multipleDetect is
 * set; isHit is the lock, and switching the object off and on again clears it.
 */
#include "enemies/give_damage_to_target.h"

#include "core/combat/i_can_take_damage.h"

namespace vd {

void GiveDamageToTarget::OnEnable() {
    isHit = false;
}

void GiveDamageToTarget::OnTriggerEnter2D(Collider2D* other) {
    if (!other || (isHit && !multipleDetect)) return;
    GameObject* go = other->gameObject();
    // These exits come before isHit is set, so touching something on another layer does not spend
    // the blow.
    if (!targetLayer.Contains(go->layer()) || Damage == 0) return;
    ICanTakeDamage* receiver = go->GetComponent<ICanTakeDamage>();
    // Something that takes no damage leaves the damager armed.
    if (!receiver) return;
    receiver->TakeDamage(static_cast<float>(Damage), Vec2{}, Vec2(transform().position()),
                         gameObject(), BODYPART::NONE, nullptr);
    isHit = true;
}

VD_REGISTER_COMPONENT(GiveDamageToTarget, Behaviour) {
    using C = GiveDamageToTarget;
    b.field("Damage", &C::Damage);
    b.field("targetLayer", &C::targetLayer);
    b.field("multipleDetect", &C::multipleDetect);
    b.field("isHit", &C::isHit);
}

}  // namespace vd
