#include "core/game_manager.h"

#include <algorithm>

#include "core/global_value.h"
#include "core/sound_manager.h"
#include "platform/store.h"
#include "platform/trace.h"

namespace vd {

Ref<GameManager> GameManager::Instance;

namespace {
// Set while a battle has ended, so that a second ending is ignored.
constexpr const char* kGameEndKey = "isGameEnd";
}  // namespace

void GameManager::Awake() {
    Instance = this;
    SetState(GameState::Menu);
    listeners = {};
    emptied_ = 0;
    Store::SetInt(kGameEndKey, 0);
}

void GameManager::AddListener(IListener* listener) {
    // An empty entry would only be skipped later.
    if (!listener) return;
    if (std::find(listeners.begin(), listeners.end(), listener) == listeners.end())
        listeners.emplace_back(listener);
}

void GameManager::RemoveListener(IListener* listener) {
    if (!listener) return;
    auto it = std::find(listeners.begin(), listeners.end(), listener);
    if (it == listeners.end()) return;
    // Moving hundreds of references down for each arrow that goes costs more than skipping
    // the empty entries until they are swept out together.
    it->reset();
    if (++emptied_ * 4 > listeners.size()) {
        std::erase_if(listeners, [](const Ref<IListener>& r) { return !r; });
        emptied_ = 0;
    }
}

void GameManager::StartGame() {
    SetState(GameState::Playing);
    // No duplicate test: a listener that added itself already hears everything twice.
    for (IListener* l : FindObjectsOfType<IListener>()) listeners.emplace_back(l);
    Broadcast("IPlay", &IListener::IPlay);
}

void GameManager::Gamepause() {
    SetState(GameState::Pause);
    Broadcast("IPause", &IListener::IPause);
}

void GameManager::UnPause() {
    SetState(GameState::Playing);
    Broadcast("IUnPause", &IListener::IUnPause);
}

void GameManager::Victory() {
    if (Store::GetInt(kGameEndKey, 0) != 0) return;
    Store::SetInt(kGameEndKey, 1);
    SoundManager::PauseMusic(true);
    if (SoundManager* sm = SoundManager::Instance.get())
        SoundManager::PlaySfx(sm->soundVictoryPanel, 0.6f);
    SetState(GameState::Success);
    Broadcast("ISuccess", &IListener::ISuccess);
    GlobalValue::SavedCoins(GlobalValue::SavedCoins() + CoinBattle);
    if (GlobalValue::levelPlaying > GlobalValue::LevelPass())
        GlobalValue::LevelPass(GlobalValue::levelPlaying);
}

void GameManager::GameOver() {
    // No end-of-battle guard here: a defeat may still follow a victory.
    Store::SetInt(kGameEndKey, 1);
    if (isPlaySoundGameOver) {
        isPlaySoundGameOver = false;
        if (SoundManager* sm = SoundManager::Instance.get())
            SoundManager::PlaySfx(sm->soundLose, 1.0f);
    }
    SoundManager::PauseMusic(true);
    if (State != GameState::GameOver) {
        SetState(GameState::GameOver);
        Broadcast("IGameOver", &IListener::IGameOver);
    }
}

void GameManager::SetState(GameState s) {
    if (State == s) return;
    State = s;
    Trace::Emit("state",
                Value::Object().set("state", EnumOf<GameState>().NameOf(static_cast<int>(s))));
}

void GameManager::Broadcast(const char* op, void (IListener::*fn)()) {
    Trace::Emit("broadcast", Value::Object().set("op", op));
    // Listeners may add or remove listeners while they are told; walk a copy.
    const std::vector<Ref<IListener>> snapshot = listeners;
    for (const Ref<IListener>& r : snapshot)
        if (IListener* l = r.get()) (l->*fn)();
}

VD_REGISTER_COMPONENT(GameManager, Behaviour) {
    b.staticField("Instance", &GameManager::Instance);
    b.field("State", &GameManager::State);
    b.field("isPlaySoundGameOver", &GameManager::isPlaySoundGameOver);
    b.field("Point", &GameManager::Point);
    b.field("CoinBattle", &GameManager::CoinBattle);
    b.op("StartGame", &GameManager::StartGame);
    b.op("Gamepause", &GameManager::Gamepause);
    b.op("UnPause", &GameManager::UnPause);
    b.op("Victory", &GameManager::Victory);
    b.op("GameOver", &GameManager::GameOver);
}

}  // namespace vd
