/*
 * Drives a ground enemy from two frame callbacks. Update reports speed and stun to the animator
 * and, while walking, looks for a target; LateUpdate turns enemyState, the current effect and the
 * stun flags into a velocity, moves the body through the controller and then lets CheckAttack
 * choose between WALK and ATTACK. CheckAttack only starts an action and its animation; the Anim
 * methods pass the blow, throw or shot on to the attack component. Hits and knock-backs write
 * straight into velocity, which the smoothing then wears down. Die sets isDead and picks how the
 * body leaves.
 */
#include "enemies/smart_enemy_grounded.h"

#include <cmath>

#include "core/animation_helper.h"
#include "core/game_manager.h"
#include "core/spawn_system_helper.h"
#include "enemies/check_target_helper.h"
#include "enemies/controller_2d.h"
#include "enemies/enemy_melee_attack.h"
#include "enemies/enemy_range_attack.h"
#include "enemies/enemy_throw_attack.h"
#include "platform/device.h"
#include "platform/time.h"

namespace vd {

namespace {
bool BattlePlaying() {
    const GameManager* gm = GameManager::Instance.get();
    return gm && gm->State == GameState::Playing;
}
}  // namespace

// Moves current part of the way to target and carries the rate of change in vel between calls, so
// the caller must keep one vel per smoothed value. From 0 towards 2 with vel 0, smoothTime 0.1 and
// dt 0.02: omega is 20, x is 0.4, e about 0.67, temp -0.8, and the result is 2 - 2.8 * 0.67, about
// 0.12, with vel about 10.7.
float SmartEnemyGrounded::SmoothDamp(float current, float target, float& vel, float smoothTime,
                                     float dt) {
    // The floor keeps omega finite when smoothTime is 0.
    const float s = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / s;
    const float x = omega * dt;
    // Approximates exp(-x), the decay over dt. It stays between 0 and 1 for x of 0 or more, so a
    // long frame cannot make the result grow without limit.
    const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (vel + omega * change) * dt;
    vel = (vel - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the result has passed the target from either side; it is then pinned there and the
    // rate cleared, so the speed does not swing back and forth.
    if ((target - current > 0) == (out > target)) {
        out = target;
        vel = 0;
    }
    return out;
}

// Links a template may leave empty point at the enemy's own components.
void SmartEnemyGrounded::Awake() {
    if (!controller) controller = GetComponent<Controller2D>();
    if (!anim) anim = GetComponent<Animator>();
    if (!checkTarget) checkTarget = GetComponentInChildren<CheckTargetHelper>(true);
    if (!toNameEnemy) toNameEnemy = this;
    if (!rangeAttack) rangeAttack = GetComponent<EnemyRangeAttack>();
    if (!meleeAttack) meleeAttack = GetComponent<EnemyMeleeAttack>();
    if (!throwAttack) throwAttack = GetComponent<EnemyThrowAttack>();
}

// A reactivated animator starts over from its defaults, so everything is sent again.
void SmartEnemyGrounded::OnEnable() {
    Enemy::OnEnable();
    // Neither a speed nor a flag can be -1, so the next Update sends all three.
    sentSpeed_ = -1;
    sentRunning_ = sentStunning_ = -1;
}

void SmartEnemyGrounded::Start() {
    Enemy::Start();
    nameEnemy = gameObject()->name();
    _direction = isFacingRight() ? Vec2{1, 0} : Vec2{-1, 0};
    // Turns only on a mismatch: facing left with WALK_RIGHT flips, facing left with WALK_LEFT does
    // not.
    if ((_direction.x > 0 && startBehavior == STARTBEHAVIOR::WALK_LEFT) ||
        (_direction.x < 0 && startBehavior == STARTBEHAVIOR::WALK_RIGHT))
        Flip();
    isPlaying = true;
    isSocking = false;
    if (Controller2D* c = controller.get()) c->collisions.faceDir = 1;
    if (EnemyRangeAttack* r = rangeAttack.get(); r && r->GunObj)
        r->GunObj->SetActive(attackType == ATTACKTYPE::RANGE);
    if (EnemyMeleeAttack* m = meleeAttack.get(); m && m->MeleeObj)
        m->MeleeObj->SetActive(attackType == ATTACKTYPE::MELEE);
}

// Direction and rotation must turn together, because target checks and attacks go by isFacingRight
// while walking follows _direction.
void SmartEnemyGrounded::Flip() {
    const bool wasRight = isFacingRight();
    _direction = -_direction;
    transform().setEulerAngles({0, wasRight ? 0.0f : 180.0f, 0});
}

void SmartEnemyGrounded::Update() {
    Enemy::Update();
    // Sent when they change: the animator holds them, and names cost a look-up each.
    const float speed = std::fabs(velocity.x);
    if (speed != sentSpeed_) AnimSetFloat("speed", sentSpeed_ = speed);
    const int running = speed > walkSpeed ? 1 : 0;
    if (running != sentRunning_) AnimSetBool("isRunning", (sentRunning_ = running) == 1);
    const int stunning = isStunning ? 1 : 0;
    if (stunning != sentStunning_) AnimSetBool("isStunning", (sentStunning_ = stunning) == 1);
    // Only a walking enemy looks for the player; in any other state sideways speed is dropped at
    // once instead of being smoothed away.
    if (enemyState == ENEMYSTATE::WALK) {
        CheckTargetHelper* detector = checkTarget.get();
        if (detector && detector->CheckTarget(isFacingRight() ? 1 : -1))
            DetectPlayer(delayChasePlayerWhenDetect);
    } else {
        velocity.x = 0;
    }
}

void SmartEnemyGrounded::LateUpdate() {
    if (!BattlePlaying()) return;
    // Clearing velocity also drops the fall speed, so none has built up when movement resumes.
    if (!isPlaying || isSocking || enemyEffect == ENEMYEFFECT::SHOKING) {
        velocity = {};
        return;
    }
    Controller2D* c = controller.get();
    float target = enemyState == ENEMYSTATE::WALK && enemyEffect != ENEMYEFFECT::FREEZE
                       ? _direction.x * moveSpeed
                       : 0;
    if (isStopping || isStunning) target = 0;
    const float dt = Time::deltaTime();
    // Set by the last Move; without a controller the enemy counts as airborne and gets the slower
    // smoothing.
    const bool grounded = c && c->collisions.below;
    velocity.x = SmoothDamp(velocity.x, target, velocityXSmoothing, grounded ? 0.1f : 0.2f, dt);
    velocity.y -= gravity * dt;
    if (c &&
        ((_direction.x > 0 && c->collisions.right) || (_direction.x < 0 && c->collisions.left)))
        velocity.x = 0;
    if (c) {
        // Move is given a distance, not a speed: 2 units per second at dt 0.02 and multipleSpeed 1
        // is 0.04.
        c->Move(velocity * dt * multipleSpeed, false, isFacingRight(), true);
        // Without this, gravity would keep adding up on the ground and the next drop would start
        // at a high speed.
        if (c->collisions.above || c->collisions.below) velocity.y = 0;
    }
    if (isPlaying && isPlayerDetected && allowCheckAttack && enemyEffect != ENEMYEFFECT::FREEZE)
        CheckAttack();
}

void SmartEnemyGrounded::CheckAttack() {
    switch (attackType) {
        case ATTACKTYPE::RANGE: {
            EnemyRangeAttack* a = rangeAttack.get();
            if (!a || !a->AllowAction()) return;
            // ATTACK is set before the player is looked for, so a failed check has to set WALK
            // again. When AllowAction refuses, the state stays as it was.
            enemyState = ENEMYSTATE::ATTACK;
            if (a->CheckPlayer(isFacingRight())) {
                a->Action();
                AnimSetTrigger("shoot");
            } else if (!a->isAttacking && enemyState == ENEMYSTATE::ATTACK) {
                enemyState = ENEMYSTATE::WALK;
            }
            return;
        }
        case ATTACKTYPE::THROW: {
            EnemyThrowAttack* a = throwAttack.get();
            if (!a || !a->AllowAction()) return;
            enemyState = ENEMYSTATE::ATTACK;
            if (a->CheckPlayer()) {
                a->Action();
                AnimSetTrigger("throw");
            } else if (!a->isAttacking && enemyState == ENEMYSTATE::ATTACK) {
                enemyState = ENEMYSTATE::WALK;
            }
            return;
        }
        case ATTACKTYPE::MELEE: {
            EnemyMeleeAttack* a = meleeAttack.get();
            if (!a || !a->AllowAction()) return;
            // Unlike the other two, melee enters ATTACK only once the player is found, so an enemy
            // out of reach walks on without a break. While isAttacking is set, a failed check does
            // not end ATTACK.
            if (a->CheckPlayer(isFacingRight())) {
                enemyState = ENEMYSTATE::ATTACK;
                a->Action();
                AnimSetTrigger("melee");
            } else if (!a->isAttacking && enemyState == ENEMYSTATE::ATTACK) {
                enemyState = ENEMYSTATE::WALK;
            }
            return;
        }
        case ATTACKTYPE::NONE:
            return;
    }
}

void SmartEnemyGrounded::DetectPlayer(float delayChase) {
    Enemy::DetectPlayer(delayChase);
}

void SmartEnemyGrounded::Hit(Vec2 force, bool pushBack, bool knockDownRagdoll, bool shock) {
    if (!isPlaying || isStunning) return;
    Enemy::Hit(force, pushBack, knockDownRagdoll, shock);
    if (isDead) return;
    // A poisoned or frozen enemy can still be pushed below but gets no hit trigger; the one boss
    // named here gets it regardless.
    const bool affected = anim && (anim->GetBool("isPoisoning") || anim->GetBool("isFreezing"));
    if (!affected || nameEnemy == "[BOSS] BOSS 6(Clone)") AnimSetTrigger("hit");
    if (pushBack) velocity = {force.x, force.y, 0};
}

void SmartEnemyGrounded::KnockBack(Vec2 force, float) {
    velocity = {force.x, force.y, 0};
}

void SmartEnemyGrounded::SetForce(float x, float y) {
    velocity = {x, y, 0};
}

void SmartEnemyGrounded::Stun(float time) {
    StartCoroutine(StunCo(time));
}

Routine SmartEnemyGrounded::StunCo(float time) {
    AnimSetTrigger("stun");
    isStunning = true;
    co_await WaitForSeconds{time};
    isStunning = false;
}

void SmartEnemyGrounded::StunManuallyOn() {
    AnimSetTrigger("stun");
    isStunning = true;
}

void SmartEnemyGrounded::StunManuallyOff() {
    isStunning = false;
}

void SmartEnemyGrounded::CallMinion() {
    AnimSetTrigger("callMinion");
    // ATTACK makes the walk target 0, and with allowCheckAttack off LateUpdate does not run
    // CheckAttack, which could set WALK again during the call.
    enemyState = ENEMYSTATE::ATTACK;
    allowCheckAttack = false;
}

void SmartEnemyGrounded::AllowCheckAttack() {
    allowCheckAttack = true;
}

void SmartEnemyGrounded::AnimMeleeAttackStart() {
    if (EnemyMeleeAttack* a = meleeAttack.get()) a->Check4Hit();
}
void SmartEnemyGrounded::AnimMeleeAttackEnd() {
    if (EnemyMeleeAttack* a = meleeAttack.get()) a->EndCheck4Hit();
}
void SmartEnemyGrounded::AnimThrow() {
    if (EnemyThrowAttack* a = throwAttack.get()) a->Throw(isFacingRight());
}
void SmartEnemyGrounded::AnimShoot() {
    if (EnemyRangeAttack* a = rangeAttack.get()) a->Shoot(isFacingRight());
}

void SmartEnemyGrounded::Die() {
    if (isDead) return;
    Enemy::Die();
    isDead = true;
    CancelInvoke();
    AnimSetBool("isDead", true);
    if (Random::Range(0, 2) == 1) AnimSetTrigger("die2");
    // The burn-out routine removes the body one second after the burning began.
    if (enemyEffect == ENEMYEFFECT::BURNING) return;
    if (enemyEffect == ENEMYEFFECT::EXPLOSION || dieBehavior == DIEBEHAVIOR::DESTROY) {
        gameObject()->SetActive(false);
        return;
    }
    // Must come after the burning return, which relies on its routine still running, and before
    // StartCoroutine below, or the removal would be stopped too.
    StopAllCoroutines();
    if (dieBehavior == DIEBEHAVIOR::RAGDOLL) {
        // The body stays in the scene; the spawner no longer counts it (isAliveInBattle).
        if (SkeletonAnimation* s = skeleton.get()) s->SetRagdoll(true);
        return;
    }
    // A Die clip of 1.5 seconds means removal after 3.5.
    StartCoroutine(DisableEnemy(AnimationHelper::getAnimationLength(anim.get(), "Die") + 2));
}

Routine SmartEnemyGrounded::DisableEnemy(float delay) {
    co_await WaitForSeconds{delay};
    if (objFXEnemyDie) {
        if (GameObject* fx = SpawnSystemHelper::GetNextObject(objFXEnemyDie.get(), true)) {
            const Vec3 at =
                spawnDisableFX ? spawnDisableFX->transform().position() : transform().position();
            fx->transform().setPosition(at + Vec3{0.75f, 0, 0});
        }
    }
    gameObject()->SetActive(false);
}

// The sent values are not registered; they only mirror the animator, and OnEnable resets them.
VD_REGISTER_COMPONENT(SmartEnemyGrounded, Enemy) {
    using C = SmartEnemyGrounded;
    b.field("isSocking", &C::isSocking);
    b.field("isDead", &C::isDead);
    b.field("velocity", &C::velocity);
    b.field("_direction", &C::_direction);
    b.field("controller", &C::controller);
    b.field("velocityXSmoothing", &C::velocityXSmoothing);
    b.field("pushForce", &C::pushForce);
    b.field("_directionFace", &C::_directionFace);
    b.field("allowCheckAttack", &C::allowCheckAttack);
    b.field("rangeAttack", &C::rangeAttack);
    b.field("meleeAttack", &C::meleeAttack);
    b.field("throwAttack", &C::throwAttack);
    b.field("nameEnemy", &C::nameEnemy);
    b.field("objFXEnemyDie", &C::objFXEnemyDie);
    b.op("Flip", &C::Flip);
    b.op("SetForce", &C::SetForce);
    b.op("CheckAttack", &C::CheckAttack);
    b.op("CallMinion", &C::CallMinion);
    b.op("AllowCheckAttack", &C::AllowCheckAttack);
    b.op("AnimMeleeAttackStart", &C::AnimMeleeAttackStart);
    b.op("AnimMeleeAttackEnd", &C::AnimMeleeAttackEnd);
    b.op("AnimThrow", &C::AnimThrow);
    b.op("AnimShoot", &C::AnimShoot);
}

}  // namespace vd
