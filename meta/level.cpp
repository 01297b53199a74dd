/*
 * Paints one map button from the saved progress and starts its level when pressed. InitLevel
 * compares the button's number with the highest level passed and picks the locked, next or passed
 * look; Update repeats this while an unlock flag is raised. Play records the level and hands a
 * scene name to the home scene. The world saved as "currentWord" tells the map which page to open.
 */
#include "meta/level.h"

#include "core/global_value.h"
#include "core/sound_manager.h"
#include "meta/main_menu_home_scene.h"
#include "platform/store.h"

namespace vd {

namespace {
void Show(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void Level::Start() {
    InitLevel();
}

void Level::Update() {
    // MapControllerUI lowers the flag, not this method: the first button to clear it would leave
    // the others out of date.
    if (Store::GetInt("isUpdateLevelUnlock", 0) == 1) InitLevel();
}

void Level::InitLevel() {
    if (GlobalValue::finishGameAtLevel < level) {
        gameObject()->SetActive(false);
        return;
    }
    const std::string number = std::to_string(level);
    if (numberTxt) numberTxt->text = number;
    // The scene is named after the number, so level 12 loads "12" and a value set earlier is
    // replaced.
    levelSceneName = number;
    const int pass = GlobalValue::LevelPass();
    // With 4 levels passed, 1 to 5 are open and 6 is locked unless isUnlock is set.
    const bool open = isUnlock || pass + 1 >= level;
    const int stars = GlobalValue::LevelStar(level);
    Show(star1, stars > 0 && open);
    Show(star2, stars > 1 && open);
    Show(star3, stars > 2 && open);
    // Everything is hidden first, so a repeated call leaves no trace of the earlier state.
    Show(imgLock, false);
    Show(imgOpen, false);
    Show(imgPass, false);
    Show(starGroup, false);
    if (open) {
        if (pass + 1 == level) {
            Show(imgOpen, true);
            Store::SetInt("currentWord", world);
        } else {
            Show(imgPass, true);
            Show(starGroup, true);
        }
    } else {
        Show(imgLock, true);
    }
    if (Button* button = GetComponent<Button>()) button->interactable = open;
    if (world == 1 && level == 1) {
        Show(star1, true);
        Show(star2, true);
        Show(star3, true);
    }
    // With all 70 levels passed no button is next, so this stores the page instead; the map clamps
    // it to one that exists.
    if (pass == maxLevel) Store::SetInt("currentWord", worldComimgSoon);
}

void Level::Play() {
    GlobalValue::levelPlaying = level;
    Store::SetInt("currentWord", world);
    SoundManager::Click();
    Show(objParticle1, false);
    Show(objParticle2, false);
    if (MainMenuHomeScene* home = MainMenuHomeScene::Instance.get())
        home->LoadScene(levelSceneName);
}

// Unlike the other overload, this one leaves the stored world alone.
void Level::Play(std::string _levelSceneName) {
    SoundManager::Click();
    GlobalValue::levelPlaying = level;
    if (MainMenuHomeScene* home = MainMenuHomeScene::Instance.get())
        home->LoadScene(_levelSceneName);
}

VD_REGISTER_COMPONENT(Level, Behaviour) {
    using C = Level;
#define VD_FIELD(Name) b.field(#Name, &C::Name)
    VD_FIELD(levelSceneName);
    VD_FIELD(world);
    VD_FIELD(level);
    VD_FIELD(isUnlock);
    VD_FIELD(numberTxt);
    VD_FIELD(imgLock);
    VD_FIELD(imgOpen);
    VD_FIELD(imgPass);
    VD_FIELD(starGroup);
    VD_FIELD(star1);
    VD_FIELD(star2);
    VD_FIELD(star3);
    VD_FIELD(objParticle1);
    VD_FIELD(objParticle2);
    VD_FIELD(maxLevel);
    VD_FIELD(worldComimgSoon);
#undef VD_FIELD
    // The casts choose between the overloads, which share one registered name.
    b.op("Play", static_cast<void (C::*)()>(&C::Play));
    b.op("Play", static_cast<void (C::*)(std::string)>(&C::Play));
    b.op("InitLevel", &C::InitLevel);
}

}  // namespace vd
