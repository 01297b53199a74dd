/*
 * Summons minions beside their owner, paced by a random pause and capped by how many are active at
 * once. TryCallMinion asks CanCallMinion, then runs CallMinion, which probes for ground, creates
 * the minion, records it in listEnemy and draws the next pause. While probes fail, isSpawning
 * stays set, so CanCallMinion refuses a second call.
 */
#include "enemies/enemy_call_minion.h"

#include "platform/device.h"
#include "platform/time.h"

namespace vd {

void EnemyCallMinion::Start() {
    delaySpawn = Random::Range(delayCallMin, delayCallMax);
    listEnemy.clear();
}

int EnemyCallMinion::numberEnemyLive() {
    int n = 0;
    // Entries are skipped, not removed, when null or inactive; a minion switched off frees its
    // place under the cap.
    for (const Ref<GameObject>& m : listEnemy)
        if (m && m->activeInHierarchy()) ++n;
    return n;
}

bool EnemyCallMinion::CanCallMinion() {
    return !isSpawning && numberEnemyLive() < numberMinionMax &&
           Time::time() >= lastCallTime + delaySpawn;
}

// Checks neither pause nor cap itself; a retry keeps the direction but reads the position afresh.
void EnemyCallMinion::CallMinion(bool isFacingRight) {
    isSpawning = true;
    const float s = isFacingRight ? 1.0f : -1.0f;
    const Vec3 own = transform().position();
    // Facing left at x = 10 with distances 1 and 3, the bounds passed are 9 and 7, larger first.
    const float x = Random::Range(own.x + s * distanceMin, own.x + s * distanceMax);
    // The ray starts 1 above the owner and is 10 long, so it finds ground down to 9 below.
    const RaycastHit2D hit =
        Physics2D::Raycast({x, own.y + 1}, Vec2::down(), 10, layerAsGround.value);
    if (!hit) {
        // No ground there: try another spot shortly; no other call starts meanwhile.
        Invoke([this, isFacingRight] { CallMinion(isFacingRight); }, 0.1f);
        return;
    }
    if (const GameObject* original = minion.get())
        listEnemy.emplace_back(
            Instantiate(original, Vec3(hit.point + Vec2{0, 0.1f}), Quat::identity()));
    isSpawning = false;
    // The pause counts from the successful probe, not from the first attempt.
    lastCallTime = Time::time();
    delaySpawn = Random::Range(delayCallMin, delayCallMax);
}

void EnemyCallMinion::TryCallMinion(bool isFacingRight) {
    if (CanCallMinion()) CallMinion(isFacingRight);
}

VD_REGISTER_COMPONENT(EnemyCallMinion, Behaviour) {
    using C = EnemyCallMinion;
    b.field("minion", &C::minion);
    b.field("layerAsGround", &C::layerAsGround);
    b.field("delayCallMin", &C::delayCallMin);
    b.field("delayCallMax", &C::delayCallMax);
    b.field("distanceMin", &C::distanceMin);
    b.field("distanceMax", &C::distanceMax);
    b.field("numberMinionMax", &C::numberMinionMax);
    b.field("lastCallTime", &C::lastCallTime);
    b.field("isSpawning", &C::isSpawning);
    b.field("delaySpawn", &C::delaySpawn);
    b.field("listEnemy", &C::listEnemy);
    b.op("numberEnemyLive", &C::numberEnemyLive);
    b.op("CanCallMinion", &C::CanCallMinion);
    b.op("CallMinion", &C::CallMinion);
    b.op("TryCallMinion", &C::TryCallMinion);
}

}  // namespace vd
