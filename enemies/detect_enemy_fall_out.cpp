#include "enemies/detect_enemy_fall_out.h"

#include "core/level_enemy_manager.h"
#include "enemies/enemy.h"

namespace vd {

// Only the place changes: state, health and velocity stay as they were. An enemy's box is
// only its mover's geometry, switched off for physics, so any collider of the enemy (a body
// part) brings it back.
void DetectEnemyFallOut::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    Enemy* enemy = other->gameObject()->GetComponentInParent<Enemy>();
    if (!enemy) return;
    GameObject* go = enemy->gameObject();
    const LevelEnemyManager* spawner = LevelEnemyManager::Instance.get();
    if (!spawner) return;
    const Vec2 at = spawner->spawnPosition + Vec2{0, 2};
    go->transform().setPosition({at.x, at.y, 0});
}

VD_REGISTER_COMPONENT(DetectEnemyFallOut, Behaviour) {}

}  // namespace vd
