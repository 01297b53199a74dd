/*
 * Drives a game manager through battles and checks its state changes, the coins and level progress
 * it saves, the end sounds, and who hears each broadcast in what order. Probe listeners append
 * their calls to one shared log, while a trace recorder gathers the sound events, so a test
 * compares whole sequences instead of single flags. Probes join either through AddListener or
 * through the scan that StartGame makes of the scene. Tests that pause without starting the game
 * therefore hear only the listeners they added themselves.
 */
#include "core/game_manager.h"

#include <memory>
#include <string>
#include <vector>

#include "core/global_value.h"
#include "core/sound_manager.h"
#include "platform/store.h"
#include "tests/core/trace_recorder.h"
#include "tests/support/game_fixture.h"

namespace vd {

namespace {

// Shared by all probes so that calls to different objects land in one order. It outlives a test,
// which is why SetUp empties it.
std::vector<std::string> heard;

// A battle object that writes down what it hears, and may change the list meanwhile.
class EarProbe : public Behaviour, public IListener {
    VD_COMPONENT(EarProbe)
  public:
    // Both switches act inside IPause, after the call is noted, so the listener list changes while
    // the manager is still broadcasting.
    bool leaveOnPause = false;
    Ref<EarProbe> addOnPause;

    void IPlay() override { note("IPlay"); }
    void ISuccess() override { note("ISuccess"); }
    void IPause() override {
        note("IPause");
        if (leaveOnPause) GameManager::Instance->RemoveListener(this);
        if (addOnPause) GameManager::Instance->AddListener(addOnPause.get());
    }
    void IUnPause() override { note("IUnPause"); }
    void IGameOver() override { note("IGameOver"); }
    void IOnRespawn() override { note("IOnRespawn"); }
    void IOnStopMovingOn() override { note("IOnStopMovingOn"); }
    void IOnStopMovingOff() override { note("IOnStopMovingOff"); }

  private:
    void note(const char* op) { heard.push_back(gameObject()->name() + "." + op); }
};
VD_REGISTER_COMPONENT(EarProbe, Behaviour) {}

class GameManagerTest : public test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        heard.clear();
    }

    // A battle scene with a manager and, when asked, a sound service with the two
    // end-of-battle clips.
    GameManager* NewBattle(const std::string& scene, bool withSound = true) {
        // Switching to a fresh scene first lets one test fight several battles: probes of the
        // earlier scene are not heard in the next. The sound service is made before the manager
        // and can be left out to test a battle without one.
        runtime::Engine::Get().SwitchTo(std::make_unique<Scene>(scene));
        if (withSound) {
            auto* sm = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
            sm->soundLose = Clip("lose");
            sm->soundVictoryPanel = Clip("victory");
        }
        return GameObject::Create("GameManager")->AddComponent<GameManager>();
    }
    static EarProbe* Probe(const std::string& name) {
        return GameObject::Create(name)->AddComponent<EarProbe>();
    }
    static AudioClipRef Clip(const std::string& name) {
        auto c = std::make_shared<AudioClip>();
        c->name = name;
        return c;
    }

    test::TraceRecorder trace;
};

TEST_F(GameManagerTest, CreationResetsTheBattle) {
    // A leftover end flag from an earlier battle, which creating a manager must set back to 0. The
    // default of -1 in the check below tells a written 0 from a missing key.
    Store::SetInt("isGameEnd", 1);
    GameManager* first = NewBattle("5", false);
    GameManager* second = GameObject::Create("Second")->AddComponent<GameManager>();
    EXPECT_EQ(GameManager::Instance.get(), second) << "newest wins";
    EXPECT_NE(first, second);
    EXPECT_EQ(second->State, GameState::Menu);
    EXPECT_TRUE(second->listeners.empty());
    EXPECT_EQ(Store::GetInt("isGameEnd", -1), 0);
}

TEST_F(GameManagerTest, VictoriesPayCoinsAndOnlyRaiseLevelPass) {
    struct Battle {
        int level;
        int coinBattle;
        int coinsAfter;
        int levelPassAfter;
    };
    // Level 3 passed already; win level 5, then replay level 2.
    const std::vector<Battle> battles = {{5, 120, 120, 5}, {2, 30, 150, 5}};
    GlobalValue::LevelPass(3);
    for (const Battle& b : battles) {
        SCOPED_TRACE("level " + std::to_string(b.level));
        GlobalValue::levelPlaying = b.level;
        GameManager* gm = NewBattle(std::to_string(b.level));
        gm->CoinBattle = b.coinBattle;
        gm->StartGame();
        gm->Victory();
        EXPECT_EQ(gm->State, GameState::Success);
        EXPECT_EQ(GlobalValue::SavedCoins(), b.coinsAfter);
        EXPECT_EQ(GlobalValue::LevelPass(), b.levelPassAfter);
        EXPECT_EQ(GlobalValue::LevelStar(b.level), 0) << "Victory writes no stars";
        EXPECT_TRUE(SoundManager::Instance->musicAudio->mute);
    }
    EXPECT_EQ(trace.Strings("sfx", "clip"), (std::vector<std::string>{"victory", "victory"}));
    auto sfx = trace.Named("sfx");
    ASSERT_FALSE(sfx.empty());
    EXPECT_FLOAT_EQ(static_cast<float>(sfx[0].find("volume")->asNumber()), 0.6f);
}

TEST_F(GameManagerTest, RepeatedDefeatSoundsAndBroadcastsOnce) {
    GlobalValue::levelPlaying = 5;
    GlobalValue::LevelPass(3);
    GameManager* gm = NewBattle("5");
    Probe("ear");
    gm->CoinBattle = 80;
    gm->StartGame();
    // Only the first call may take effect: one clip and one IGameOver for three calls. The probe
    // was never added by hand; StartGame found it.
    for (int i = 0; i < 3; ++i) gm->GameOver();
    EXPECT_EQ(gm->State, GameState::GameOver);
    EXPECT_EQ(trace.Strings("sfx", "clip"), (std::vector<std::string>{"lose"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"ear.IPlay", "ear.IGameOver"}));
    EXPECT_EQ(Store::GetInt("isGameEnd", -1), 1);
    EXPECT_TRUE(SoundManager::Instance->musicAudio->mute);
    EXPECT_FALSE(Store::HasKey("Coins")) << "nothing is saved at defeat";
    EXPECT_EQ(GlobalValue::LevelPass(), 3);
}

TEST_F(GameManagerTest, DefeatMayFollowVictoryButNotTheOtherWayRound) {
    GlobalValue::levelPlaying = 4;
    GameManager* gm = NewBattle("4");
    Probe("ear");
    gm->CoinBattle = 50;
    gm->StartGame();
    gm->Victory();
    // Defeat is still accepted after a win: listeners hear both endings and the state moves on,
    // but the coins and the pass mark already saved are not taken back.
    gm->GameOver();
    EXPECT_EQ(gm->State, GameState::GameOver);
    EXPECT_EQ(heard, (std::vector<std::string>{"ear.IPlay", "ear.ISuccess", "ear.IGameOver"}));
    EXPECT_EQ(GlobalValue::SavedCoins(), 50) << "coins won stay saved";
    EXPECT_EQ(GlobalValue::LevelPass(), 4);

    heard.clear();
    // The second half needs a new manager, since the first has already ended its battle. The store
    // carries over, so the 50 coins from the win are the baseline for the lost battle.
    gm = NewBattle("4");
    Probe("ear");
    gm->CoinBattle = 70;
    gm->StartGame();
    gm->GameOver();
    gm->Victory();
    EXPECT_EQ(gm->State, GameState::GameOver);
    EXPECT_EQ(heard, (std::vector<std::string>{"ear.IPlay", "ear.IGameOver"}));
    EXPECT_EQ(GlobalValue::SavedCoins(), 50) << "a lost battle pays nothing";
    // The recorder is not cleared between the halves, so this covers both: the win, the defeat
    // that followed it, and the single defeat of the second battle. The refused Victory adds no
    // clip.
    EXPECT_EQ(trace.Strings("sfx", "clip"), (std::vector<std::string>{"victory", "lose", "lose"}));
}

TEST_F(GameManagerTest, BattleEndsWithoutASoundService) {
    GlobalValue::levelPlaying = 2;
    GameManager* gm = NewBattle("2", false);
    gm->CoinBattle = 10;
    gm->StartGame();
    gm->Victory();
    gm->GameOver();
    EXPECT_EQ(gm->State, GameState::GameOver);
    EXPECT_EQ(GlobalValue::SavedCoins(), 10);
    EXPECT_TRUE(trace.Named("sfx").empty());
}

TEST_F(GameManagerTest, StateAndBroadcastAreTracedBeforeListenersHear) {
    GameManager* gm = NewBattle("3", false);
    Probe("a");
    Probe("b");
    // The trace events go into the same log as the probes' calls, which makes their relative order
    // visible: state first, then the broadcast, then each listener.
    int id = Trace::AddListener([](const Value& e) {
        const std::string ev = e.find("ev")->asString();
        if (ev == "state") heard.push_back("state " + e.find("state")->asString());
        if (ev == "broadcast") heard.push_back("broadcast " + e.find("op")->asString());
    });
    gm->StartGame();
    gm->Gamepause();
    gm->Gamepause();  // no change of state: only the broadcast
    gm->UnPause();
    Trace::RemoveListener(id);
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "state Playing", "broadcast IPlay", "a.IPlay", "b.IPlay",   //
                         "state Pause", "broadcast IPause", "a.IPause", "b.IPause",  //
                         "broadcast IPause", "a.IPause", "b.IPause",                 //
                         "state Playing", "broadcast IUnPause", "a.IUnPause", "b.IUnPause"}));
}

TEST_F(GameManagerTest, ListenerListKeepsDuplicatesFromTheScanOnly) {
    GameManager* gm = NewBattle("3", false);
    EarProbe* a = Probe("a");
    EarProbe* b = Probe("b");
    gm->AddListener(a);
    gm->AddListener(a);
    EXPECT_EQ(gm->listeners.size(), 1u) << "AddListener tests for duplicates";
    gm->StartGame();
    // One entry for a from AddListener, plus a and b from the scan, makes three. As a is listed
    // twice, it hears every broadcast twice.
    ASSERT_EQ(gm->listeners.size(), 3u) << "the scan does not";
    EXPECT_EQ(heard, (std::vector<std::string>{"a.IPlay", "a.IPlay", "b.IPlay"}));

    heard.clear();
    gm->Gamepause();
    EXPECT_EQ(heard, (std::vector<std::string>{"a.IPause", "a.IPause", "b.IPause"}));

    heard.clear();
    gm->listeners = {a, b, a};
    // The list a, b, a becomes b, a: the first a is taken out and the later one keeps its place
    // after b.
    gm->RemoveListener(a);
    gm->UnPause();
    EXPECT_EQ(heard, (std::vector<std::string>{"b.IUnPause", "a.IUnPause"}))
        << "only the first occurrence goes";

    heard.clear();
    Destroy(b->gameObject());
    // The frame lets the destruction take effect. The entry for b was never removed through
    // RemoveListener, so the broadcast itself has to pass over it.
    Frames(1);
    gm->Gamepause();
    EXPECT_EQ(heard, (std::vector<std::string>{"a.IPause"})) << "a destroyed listener is skipped";
}

TEST_F(GameManagerTest, ListenersThatLeaveKeepTheOthersInTheirOrder) {
    // Arrows come and go by the hundred: what is left must be heard in the order it came,
    // across the sweeps of the entries emptied, and a listener that returns comes last.
    GameManager* gm = NewBattle("3", false);
    std::vector<EarProbe*> p;
    for (int i = 0; i < 9; ++i) {
        p.push_back(Probe("p" + std::to_string(i)));
        gm->AddListener(p.back());
    }
    // Removing the odd probes leaves p0, p2, p4, p6 and p8. Adding p3 again puts it after p8 and
    // not back in its old place between p2 and p4.
    for (int i : {1, 3, 5, 7}) gm->RemoveListener(p[i]);
    gm->RemoveListener(p[7]);  // gone already: nothing else goes
    gm->AddListener(p[3]);
    gm->Gamepause();
    EXPECT_EQ(heard, (std::vector<std::string>{"p0.IPause", "p2.IPause", "p4.IPause", "p6.IPause",
                                               "p8.IPause", "p3.IPause"}));
    heard.clear();
    // Takes entries from the front, the old end and the newly added one, so p2, p4 and p6 must
    // close up without changing order.
    for (int i : {0, 8, 3}) gm->RemoveListener(p[i]);
    gm->UnPause();
    EXPECT_EQ(heard, (std::vector<std::string>{"p2.IUnPause", "p4.IUnPause", "p6.IUnPause"}));
}

TEST_F(GameManagerTest, ChangesDuringABroadcastWaitForTheNextOne) {
    GameManager* gm = NewBattle("3", false);
    EarProbe* a = Probe("a");
    EarProbe* b = Probe("b");
    EarProbe* late = Probe("late");
    // During the pause a removes itself and adds late. b must still be heard although an entry
    // before it went, and late must stay silent until the next broadcast, which then reaches b and
    // late but no longer a.
    a->leaveOnPause = true;
    a->addOnPause = late;
    gm->AddListener(a);
    gm->AddListener(b);
    gm->Gamepause();
    EXPECT_EQ(heard, (std::vector<std::string>{"a.IPause", "b.IPause"}))
        << "the list as it was when the broadcast began";
    heard.clear();
    gm->UnPause();
    EXPECT_EQ(heard, (std::vector<std::string>{"b.IUnPause", "late.IUnPause"}));
}

}  // namespace
}  // namespace vd
