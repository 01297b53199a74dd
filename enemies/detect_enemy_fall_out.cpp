#include "enemies/detect_enemy_fall_out.h"

#include "core/level_enemy_manager.h"
#include "enemies/enemy.h"

namespace vd {

// Only the place changes: state, health and velocity stay as they were.
void DetectEnemyFallOut::OnTriggerEnter2D(Collider2D* other) {
    if (!other) return;
    GameObject* go = other->gameObject();
    if (!go->GetComponent<Enemy>()) return;
    const LevelEnemyManager* spawner = LevelEnemyManager::Instance.get();
    if (!spawner) return;
    const Vec2 at = spawner->spawnPosition + Vec2{0, 2};
    go->transform().setPosition({at.x, at.y, 0});
}

VD_REGISTER_COMPONENT(DetectEnemyFallOut, Behaviour) {}

}  // namespace vd
