/*
 * Passes a hit on one body part to the enemy that owns it, scaled by the part's multiplier, and
 * shows the part's hit effects. Awake has to run first, because it finds the Enemy that TakeDamage
 * reports to.
 */
#include "enemies/character_body_part.h"

#include "core/spawn_system_helper.h"
#include "enemies/enemy.h"
#include "platform/device.h"

namespace vd {

void CharacterBodyPart::Awake() {
    // A part without an owner belongs to the enemy above it.
    GameObject* root = owner ? owner.get() : nullptr;
    // An owner that is set but has no Enemy leaves this null, with no second search through the
    // parents. Hits then still show effects but hurt nobody.
    ownerDamage = root ? root->GetComponent<Enemy>() : GetComponentInParent<Enemy>();
    if (ownerHitFX) ownerHitFX->SetActive(false);
}

void CharacterBodyPart::TakeDamage(float damage, Vec2 force, Vec2 hitPosition,
                                   GameObject* instigator,
                                   std::shared_ptr<WeaponEffect> weaponEffect, float, float,
                                   float) {
    // With multipleDamageX 3, a hit of 10 reaches the enemy as 30; the force is passed on
    // unscaled.
    if (Enemy* enemy = ownerDamage.get())
        enemy->TakeDamage(damage * static_cast<float>(multipleDamageX), force, hitPosition,
                          instigator, _bodyPart, weaponEffect);
    if (hitFX)
        if (GameObject* fx = SpawnSystemHelper::GetNextObject(hitFX.get(), true))
            fx->transform().setPosition(Vec3(hitPosition));
    if (GameObject* fx = ownerHitFX.get()) {
        // Switching off first is what restarts the effect, since activating an already active
        // object changes nothing.
        fx->SetActive(false);
        fx->SetActive(true);
    }
}

bool CharacterBodyPart::canDoAction(float percent) {
    if (percent == 0) return false;
    return Random::value() < percent;
}

VD_REGISTER_COMPONENT(CharacterBodyPart, Behaviour) {
    using C = CharacterBodyPart;
    b.field("owner", &C::owner);
    b.field("_bodyPart", &C::_bodyPart);
    b.field("multipleDamageX", &C::multipleDamageX);
    b.field("hitFX", &C::hitFX);
    b.field("ownerHitFX", &C::ownerHitFX);
    b.field("allowPushBack", &C::allowPushBack);
    b.field("allowKnockDown", &C::allowKnockDown);
    b.field("allowShock", &C::allowShock);
    b.field("ownerDamage", &C::ownerDamage);
    b.op("TakeDamage", &C::TakeDamage);
    b.op("canDoAction", &C::canDoAction);
}

}  // namespace vd
