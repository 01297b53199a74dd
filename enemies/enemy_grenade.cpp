#include "enemies/enemy_grenade.h"

#include <algorithm>
#include <vector>

#include "core/combat/i_can_take_damage.h"
#include "core/sound_manager.h"
#include "core/spawn_system_helper.h"

namespace vd {

void EnemyGrenade::Start() {
    Invoke(&EnemyGrenade::Explode, fuseTime);
}

// Striking what it is thrown at sets it off at once, rather than bouncing away to explode
// out of reach.
void EnemyGrenade::OnCollisionEnter2D(const Collision2D& collision) {
    const GameObject* other = collision.gameObject();
    if (other && targetLayer.Contains(other->layer())) Explode();
}

void EnemyGrenade::Explode() {
    if (exploded_) return;
    exploded_ = true;
    CancelInvoke();
    const Vec2 at(transform().position());
    // One blow per receiver, however many of its colliders lie in the radius.
    std::vector<ICanTakeDamage*> struck;
    for (Collider2D* c : Physics2D::OverlapCircleAll(at, radius, targetLayer.value)) {
        ICanTakeDamage* r = c->gameObject()->GetComponent<ICanTakeDamage>();
        if (!r || std::find(struck.begin(), struck.end(), r) != struck.end()) continue;
        struck.push_back(r);
    }
    for (ICanTakeDamage* r : struck)
        r->TakeDamage(damage, Vec2{}, at, gameObject(), BODYPART::NONE, nullptr);
    if (explosionFX)
        if (GameObject* fx = SpawnSystemHelper::GetNextObject(explosionFX.get(), true))
            fx->transform().setPosition(Vec3(at));
    SoundManager::PlaySfx(soundExplosion, soundExplosionVolume);
    Destroy(gameObject());
}

VD_REGISTER_COMPONENT(EnemyGrenade, Behaviour) {
    using C = EnemyGrenade;
    b.field("fuseTime", &C::fuseTime);
    b.field("radius", &C::radius);
    b.field("damage", &C::damage);
    b.field("targetLayer", &C::targetLayer);
    b.field("explosionFX", &C::explosionFX);
    b.field("soundExplosion", &C::soundExplosion);
    b.field("soundExplosionVolume", &C::soundExplosionVolume);
    b.op("Explode", &C::Explode);
}

}  // namespace vd
