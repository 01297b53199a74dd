/*
 * Drives the panels of a battle scene from the opening banner to the way out. Awake hides the main
 * ones and prepares the stored purchase values; Start runs a routine that shows the banner, then
 * the HUD, and starts the game. Update hands a back key press to the first open panel in a fixed
 * order, or to Pause. Pausing and the purchase panels both stop the global time scale, so each
 * checks the other and the tutorial first. A win or loss swaps the HUD for an end panel after a
 * delay, and leaving goes through one asynchronous load.
 */
#include "battle_ui/menu_manager.h"

#include <memory>

#include "core/back_key.h"
#include "core/game_manager.h"
#include "core/global_value.h"
#include "core/loading_progress.h"
#include "core/sound_manager.h"
#include "core/tutorial_hold.h"
#include "platform/device.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/time.h"

namespace vd {

Ref<MenuManager> MenuManager::Instance;

namespace {
constexpr const char* kHomeScene = "Menu";
constexpr float kBannerTime = 1.0f;
// Seconds between the HUD's going and the end panel's coming.
constexpr float kVictoryDelay = 2.0f;
constexpr float kDefeatDelay = 1.5f;

// False for an unset reference, and for an object that is itself on but sits under a hidden
// parent.
bool Shown(const Ref<GameObject>& go) {
    return go && go->activeInHierarchy();
}

void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void PlayPauseSound() {
    if (SoundManager* sm = SoundManager::Instance.get()) SoundManager::PlaySfx(sm->soundPause);
}

// Set by the fire booster while it burns; its loop sound follows the pause.
bool FireBurning() {
    return Store::GetInt("objSpecialFire", 0) == 1;
}

void PauseMusicSource(bool pause) {
    SoundManager* sm = SoundManager::Instance.get();
    AudioSource* music = sm ? sm->musicAudio.get() : nullptr;
    if (!music) return;
    if (pause)
        music->Pause();
    else
        music->UnPause();
}

// Writes 1, the value of an increase not yet bought, only where nothing is stored, so a purchase
// from an earlier battle survives.
void WriteDefaultOne(const char* key) {
    if (!Store::HasKey(key)) Store::SetInt(key, 1);
}

// A bought increase (stored factor above 1) cannot be bought again.
void MarkBought(const char* key, const Ref<Button>& button, const Ref<Text>& label) {
    if (Store::GetInt(key, 1) <= 1) return;
    if (button) button->interactable = false;
    if (label) label->text = "DONE";
}
}  // namespace

void MenuManager::Awake() {
    Instance = this;
    // Whatever state the scene was saved in, the battle begins with these hidden; OpeningCo brings
    // up the banner and the HUD in turn.
    for (const Ref<GameObject>* panel : {&StartUI, &UI, &VictotyUI, &FailUI, &PauseUI, &LoadingUI})
        Show(*panel, false);
    // The panels are already hidden by now, so the search has to take in inactive objects.
    uiControl = GetComponentInChildren<UI_UI>(true);
    if (Device::platform() == RuntimePlatform::Android) isAndroidDevice = true;
    PreparePurchases();
}

// Treats two kinds of stored values differently: increases are kept and only given a default,
// while potion values are overwritten each time the scene wakes. A stored increase of 2, say,
// stays 2 and its button is turned off with the label "DONE".
void MenuManager::PreparePurchases() {
    for (const char* key :
         {"isIncreasesWeapons", "isIncreasesBigBall", "isIncreasesFire", "isIncreasesDamage"})
        WriteDefaultOne(key);
    // Potions last one battle.
    Store::SetInt("isPotionDamage", 0);
    Store::SetInt("lifeStealX", 1);
    MarkBought("isIncreasesDamage", buttonExtraDamage, textExtraDamage);
    MarkBought("isIncreasesFire", buttonExtraFire, textExtraFire);
    MarkBought("isIncreasesBigBall", buttonExtraBigBall, textExtraBigBall);
    MarkBought("isIncreasesWeapons", buttonExtraWeapons, textExtraWeapons);
    for (const char* key : {"isIncreasesArcher", "isIncreasesCannon", "isIncreasesPoison"})
        WriteDefaultOne(key);
    Store::SetInt("isPotionDamage2", 0);
    Store::SetInt("isPotionDamage3", 0);
    MarkBought("isIncreasesArcher", buttonLegendaryArcher, textLegendaryArcher);
    MarkBought("isIncreasesCannon", buttonLegendaryCannon, textLegendaryCannon);
    MarkBought("isIncreasesPoison", buttonLegendaryPoison, textLegendaryPoison);
}

void MenuManager::Start() {
    StartCoroutine(OpeningCo());
}

Routine MenuManager::OpeningCo() {
    const bool sound = GlobalValue::isSound();
    const bool music = GlobalValue::isMusic();
    if (soundImage) soundImage->sprite = sound ? soundImageOn : soundImageOff;
    if (musicImage) musicImage->sprite = music ? musicImageOn : musicImageOff;
    // The effects output is silenced too: some effects play whatever the switch says.
    if (!sound) SoundManager::SoundVolume(0);
    if (!music) SoundManager::MusicVolume(0);
    Show(StartUI, true);
    co_await WaitForSeconds{kBannerTime};
    Show(StartUI, false);
    Show(UI, true);
    // Both values must have been written elsewhere: an absent key reads 0, which matches neither 1
    // nor -1, so the hint stays hidden by default.
    if (objTutorial25Idle && Store::GetInt("GameMode25Idle", 0) == 1 &&
        Store::GetInt("GameMode100Idle", 0) == -1)
        Show(objTutorial25Idle, true);
    // Comes last, so the battle starts only once the banner is gone and the HUD is up.
    if (GameManager* gm = GameManager::Instance.get()) gm->StartGame();
}

void MenuManager::Update() {
    // Read again each frame, so coins gained while an end panel is up show at once.
    if (FailUI && (Shown(FailUI) || Shown(VictotyUI)) && textCoin)
        textCoin->text = std::to_string(GlobalValue::SavedCoins());

    // One case per key press, so closing a panel never pauses in the same frame; a press the
    // not-enough-coins panel took is not seen here.
    if (BackKey::Take()) {
        // The first match wins, so one press closes one panel. The purchase panels must come
        // before the last case, because Pause refuses while one of them shows.
        if (Shown(objPotionsPanel)) {
            OpenPotionsPanel(false);
        } else if (Shown(objExtraPanel)) {
            OpenExtraPanel(false);
        } else if (Shown(objLegendaryPanel)) {
            OpenLegendaryPanel(false);
        } else if (Shown(objShop)) {
            OpenShop(false);
        } else if (!Shown(FailUI) && !Shown(StartUI) && !Shown(VictotyUI) && !Shown(LoadingUI)) {
            // Pause is a toggle, so the key also closes the pause panel. During the banner, after
            // the end and while loading it does nothing.
            Pause();
        }
    }

    // These dialogs go with the panel they were opened over: the first with the shop, the second
    // with the last purchase panel.
    if (Shown(objDialogGetCoin1) && !Shown(objShop)) Show(objDialogGetCoin1, false);
    if (Shown(objDialogGetCoin2) && !AnyPurchasePanelShown()) Show(objDialogGetCoin2, false);
}

void MenuManager::OnEnable() {
    // Attached only while enabled, so the link is not left pointing at a HUD that has gone.
    BattleHudLink::Attach(this);
}

void MenuManager::OnDisable() {
    BattleHudLink::Detach(this);
    // The time scale is global: leaving the scene from a paused state would otherwise start the
    // next one frozen.
    Time::setTimeScale(1);
}

void MenuManager::UpdateHealthbar(float currentHealth, float maxHealth) {
    if (uiControl) uiControl->UpdateHealthbar(currentHealth, maxHealth);
}

void MenuManager::UpdateEnemyWavePercent(float currentSpawn, float maxValue) {
    if (uiControl) uiControl->UpdateEnemyWavePercent(currentSpawn, maxValue);
}

bool MenuManager::AnyPurchasePanelShown() const {
    return Shown(objPotionsPanel) || Shown(objExtraPanel) || Shown(objLegendaryPanel);
}

// True while a tutorial holds the game or its image is on screen. Pause and the opening of
// purchase panels ask this before they change the time scale.
bool MenuManager::TutorialUp() const {
    return TutorialHold::Held() || (objTutorial && Shown(objTutorialImage) && Shown(objTutorial));
}

// Toggles between running and stopped. It is refused silently while a purchase panel shows, since
// resuming would run the game behind that panel, and once the stored isGameEnd is no longer 0.
void MenuManager::Pause() {
    if (AnyPurchasePanelShown() || Store::GetInt("isGameEnd", 0) != 0) return;
    // Heard even when the tutorial refuses below.
    PlayPauseSound();
    // Resuming here would end a tutorial's stop without its answer.
    if (TutorialUp()) return;
    // The time scale itself is the state, with no separate flag: any value but 1 counts as stopped
    // and makes this press a resume.
    if (Time::timeScale() != 1) {
        Time::setTimeScale(1);
        Show(PauseUI, false);
        PauseMusicSource(false);
        // The loop was stopped on pausing, so it is started again, but only if the fire still
        // burns.
        if (FireBurning()) SoundManager::PlayFire();
    } else {
        Time::setTimeScale(0);
        Show(PauseUI, true);
        PauseMusicSource(true);
        if (FireBurning()) SoundManager::StopFire();
    }
}

// Shared by the three purchase panels. At most one may be open, and none over the pause panel,
// because closing sets the time scale to 1 and would resume the game under whatever else is still
// showing.
void MenuManager::OpenPurchasePanel(const Ref<GameObject>& panel, const Ref<GameObject>& other1,
                                    const Ref<GameObject>& other2, bool open) {
    // Without its panel nothing would show while time stands still.
    if (!panel || Shown(PauseUI) || Shown(other1) || Shown(other2)) return;
    // Closing resumes the game, which must not end a tutorial's stop without its answer, nor
    // come from a panel that was not open.
    if (open ? TutorialUp() : !Shown(panel)) return;
    // Played after the checks, so a refused call makes no sound, unlike a Pause refused by the
    // tutorial.
    PlayPauseSound();
    if (open) {
        // Lets the advertising service load a rewarded video while the panel shows.
        Store::SetInt("isLoadAdVideo", 1);
        Time::setTimeScale(0);
        Show(panel, true);
    } else {
        Time::setTimeScale(1);
        Show(panel, false);
    }
}

// This and the next two differ only in which panel they move; the other two are passed as the ones
// that block it.
void MenuManager::OpenPotionsPanel(bool open) {
    OpenPurchasePanel(objPotionsPanel, objExtraPanel, objLegendaryPanel, open);
}

void MenuManager::OpenExtraPanel(bool open) {
    OpenPurchasePanel(objExtraPanel, objPotionsPanel, objLegendaryPanel, open);
}

void MenuManager::OpenLegendaryPanel(bool open) {
    OpenPurchasePanel(objLegendaryPanel, objPotionsPanel, objExtraPanel, open);
}

// Swaps the end panels' buttons for the shop and back. A call that would change nothing returns
// before the click sound. The time scale is left alone, unlike with the purchase panels.
void MenuManager::OpenShop(bool open) {
    // Without a shop the end panel keeps its buttons.
    if (!objShop || open == Shown(objShop)) return;
    if (open) {
        Store::SetInt("isLoadAdVideo", 1);
        Show(objShop, true);
        // Both groups are switched together, so it need not know which end panel is up.
        Show(objFailButtons, false);
        Show(objVictoryButtons, false);
    } else {
        Show(objShop, false);
        Show(objFailButtons, true);
        Show(objVictoryButtons, true);
        // The shop's floating text must not stay behind on the end panel.
        Show(objTextFloating, false);
    }
    SoundManager::ClickBut();
}

void MenuManager::TurnSound() {
    const bool on = !GlobalValue::isSound();
    GlobalValue::isSound(on);
    if (soundImage) soundImage->sprite = on ? soundImageOn : soundImageOff;
    SoundManager::SoundVolume(on ? 1.0f : 0.0f);
    // The fire loop has a volume of its own, which the line above does not cover.
    SoundManager::SoundVolumeFire(on ? 1.0f : 0.0f);
}

void MenuManager::TurnMusic() {
    const bool on = !GlobalValue::isMusic();
    GlobalValue::isMusic(on);
    if (musicImage) musicImage->sprite = on ? musicImageOn : musicImageOff;
    SoundManager* sm = SoundManager::Instance.get();
    // Music comes back at the sound manager's own battle level, not at full volume; without a
    // manager it is set to 0.
    SoundManager::MusicVolume(on && sm ? sm->musicEnemyVolume : 0.0f);
}

void MenuManager::ISuccess() {
    StartCoroutine(VictoryCo());
}

void MenuManager::IGameOver() {
    StartCoroutine(GameOverCo());
}

Routine MenuManager::VictoryCo() {
    // Hiding the HUD at once also disables the speed button in it, which takes the chosen speed
    // out of force before the wait begins.
    Show(UI, false);
    co_await WaitForSeconds{kVictoryDelay};
    Show(VictotyUI, true);
}

Routine MenuManager::GameOverCo() {
    Show(UI, false);
    co_await WaitForSeconds{kDefeatDelay};
    Show(FailUI, true);
}

void MenuManager::LoadHomeMenuScene() {
    Leave(kHomeScene);
}

void MenuManager::RestarLevel() {
    Leave(SceneManager::ActiveSceneName());
}

void MenuManager::LoadNextLevel() {
    // Level scenes are named by their number. With maxLevel 10, finishing level 4 loads scene "5",
    // while finishing level 10 goes to the home scene and leaves the number as it is.
    if (GlobalValue::levelPlaying >= maxLevel) {
        // Tells the home scene to open the map on its last world.
        Store::SetInt("isFnishAndGoToNextGame", 1);
        Leave(kHomeScene);
        return;
    }
    // Raised before leaving, so the next scene already finds its own number here.
    ++GlobalValue::levelPlaying;
    Leave(std::to_string(GlobalValue::levelPlaying));
}

void MenuManager::Leave(const std::string& sceneName) {
    SoundManager::ClickBut();
    StartCoroutine(LoadAsynchronously(sceneName));
}

// The name is taken by value because the routine outlives its caller: LoadNextLevel passes a
// temporary string, and a reference to it would dangle after the first wait.
Routine MenuManager::LoadAsynchronously(std::string name) {
    Show(LoadingUI, true);
    std::shared_ptr<AsyncOperation> operation = SceneManager::LoadSceneAsync(name);
    // The loaded scene replaces this one, which ends the routine.
    while (!operation->isDone()) {
        ShowLoadingProgress(*operation, slider.get(), progressText.get());
        co_await NextFrame{};
    }
}

VD_REGISTER_COMPONENT(MenuManager, Behaviour) {
    using C = MenuManager;
    b.staticField("Instance", &C::Instance);
// Registers each field under its member's exact spelling, so renaming a member, even to correct
// it, also changes the name the field is known by.
#define VD_FIELD(Name) b.field(#Name, &C::Name)
    VD_FIELD(StartUI);
    VD_FIELD(UI);
    VD_FIELD(VictotyUI);
    VD_FIELD(FailUI);
    VD_FIELD(PauseUI);
    VD_FIELD(LoadingUI);
    VD_FIELD(soundImage);
    VD_FIELD(musicImage);
    VD_FIELD(soundImageOn);
    VD_FIELD(soundImageOff);
    VD_FIELD(musicImageOn);
    VD_FIELD(musicImageOff);
    VD_FIELD(objTutorial);
    VD_FIELD(objTutorialImage);
    VD_FIELD(objShop);
    VD_FIELD(objFailButtons);
    VD_FIELD(objVictoryButtons);
    VD_FIELD(objTextFloating);
    VD_FIELD(textCoin);
    VD_FIELD(uiControl);
    VD_FIELD(maxLevel);
    VD_FIELD(objPotionsPanel);
    VD_FIELD(objExtraPanel);
    VD_FIELD(objLegendaryPanel);
    VD_FIELD(isAndroidDevice);
    VD_FIELD(objTutorial25Idle);
    VD_FIELD(volumeUseBoost);
    VD_FIELD(buttonExtraDamage);
    VD_FIELD(buttonExtraFire);
    VD_FIELD(buttonExtraBigBall);
    VD_FIELD(buttonExtraWeapons);
    VD_FIELD(buttonLegendaryArcher);
    VD_FIELD(buttonLegendaryCannon);
    VD_FIELD(buttonLegendaryPoison);
    VD_FIELD(textExtraDamage);
    VD_FIELD(textExtraFire);
    VD_FIELD(textExtraBigBall);
    VD_FIELD(textExtraWeapons);
    VD_FIELD(textLegendaryArcher);
    VD_FIELD(textLegendaryCannon);
    VD_FIELD(textLegendaryPoison);
    VD_FIELD(objDialogGetCoin1);
    VD_FIELD(objDialogGetCoin2);
    VD_FIELD(slider);
    VD_FIELD(progressText);
#undef VD_FIELD
    b.op("UpdateHealthbar", &C::UpdateHealthbar);
    b.op("UpdateEnemyWavePercent", &C::UpdateEnemyWavePercent);
    b.op("Pause", &C::Pause);
    b.op("OpenPotionsPanel", &C::OpenPotionsPanel);
    b.op("OpenExtraPanel", &C::OpenExtraPanel);
    b.op("OpenLegendaryPanel", &C::OpenLegendaryPanel);
    b.op("OpenShop", &C::OpenShop);
    b.op("TurnSound", &C::TurnSound);
    b.op("TurnMusic", &C::TurnMusic);
    b.op("LoadHomeMenuScene", &C::LoadHomeMenuScene);
    b.op("RestarLevel", &C::RestarLevel);
    b.op("LoadNextLevel", &C::LoadNextLevel);
    b.op("BuyPotion", &C::BuyPotion);
    b.op("BuyPotionLifeSteal2x", &C::BuyPotionLifeSteal2x);
    b.op("BuyPotionLifeSteal4x", &C::BuyPotionLifeSteal4x);
    b.op("BuyPotionDamage", &C::BuyPotionDamage);
    b.op("BuyIncreasesWeapons", &C::BuyIncreasesWeapons);
    b.op("BuyIncreasesBigBall", &C::BuyIncreasesBigBall);
    b.op("BuyIncreasesFire", &C::BuyIncreasesFire);
    b.op("BuyIncreasesDamage", &C::BuyIncreasesDamage);
    b.op("BuyPotionDamage2", &C::BuyPotionDamage2);
    b.op("BuyPotionDamage3", &C::BuyPotionDamage3);
    b.op("BuyIncreasesArcher", &C::BuyIncreasesArcher);
    b.op("BuyIncreasesCannon", &C::BuyIncreasesCannon);
    b.op("BuyIncreasesPoison", &C::BuyIncreasesPoison);
    DeclareListenerOps(b);
}

}  // namespace vd
