// The home scene's controller: main buttons, game modes, world map, shop, dialogs, sound
// and music, links, the tutorial and loading a level with a progress bar.
#pragma once

#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace vd {

// A panel counts as shown when it is active in the hierarchy.
class MainMenuHomeScene : public Behaviour {
    VD_COMPONENT(MainMenuHomeScene)
  public:
    static Ref<MainMenuHomeScene> Instance;

    Ref<GameObject> MapUI;
    Ref<GameObject> ShopUI;
    Ref<GameObject> Loading;
    // The social links come from the deployment's settings at creation; never from data.
    std::string facebookLink;
    std::string twitterLink;
    std::vector<Ref<Text>> coinTxt;
    Ref<Image> soundImage;
    Ref<Image> musicImage;
    SpriteRef soundImageOn;
    SpriteRef soundImageOff;
    SpriteRef musicImageOn;
    SpriteRef musicImageOff;
    Ref<GameObject> objQuorvDialog;
    Ref<GameObject> objButtonMain;
    Ref<GameObject> objQuitDialog;
    Ref<GameObject> objTextFloating;
    Ref<GameObject> objButtons1;
    Ref<GameObject> objButtons2;
    Ref<GameObject> objButtons3;
    Ref<GameObject> objDialogGetCoin;
    Ref<GameObject> objDialogMap;
    Ref<Slider> slider;
    // The loading percentage beside the bar.
    Ref<Text> progressText;

    void ChoiceGameMode();
    void GameMode100Idle(bool open);
    void GameMode50Idle(bool open);
    // Selects "25% idle".
    void GameMode0Idle(bool open);
    void OpenMap(bool open);
    void CloseMap();
    void OpenShop(bool open);
    void OpenQUORVDialog();
    void QuitYes();
    void QuitNo();
    void ExitGame();
    void Facebook();
    void Twitter();
    void TurnSound();
    void TurnMusic();
    void Tutorial();
    // Shows the loading panel and loads `name` in the background.
    void LoadScene(const std::string& name);
    void CheckSoundMusic();

    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    void HandleBackKey();
    Routine OpeningCo();
    Routine OpenMapCo(bool open);
    Routine LoadAsynchronously(std::string name);
};

}  // namespace vd
