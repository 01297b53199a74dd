/*
 * Runs an enemy's life from activation to death. Hits enter through TakeDamage and burning or
 * shock through Update, and both lower currentHealth, refresh the bar and end in Die when it runs
 * out. enemyState decides whether damage still counts, while enemyEffect picks the damage per
 * frame and the kind of death. OnEnable joins the battle's listeners and Die leaves them, then
 * adds points and coins.
 */
#include "enemies/enemy.h"

#include <bit>
#include <charconv>
#include <cmath>

#include "core/combat/damage.h"
#include "core/floating_text_link.h"
#include "core/game_manager.h"
#include "core/sound_manager.h"
#include "core/spawn_system_helper.h"
#include "enemies/check_target_helper.h"
#include "enemies/health_bar_enemy_new.h"
#include "enemies/smart_enemy_grounded.h"
#include "platform/device.h"
#include "platform/resources.h"
#include "platform/store.h"
#include "platform/trace.h"

namespace vd {

std::string DamageText(float damage) {
    // Fixed notation: the shortest form would print 100000 as "1e+05".
    char buf[64];
    // Writes the fewest digits that still identify the value, so 30 gives "30" and 12.5 gives
    // "12.5". 64 characters are enough for a float in this form: the largest has 39 digits before
    // the point.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, damage, std::chars_format::fixed);
    if (ec != std::errc()) return std::to_string(damage);
    return std::string(buf, end);
}

namespace {
// A pool copy of `fx` placed at `at` (z 0); nothing when the template is unset or unpooled.
void PlaceFromPool(const Ref<GameObject>& fx, Vec2 at) {
    if (!fx) return;
    if (GameObject* g = SpawnSystemHelper::GetNextObject(fx.get(), true))
        g->transform().setPosition(Vec3(at));
}

// A random offset on each axis, up to the half extent either way: {0.5, 0.2} gives x from -0.5 to
// 0.5 and y from -0.2 to 0.2.
Vec2 Spread(Vec2 halfExtent) {
    return {Random::Range(-halfExtent.x, halfExtent.x), Random::Range(-halfExtent.y, halfExtent.y)};
}
}  // namespace

void Enemy::PlayOneOf(const std::vector<AudioClipRef>& clips, float volume) {
    if (!clips.empty()) SoundManager::PlaySfx(clips, volume);
}

void Enemy::ShowNumber(const std::string& text, Color color) {
    FloatingTextLink::ShowText(text, healthBarOffset, color, Vec2(transform().position()), -1);
}

void Enemy::OnEnable() {
    if (GameManager* gm = GameManager::Instance.get()) gm->AddListener(this);
    isPlaying = true;
    if (Animator* a = anim.get(); a && animOverrideController)
        a->runtimeAnimatorController = animOverrideController;
}

// Health is filled before the bar is made. PARACHUTE leaves enemyState as it was, while BURROWUP
// holds the enemy in SPAWNING until FinishSpawning runs after spawnDelay.
void Enemy::Start() {
    currentHealth = health;
    moveSpeed = walkSpeed;
    CreateHealthBar();
    switch (startBehavior) {
        case STARTBEHAVIOR::NONE:
        case STARTBEHAVIOR::WALK_RIGHT:
        case STARTBEHAVIOR::WALK_LEFT:
            enemyState = ENEMYSTATE::WALK;
            break;
        case STARTBEHAVIOR::BURROWUP:
            PlayOneOf(soundSpawn, soundSpawnVol);
            enemyState = ENEMYSTATE::SPAWNING;
            AnimSetTrigger("spawn");
            Invoke(&Enemy::FinishSpawning, spawnDelay);
            break;
        case STARTBEHAVIOR::PARACHUTE:
            break;
    }
}

void Enemy::CreateHealthBar() {
    GameObject* original = Resources::Load("HealthBar");
    if (!original) return;
    const Vec3 offset(healthBarOffset);
    GameObject* copy = Instantiate(original, offset, Quat::identity());
    // Stays null when the copy or its component is missing; the later uses test for that, so an
    // enemy can live without a bar.
    healthBar = copy ? copy->GetComponent<HealthBarEnemyNew>() : nullptr;
    if (healthBar) healthBar->Init(gameObject(), offset);
}

void Enemy::UpdateHealthBar() {
    // The bar takes a fraction, hence the casts before dividing: 30 of 120 gives 0.25.
    if (healthBar)
        healthBar->UpdateValue(static_cast<float>(currentHealth) / static_cast<float>(health));
}

void Enemy::FinishSpawning() {
    // The delayed call may come after a death or a game over. Both clear isPlaying and change the
    // state, so neither a dead nor an idle enemy is set walking by it.
    if (enemyState == ENEMYSTATE::SPAWNING && isPlaying) enemyState = ENEMYSTATE::WALK;
}

void Enemy::Update() {
    // Applied once per Update and not scaled by frame time, so the total depends on the frame
    // rate. Die may leave BURNING set; the DEATH test in CheckDamagePerFrame then keeps later
    // frames from killing again.
    if (enemyEffect == ENEMYEFFECT::BURNING) CheckDamagePerFrame(damageBurningPerFrame);
    if (enemyEffect == ENEMYEFFECT::SHOKING) CheckDamagePerFrame(damageShockingPerFrame);
    if (HealthBarEnemyNew* bar = healthBar.get()) {
        Transform& t = bar->transform();
        Vec3 s = t.localScale();
        const float x = std::fabs(s.x);
        // Gives the bar's x scale the sign of the enemy's while keeping its size: a bar at 0.5
        // becomes -0.5 when the enemy's x scale is -1. The scale is written only when the sign
        // really changes.
        s.x = transform().localScale().x > 0 ? x : -x;
        if (s.x != t.localScale().x) t.setLocalScale(s);
    }
    BattleWideEffects();
}

void Enemy::TakeDamage(float damage, Vec2 force, Vec2 hitPoint, GameObject* instigator,
                       BODYPART bodyPart, std::shared_ptr<WeaponEffect> weaponEffect) {
    // A dead enemy must not die and pay twice. While isStopping is set the hit is dropped whole,
    // with no number or effects; CheckDamagePerFrame does not test that flag.
    if (enemyState == ENEMYSTATE::DEATH || isStopping) return;
    // Stored before the health check because Die reads them later: _bodyPart chooses the points
    // and hitPos places the frozen death effect.
    _bodyPart = bodyPart;
    _bodyPartForce = force;
    _damage = damage;
    hitPos = hitPoint;
    currentHealth = SubtractDamage(currentHealth, damage);
    if (Trace::Active())
        Trace::Emit("hit", Value::Object()
                               .set("name", gameObject()->name())
                               .set("part", EnumOf<BODYPART>().NameOf(static_cast<int>(bodyPart)))
                               .set("damage", DamageToInt(damage))
                               .set("health", currentHealth));
    if (damage > 0) ShowNumber(DamageText(damage), kDamageTextColor);
    knockBackForce = force;
    PlaceFromPool(hitFX, hitPos + Spread(randomHitPoint));
    PlaceFromPool(bloodPuddleFX, Vec2(transform().position()) + Spread(randomBloodPuddlePoint));
    UpdateHealthBar();
    if (currentHealth <= 0) {
        // Must come before Die, which looks at enemyEffect to choose the explosion. It replaces
        // whatever effect was active, so a frozen enemy that blows up does not also get
        // dieFrozenFX.
        if (dieBehavior == DIEBEHAVIOR::BLOWUP) SetEnemyEffect(ENEMYEFFECT::EXPLOSION);
        Die();
        return;
    }
    // The freeze and poison cases read weaponEffect directly, so those types must come with a
    // non-null effect. They also bypass Hit, and with it the hit sound and knock back played
    // there.
    switch (EffectTypeOf(weaponEffect)) {
        case WEAPON_EFFECT::FREEZE:
            Freeze(weaponEffect->freezeTime, instigator);
            break;
        case WEAPON_EFFECT::POISON:
            Poison(weaponEffect->poisonDamagePerSec, weaponEffect->poisonTime, instigator);
            break;
        case WEAPON_EFFECT::NORMAL:
        case WEAPON_EFFECT::ELECTRIC:
            Hit(force, false, false, false);
            break;
    }
}

void Enemy::CheckDamagePerFrame(float damage) {
    if (enemyState == ENEMYSTATE::DEATH) return;
    currentHealth = SubtractDamage(currentHealth, damage);
    UpdateHealthBar();
    if (currentHealth <= 0) Die();
}

void Enemy::Hit(Vec2, bool, bool, bool) {
    PlayOneOf(soundHit, soundHitVol);
    // Uses the force TakeDamage stored in knockBackForce, not the unnamed first parameter, so a
    // direct call to Hit pushes with the force of the last hit.
    if (hitBehavior == HITBEHAVIOR::CANKNOCKBACK) KnockBack(knockBackForce, 0);
}

void Enemy::KnockBack(Vec2, float) {}
void Enemy::Stun(float) {}
void Enemy::StunManuallyOn() {}
void Enemy::StunManuallyOff() {}

// Does nothing once the player is detected, so a later sighting does not restart the chase delay.
void Enemy::DetectPlayer(float delayChase) {
    if (isPlayerDetected) return;
    StartCoroutine(DelayBeforeChasePlayer(delayChase));
}

Routine Enemy::DelayBeforeChasePlayer(float delayChase) {
    // Waits at least one frame, then for as long as the enemy is stopped or stunned, so detection
    // takes effect only when it can act.
    co_await NextFrame{};
    while (isStopping || isStunning) co_await NextFrame{};
    // Set before the delay, so DetectPlayer calls made during the wait return at once.
    isPlayerDetected = true;
    if (delayChase > 0) {
        enemyState = ENEMYSTATE::IDLE;
        co_await WaitForSeconds{delayChase};
    }
    // An attack begun during the delay is kept rather than cut short by walking.
    if (enemyState != ENEMYSTATE::ATTACK) enemyState = ENEMYSTATE::WALK;
}

// Ends the enemy in a fixed order: it leaves the battle first, then shows its death, then pays.
// Setting DEATH makes TakeDamage and CheckDamagePerFrame turn away further damage, which keeps
// them from paying a second reward.
void Enemy::Die() {
    isPlaying = false;
    // Guarded like the activation: an enemy outside a battle has no manager to tell.
    GameManager* gm = GameManager::Instance.get();
    if (gm) gm->RemoveListener(this);
    isPlayerDetected = false;
    enemyState = ENEMYSTATE::DEATH;
    Trace::Emit("die", Value::Object().set("name", gameObject()->name()));
    // Covers the body parts too, so the corpse no longer takes part in collisions.
    for (Collider2D* c : gameObject()->GetComponentsInChildren<Collider2D>(true))
        c->setEnabled(false);
    if (const GameObject* fx = dieFX.get())
        Instantiate(fx, transform().position(), fx->transform().rotation());
    // Adds to the normal death instead of replacing it: a frozen enemy still goes on to the
    // soundDie branch below.
    if (enemyEffect == ENEMYEFFECT::FREEZE) PlaceFromPool(dieFrozenFX, hitPos);
    if (enemyEffect == ENEMYEFFECT::EXPLOSION) {
        ExplosionEffects();
    } else {
        // Goes through SetEnemyEffect so that the trace also records the shock ending.
        if (enemyEffect == ENEMYEFFECT::SHOKING) SetEnemyEffect(ENEMYEFFECT::NONE);
        PlayOneOf(soundDie, soundDieVol);
    }
    if (gm) {
        // The part struck by the latest TakeDamage decides, so an enemy that burns to death after
        // a head hit still earns killHeadShoot.
        gm->Point += _bodyPart == BODYPART::HEAD ? killHeadShoot : killPoint;
        PayReward();
    }
}

void Enemy::ExplosionEffects() {
    const Vec2 here(transform().position());
    if (bloodPuddleFX) {
        // A fresh draw after every puddle: 2, 3 or 4 puddles, with chances 3/9, 4/9, 2/9.
        for (int count = 0, n = Random::Range(2, 5); count < n; ++count, n = Random::Range(2, 5))
            PlaceFromPool(bloodPuddleFX, here + Spread(randomBloodPuddlePoint * 2));
    }
    if (!explosionFX.empty()) {
        // Also draws a new limit each round: the first piece always gets its turn and a second
        // follows half the time, so there are 1 or 2.
        for (int count = 0, n = Random::Range(1, 3); count < n; ++count, n = Random::Range(1, 3)) {
            const Ref<GameObject>& piece =
                explosionFX[Random::Range(0, static_cast<int>(explosionFX.size()))];
            if (!piece) continue;
            // Fetched inactive and switched on only after it is placed, so the piece starts at the
            // enemy and not where it was last used.
            if (GameObject* g = SpawnSystemHelper::GetNextObject(piece.get(), false)) {
                g->transform().setPosition(transform().position());
                g->SetActive(true);
            }
        }
    }
    PlayOneOf(soundDieBlow, soundDieBlowVol);
}

// Adds coins up to a cap for the battle. A non-zero LessCoin lowers both the cap and the rewards,
// and wins over the other two settings.
void Enemy::PayReward() {
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    const bool replay = Store::GetInt("LessCoin", 0) != 0;
    const int cap = replay ? 25 : (Store::GetInt("isImproveGetCoin", 0) == 1 ? 500 : 300);
    if (gm->CoinBattle < cap) {
        const SmartEnemyGrounded* self = toNameEnemy.get();
        // Recognised by its name text; without a toNameEnemy the enemy is paid as an ordinary one.
        const bool boss = self && self->nameEnemy.find("[BOSS] BOSS") != std::string::npos;
        int reward;
        if (boss)
            reward = replay ? 25 : 500;
        else if (Store::GetInt("isGetCoin50", 0) == 1)
            reward = replay ? 5 : 50;
        else
            reward = replay ? 2 : 25;
        gm->CoinBattle += reward;
    }
    // Cuts off what the last reward added beyond the cap: 290 plus 25 makes 315, which becomes
    // 300. A boss worth 500 under a cap of 300 likewise pays only up to 300.
    if (gm->CoinBattle >= cap) gm->CoinBattle = cap;
}

void Enemy::IGameOver() {
    // Die has already cleared isPlaying, so a dead enemy keeps DEATH instead of turning IDLE.
    if (!isPlaying) return;
    isPlaying = false;
    enemyState = ENEMYSTATE::IDLE;
}

void Enemy::SetEnemyState(ENEMYSTATE state) {
    enemyState = state;
}

void Enemy::SetEnemyEffect(ENEMYEFFECT effect) {
    // Setting the same effect again leaves no trace record. A real change reports the old effect
    // off and then the new one on, so FREEZE to EXPLOSION gives two records, and a change from
    // NONE just one.
    if (effect == enemyEffect) return;
    if (Trace::Active()) {
        const std::string name = gameObject()->name();
        auto emit = [&](ENEMYEFFECT e, bool on) {
            Trace::Emit("effect",
                        Value::Object()
                            .set("name", name)
                            .set("effect", EnumOf<ENEMYEFFECT>().NameOf(static_cast<int>(e)))
                            .set("on", on));
        };
        if (enemyEffect != ENEMYEFFECT::NONE) emit(enemyEffect, false);
        if (effect != ENEMYEFFECT::NONE) emit(effect, true);
    }
    enemyEffect = effect;
}

void Enemy::AnimSetTrigger(const std::string& name) {
    if (Animator* a = anim.get()) a->SetTrigger(name);
}
void Enemy::AnimSetBool(const std::string& name, bool value) {
    if (Animator* a = anim.get()) a->SetBool(name, value);
}
void Enemy::AnimSetFloat(const std::string& name, float value) {
    if (Animator* a = anim.get()) a->SetFloat(name, value);
}

// Right means a yaw within half a degree of 180: 180.3 counts, 0 does not. The answer is cached
// with the rotation it came from, so the angles are worked out again only after a turn.
bool Enemy::isFacingRight() const {
    const Quat q = transform().rotation();
    const std::array<uint32_t, 4> bits{std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y),
                                       std::bit_cast<uint32_t>(q.z), std::bit_cast<uint32_t>(q.w)};
    // Comparing bits makes any change of the rotation count, and even a NaN matches itself.
    // facingKnown_ covers the first call, when there is no earlier rotation to compare with.
    if (!facingKnown_ || bits != facingFrom_) {
        facingRight_ = std::fabs(q.eulerAngles().y - 180.0f) < 0.5f;
        facingFrom_ = bits;
        facingKnown_ = true;
    }
    return facingRight_;
}

// The strings are separate from the C++ names, so renaming a member does not rename its entry. The
// facing cache is left out because isFacingRight can rebuild it from the rotation.
VD_REGISTER_COMPONENT(Enemy, Behaviour) {
    using C = Enemy;
    b.field("skeleton", &C::skeleton);
    b.field("enemyType", &C::enemyType);
    b.field("animOverrideController", &C::animOverrideController);
    b.field("gravity", &C::gravity);
    b.field("walkSpeed", &C::walkSpeed);
    b.field("multipleSpeed", &C::multipleSpeed);
    b.field("enemyLayer", &C::enemyLayer);
    b.field("killPoint", &C::killPoint);
    b.field("killHeadShoot", &C::killHeadShoot);
    b.field("health", &C::health);
    b.field("dieFX", &C::dieFX);
    b.field("hitFX", &C::hitFX);
    b.field("disableFX", &C::disableFX);
    b.field("spawnDisableFX", &C::spawnDisableFX);
    b.field("bloodPuddleFX", &C::bloodPuddleFX);
    b.field("explosionFX", &C::explosionFX);
    b.field("randomHitPoint", &C::randomHitPoint);
    b.field("randomBloodPuddlePoint", &C::randomBloodPuddlePoint);
    b.field("healthBarOffset", &C::healthBarOffset);
    b.field("enemyState", &C::enemyState);
    b.field("enemyEffect", &C::enemyEffect);
    b.field("canBeFreeze", &C::canBeFreeze);
    b.field("dieFrozenFX", &C::dieFrozenFX);
    b.field("canBeBurn", &C::canBeBurn);
    b.field("dieBurnFX", &C::dieBurnFX);
    b.field("damageBurningPerFrame", &C::damageBurningPerFrame);
    b.field("canBePoison", &C::canBePoison);
    b.field("resistPoisonPercent", &C::resistPoisonPercent);
    b.field("poisonSlowSpeed", &C::poisonSlowSpeed);
    b.field("damagePoisonPerSecond", &C::damagePoisonPerSecond);
    b.field("canBeShock", &C::canBeShock);
    b.field("timeShocking", &C::timeShocking);
    b.field("damageShockingPerFrame", &C::damageShockingPerFrame);
    b.field("attackType", &C::attackType);
    b.field("startBehavior", &C::startBehavior);
    b.field("dieBehavior", &C::dieBehavior);
    b.field("hitBehavior", &C::hitBehavior);
    b.field("spawnDelay", &C::spawnDelay);
    b.field("soundHitVol", &C::soundHitVol);
    b.field("soundHit", &C::soundHit);
    b.field("soundDieVol", &C::soundDieVol);
    b.field("soundDie", &C::soundDie);
    b.field("soundDieBlowVol", &C::soundDieBlowVol);
    b.field("soundDieBlow", &C::soundDieBlow);
    b.field("soundSpawnVol", &C::soundSpawnVol);
    b.field("soundSpawn", &C::soundSpawn);
    b.field("currentHealth", &C::currentHealth);
    b.field("hitPos", &C::hitPos);
    b.field("knockBackForce", &C::knockBackForce);
    b.field("isPlaying", &C::isPlaying);
    b.field("isStopping", &C::isStopping);
    b.field("isStunning", &C::isStunning);
    b.field("healthBar", &C::healthBar);
    b.field("moveSpeed", &C::moveSpeed);
    b.field("checkTarget", &C::checkTarget);
    b.field("isPlayerDetected", &C::isPlayerDetected);
    b.field("delayChasePlayerWhenDetect", &C::delayChasePlayerWhenDetect);
    b.field("spriteEnemy", &C::spriteEnemy);
    b.field("isCanSpecialDamage", &C::isCanSpecialDamage);
    b.field("isBackSpeed", &C::isBackSpeed);
    b.field("anim", &C::anim);
    b.field("toNameEnemy", &C::toNameEnemy);
    b.field("_bodyPart", &C::_bodyPart);
    b.field("_bodyPartForce", &C::_bodyPartForce);
    b.field("_damage", &C::_damage);
    b.op("TakeDamage", &C::TakeDamage);
    b.op("CheckDamagePerFrame", &C::CheckDamagePerFrame);
    b.op("Die", &C::Die);
    b.op("Hit", &C::Hit);
    b.op("KnockBack", &C::KnockBack);
    b.op("DetectPlayer", &C::DetectPlayer);
    b.op("Stun", &C::Stun);
    b.op("StunManuallyOn", &C::StunManuallyOn);
    b.op("StunManuallyOff", &C::StunManuallyOff);
    b.op("Freeze", &C::Freeze);
    b.op("UnFreeze", &C::UnFreeze);
    b.op("Burning", &C::Burning);
    b.op("BurnOut", &C::BurnOut);
    b.op("Poison", &C::Poison);
    b.op("PoisonEnd", &C::PoisonEnd);
    b.op("Shoking", &C::Shoking);
    b.op("UnShock", &C::UnShock);
    b.op("SetEnemyState", &C::SetEnemyState);
    b.op("SetEnemyEffect", &C::SetEnemyEffect);
    b.op("AnimSetTrigger", &C::AnimSetTrigger);
    b.op("AnimSetBool", &C::AnimSetBool);
    b.op("AnimSetFloat", &C::AnimSetFloat);
    b.op("isFacingRight", &C::isFacingRight);
    b.op("FinishSpawning", &C::FinishSpawning);
    DeclareListenerOps(b);
}

}  // namespace vd
