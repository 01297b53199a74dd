#include "core/level_enemy_manager.h"

#include "core/battle_hud_link.h"
#include "core/game_level_setup.h"
#include "core/game_manager.h"
#include "core/i_enemy_life.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "platform/trace.h"

namespace vd {

Ref<LevelEnemyManager> LevelEnemyManager::Instance;

namespace {
// Enemies appear this far above the ground point.
constexpr Vec2 kSpawnLift{0, 2};
// Between creating a copy and letting it loose, and between presence tests.
constexpr float kStep = 0.1f;
// From the last enemy gone to the victory.
constexpr float kVictoryDelay = 1.0f;
// How far below the spawner the ground is looked for.
constexpr float kGroundRay = 100.0f;

// What a ray sees when it names no layers: everything but the "Ignore Raycast" layer.
int DefaultRaycastLayers() {
    const int ignored = LayerMask::NameToLayer("Ignore Raycast");
    return ignored < 0 ? LayerMask::kAll : ~(1 << ignored);
}
}  // namespace

void LevelEnemyManager::Awake() {
    Instance = this;
    // A level missing from the level data keeps the scene's own list rather than none.
    if (GameLevelSetup* setup = GameLevelSetup::Instance.get())
        if (const std::vector<EnemyWave>* waves = setup->GetLevelWave()) EnemyWaves = *waves;
    const RaycastHit2D hit = Physics2D::Raycast(Vec2(transform().position()), Vec2::down(),
                                                kGroundRay, DefaultRaycastLayers());
    if (hit) spawnPosition = hit.point;
}

void LevelEnemyManager::Start() {
    totalEnemy = 0;
    for (const EnemyWave& w : EnemyWaves)
        for (const EnemySpawn& e : w.enemySpawns)
            if (e.numberEnemy > 0) totalEnemy += e.numberEnemy;
    currentSpawn = 0;
}

void LevelEnemyManager::IPlay() {
    StartCoroutine(SpawnEnemyCo());
}

bool LevelEnemyManager::isEnemyAlive() {
    for (const Ref<GameObject>& r : listEnemySpawned) {
        GameObject* g = r.get();
        if (!g || !g->activeInHierarchy()) continue;
        // A body left in the scene (a ragdoll) is active but no longer holds the battle.
        const IEnemyLife* life = g->GetComponent<IEnemyLife>();
        if (!life || life->isAliveInBattle()) return true;
    }
    return false;
}

// Waits count from a running schedule rather than from the frame each wait ended on, so that
// consecutive waits do not drift by a frame each, and a wait that is already due (0 seconds)
// does not suspend at all.
namespace {
// Game time is a float here: a schedule point counts as reached this close to it, so that
// rounding never costs a frame (frames are far further apart).
constexpr double kScheduleSlack = 1e-4;

// Moves the schedule `due` on by `seconds`; the seconds to wait until it is reached, <= 0
// when it already is.
float Remaining(double& due, float seconds) {
    due += seconds;
    return static_cast<float>(due - kScheduleSlack - Time::time());
}
}  // namespace

// Indexes rather than iterators: the lists may be changed (by the driver) while it waits.
Routine LevelEnemyManager::SpawnEnemyCo() {
    double due = Time::time();
    for (size_t w = 0; w < EnemyWaves.size(); ++w) {
        if (const float left = Remaining(due, EnemyWaves[w].wait); left > 0)
            co_await WaitForSeconds{left};
        for (size_t s = 0; w < EnemyWaves.size() && s < EnemyWaves[w].enemySpawns.size(); ++s) {
            const EnemySpawn entry = EnemyWaves[w].enemySpawns[s];
            if (const float left = Remaining(due, entry.wait); left > 0)
                co_await WaitForSeconds{left};
            for (int i = 0; i < entry.numberEnemy; ++i) {
                Ref<GameObject> copy;
                if (const GameObject* original = entry.enemy.get()) {
                    copy =
                        Instantiate(original, Vec3(spawnPosition + kSpawnLift), Quat::identity());
                    copy->SetActive(false);
                    // Parented after creation so that it keeps its own size whatever the
                    // spawner's scale.
                    copy->transform().SetParent(&transform());
                }
                if (const float left = Remaining(due, kStep); left > 0)
                    co_await WaitForSeconds{left};
                // An empty template (or a copy removed meanwhile) is skipped, not counted.
                if (GameObject* enemy = copy.get()) {
                    enemy->SetActive(true);
                    listEnemySpawned.emplace_back(enemy);
                    ++currentSpawn;
                    BattleHudLink::ReportWaveProgress(static_cast<float>(currentSpawn),
                                                      static_cast<float>(totalEnemy));
                    Trace::Emit("spawn", Value::Object().set("name", enemy->name()));
                }
                if (const float left = Remaining(due, entry.rate); left > 0)
                    co_await WaitForSeconds{left};
            }
        }
    }
    while (isEnemyAlive()) co_await WaitForSeconds{kStep};
    co_await WaitForSeconds{kVictoryDelay};
    if (GameManager* gm = GameManager::Instance.get()) gm->Victory();
}

VD_REGISTER_COMPONENT(LevelEnemyManager, Behaviour) {
    using C = LevelEnemyManager;
    b.staticField("Instance", &C::Instance);
    b.field("spawnPosition", &C::spawnPosition);
    b.field("EnemyWaves", &C::EnemyWaves);
    b.field("listEnemySpawned", &C::listEnemySpawned);
    b.field("totalEnemy", &C::totalEnemy);
    b.field("currentSpawn", &C::currentSpawn);
    b.op("isEnemyAlive", &C::isEnemyAlive);
    DeclareListenerOps(b);
}

}  // namespace vd
