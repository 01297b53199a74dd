/*
 * Spends stored battle items and switches the archers' shot while a countdown runs. Each Active
 * method takes one item through Spend, locks the buttons that would clash, sets a value on
 * ArcherManager and starts CountdownCo, whose End undoes the value and refreshes the buttons.
 * Double and triple share numberArrow, poison and freeze share ability, so one item of each pair
 * can run at the same time as one of the other. The panel itself opens and closes in BoostItem and
 * closes by itself through AutoHideCo.
 */
#include "weapons/boost_item_ui.h"

#include <string>

#include "core/global_value.h"
#include "core/sound_manager.h"
#include "platform/time.h"
#include "weapons/archer_manager.h"

namespace vd {

namespace {
// Item numbers follow the order of the header's Item enum, which is private and out of reach for
// these free functions; whatever is not 0, 1 or 2 counts as freeze. The parallel arrays in the
// methods below rely on the same order.
int Count(int item) {
    switch (item) {
        case 0:
            return GlobalValue::ItemDoubleArrow();
        case 1:
            return GlobalValue::ItemTripleArrow();
        case 2:
            return GlobalValue::ItemPoison();
        default:
            return GlobalValue::ItemFreeze();
    }
}
void SetCount(int item, int n) {
    switch (item) {
        case 0:
            GlobalValue::ItemDoubleArrow(n);
            break;
        case 1:
            GlobalValue::ItemTripleArrow(n);
            break;
        case 2:
            GlobalValue::ItemPoison(n);
            break;
        default:
            GlobalValue::ItemFreeze(n);
            break;
    }
}
// An object under an inactive parent counts as hidden, even if it is active itself.
bool Shown(const Ref<GameObject>& g) {
    return g && g->activeInHierarchy();
}
void Show(const Ref<GameObject>& g, bool on) {
    if (g) g->SetActive(on);
}
AudioClipRef ManagerClip(bool arrowCount) {
    ArcherManager* m = ArcherManager::Instance.get();
    if (!m) return nullptr;
    return arrowCount ? m->switchArrowSound : m->switchAbilitySound;
}
void PlayPauseSound() {
    if (SoundManager* s = SoundManager::Instance.get()) SoundManager::PlaySfx(s->soundPause, 0.75f);
}
}  // namespace

void BoostItemUI::Start() {
    const Ref<Text>* remain[] = {&DA_remainTxt, &TA_remainTxt, &PA_remainTxt, &FA_remainTxt};
    for (int i = 0; i < 4; ++i) {
        if (Text* t = remain[i]->get()) t->text = std::to_string(Count(i));
        RefreshButton(i);
    }
    for (const Ref<GameObject>* icon : {&DA_Icon, &TA_Icon, &PA_Icon, &FA_Icon}) Show(*icon, false);
}

void BoostItemUI::Update() {
    Show(activeIcons, Shown(DA_Icon) || Shown(TA_Icon) || Shown(PA_Icon) || Shown(FA_Icon));
}

// Locks the button at a count of zero, which is what Spend relies on: it subtracts one without a
// test of its own.
void BoostItemUI::RefreshButton(int item) {
    const Ref<Button>* buttons[] = {&DA_Button, &TA_Button, &PA_Button, &FA_Button};
    if (Button* b = buttons[item]->get()) b->interactable = Count(item) > 0;
}

// Plays the use sound and takes one item from the store.
void BoostItemUI::Spend(int item) {
    if (SoundManager* s = SoundManager::Instance.get())
        SoundManager::PlaySfx(s->BTsoundUseBoost, volumeUseBoost);
    const int n = Count(item) - 1;
    SetCount(item, n);
    const Ref<Text>* remain[] = {&DA_remainTxt, &TA_remainTxt, &PA_remainTxt, &FA_remainTxt};
    if (Text* t = remain[item]->get()) t->text = std::to_string(n);
}

// Leaves the triple button alone, so a running double can be raised to triple.
void BoostItemUI::ActiveDoubleArror() {
    Spend(DOUBLE_ARROW);
    if (DA_Button) DA_Button->interactable = false;
    if (ArcherManager* m = ArcherManager::Instance.get())
        m->numberArrow = ARCHER_FIRE_ARROWS::DOUBLE;
    SoundManager::PlaySfx(ManagerClip(true));
    RunTimerAutoHideBoostPanel();
    DoubleArrowTimerCoDo = StartCoroutine(CountdownCo(DOUBLE_ARROW));
}

void BoostItemUI::ActiveTripleArrow() {
    Spend(TRIPLE_ARROW);
    if (TA_Button) TA_Button->interactable = false;
    if (DA_Button) DA_Button->interactable = false;
    if (ArcherManager* m = ArcherManager::Instance.get())
        m->numberArrow = ARCHER_FIRE_ARROWS::TRIPLE;
    SoundManager::PlaySfx(ManagerClip(true));
    RunTimerAutoHideBoostPanel();
    // A double countdown still running would reach End and set one arrow too soon. With the
    // default times, a double started at 0 s would end at 25 s, while a triple started at 10 s
    // runs until 30 s.
    StopCoroutine(DoubleArrowTimerCoDo);
    StartCoroutine(CountdownCo(TRIPLE_ARROW));
}

void BoostItemUI::ActivePoisonArrow() {
    Spend(POISON_ARROW);
    // The ability holds one value, so both buttons lock; with freeze out of reach, no older
    // countdown needs stopping here.
    if (PA_Button) PA_Button->interactable = false;
    if (FA_Button) FA_Button->interactable = false;
    if (ArcherManager* m = ArcherManager::Instance.get()) m->ability = ARCHER_ABILITY::POSION;
    SoundManager::PlaySfx(ManagerClip(false));
    RunTimerAutoHideBoostPanel();
    StartCoroutine(CountdownCo(POISON_ARROW));
}

void BoostItemUI::ActiveFrezzeArrow() {
    Spend(FREEZE_ARROW);
    if (FA_Button) FA_Button->interactable = false;
    if (PA_Button) PA_Button->interactable = false;
    if (ArcherManager* m = ArcherManager::Instance.get()) m->ability = ARCHER_ABILITY::FREEZE;
    SoundManager::PlaySfx(ManagerClip(false));
    RunTimerAutoHideBoostPanel();
    StartCoroutine(CountdownCo(FREEZE_ARROW));
}

Routine BoostItemUI::CountdownCo(int item) {
    float* counters[] = {&DA_TimeCounter, &TA_TimeCounter, &PA_TimeCounter, &FA_TimeCounter};
    const int durations[] = {DA_Time, TA_Time, PA_Time, FA_Time};
    const Ref<GameObject>* icons[] = {&DA_Icon, &TA_Icon, &PA_Icon, &FA_Icon};
    const Ref<Text>* timers[] = {&DA_timerTxt, &TA_timerTxt, &PA_timerTxt, &FA_timerTxt};
    // The double countdown that triple stopped never reaches End, so its icon is hidden here.
    if (item == TRIPLE_ARROW) Show(DA_Icon, false);
    Show(*icons[item], true);
    float& counter = *counters[item];
    counter = static_cast<float>(durations[item]);
    while (counter > 0) {
        counter -= Time::deltaTime();
        // The cast drops the fraction: 25 s reads 24 once the first frame's time is taken off, and
        // a last step slightly below zero still reads 0.
        if (Text* t = timers[item]->get()) t->text = std::to_string(static_cast<int>(counter));
        co_await NextFrame{};
    }
    End(item);
}

// Restores just the half of the shot this item changed, so a poison countdown that ends leaves
// double or triple arrows running. Buttons go through RefreshButton rather than straight back on,
// since the item spent may have been the last.
void BoostItemUI::End(int item) {
    ArcherManager* m = ArcherManager::Instance.get();
    switch (item) {
        case DOUBLE_ARROW:
            Show(DA_Icon, false);
            RefreshButton(DOUBLE_ARROW);
            break;
        case TRIPLE_ARROW:
            Show(TA_Icon, false);
            RefreshButton(TRIPLE_ARROW);
            RefreshButton(DOUBLE_ARROW);
            break;
        case POISON_ARROW:
            Show(PA_Icon, false);
            RefreshButton(POISON_ARROW);
            RefreshButton(FREEZE_ARROW);
            break;
        default:
            Show(FA_Icon, false);
            RefreshButton(POISON_ARROW);
            RefreshButton(FREEZE_ARROW);
            break;
    }
    const bool arrowCount = item == DOUBLE_ARROW || item == TRIPLE_ARROW;
    if (m) {
        if (arrowCount)
            m->numberArrow = ARCHER_FIRE_ARROWS::ONE;
        else
            m->ability = ARCHER_ABILITY::NONE;
    }
    SoundManager::PlaySfx(ManagerClip(arrowCount));
}

void BoostItemUI::BoostItem() {
    // With one of these menus up the toggle does nothing, neither sound nor tutorial step.
    if (Shown(objMenuPause) || Shown(objMenuPotions) || Shown(objMenuExtra) ||
        Shown(objMenuLegendary))
        return;
    if (boostItemAnim && boostItemAnim->GetBool("show")) {
        HideBoostPanel();
        // Without this the pending hide would fire on the closed panel and play the sound again.
        StopCoroutine(BoostItemHideCoDo);
    } else {
        PlayPauseSound();
        if (boostItemAnim) boostItemAnim->SetBool("show", true);
        if (boostButtonAnim) boostButtonAnim->SetBool("on", true);
        RunTimerAutoHideBoostPanel();
    }
    // A toggle with the tutorial picture up also ends the tutorial and sets time running at normal
    // speed.
    if (objTuorial && Shown(objTutorialImge)) {
        Time::setTimeScale(1);
        objTuorial->SetActive(false);
    }
}

void BoostItemUI::HideBoostPanel() {
    PlayPauseSound();
    if (boostItemAnim) boostItemAnim->SetBool("show", false);
    if (boostButtonAnim) boostButtonAnim->SetBool("on", false);
}

// Restarts the wait: with the default of 3 s, opening the panel at 0 s and using an item at 2 s
// closes it at 5 s.
void BoostItemUI::RunTimerAutoHideBoostPanel() {
    StopCoroutine(BoostItemHideCoDo);
    BoostItemHideCoDo = StartCoroutine(AutoHideCo());
}

Routine BoostItemUI::AutoHideCo() {
    co_await WaitForSeconds{boostItemautoHide};
    HideBoostPanel();
}

// The two Coroutine handles are not registered; they hold running state only.
VD_REGISTER_COMPONENT(BoostItemUI, Behaviour) {
    using C = BoostItemUI;
    b.field("DA_remainTxt", &C::DA_remainTxt);
    b.field("TA_remainTxt", &C::TA_remainTxt);
    b.field("PA_remainTxt", &C::PA_remainTxt);
    b.field("FA_remainTxt", &C::FA_remainTxt);
    b.field("DA_Button", &C::DA_Button);
    b.field("TA_Button", &C::TA_Button);
    b.field("PA_Button", &C::PA_Button);
    b.field("FA_Button", &C::FA_Button);
    b.field("DA_Icon", &C::DA_Icon);
    b.field("TA_Icon", &C::TA_Icon);
    b.field("PA_Icon", &C::PA_Icon);
    b.field("FA_Icon", &C::FA_Icon);
    b.field("DA_timerTxt", &C::DA_timerTxt);
    b.field("TA_timerTxt", &C::TA_timerTxt);
    b.field("PA_timerTxt", &C::PA_timerTxt);
    b.field("FA_timerTxt", &C::FA_timerTxt);
    b.field("DA_Time", &C::DA_Time);
    b.field("TA_Time", &C::TA_Time);
    b.field("PA_Time", &C::PA_Time);
    b.field("FA_Time", &C::FA_Time);
    b.field("DA_TimeCounter", &C::DA_TimeCounter);
    b.field("TA_TimeCounter", &C::TA_TimeCounter);
    b.field("PA_TimeCounter", &C::PA_TimeCounter);
    b.field("FA_TimeCounter", &C::FA_TimeCounter);
    b.field("boostItemAnim", &C::boostItemAnim);
    b.field("boostButtonAnim", &C::boostButtonAnim);
    b.field("boostItemautoHide", &C::boostItemautoHide);
    b.field("activeIcons", &C::activeIcons);
    b.field("objTuorial", &C::objTuorial);
    b.field("objTutorialImge", &C::objTutorialImge);
    b.field("objMenuPause", &C::objMenuPause);
    b.field("objMenuPotions", &C::objMenuPotions);
    b.field("objMenuExtra", &C::objMenuExtra);
    b.field("objMenuLegendary", &C::objMenuLegendary);
    b.field("volumeUseBoost", &C::volumeUseBoost);
    b.op("ActiveDoubleArror", &C::ActiveDoubleArror);
    b.op("ActiveTripleArrow", &C::ActiveTripleArrow);
    b.op("ActivePoisonArrow", &C::ActivePoisonArrow);
    b.op("ActiveFrezzeArrow", &C::ActiveFrezzeArrow);
    b.op("BoostItem", &C::BoostItem);
    b.op("HideBoostPanel", &C::HideBoostPanel);
    b.op("RunTimerAutoHideBoostPanel", &C::RunTimerAutoHideBoostPanel);
}

}  // namespace vd
