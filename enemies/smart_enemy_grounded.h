// The behaviour of every enemy on the ground: enters, walks to the fortress, stops, attacks,
// reacts to hits, stuns and effects, and leaves by its death variant.
#pragma once

#include <string>

#include "enemies/enemy.h"

namespace vd {

class Controller2D;
class EnemyRangeAttack;
class EnemyMeleeAttack;
class EnemyThrowAttack;

class SmartEnemyGrounded : public Enemy {
    VD_COMPONENT(SmartEnemyGrounded)
  public:
    // While set the enemy does not move.
    bool isSocking = false;
    // Set by the first Die; later calls do nothing.
    bool isDead = false;
    // Units per second.
    Vec3 velocity;
    // (1, 0) or (-1, 0).
    Vec2 _direction;
    Ref<Controller2D> controller;
    // State of the horizontal speed smoothing.
    float velocityXSmoothing = 0;
    Vec2 pushForce;
    float _directionFace = 0;
    // Off while a boss calls its minions.
    bool allowCheckAttack = true;
    Ref<EnemyRangeAttack> rangeAttack;
    Ref<EnemyMeleeAttack> meleeAttack;
    Ref<EnemyThrowAttack> throwAttack;
    // The object's name, "[BOSS] BOSS 6(Clone)" for instance: bosses are known by it.
    std::string nameEnemy;
    // Effect where the dead enemy is removed.
    Ref<GameObject> objFXEnemyDie;

    void Flip();
    void Stun(float time) override;
    void StunManuallyOn() override;
    void StunManuallyOff() override;
    void KnockBack(Vec2 force, float stunningTime) override;
    void SetForce(float x, float y);
    // One step of the attack choice.
    void CheckAttack();
    void CallMinion();
    void AllowCheckAttack();
    void Hit(Vec2 force, bool pushBack, bool knockDownRagdoll, bool shock) override;
    void Die() override;
    void DetectPlayer(float delayChase) override;

    // Animation events: the frames where the blow, throw or shot happens.
    void AnimMeleeAttackStart();
    void AnimMeleeAttackEnd();
    void AnimThrow();
    void AnimShoot();

    // Critically damped smoothing of `current` towards `target`; `velocity` is its state.
    static float SmoothDamp(float current, float target, float& velocity, float smoothTime,
                            float dt);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

  private:
    // What the animator was last sent of "speed", "isRunning" and "isStunning".
    float sentSpeed_ = -1;
    int sentRunning_ = -1;
    int sentStunning_ = -1;

    Routine StunCo(float time);
    Routine DisableEnemy(float delay);
};

}  // namespace vd
