/*
 * Burns enemies whose body or head enters the trigger, then shuts the trigger for a second.
 * OnTriggerEnter2D passes the part to TakeDamageFire, which raises isFireCollider; the next Update
 * lowers it and starts PauseCo. The collider stays on until then, so parts that enter in the same
 * step all burn. Update also stops the coroutines and the fire sound once the store reports the
 * game's end.
 */
#include "weapons/fire_collider.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/floating_text_link.h"
#include "core/sound_manager.h"
#include "enemies/smart_enemy_grounded.h"
#include "platform/store.h"

namespace vd {

namespace {
int FireFactor() {
    return Store::GetInt("isIncreasesFire", 1);
}
}  // namespace

void FireCollider::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    std::string name = other->gameObject()->name();
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name == "body") {
        // Body and head each pass on one burn, but just the body shows a number, twice a burn: 2 x
        // 100 x 1 = 200 with the defaults.
        if (TakeDamageFire(other))
            FloatingTextLink::ShowText(std::to_string(2 * damageFire * FireFactor()), {0, 0.7f},
                                       Color::white(), Vec2(other->transform().position()), -1);
    } else if (name == "head") {
        TakeDamageFire(other);
    }
}

// A "body" or "head" with no enemy above it is ignored altogether, as an arrow ignores it:
// no burn, no sound and no pause.
bool FireCollider::TakeDamageFire(Collider2D* collision) {
    if (!collision) return false;
    SmartEnemyGrounded* enemy = collision->gameObject()->GetComponentInParent<SmartEnemyGrounded>();
    if (!enemy) return false;
    enemy->CheckDamagePerFrame(static_cast<float>(damageFire * FireFactor()));
    SoundManager::PlaySfx(soundHit, soundHitVol);
    isFireCollider = true;
    return true;
}

void FireCollider::Update() {
    if (isFireCollider) {
        isFireCollider = false;
        // An older pause left running would switch the collider back on in the middle of the new
        // one.
        StopCoroutine(myWaitToFireCollider);
        myWaitToFireCollider = StartCoroutine(PauseCo());
    }
    if (Store::GetInt("isGameEnd", 0) == 1 && isStopCoroutine) {
        // The stored value can stay 1 for many frames; the flag lets this run once.
        isStopCoroutine = false;
        StopAllCoroutines();
        SoundManager::StopFire();
    }
}

Routine FireCollider::PauseCo() {
    if (Collider2D* c = fireCollider.get()) c->setEnabled(false);
    co_await WaitForSeconds{1.0f};
    if (Collider2D* c = fireCollider.get()) c->setEnabled(true);
}

VD_REGISTER_COMPONENT(FireCollider, Behaviour) {
    using C = FireCollider;
    b.field("fireCollider", &C::fireCollider);
    b.field("damageFire", &C::damageFire);
    b.field("soundHitVol", &C::soundHitVol);
    b.field("soundHit", &C::soundHit);
    b.field("isFireCollider", &C::isFireCollider);
    b.field("isStopCoroutine", &C::isStopCoroutine);
    b.op("TakeDamageFire", &C::TakeDamageFire);
}

}  // namespace vd
