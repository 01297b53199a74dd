/*
 * Runs an enemy's close-range blow. AllowAction and CheckPlayer tell whether a blow may start, and
 * Action stamps the time the cool-down counts from. Check4Hit then restarts the damager, plays a
 * sound and places an optional effect; EndCheck4Hit switches the damager off and schedules
 * EndAttack. Action and Check4Hit do not repeat the checks, so the caller must ask first.
 */
#include "enemies/enemy_melee_attack.h"

#include "core/sound_manager.h"
#include "core/spawn_system_helper.h"
#include "enemies/enemy.h"
#include "platform/time.h"

namespace vd {

namespace {
// Where the blow's effect shows, left of the melee component, by the enemy's name.
Vec2 EffectOffset(const std::string& enemyName) {
    // The whole object name is compared, "(Clone)" included, so an enemy under any other name gets
    // the offset of the last line.
    if (enemyName == "[BOSS] BOSS 1(Clone)" || enemyName == "[BOSS] BOSS 2(Clone)" ||
        enemyName == "[BOSS] BOSS 7(Clone)" || enemyName == "[BOSS] BOSS 11(Clone)")
        return {-1.25f, 1.3f};
    if (enemyName == "[BOSS] BOSS 6(Clone)") return {-1.35f, 1.75f};
    if (enemyName == "[BOSS] BOSS 3(Clone)") return {-1.55f, 1.3f};
    if (enemyName == "[Enemy] E4(Clone)") return {-1.2f, 0.5f};
    return {-0.75f, 0.5f};
}
}  // namespace

void EnemyMeleeAttack::Start() {
    if (meleeDamageObj) meleeDamageObj->SetActive(false);
}

// The comparison is strict: with meleeRate 1 and a stamp of 5, the answer is still false at
// exactly 6 and true just after.
bool EnemyMeleeAttack::AllowAction() {
    return meleeRate < Time::time() - lastShoot;
}

// Only a horizontal line at the origin's height is tested, so a target wholly above or below it is
// not found.
bool EnemyMeleeAttack::CheckPlayer(bool isFacingRight) {
    const GameObject* from = checkPoint ? checkPoint.get() : gameObject();
    const Vec2 dir = isFacingRight ? Vec2::right() : Vec2::left();
    return static_cast<bool>(Physics2D::Raycast(Vec2(from->transform().position()), dir,
                                                detectDistance, targetPlayer.value));
}

void EnemyMeleeAttack::Action() {
    lastShoot = Time::time();
}

void EnemyMeleeAttack::Check4Hit() {
    if (GameObject* damager = meleeDamageObj.get()) {
        // Off first: a blow cut off before its end (stun, freeze, knock-back) left the
        // damager on and spent, and only a fresh activation arms it again.
        damager->SetActive(false);
        damager->SetActive(true);
    }
    if (!soundAttacks.empty()) SoundManager::PlaySfx(soundAttacks, soundAttacksVol);
    if (DestroyEffect) {
        if (GameObject* fx = SpawnSystemHelper::GetNextObject(DestroyEffect.get(), true)) {
            const Enemy* enemy = GetComponentInParent<Enemy>();
            // Without an Enemy above it in the hierarchy, the component's own object supplies the
            // name.
            const GameObject* owner = enemy ? enemy->gameObject() : gameObject();
            fx->transform().setPosition(transform().position() + Vec3(EffectOffset(owner->name())));
        }
    }
}

void EnemyMeleeAttack::EndCheck4Hit() {
    if (meleeDamageObj) meleeDamageObj->SetActive(false);
    // Drops an EndAttack still pending from an earlier blow, so the second is counted from the
    // latest end: blows ending at 10.0 and 10.6 clear isAttacking once, at 11.6.
    CancelInvoke();
    Invoke(&EnemyMeleeAttack::EndAttack, 1);
}

void EnemyMeleeAttack::EndAttack() {
    isAttacking = false;
}

VD_REGISTER_COMPONENT(EnemyMeleeAttack, Behaviour) {
    using C = EnemyMeleeAttack;
    b.field("targetPlayer", &C::targetPlayer);
    b.field("checkPoint", &C::checkPoint);
    b.field("meleeDamageObj", &C::meleeDamageObj);
    b.field("detectDistance", &C::detectDistance);
    b.field("meleeRate", &C::meleeRate);
    b.field("lastShoot", &C::lastShoot);
    b.field("isAttacking", &C::isAttacking);
    b.field("MeleeObj", &C::MeleeObj);
    b.field("soundAttacksVol", &C::soundAttacksVol);
    b.field("soundAttacks", &C::soundAttacks);
    b.field("DestroyEffect", &C::DestroyEffect);
    b.op("AllowAction", &C::AllowAction);
    b.op("CheckPlayer", &C::CheckPlayer);
    b.op("Action", &C::Action);
    b.op("Check4Hit", &C::Check4Hit);
    b.op("EndCheck4Hit", &C::EndCheck4Hit);
    b.op("EndAttack", &C::EndAttack);
}

}  // namespace vd
