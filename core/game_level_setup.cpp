#include "core/game_level_setup.h"

#include "core/global_value.h"

namespace vd {

Ref<GameLevelSetup> GameLevelSetup::Instance;

void GameLevelSetup::Awake() {
    // Every battle scene carries its own copy of the level data, so the newest would pile up
    // beside the survivor on each load: unlike the other controllers, the first one stays and
    // later ones remove themselves.
    if (GameLevelSetup* existing = Instance.get(); existing && existing != this) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

std::vector<EnemyWave>* GameLevelSetup::GetLevelWave() {
    for (const Ref<LevelWave>& r : levelWaves) {
        LevelWave* lw = r.get();
        if (lw && lw->level == GlobalValue::levelPlaying) return &lw->Waves;
    }
    return nullptr;
}

VD_REGISTER_COMPONENT(GameLevelSetup, Behaviour) {
    b.staticField("Instance", &GameLevelSetup::Instance);
    b.field("levelWaves", &GameLevelSetup::levelWaves);
}

}  // namespace vd
