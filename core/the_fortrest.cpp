/*
 * Holds the wall's health, reports each change to the battle HUD and ends the game when none is
 * left. Start adds the upgrade bonus and fills the health, TakeDamage lowers it, and a hit the
 * wall survives starts ShakeCo around the position saved in Awake.
 */
#include "core/the_fortrest.h"

#include <cmath>

#include "core/battle_hud_link.h"
#include "core/game_manager.h"
#include "core/global_value.h"
#include "platform/store.h"
#include "platform/time.h"

namespace vd {

Ref<TheFortrest> TheFortrest::Instance;

void TheFortrest::Awake() {
    Instance = this;
    startingPos = Vec2(transform().position());
}

void TheFortrest::Start() {
    // The bonus is a share of the base health: a share of 0.2 on 1000 adds 200, so the battle
    // starts at 1200.
    const float extra = maxHealth * GlobalValue::StrongWallExtra();
    maxHealth += extra;
    extraHealth = extra;
    currentHealth = maxHealth;
    BattleHudLink::ReportHealth(maxHealth, maxHealth);
}

void TheFortrest::TakeDamage(float damage, Vec2 /*force*/, Vec2 /*hitPoint*/,
                             GameObject* /*instigator*/, BODYPART /*bodyPart*/,
                             std::shared_ptr<WeaponEffect> /*weaponEffect*/) {
    // Read on every hit: the shield booster switches it on and off during the battle.
    if (Store::GetInt("isShieldBoosterEnabled", 0) != 0) return;
    currentHealth -= damage;
    // The value is not clamped: 50 damage at 30 health reports -20.
    BattleHudLink::ReportHealth(currentHealth, maxHealth);
    if (currentHealth <= 0) {
        // Every lethal hit calls again; GameOver ignores the repeats.
        if (GameManager* gm = GameManager::Instance.get()) gm->GameOver();
        return;
    }
    // Two shakes at once would both write the position each frame, so the old one is stopped
    // first.
    if (ShakeCoDo) StopCoroutine(ShakeCoDo);
    ShakeCoDo = StartCoroutine(ShakeCo(shakeTime));
}

Routine TheFortrest::ShakeCo(float time) {
    float counter = 0;
    // At speed 30 a full swing takes about 0.21 s, so the default 0.3 s holds roughly one and a
    // half swings.
    while (counter < time) {
        // Phase from the game clock, so a restarted shake carries on smoothly.
        const float offset = std::sin(Time::time() * speed) * amount;
        transform().setPosition(Vec3{startingPos.x + (shakeX ? offset : 0.0f),
                                     startingPos.y + (shakeY ? offset : 0.0f), 0.0f});
        co_await NextFrame{};
        counter += Time::deltaTime();
    }
    // A shake stopped by a new hit never gets here; its replacement brings the wall back, from the
    // same saved position.
    transform().setPosition(Vec3{startingPos.x, startingPos.y, 0.0f});
}

VD_REGISTER_COMPONENT(TheFortrest, Behaviour) {
    using C = TheFortrest;
    b.staticField("Instance", &C::Instance);
    b.field("maxHealth", &C::maxHealth);
    b.field("extraHealth", &C::extraHealth);
    b.field("currentHealth", &C::currentHealth);
    b.field("speed", &C::speed);
    b.field("amount", &C::amount);
    b.field("shakeTime", &C::shakeTime);
    b.field("shakeX", &C::shakeX);
    b.field("shakeY", &C::shakeY);
    b.field("startingPos", &C::startingPos);
    b.op("TakeDamage", &C::TakeDamage);
}

}  // namespace vd
