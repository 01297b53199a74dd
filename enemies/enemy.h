// The base of every enemy: health, rewards, status effects, hits, direct damage and death.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/combat/i_can_take_damage.h"
#include "core/i_enemy_life.h"
#include "core/i_listener.h"
#include "enemies/enemy_enums.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/skeleton.h"

namespace vd {

class HealthBarEnemyNew;
class CheckTargetHelper;
class SmartEnemyGrounded;

class Enemy : public Behaviour, public ICanTakeDamage, public IListener, public IEnemyLife {
    VD_COMPONENT(Enemy)
  public:
    Ref<SkeletonAnimation> skeleton;
    ENEMYTYPE enemyType = ENEMYTYPE::ONGROUND;
    // Installed on the animator at every activation.
    AnimatorControllerRef animOverrideController;
    float gravity = 35;
    float walkSpeed = 3;
    // Movement multiplier: 0 stops the enemy (slow booster), poison lowers it.
    float multipleSpeed = 1;
    LayerMask enemyLayer;
    int killPoint = 5;
    // Points for a kill whose last hit came through the head.
    int killHeadShoot = 20;
    int health = 100;
    Ref<GameObject> dieFX;
    Ref<GameObject> hitFX;
    Ref<GameObject> disableFX;
    // Where the disappearance effect shows.
    Ref<GameObject> spawnDisableFX;
    Ref<GameObject> bloodPuddleFX;
    // Pieces thrown out by an explosion.
    std::vector<Ref<GameObject>> explosionFX;
    // Half-extents of the random spread of the hit and blood effects.
    Vec2 randomHitPoint{0.2f, 0.2f};
    Vec2 randomBloodPuddlePoint{0.5f, 0.25f};
    // Offset of the health bar and of pop-up texts above the enemy.
    Vec2 healthBarOffset{0, 1.5f};
    ENEMYSTATE enemyState = ENEMYSTATE::IDLE;
    ENEMYEFFECT enemyEffect = ENEMYEFFECT::NONE;
    bool canBeFreeze = true;
    Ref<GameObject> dieFrozenFX;
    bool canBeBurn = true;
    Ref<GameObject> dieBurnFX;
    float damageBurningPerFrame = 0;
    bool canBePoison = true;
    float resistPoisonPercent = 10;
    // Fraction of speed lost while poisoned.
    float poisonSlowSpeed = 0.3f;
    float damagePoisonPerSecond = 0;
    bool canBeShock = true;
    float timeShocking = 2;
    float damageShockingPerFrame = 0;
    ATTACKTYPE attackType = ATTACKTYPE::RANGE;
    STARTBEHAVIOR startBehavior = STARTBEHAVIOR::WALK_LEFT;
    DIEBEHAVIOR dieBehavior = DIEBEHAVIOR::NORMAL;
    HITBEHAVIOR hitBehavior = HITBEHAVIOR::NONE;
    // Seconds of the BURROWUP entrance.
    float spawnDelay = 1;
    float soundHitVol = 0.5f;
    std::vector<AudioClipRef> soundHit;
    float soundDieVol = 0.5f;
    std::vector<AudioClipRef> soundDie;
    float soundDieBlowVol = 0.5f;
    std::vector<AudioClipRef> soundDieBlow;
    float soundSpawnVol = 0.5f;
    std::vector<AudioClipRef> soundSpawn;
    // Set to `health` on first start; may go negative.
    int currentHealth = 0;
    Vec2 hitPos;
    Vec2 knockBackForce;
    // Takes part in the battle: from activation until death or defeat.
    bool isPlaying = false;
    // While set the enemy ignores hits, stands still and a pending chase waits.
    bool isStopping = false;
    bool isStunning = false;
    // Made from the "HealthBar" resource on first start.
    Ref<HealthBarEnemyNew> healthBar;
    float moveSpeed = 0;
    Ref<CheckTargetHelper> checkTarget;
    // The enemy has seen the fortress and may attack.
    bool isPlayerDetected = false;
    float delayChasePlayerWhenDetect = 1;
    Ref<SpriteRenderer> spriteEnemy;
    // Latches of the damage and slow boosters: one blow per activation of each.
    bool isCanSpecialDamage = true;
    bool isBackSpeed = false;
    Ref<Animator> anim;
    // The enemy's own grounded behaviour; its name tells a boss.
    Ref<SmartEnemyGrounded> toNameEnemy;
    BODYPART _bodyPart = BODYPART::NONE;
    Vec2 _bodyPartForce;
    float _damage = 0;

    // A hit: damage, pop-up text, effects, status effect or hit reaction.
    void TakeDamage(float damage, Vec2 force, Vec2 hitPoint, GameObject* instigator,
                    BODYPART bodyPart, std::shared_ptr<WeaponEffect> weaponEffect) override;
    // Direct damage: only lowers health (bombs, fire, potions, boosters, burning, shock).
    void CheckDamagePerFrame(float damage);

    virtual void DetectPlayer(float delayChase);
    virtual void Hit(Vec2 force, bool pushBack, bool knockDownRagdoll, bool shock);
    virtual void KnockBack(Vec2 force, float stunningTime);
    virtual void Die();
    virtual void Stun(float time);
    virtual void StunManuallyOn();
    virtual void StunManuallyOff();

    // Status effects; `instigator` is accepted and not used.
    virtual void Freeze(float time, GameObject* instigator);
    void UnFreeze();
    virtual void Burning(float damage, GameObject* instigator);
    void BurnOut();
    virtual void Poison(float damage, float time, GameObject* instigator);
    void PoisonEnd();
    virtual void Shoking(float damage, GameObject* instigator);
    void UnShock();

    void SetEnemyState(ENEMYSTATE state);
    void SetEnemyEffect(ENEMYEFFECT effect);
    void AnimSetTrigger(const std::string& name);
    void AnimSetBool(const std::string& name, bool value);
    void AnimSetFloat(const std::string& name, float value);
    // The artwork faces left: a right-facing enemy is turned 180 degrees about y.
    bool isFacingRight() const;
    // End of the BURROWUP entrance.
    void FinishSpawning();

    void IPlay() override {}
    void ISuccess() override {}
    void IPause() override {}
    void IUnPause() override {}
    // Defeat: the enemy stands still for the rest of the battle.
    void IGameOver() override;
    void IOnRespawn() override {}
    void IOnStopMovingOn() override {}
    void IOnStopMovingOff() override {}

    bool isAliveInBattle() const override { return enemyState != ENEMYSTATE::DEATH; }

    void OnEnable() override;
    void Start() override;
    void Update() override;

  protected:
    // Plays one clip of `clips` at `volume`, if any.
    static void PlayOneOf(const std::vector<AudioClipRef>& clips, float volume);
    // A pop-up text above the enemy.
    void ShowNumber(const std::string& text, Color color);

  private:
    Routine DelayBeforeChasePlayer(float delayChase);
    Routine UnFreezeCo(float time);
    Routine BurnOutCo(float time);
    Routine PoisonCo(float time);
    Routine UnShockCo();
    void CreateHealthBar();
    void UpdateHealthBar();
    void ExplosionEffects();
    void PayReward();
    void BattleWideEffects();

    // isFacingRight's answer and the world rotation it was worked out from, bit for bit: the
    // answer takes three arc functions and is asked many times a frame of a rotation that
    // rarely changes.
    mutable std::array<uint32_t, 4> facingFrom_{};
    mutable bool facingKnown_ = false;
    mutable bool facingRight_ = false;
};

// Pop-up colour of hit damage.
inline constexpr Color kDamageTextColor{1, 235.0f / 255, 4.0f / 255, 1};

// A float as pop-up text: whole numbers without a decimal point, fractions as they are.
std::string DamageText(float damage);

}  // namespace vd
