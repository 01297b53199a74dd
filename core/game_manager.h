// The battle's state machine and the list of objects that hear about it.
#pragma once

#include <vector>

#include "core/game_state.h"
#include "core/i_listener.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

// One per battle scene.
class GameManager : public Behaviour {
    VD_COMPONENT(GameManager)
  public:
    // The newest battle manager created.
    static Ref<GameManager> Instance;

    GameState State = GameState::Menu;
    // Called in order on every broadcast, skipping empty entries; battle objects may append
    // directly.
    std::vector<Ref<IListener>> listeners;
    bool isPlaySoundGameOver = true;
    int Point = 0;
    int CoinBattle = 0;

    // Appends `listener` unless it is already in the list.
    void AddListener(IListener* listener);
    // Removes the first occurrence of `listener`, if any: its entry is emptied, and the empty
    // ones are swept out together once they are a quarter of the list.
    void RemoveListener(IListener* listener);

    // Enters Playing, adds every listener of the scene and tells them IPlay.
    void StartGame();
    void Gamepause();
    void UnPause();
    // Ends the battle as won: pays the battle's coins and unlocks the next level.
    void Victory();
    // Ends the battle as lost; nothing is saved.
    void GameOver();

    void Awake() override;

  private:
    void SetState(GameState s);
    size_t emptied_ = 0;  // entries emptied by RemoveListener since the last sweep
    void Broadcast(const char* op, void (IListener::*fn)());
};

}  // namespace vd
