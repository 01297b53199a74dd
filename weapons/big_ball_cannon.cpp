/*
 * Launches a heavy ball each time its object is activated and ends the flight with one explosion.
 * OnEnable pushes the physics body and starts the fuse; the flight then ends in DestroyProjectile,
 * called here either from a contact with an enemy's body or head or from the fuse. Both routes
 * test isPlaySoundExplosion, so the first to arrive wins. DestroyProjectile also returns the ball
 * to the position saved in Awake and deactivates it, which readies it for the next activation.
 */
#include "weapons/big_ball_cannon.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/floating_text_link.h"
#include "core/sound_manager.h"
#include "core/spawn_system_helper.h"
#include "enemies/smart_enemy_grounded.h"
#include "platform/store.h"

namespace vd {

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

void BigBallCannon::Awake() {
    initPos = transform().position();
}

void BigBallCannon::OnEnable() {
    // DestroyProjectile leaves the body kinematic, and forces do not move a kinematic body, so it
    // must turn dynamic before the push.
    if (Rigidbody2D* rb = rig.get()) {
        rb->setBodyType(RigidbodyType2D::Dynamic);
        transform().setRotation(Quat::AngleZ(-170));
        const Vec3 right = transform().right();
        // The push is -right x 800 in world terms, (787.8, 138.9): forward over the field.
        // Turned once more by the body's own -170 degrees it would fly back at the wall.
        rb->AddForce(Vec2(right.x, right.y) * -800.0f);
        rb->AddTorque(right.x * -100.0f);
    }
    isPlaySoundExplosion = true;
    SoundManager::PlayBomb();
    isTimeToAutoExplosion = true;
    StartCoroutine(FuseCo());
}

Routine BigBallCannon::FuseCo() {
    co_await NextFrame{};
    co_await WaitForSeconds{1.0f};
    if (isPlaySoundExplosion && isTimeToAutoExplosion) {
        isTimeToAutoExplosion = false;
        DestroyProjectile(transform().position());
    }
}

// Several contacts can arrive in one flight, such as body and head together; the flag drops in
// DestroyProjectile, so just the first enemy part takes damage.
void BigBallCannon::OnCollisionEnter2D(const Collision2D& collision) {
    GameObject* touched = collision.gameObject();
    if (!touched || !isPlaySoundExplosion) return;
    const std::string name = Lower(touched->name());
    float offset = 0;
    if (name == "body")
        offset = 0.7f;
    else if (name == "head")
        offset = 0.6f;
    else
        return;
    // A part with no enemy behind it is scenery: the ball bounces on.
    SmartEnemyGrounded* enemy = touched->GetComponentInParent<SmartEnemyGrounded>();
    if (!enemy) return;
    // A stored factor of 2 turns 250 into 500; with nothing stored the factor is 1.
    const int damage = damageBomb * Store::GetInt("isIncreasesBigBall", 1);
    const Vec3 at = touched->transform().position();
    enemy->CheckDamagePerFrame(static_cast<float>(damage));
    FloatingTextLink::ShowText(std::to_string(damage), {0, offset}, Color::white(), Vec2(at), -1);
    SoundManager::PlaySfx(soundHit, soundHitVol);
    DestroyProjectile(at);
}

void BigBallCannon::DestroyProjectile(Vec3 position) {
    if (isPlaySoundExplosion) {
        isPlaySoundExplosion = false;
        SoundManager::PlayExplosion();
        if (objExplosionEffect)
            if (GameObject* fx = SpawnSystemHelper::GetNextObject(objExplosionEffect.get(), true))
                fx->transform().setPosition(position);
    }
    // Runs on each call, outside the flag's test. Speed left over here would add to the next
    // launch.
    if (Rigidbody2D* rb = rig.get()) {
        rb->setBodyType(RigidbodyType2D::Kinematic);
        rb->setVelocity(Vec2{});
        rb->setAngularVelocity(0);
    }
    transform().setPosition(initPos);
    transform().setRotation(Quat::identity());
    gameObject()->SetActive(false);
}

VD_REGISTER_COMPONENT(BigBallCannon, Behaviour) {
    using C = BigBallCannon;
    b.field("damageBomb", &C::damageBomb);
    b.field("rig", &C::rig);
    b.field("objExplosionEffect", &C::objExplosionEffect);
    b.field("isPlaySoundExplosion", &C::isPlaySoundExplosion);
    b.field("initPos", &C::initPos);
    b.field("isTimeToAutoExplosion", &C::isTimeToAutoExplosion);
    b.field("soundHitVol", &C::soundHitVol);
    b.field("soundHit", &C::soundHit);
    b.op("DestroyProjectile", &C::DestroyProjectile);
}

}  // namespace vd
