// The status effects of an enemy and the battle-wide boosters and potions that reach every
// enemy through the persistent store.
#include "enemies/enemy.h"

#include "core/combat/damage.h"
#include "enemies/health_bar_enemy_new.h"
#include "platform/device.h"
#include "platform/store.h"

namespace vd {

// Each starter first settles the effect already running (the table of how a new effect
// meets the current one), then checks the enemy's immunity.
void Enemy::Freeze(float time, GameObject*) {
    switch (enemyEffect) {
        case ENEMYEFFECT::FREEZE:
            return;
        case ENEMYEFFECT::BURNING:
        case ENEMYEFFECT::SHOKING:
            SetEnemyEffect(ENEMYEFFECT::NONE);
            break;
        default:
            break;
    }
    if (!canBeFreeze) return;
    SetEnemyEffect(ENEMYEFFECT::FREEZE);
    StartCoroutine(UnFreezeCo(time));
}

void Enemy::UnFreeze() {
    if (enemyEffect != ENEMYEFFECT::FREEZE) return;
    SetEnemyEffect(ENEMYEFFECT::NONE);
    AnimSetBool("isFreezing", false);
}

void Enemy::Burning(float damage, GameObject*) {
    switch (enemyEffect) {
        case ENEMYEFFECT::BURNING:
            return;
        case ENEMYEFFECT::FREEZE:
            UnFreeze();
            break;
        case ENEMYEFFECT::SHOKING:
            SetEnemyEffect(ENEMYEFFECT::NONE);
            break;
        default:
            break;
    }
    if (!canBeBurn) return;
    damageBurningPerFrame = damage;
    SetEnemyEffect(ENEMYEFFECT::BURNING);
    StartCoroutine(BurnOutCo(1));
}

void Enemy::BurnOut() {
    if (enemyEffect == ENEMYEFFECT::BURNING) SetEnemyEffect(ENEMYEFFECT::NONE);
}

void Enemy::Poison(float damage, float time, GameObject*) {
    switch (enemyEffect) {
        case ENEMYEFFECT::BURNING:
        case ENEMYEFFECT::POISON:
            return;
        case ENEMYEFFECT::FREEZE:
            // A poison arrow only thaws a frozen enemy.
            UnFreeze();
            return;
        case ENEMYEFFECT::SHOKING:
            SetEnemyEffect(ENEMYEFFECT::NONE);
            break;
        default:
            break;
    }
    if (!canBePoison) return;
    damagePoisonPerSecond = damage;
    SetEnemyEffect(ENEMYEFFECT::POISON);
    StartCoroutine(PoisonCo(time));
}

void Enemy::PoisonEnd() {
    if (enemyEffect != ENEMYEFFECT::POISON) return;
    AnimSetBool("isPoisoning", false);
    multipleSpeed = 1;
    SetEnemyEffect(ENEMYEFFECT::NONE);
}

void Enemy::Shoking(float damage, GameObject*) {
    switch (enemyEffect) {
        case ENEMYEFFECT::SHOKING:
            return;
        case ENEMYEFFECT::FREEZE:
            UnFreeze();
            break;
        case ENEMYEFFECT::BURNING:
            SetEnemyEffect(ENEMYEFFECT::NONE);
            break;
        default:
            break;
    }
    if (!canBeShock) return;
    damageShockingPerFrame = damage;
    SetEnemyEffect(ENEMYEFFECT::SHOKING);
    StartCoroutine(UnShockCo());
}

void Enemy::UnShock() {
    if (enemyEffect == ENEMYEFFECT::SHOKING) SetEnemyEffect(ENEMYEFFECT::NONE);
}

// The routines do not check that the effect they end is still the one that started them:
// a freeze ended early and started anew is ended by the first routine's timer.
Routine Enemy::UnFreezeCo(float time) {
    AnimSetBool("isPoisoning", false);
    AnimSetBool("isFreezing", true);
    if (enemyEffect != ENEMYEFFECT::FREEZE) co_return;
    co_await WaitForSeconds{time};
    UnFreeze();
}

Routine Enemy::BurnOutCo(float time) {
    if (enemyEffect != ENEMYEFFECT::BURNING) co_return;
    co_await WaitForSeconds{time};
    if (enemyState == ENEMYSTATE::DEATH) {
        BurnOut();
        gameObject()->SetActive(false);
    }
    BurnOut();
}

Routine Enemy::PoisonCo(float time) {
    AnimSetBool("isFreezing", false);
    AnimSetBool("isPoisoning", true);
    multipleSpeed = 1 - poisonSlowSpeed;
    if (enemyEffect != ENEMYEFFECT::POISON) co_return;
    int remaining = DamageToInt(time);
    for (;;) {
        if (remaining <= 0) {
            if (enemyState == ENEMYSTATE::DEATH) {
                BurnOut();
                gameObject()->SetActive(false);
            }
            PoisonEnd();
            co_return;
        }
        co_await WaitForSeconds{1};
        const float r = Random::Range(90 - resistPoisonPercent, 100 - resistPoisonPercent);
        const int tick = DamageToInt(damagePoisonPerSecond * r * 0.01f);
        // Ticks go on after a death from elsewhere; Die() is guarded against a second call.
        currentHealth = SubtractDamage(currentHealth, static_cast<float>(tick));
        if (healthBar)
            healthBar->UpdateValue(static_cast<float>(currentHealth) / static_cast<float>(health));
        ShowNumber(std::to_string(tick), Color::white());
        if (currentHealth > 0) {
            --remaining;
            continue;
        }
        PoisonEnd();
        Die();
        co_return;
    }
}

Routine Enemy::UnShockCo() {
    if (enemyEffect != ENEMYEFFECT::SHOKING) co_return;
    co_await WaitForSeconds{timeShocking};
    UnShock();
}

namespace {
struct PotionDamage {
    const char* key;
    int amount;
};
constexpr PotionDamage kPotionDamages[] = {
    {"isPotionDamage", 25000}, {"isPotionDamage2", 50000}, {"isPotionDamage3", 100000}};

// The battle-wide flags, read by every enemy every frame: looked up again only when a value
// in the store may have changed since.
struct BattleFlags {
    uint64_t seen = ~uint64_t{0};
    int slow = 0, gameEnd = 0, boost = 0;
    int potions[3] = {};
};
const BattleFlags& BattleFlagsNow() {
    static BattleFlags f;
    if (f.seen == Store::Changes()) return f;
    f.seen = Store::Changes();
    f.slow = Store::GetInt("isSlowBoosterEnabled", 0);
    f.gameEnd = Store::GetInt("isGameEnd", 0);
    f.boost = Store::GetInt("isDamageBoosterEnabled", 0);
    for (int i = 0; i < 3; ++i) f.potions[i] = Store::GetInt(kPotionDamages[i].key, 0);
    return f;
}
}  // namespace

void Enemy::BattleWideEffects() {
    const int slow = BattleFlagsNow().slow;
    if (slow == 1 && currentHealth >= 1) {
        if (enemyState != ENEMYSTATE::ATTACK && BattleFlagsNow().gameEnd == 0)
            AnimSetBool("hit", true);
        isBackSpeed = true;
        multipleSpeed = 0;
    } else if (slow == 0 && isBackSpeed) {
        isBackSpeed = false;
        AnimSetBool("hit", false);
        multipleSpeed = 1;
    }

    const int boost = BattleFlagsNow().boost;
    if (boost == 1 && isCanSpecialDamage) {
        isCanSpecialDamage = false;
        if (currentHealth >= 1) AnimSetBool("hit", true);
        // In float: a wild multiplier in the store must not overflow an int.
        const float d = static_cast<float>(Store::GetInt("isIncreasesDamage", 1)) * 1000;
        CheckDamagePerFrame(d);
        ShowNumber(DamageText(d), Color::white());
    } else if (boost == 0 && !isCanSpecialDamage) {
        isCanSpecialDamage = true;
    }

    for (int i = 0; i < 3; ++i) {
        if (BattleFlagsNow().potions[i] != 1 || currentHealth < 1) continue;
        const PotionDamage& p = kPotionDamages[i];
        Store::SetInt(p.key, 0);
        CheckDamagePerFrame(static_cast<float>(p.amount));
        ShowNumber(std::to_string(p.amount), Color::white());
    }
}

}  // namespace vd
