// The battle screen's menu controller: start banner, HUD, pause, victory and defeat panels,
// the battle shop and purchase panels, the back key, sound switches and leaving the battle.
#pragma once

#include <string>

#include "battle_ui/ui_ui.h"
#include "core/battle_hud_link.h"
#include "core/i_listener.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace vd {

// One per battle scene, on the canvas above the HUD. The pause state is the time scale.
// A panel counts as shown when it is active in the hierarchy. While enabled it is the display
// of the battle numbers core reports.
class MenuManager : public Behaviour, public IListener, public IBattleHud {
    VD_COMPONENT(MenuManager)
  public:
    // The newest menu controller created.
    static Ref<MenuManager> Instance;

    Ref<GameObject> StartUI;
    // The in-battle HUD layer.
    Ref<GameObject> UI;
    Ref<GameObject> VictotyUI;
    Ref<GameObject> FailUI;
    Ref<GameObject> PauseUI;
    Ref<GameObject> LoadingUI;
    // Pictures of the sound and music toggles, and what they show.
    Ref<Image> soundImage;
    Ref<Image> musicImage;
    SpriteRef soundImageOn;
    SpriteRef soundImageOff;
    SpriteRef musicImageOn;
    SpriteRef musicImageOff;
    // While both are shown, pausing and resuming are refused.
    Ref<GameObject> objTutorial;
    Ref<GameObject> objTutorialImage;
    Ref<GameObject> objShop;
    // Hidden while the shop shows.
    Ref<GameObject> objFailButtons;
    Ref<GameObject> objVictoryButtons;
    Ref<GameObject> objTextFloating;
    // The saved coins, kept current while an end panel shows.
    Ref<Text> textCoin;
    // Found below this object on creation.
    Ref<UI_UI> uiControl;
    // From the last level, "next" goes home.
    int maxLevel = 70;
    Ref<GameObject> objPotionsPanel;
    Ref<GameObject> objExtraPanel;
    Ref<GameObject> objLegendaryPanel;
    bool isAndroidDevice = false;
    // Hint for the "25% idle" mode, shown when the battle starts.
    Ref<GameObject> objTutorial25Idle;
    // Volume of the sound of a bought potion.
    float volumeUseBoost = 0.6f;
    // The permanent increases of the purchase panels and their labels.
    Ref<Button> buttonExtraDamage;
    Ref<Button> buttonExtraFire;
    Ref<Button> buttonExtraBigBall;
    Ref<Button> buttonExtraWeapons;
    Ref<Button> buttonLegendaryArcher;
    Ref<Button> buttonLegendaryCannon;
    Ref<Button> buttonLegendaryPoison;
    Ref<Text> textExtraDamage;
    Ref<Text> textExtraFire;
    Ref<Text> textExtraBigBall;
    Ref<Text> textExtraWeapons;
    Ref<Text> textLegendaryArcher;
    Ref<Text> textLegendaryCannon;
    Ref<Text> textLegendaryPoison;
    // Get-coins dialogs over the shop and over the purchase panels.
    Ref<GameObject> objDialogGetCoin1;
    Ref<GameObject> objDialogGetCoin2;
    // Loading progress bar and its percentage.
    Ref<Slider> slider;
    Ref<Text> progressText;

    // Passed on to the HUD.
    void UpdateHealthbar(float currentHealth, float maxHealth) override;
    void UpdateEnemyWavePercent(float currentSpawn, float maxValue) override;

    // Pauses or resumes; refused while a purchase panel shows or once the battle has ended.
    void Pause();
    void OpenPotionsPanel(bool open);
    void OpenExtraPanel(bool open);
    void OpenLegendaryPanel(bool open);
    // The battle shop, opened from the end panels; leaves the time scale alone.
    void OpenShop(bool open);
    void TurnSound();
    void TurnMusic();
    void LoadHomeMenuScene();
    void RestarLevel();
    void LoadNextLevel();

    // In-battle purchases for saved coins. A potion resumes the game and hides its panel; an
    // increase is bought for good and its button `obj` turns to "DONE".
    void BuyPotion(int value);
    void BuyPotionLifeSteal2x();
    void BuyPotionLifeSteal4x();
    void BuyPotionDamage();
    void BuyIncreasesWeapons(GameObject* obj);
    void BuyIncreasesBigBall(GameObject* obj);
    void BuyIncreasesFire(GameObject* obj);
    void BuyIncreasesDamage(GameObject* obj);
    void BuyPotionDamage2();
    void BuyPotionDamage3();
    void BuyIncreasesArcher(GameObject* obj);
    void BuyIncreasesCannon(GameObject* obj);
    void BuyIncreasesPoison(GameObject* obj);

    void IPlay() override {}
    // Shows the victory panel after a delay.
    void ISuccess() override;
    void IPause() override {}
    void IUnPause() override {}
    // Shows the defeat panel after a delay.
    void IGameOver() override;
    void IOnRespawn() override {}
    void IOnStopMovingOn() override {}
    void IOnStopMovingOff() override {}

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void PreparePurchases();
    void OpenPurchasePanel(const Ref<GameObject>& panel, const Ref<GameObject>& other1,
                           const Ref<GameObject>& other2, bool open);
    bool AnyPurchasePanelShown() const;
    // A tutorial holds the game stopped until its own answer.
    bool TutorialUp() const;
    void Leave(const std::string& sceneName);

    Routine OpeningCo();
    Routine VictoryCo();
    Routine GameOverCo();
    Routine LoadAsynchronously(std::string name);
};

}  // namespace vd
