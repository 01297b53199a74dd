/*
 * Controls the home scene's panels and dialogs, mostly by switching objects on and off. Buttons
 * reach the public methods through the registered operations, while Update refreshes sound, music
 * and coins each frame and handles the back key. Work that spans frames runs in coroutines: the
 * opening jingle, showing the map and loading a level. Level buttons find this object through
 * Instance, and flags in Store link it to the map and the advertising service.
 */
#include "meta/main_menu_home_scene.h"

#include <memory>

#include "core/back_key.h"
#include "core/black_screen_ui.h"
#include "core/game_events.h"
#include "core/global_value.h"
#include "core/loading_progress.h"
#include "core/sound_manager.h"
#include "platform/deployment.h"
#include "platform/device.h"
#include "platform/scene.h"
#include "platform/store.h"

namespace vd {

Ref<MainMenuHomeScene> MainMenuHomeScene::Instance;

namespace {
constexpr float kMapFade = 0.2f;

// An unassigned panel counts as hidden.
bool Shown(const Ref<GameObject>& go) {
    return go && go->activeInHierarchy();
}

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Links a deployment leaves empty are skipped without a word.
void OpenLink(const std::string& address) {
    if (!address.empty()) Device::OpenURL(address);
}
}  // namespace

void MainMenuHomeScene::Awake() {
    Instance = this;
    facebookLink = Deployment::Setting("facebookLink");
    twitterLink = Deployment::Setting("twitterLink");
    // The panels start hidden whatever state the scene holds them in; OpenMap below may then bring
    // the map back.
    Show(Loading, false);
    Show(MapUI, false);
    Show(ShopUI, false);
    // The flag is read but not cleared here: MapControllerUI::SetCurrentMap still needs it to
    // choose the page, and clears it.
    if (Store::GetInt("isFnishAndGoToNextGame", 0) == 1) {
        OpenMap(true);
        Show(ShopUI, false);
        Show(objButtonMain, false);
    }
}

void MainMenuHomeScene::Start() {
    StartCoroutine(OpeningCo());
}

Routine MainMenuHomeScene::OpeningCo() {
    // Applied before the jingle, so that it plays at the saved volume.
    CheckSoundMusic();
    if (!GlobalValue::isFirstOpenMainMenu) co_return;
    // Cleared before the wait, so returning to the menu does not play the jingle again.
    GlobalValue::isFirstOpenMainMenu = false;
    SoundManager* sm = SoundManager::Instance.get();
    if (!sm) co_return;
    SoundManager::PauseMusic(true);
    SoundManager::PlaySfx(sm->beginSoundInMainMenu);
    // Without a clip the wait is zero and the music resumes straight away.
    const float jingle = sm->beginSoundInMainMenu ? sm->beginSoundInMainMenu->length : 0.0f;
    co_await WaitForSeconds{jingle};
    SoundManager::PauseMusic(false);
    // The instance is looked up again because the sound manager may have gone during the wait.
    if (SoundManager* now = SoundManager::Instance.get()) SoundManager::PlayMusic(now->musicEnemy1);
}

// Reads the saved switches and applies them to icons and volumes. Running it each frame also picks
// up changes made outside this class.
void MainMenuHomeScene::CheckSoundMusic() {
    const bool sound = GlobalValue::isSound();
    const bool music = GlobalValue::isMusic();
    if (soundImage) soundImage->sprite = sound ? soundImageOn : soundImageOff;
    if (musicImage) musicImage->sprite = music ? musicImageOn : musicImageOff;
    SoundManager::SoundVolume(sound ? 1.0f : 0.0f);
    SoundManager* sm = SoundManager::Instance.get();
    // The music level belongs to the sound manager, so without one the volume is 0.
    SoundManager::MusicVolume(music && sm ? sm->musicEnemyVolume : 0.0f);
}

void MainMenuHomeScene::Update() {
    CheckSoundMusic();
    const std::string coins = std::to_string(GlobalValue::SavedCoins());
    for (const Ref<Text>& label : coinTxt)
        if (label) label->text = coins;
    HandleBackKey();
    // Done after the back key, so a shop or map it has just closed takes its dialog along in the
    // same frame.
    if (Shown(objDialogGetCoin) && !Shown(ShopUI)) Show(objDialogGetCoin, false);
    if (Shown(objDialogMap) && !Shown(MapUI)) Show(objDialogMap, false);
}

void MainMenuHomeScene::HandleBackKey() {
    // The promotion dialog answers the key itself; a press taken elsewhere is not seen.
    if (Shown(objQuorvDialog) || !BackKey::Pending()) return;
    // The state is read once, before a branch changes it. One branch at most runs, and the key is
    // taken inside it, so a combination not listed leaves the press pending.
    const bool map = Shown(MapUI), shop = Shown(ShopUI), loading = Shown(Loading);
    const bool quit = Shown(objQuitDialog), modes = Shown(objButtons3);
    // During loading the press is neither used nor taken.
    if (loading) return;
    if (map && !shop && !quit) {
        BackKey::Take();
        CloseMap();
    } else if (shop && !map && !quit) {
        BackKey::Take();
        OpenShop(false);
    } else if (!map && !shop && !quit && modes) {
        BackKey::Take();
        // CloseMap also serves the mode choice: it puts the first two button groups back in place
        // of the third.
        CloseMap();
    } else if (!map && !shop && quit) {
        BackKey::Take();
        SoundManager::ClickBut();
        Show(objButtonMain, true);
        Show(objQuitDialog, false);
    } else if (!map && !shop && !quit && !modes) {
        // With nothing open, the key asks whether to quit.
        BackKey::Take();
        SoundManager::ClickBut();
        Show(objButtonMain, false);
        Show(objQuitDialog, true);
    }
}

// Swaps the first two button groups for the mode buttons; CloseMap reverses it.
void MainMenuHomeScene::ChoiceGameMode() {
    SoundManager::ClickBut();
    Show(objButtons3, true);
    Show(objButtons1, false);
    Show(objButtons2, false);
}

void MainMenuHomeScene::GameMode100Idle(bool open) {
    Store::SetInt("GameMode100Idle", 1);
    OpenMap(open);
    GameEvents::Log("n_100_idle", "100% idle");
}

void MainMenuHomeScene::GameMode50Idle(bool open) {
    Store::SetInt("GameMode100Idle", 0);
    OpenMap(open);
    GameEvents::Log("n_50_idle", "50% idle");
}

void MainMenuHomeScene::GameMode0Idle(bool open) {
    Store::SetInt("GameMode25Idle", 1);
    // The other two modes store 1 and 0 here, so -1 stands for neither.
    Store::SetInt("GameMode100Idle", -1);
    OpenMap(open);
    GameEvents::Log("n_25_idle", "25% idle");
}

void MainMenuHomeScene::OpenMap(bool open) {
    SoundManager::ClickBut();
    // The map itself changes a frame later, while the shop and main buttons are hidden at once.
    StartCoroutine(OpenMapCo(open));
    Show(ShopUI, false);
    Show(objButtonMain, false);
}

Routine MainMenuHomeScene::OpenMapCo(bool open) {
    co_await NextFrame{};
    // The black screen is looked up separately for each call and skipped when there is none.
    if (BlackScreenUI* black = BlackScreenUI::instance.get()) black->Show(kMapFade);
    Show(MapUI, open);
    if (BlackScreenUI* black = BlackScreenUI::instance.get()) black->Hide(kMapFade);
}

void MainMenuHomeScene::CloseMap() {
    SoundManager::ClickBut();
    Show(MapUI, false);
    Show(objButtons1, true);
    Show(objButtons2, true);
    Show(objButtons3, false);
    Show(objButtonMain, true);
}

void MainMenuHomeScene::OpenShop(bool open) {
    Show(ShopUI, open);
    SoundManager::ClickBut();
    // The map is hidden both when the shop opens and when it closes.
    Show(MapUI, false);
    if (open) {
        Show(objButtonMain, false);
        // GameMode::Update picks this up and requests a video if none is loaded or waiting for a
        // retry.
        Store::SetInt("isLoadAdVideo", 1);
    } else {
        Show(objButtonMain, true);
        // Keeps the floating text from staying up after the shop has closed.
        Show(objTextFloating, false);
    }
}

void MainMenuHomeScene::OpenQUORVDialog() {
    SoundManager::ClickBut();
    // While this dialog is shown, HandleBackKey leaves the key to it.
    Show(objQuorvDialog, true);
    Show(objButtonMain, false);
}

void MainMenuHomeScene::QuitYes() {
    Device::Quit();
}

void MainMenuHomeScene::ExitGame() {
    SoundManager::Click();
    Device::Quit();
}

// Has the same effect as the back key while the quit dialog is open.
void MainMenuHomeScene::QuitNo() {
    SoundManager::ClickBut();
    Show(objButtonMain, true);
    Show(objQuitDialog, false);
}

void MainMenuHomeScene::Facebook() {
    SoundManager::Click();
    OpenLink(facebookLink);
}

void MainMenuHomeScene::Twitter() {
    SoundManager::Click();
    OpenLink(twitterLink);
}

void MainMenuHomeScene::TurnSound() {
    const bool on = !GlobalValue::isSound();
    GlobalValue::isSound(on);
    if (soundImage) soundImage->sprite = on ? soundImageOn : soundImageOff;
    // The volume is set before the click below, so switching sound on can be heard; switching it
    // off makes no click.
    SoundManager::SoundVolume(on ? 1.0f : 0.0f);
    if (on) SoundManager::ClickBut();
}

void MainMenuHomeScene::TurnMusic() {
    const bool on = !GlobalValue::isMusic();
    GlobalValue::isMusic(on);
    if (musicImage) musicImage->sprite = on ? musicImageOn : musicImageOff;
    SoundManager* sm = SoundManager::Instance.get();
    SoundManager::MusicVolume(on && sm ? sm->musicEnemyVolume : 0.0f);
}

void MainMenuHomeScene::Tutorial() {
    SoundManager::Click();
    SceneManager::LoadScene("Tutorial");
}

void MainMenuHomeScene::LoadScene(const std::string& name) {
    // Besides showing progress, this panel makes HandleBackKey ignore the back key until the new
    // scene arrives.
    Show(Loading, true);
    StartCoroutine(LoadAsynchronously(name));
}

// The name is taken by value because the coroutine can outlive the caller's string.
Routine MainMenuHomeScene::LoadAsynchronously(std::string name) {
    std::shared_ptr<AsyncOperation> operation = SceneManager::LoadSceneAsync(name);
    // Updates the bar and percentage once a frame until the operation reports that it is done.
    while (!operation->isDone()) {
        ShowLoadingProgress(*operation, slider.get(), progressText.get());
        co_await NextFrame{};
    }
}

VD_REGISTER_COMPONENT(MainMenuHomeScene, Behaviour) {
    using C = MainMenuHomeScene;
    b.staticField("Instance", &C::Instance);
// The registered name is the member's own spelling, so renaming a member changes it as well.
#define VD_FIELD(Name) b.field(#Name, &C::Name)
    VD_FIELD(MapUI);
    VD_FIELD(ShopUI);
    VD_FIELD(Loading);
    VD_FIELD(coinTxt);
    VD_FIELD(soundImage);
    VD_FIELD(musicImage);
    VD_FIELD(soundImageOn);
    VD_FIELD(soundImageOff);
    VD_FIELD(musicImageOn);
    VD_FIELD(musicImageOff);
    VD_FIELD(objQuorvDialog);
    VD_FIELD(objButtonMain);
    VD_FIELD(objQuitDialog);
    VD_FIELD(objTextFloating);
    VD_FIELD(objButtons1);
    VD_FIELD(objButtons2);
    VD_FIELD(objButtons3);
    VD_FIELD(objDialogGetCoin);
    VD_FIELD(objDialogMap);
    VD_FIELD(slider);
    VD_FIELD(progressText);
#undef VD_FIELD
    b.op("ChoiceGameMode", &C::ChoiceGameMode);
    b.op("GameMode100Idle", &C::GameMode100Idle);
    b.op("GameMode50Idle", &C::GameMode50Idle);
    b.op("GameMode0Idle", &C::GameMode0Idle);
    b.op("OpenMap", &C::OpenMap);
    b.op("CloseMap", &C::CloseMap);
    b.op("OpenShop", &C::OpenShop);
    b.op("OpenQUORVDialog", &C::OpenQUORVDialog);
    b.op("QuitYes", &C::QuitYes);
    b.op("QuitNo", &C::QuitNo);
    b.op("ExitGame", &C::ExitGame);
    b.op("Facebook", &C::Facebook);
    b.op("Twitter", &C::Twitter);
    b.op("TurnSound", &C::TurnSound);
    b.op("TurnMusic", &C::TurnMusic);
    b.op("Tutorial", &C::Tutorial);
    b.op("LoadScene", &C::LoadScene);
    b.op("CheckSoundMusic", &C::CheckSoundMusic);
}

}  // namespace vd
