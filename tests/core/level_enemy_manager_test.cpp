/*
 * Runs whole battles of the wave spawner in simulated time and checks when enemies appear and when
 * victory comes. Two helpers build the wave data, Spawner creates the manager and the spawner,
 * Play begins the battle and stores its time in t0, and RunTo steps frames up to a time counted
 * from t0. They must be called in that order, since Play uses the manager that Spawner sets.
 * Results come from the spawner's children and list, from the HUD recorder's pairs and from the
 * trace's events. The last two tests build the spawner by hand, because they check what it does on
 * activation.
 */
#include "core/level_enemy_manager.h"

#include <memory>
#include <string>
#include <vector>

#include "core/game_level_setup.h"
#include "core/game_manager.h"
#include "core/global_value.h"
#include "platform/physics.h"
#include "platform/time.h"
#include "tests/core/battle_hud_link_recorder.h"
#include "tests/core/trace_recorder.h"
#include "tests/support/game_fixture.h"

namespace vd {

namespace {

using Pair = test::BattleHudLinkRecorder::Pair;
// Length of one frame in seconds. Tests run to an expected time less kFrame, check that nothing
// has happened yet, then step one more frame.
constexpr double kFrame = 1.0 / 60;

// Times are in seconds: wait comes once before the entry's first enemy, rate between one enemy and
// the next.
EnemySpawn Entry(GameObject* enemy, float wait, int number, float rate) {
    EnemySpawn e;
    e.enemy = enemy;
    e.wait = wait;
    e.numberEnemy = number;
    e.rate = rate;
    return e;
}

EnemyWave Wave(float wait, std::vector<EnemySpawn> entries) {
    EnemyWave w;
    w.wait = wait;
    w.enemySpawns = std::move(entries);
    return w;
}

// Tests that loop over cases reset the engine between them, but the recorders belong to the
// fixture and keep their contents, so such a test has to clear the one it reads.
class LevelEnemyManagerTest : public test::GameTest {
  protected:
    // A started spawner over empty ground with `waves`, in a battle not yet begun.
    LevelEnemyManager* Spawner(std::vector<EnemyWave> waves) {
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        GameObject* go = GameObject::Create("Spawner");
        go->transform().setPosition({8, 0, 0});
        auto* m = go->AddComponent<LevelEnemyManager>();
        // Assigned after AddComponent on an active object, so these values replace whatever the
        // component chose for itself on creation.
        m->spawnPosition = {8, -1};
        m->EnemyWaves = std::move(waves);
        Frames(1);
        return m;
    }
    // Broadcasts IPlay; times below count from here.
    void Play() {
        gm->StartGame();
        t0 = Time::time();
    }
    // Stops on the first frame at or after t. The 1e-6 keeps rounding in the summed frame times
    // from costing an extra frame. A time already past returns at once.
    void RunTo(double t) const {
        while (Time::time() < t0 + t - 1e-6) Frames(1);
    }
    // Game time of the victory after IPlay, or -1.
    double VictoryAt() const {
        // Takes the first ISuccess in the trace, so events left from an earlier case would give a
        // wrong time. Trace times are absolute, hence the subtraction.
        for (const Value& e : trace.Named("broadcast"))
            if (e.find("op")->asString() == "ISuccess") return e.find("t")->asNumber() - t0;
        return -1;
    }
    // Counts the direct children whose own active flag is set. An enemy is already a child while
    // it waits inactive for 0.1 s, so this can be lower than children().size().
    static int ActiveChildren(LevelEnemyManager* m) {
        int n = 0;
        for (const auto& c : m->gameObject()->children()) n += c->activeSelf() ? 1 : 0;
        return n;
    }

    // The template that enemies are cloned from. The fixture owns it, so pointers to it in a case
    // table stay valid across an engine reset.
    std::unique_ptr<GameObject> grunt = std::make_unique<GameObject>("Grunt");
    GameManager* gm = nullptr;
    double t0 = 0;
    test::BattleHudLinkRecorder hud;
    test::TraceRecorder trace;
};

TEST_F(LevelEnemyManagerTest, OneEntryOfFiveSpawnsOnScheduleAndWinsWhenTheLastHasGone) {
    // Expected spawn times: 3 s for the wave, 3 s for the entry and 0.1 s inactive give 6.1, then
    // 1.1 s for each further enemy: 7.2, 8.3, 9.4 and 10.5.
    LevelEnemyManager* m = Spawner({Wave(3, {Entry(grunt.get(), 3, 5, 1)})});
    EXPECT_EQ(m->totalEnemy, 5);
    // Enemies become children of the spawner, so without correction they would take on this scale.
    // The lossyScale check below depends on it.
    m->transform().setLocalScale({2, 2, 1});
    Play();

    RunTo(6.1 - kFrame);
    EXPECT_EQ(m->gameObject()->children().size(), 1u) << "created 0.1 s before it is let loose";
    EXPECT_EQ(ActiveChildren(m), 0);
    Frames(1);
    ASSERT_EQ(m->listEnemySpawned.size(), 1u);
    GameObject* first = m->listEnemySpawned[0].get();
    EXPECT_TRUE(first->activeInHierarchy());
    // The spawn point was set to (8, -1); the enemy is expected two units higher.
    EXPECT_EQ(first->transform().position(), Vec3(8, 1, 0));
    EXPECT_EQ(first->transform().lossyScale(), Vec3(1, 1, 1)) << "not the spawner's scale";
    EXPECT_EQ(first->parentObject(), m->gameObject());

    RunTo(10.5 - kFrame);
    EXPECT_EQ(ActiveChildren(m), 4);
    Frames(1);
    EXPECT_EQ(ActiveChildren(m), 5);
    EXPECT_EQ(m->currentSpawn, 5);
    // Each spawn reports one pair: enemies spawned so far, then the total over all waves.
    EXPECT_EQ(hud.waves, (std::vector<Pair>{{1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}));
    EXPECT_EQ(trace.Strings("spawn", "name"), std::vector<std::string>(5, "Grunt(Clone)"));

    RunTo(12);
    for (int i = 0; i < 4; ++i) m->listEnemySpawned[i]->SetActive(false);
    // Three seconds with one enemy left is ample time for a victory that ignored it to show up.
    RunTo(15);
    EXPECT_TRUE(m->isEnemyAlive());
    EXPECT_EQ(VictoryAt(), -1) << "the fifth is still there";
    // The last enemy goes at 15 s and victory follows one second after its absence is noticed, so
    // it is due between 16.0 and 16.1.
    m->listEnemySpawned[4]->SetActive(false);
    RunTo(17);
    // Presence is tested every 0.1 s, so the second may begin up to 0.1 s late.
    EXPECT_GE(VictoryAt(), 16.0 - 1e-6);
    EXPECT_LE(VictoryAt(), 16.1 + 1e-6);
    EXPECT_EQ(gm->State, GameState::Success);
    EXPECT_EQ(m->listEnemySpawned.size(), 5u) << "the list never shrinks";
}

TEST_F(LevelEnemyManagerTest, ZeroWaitsCostNothingAndWaitsDoNotDrift) {
    struct Case {
        std::string name;
        std::vector<EnemyWave> waves;
        std::vector<double> spawnAt;
    };
    // Every spawn costs 0.1 s on top of its waits. In the second case the first comes at 0.01 +
    // 0.1 = 0.11 and each later one 0.23 + 0.1 = 0.33 after it.
    const std::vector<Case> cases = {
        {"all waits 0", {Wave(0, {Entry(grunt.get(), 0, 3, 0)})}, {0.1, 0.2, 0.3}},
        {"rates that are no whole number of frames",
         {Wave(0, {Entry(grunt.get(), 0.01f, 4, 0.23f)})},
         {0.11, 0.44, 0.77, 1.10}},
        {"entries back to back",
         {Wave(0.5f, {Entry(grunt.get(), 0, 1, 0), Entry(grunt.get(), 0, 1, 0)}),
          Wave(0, {Entry(grunt.get(), 0, 1, 0)})},
         {0.6, 0.7, 0.8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime::Engine::Get().Reset();
        trace.events.clear();
        Spawner(c.waves);
        Play();
        RunTo(c.spawnAt.back() + 0.1);
        const auto spawns = trace.Named("spawn");
        // Must stop the test on a mismatch, because the loop below indexes both lists by the same
        // i.
        ASSERT_EQ(spawns.size(), c.spawnAt.size());
        // Each on the first frame at or after its time, at 60 frames a second.
        for (size_t i = 0; i < spawns.size(); ++i) {
            const double at = spawns[i].find("t")->asNumber() - t0;
            EXPECT_GE(at, c.spawnAt[i] - 1e-4) << i;
            // The upper bound is what catches drift. If each wait were rounded up to whole frames,
            // the second case would take 7 frames and then 20 per enemy, putting the fourth on
            // frame 67 at 1.117 s, outside its window; the right frame is 66, at 1.10 s.
            EXPECT_LT(at, c.spawnAt[i] + kFrame - 1e-4) << i;
        }
    }
}

TEST_F(LevelEnemyManagerTest, EntryWithNoEnemiesSpawnsNothingButStillWaits) {
    for (int none : {0, -3}) {
        SCOPED_TRACE("numberEnemy " + std::to_string(none));
        runtime::Engine::Get().Reset();
        hud.waves.clear();
        LevelEnemyManager* m =
            Spawner({Wave(3, {Entry(grunt.get(), 2, none, 1), Entry(grunt.get(), 1, 1, 1)})});
        // A negative count must not be subtracted: with -3 the total is still 1.
        EXPECT_EQ(m->totalEnemy, 1);
        Play();
        // 3 s for the wave, 2 s for the empty entry, 1 s for the next and 0.1 s inactive make 6.1.
        // The empty entry's rate adds nothing.
        RunTo(6.1 - kFrame);
        EXPECT_EQ(m->gameObject()->children().size(), 1u);
        EXPECT_EQ(ActiveChildren(m), 0);
        Frames(1);
        EXPECT_EQ(ActiveChildren(m), 1);
        EXPECT_EQ(hud.waves, (std::vector<Pair>{{1, 1}}));
    }
}

TEST_F(LevelEnemyManagerTest, WavesWithoutEnemiesGoStraightToVictory) {
    struct Case {
        std::string name;
        std::vector<EnemyWave> waves;
        double victoryAt;
    };
    // Victory is due one second after the waves' waits have run out: 2 + 0.5 + 1 = 3.5 in the last
    // case.
    const std::vector<Case> cases = {
        {"no waves", {}, 1.0},
        {"one empty wave", {Wave(2, {})}, 3.0},
        {"two empty waves", {Wave(2, {}), Wave(0.5f, {})}, 3.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime::Engine::Get().Reset();
        trace.events.clear();
        LevelEnemyManager* m = Spawner(c.waves);
        EXPECT_EQ(m->totalEnemy, 0);
        Play();
        RunTo(c.victoryAt - kFrame);
        EXPECT_EQ(VictoryAt(), -1);
        // With no enemy to wait for, victory is expected on this very frame, without the 0.1 s of
        // slack allowed where enemies have to leave first.
        Frames(1);
        EXPECT_NEAR(VictoryAt(), c.victoryAt, 1e-6);
    }
    // The recorder is not cleared between the cases, so this one check covers them all.
    EXPECT_TRUE(hud.waves.empty());
}

TEST_F(LevelEnemyManagerTest, EnemiesNotInTheListDoNotHoldBackVictory) {
    enum class Leave { Deactivated, Destroyed };
    // A deactivated enemy still exists and is still in the list, while a destroyed one leaves a
    // reference to nothing. Both must count as gone.
    for (Leave how : {Leave::Deactivated, Leave::Destroyed}) {
        SCOPED_TRACE(how == Leave::Deactivated ? "deactivated" : "destroyed");
        runtime::Engine::Get().Reset();
        trace.events.clear();
        LevelEnemyManager* m = Spawner({Wave(1, {Entry(grunt.get(), 1, 1, 1)})});
        Play();
        // The enemy is let loose at 1 + 1 + 0.1 = 2.1 s, so at 3 s it is in play.
        RunTo(3);
        ASSERT_EQ(m->listEnemySpawned.size(), 1u);
        // A boss's minion: the same kind of object, under the spawner, but not spawned by it.
        GameObject* minion = Instantiate(grunt.get(), {}, Quat::identity(), &m->transform());
        GameObject* enemy = m->listEnemySpawned[0].get();
        if (how == Leave::Deactivated)
            enemy->SetActive(false);
        else
            Destroy(enemy);
        // The enemy left at 3 s, so victory is due between 4.0 and 4.1 even though the minion
        // stays active throughout.
        RunTo(5);
        EXPECT_TRUE(minion->activeInHierarchy());
        EXPECT_GE(VictoryAt(), 4.0 - 1e-6);
        EXPECT_LE(VictoryAt(), 4.1 + 1e-6);
    }
}

TEST_F(LevelEnemyManagerTest, OnCreationTakesTheLevelsWavesFromTheLevelSetup) {
    GameObject* setupObject = GameObject::Create("Setup");
    auto* setup = setupObject->AddComponent<GameLevelSetup>();
    for (int level : {1, 2}) {
        auto* lw = GameObject::Create("Level " + std::to_string(level), &setupObject->transform())
                       ->AddComponent<LevelWave>();
        lw->level = level;
        // The first wait is ten times the level number, which tells the check below whose waves
        // were taken.
        lw->Waves = {Wave(10.0f * level, {})};
        setup->levelWaves.emplace_back(lw);
    }
    struct Case {
        int levelPlaying;
        float firstWait;
    };
    // A level the data lacks keeps the scene's own list.
    for (Case c : {Case{2, 20}, Case{1, 10}, Case{7, 0.5f}}) {
        SCOPED_TRACE("level " + std::to_string(c.levelPlaying));
        GlobalValue::levelPlaying = c.levelPlaying;
        GameObject* go = GameObject::Create("Spawner");
        // Kept inactive while the scene's own waves are filled in, so that activation finds them
        // and either replaces them or, for level 7, leaves them.
        go->SetActive(false);
        auto* m = go->AddComponent<LevelEnemyManager>();
        m->EnemyWaves = {Wave(0.5f, {}), Wave(0.5f, {})};
        go->SetActive(true);
        // Spawners from earlier rounds are still there, as nothing resets the engine in this loop,
        // so Instance has to follow the newest.
        EXPECT_EQ(LevelEnemyManager::Instance.get(), m);
        ASSERT_FALSE(m->EnemyWaves.empty());
        EXPECT_EQ(m->EnemyWaves[0].wait, c.firstWait);
    }
}

TEST_F(LevelEnemyManagerTest, SpawnPointDropsToTheGroundBelowWhenThereIsOne) {
    struct Case {
        std::string name;
        bool ground;
        float groundTop;
        const char* blockerLayer;  // a crate between spawner and ground, top at y = 2.5
        Vec2 spawnPosition;
    };
    // The spawner stands at (5, 4); its scene value is (9, 9).
    const Case cases[] = {
        {"ground", true, -0.5f, nullptr, {5, -0.5f}},
        {"no ground", false, 0, nullptr, {9, 9}},
        {"ground out of reach", true, -97, nullptr, {9, 9}},
        {"crate on a layer rays see", true, -0.5f, "Enemy", {5, 2.5f}},
        {"crate on the layer rays ignore", true, -0.5f, "Ignore Raycast", {5, -0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime::Engine::Get().Reset();
        if (c.ground) {
            GameObject* g = GameObject::Create("Ground");
            // The collider is 1 unit high and centred on the object, so the centre goes half a
            // unit below the wanted top.
            g->transform().setPosition({5, c.groundTop - 0.5f, 0});
            g->AddComponent<BoxCollider2D>()->size = {20, 1};
        }
        if (c.blockerLayer) {
            GameObject* crate = GameObject::Create("Crate");
            crate->setLayer(LayerMask::NameToLayer(c.blockerLayer));
            crate->transform().setPosition({5, 2, 0});
            crate->AddComponent<BoxCollider2D>();
        }
        GameObject* go = GameObject::Create("Spawner");
        go->SetActive(false);
        go->transform().setPosition({5, 4, 0});
        auto* m = go->AddComponent<LevelEnemyManager>();
        m->spawnPosition = {9, 9};
        go->SetActive(true);
        // On a hit both coordinates change, x to the spawner's own 5. Without a hit the scene
        // value (9, 9) stays whole.
        EXPECT_NEAR(m->spawnPosition.x, c.spawnPosition.x, 1e-4);
        EXPECT_NEAR(m->spawnPosition.y, c.spawnPosition.y, 1e-4);
    }
}

}  // namespace

}  // namespace vd
