#include "enemies/stand_in_enemy.h"

#include "core/game_manager.h"
#include "core/the_fortrest.h"
#include "platform/trace.h"

namespace vd {

// Both clocks restart on every activation: the spawner creates its copies active and
// deactivates them at once, and the time that counts is from their release.
void StandInEnemy::OnEnable() {
    StartCoroutine(StrikeCo());
    StartCoroutine(LifeCo());
}

Routine StandInEnemy::StrikeCo() {
    for (;;) {
        co_await WaitForSeconds{hitInterval};
        TheFortrest* fortress = TheFortrest::Instance.get();
        GameManager* gm = GameManager::Instance.get();
        if (fortress && gm && gm->State == GameState::Playing)
            fortress->TakeDamage(damage, Vec2{}, Vec2(transform().position()), gameObject(),
                                 BODYPART::NONE, nullptr);
    }
}

Routine StandInEnemy::LifeCo() {
    co_await WaitForSeconds{lifeTime};
    Trace::Emit("die", Value::Object().set("name", gameObject()->name()));
    // Deactivated, not destroyed, as a dead enemy is: the spawner counts active objects.
    gameObject()->SetActive(false);
}

VD_REGISTER_COMPONENT(StandInEnemy, Behaviour) {
    b.field("lifeTime", &StandInEnemy::lifeTime);
    b.field("damage", &StandInEnemy::damage);
    b.field("hitInterval", &StandInEnemy::hitInterval);
}

}  // namespace vd
