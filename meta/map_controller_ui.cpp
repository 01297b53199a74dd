/*
 * Turns the pages of the world map and handles unlocking levels in bulk. The page is held twice,
 * as the index currentPos and as the offset newPosX, which is -step times the index; the two must
 * change together. OnEnable opens the stored world, and buttons or swipes call Next and Pre. A
 * turn updates both values, fades to black, moves the map and fades back, with allowPressButton
 * false throughout. Unlocking writes progress and raises a flag that level buttons poll.
 */
#include "meta/map_controller_ui.h"

#include <algorithm>
#include <string>

#include "core/black_screen_ui.h"
#include "core/game_events.h"
#include "core/global_value.h"
#include "core/sound_manager.h"
#include "platform/input.h"
#include "platform/store.h"

namespace vd {

namespace {
// Seconds for each fade, and also the wait before the map moves under the black.
constexpr float kPageFade = 0.15f;
constexpr int kUnlockBlocks = 6;
const Color kDotColor{1, 1, 1, 0.5f};
const Color kCurrentDotColor{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};

void ShowBlack(float t) {
    if (BlackScreenUI* black = BlackScreenUI::instance.get()) black->Show(t);
}

void HideBlack(float t) {
    if (BlackScreenUI* black = BlackScreenUI::instance.get()) black->Hide(t);
}

void Restart(const Ref<ParticleSystem>& on, const Ref<ParticleSystem>& off) {
    if (off) off->Stop();
    if (on) {
        on->Stop();
        // Clear removes particles still in the air, so the effect restarts from empty.
        on->Clear();
        on->Play();
    }
}
}  // namespace

void MapControllerUI::Awake() {
    DisableButtonUnlockLevel();
}

void MapControllerUI::OnEnable() {
    // A page turn cut short by closing the map must not leave paging switched off.
    allowPressButton = true;
    // Chosen afresh on each opening, so the map follows progress made since the last one.
    SetCurrentMap();
}

void MapControllerUI::OnDisable() {
    // Closing the map ends a page turn's routine between its fades: clear its black.
    if (!allowPressButton) {
        if (BlackScreenUI* black = BlackScreenUI::instance.get()) black->Clear();
        allowPressButton = true;
    }
}

int MapControllerUI::PageCount() const {
    // Never below 1, because std::clamp with an upper bound of PageCount() - 1 needs that bound to
    // be at least 0. With 8 blocks and 7 dots there are 7 pages.
    return std::max(1, std::min(howManyBlocks, static_cast<int>(Dots.size())));
}

float MapControllerUI::LastPageX() const {
    // With 3 blocks and a step of 100 this is -200; pages to the right have negative offsets.
    return -step * static_cast<float>(std::max(0, howManyBlocks - 1));
}

void MapControllerUI::SetCurrentMap() {
    // Back to the first page, because SetCurrentWorld moves relative to the current one.
    newPosX = 0;
    currentPos = 0;
    int world;
    if (Store::GetInt("isFnishAndGoToNextGame", 0) == 1) {
        // Consumed here, so the jump to the last page happens once; later openings use the stored
        // world.
        Store::SetInt("isFnishAndGoToNextGame", 0);
        world = static_cast<int>(Dots.size());
    } else {
        world = Store::GetInt("currentWord", 1);
    }
    // A stored world beyond the pages (the coming-soon world after the last level, or a
    // damaged value) shows the nearest page that exists.
    world = std::clamp(world, 1, PageCount());
    SetCurrentWorld(world);
    EnableParticleWorlds(world);
}

// Moves world - 1 pages on from the current page. From the first page with a step of 100, world 3
// gives index 2 and offset -200.
void MapControllerUI::SetCurrentWorld(int world) {
    currentPos = std::clamp(currentPos + world - 1, 0, PageCount() - 1);
    newPosX = std::clamp(newPosX - step * static_cast<float>(world - 1), LastPageX(), 0.0f);
    SetMapPosition();
    SetDots();
}

void MapControllerUI::SetMapPosition() {
    if (!BlockLevel) return;
    BlockLevel->anchoredPosition = {newPosX, BlockLevel->anchoredPosition.y};
}

void MapControllerUI::SetDots() {
    for (size_t i = 0; i < Dots.size(); ++i) {
        Image* dot = Dots[i].get();
        if (!dot) continue;
        const bool current = static_cast<int>(i) == currentPos;
        dot->color = current ? kCurrentDotColor : kDotColor;
        if (RectTransform* r = dot->GetComponent<RectTransform>())
            r->sizeDelta = current ? Vec2{35, 35} : Vec2{20, 20};
    }
}

// Worlds 3 and 6 get snow, the others spirits; starting one stops the other.
void MapControllerUI::EnableParticleWorlds(int world) {
    if (world == 3 || world == 6)
        Restart(particleSnow, particleSpirits);
    else
        Restart(particleSpirits, particleSnow);
    setParticlePosition(world);
}

void MapControllerUI::setParticlePosition(int world) {
    if (world > 8) return;
    // Emitters sit 1400 units apart per world, so world 3 is at 2800. Beyond world 8 they stay
    // where they were.
    const float x = world <= 1 ? 0.0f : 1400.0f * static_cast<float>(world - 1);
    if (particleSnow) particleSnow->transform().setLocalPosition({x, 366, 0});
    if (particleSpirits) particleSpirits->transform().setLocalPosition({x, 0, 0});
}

void MapControllerUI::DisableButtonUnlockLevel() {
    const int pass = GlobalValue::LevelPass();
    for (int i = 0; i < kUnlockBlocks && i < static_cast<int>(objButtonsLevelPass.size()); ++i) {
        // With 25 levels passed, the buttons for 10 and 20 are hidden and the one for 30 stays.
        // Nothing here shows a button again.
        if (objButtonsLevelPass[i] && pass >= 10 * (i + 1))
            objButtonsLevelPass[i]->SetActive(false);
    }
}

void MapControllerUI::Update() {
    DetectSwipeToSelectedWorld();
}

void MapControllerUI::DetectSwipeToSelectedWorld() {
    if (Input::pointerDown()) firstClickPos = Input::pointerPosition();
    if (!Input::pointerUp()) return;
    secondClickPos = Input::pointerPosition();
    currentSwipe = secondClickPos - firstClickPos;
    // A shorter movement is a tap, not a swipe.
    if (currentSwipe.magnitude() < minSwipeLength) return;
    currentSwipe = currentSwipe.normalized();
    // On a vector of length 1, a y within 0.5 of zero means less than 30 degrees from horizontal.
    // The name has nothing to do with game levels.
    const bool level = currentSwipe.y > -0.5f && currentSwipe.y < 0.5f;
    if (currentSwipe.x < 0 && level)
        Next();
    else if (currentSwipe.x > 0 && level)
        Pre();
}

void MapControllerUI::Next() {
    // A press during a turn is dropped, not queued.
    if (allowPressButton) StartCoroutine(NextCo());
}

void MapControllerUI::Pre() {
    if (allowPressButton) StartCoroutine(PreCo());
}

Routine MapControllerUI::NextCo() {
    allowPressButton = false;
    SoundManager::ClickBut();
    // Exact comparison fits here because BeginPageTurn clamps the offset to this same value. The
    // last page wraps round to the first.
    if (newPosX != LastPageX()) {
        currentPos += 1;
        newPosX -= step;
    } else {
        currentPos = 0;
        newPosX = 0;
    }
    BeginPageTurn();
    // The map stays put while the black fades in; EndPageTurn then moves it out of sight.
    co_await WaitForSeconds{kPageFade};
    EndPageTurn();
}

Routine MapControllerUI::PreCo() {
    allowPressButton = false;
    SoundManager::ClickBut();
    if (newPosX != 0) {
        currentPos -= 1;
        newPosX += step;
    } else {
        // Wraps from the first page to the last: with 7 dots the index becomes 6 and the offset -6
        // steps. BeginPageTurn corrects a result outside the pages, such as -1 when there are no
        // dots.
        const int last = static_cast<int>(Dots.size()) - 1;
        currentPos += last;
        newPosX -= step * static_cast<float>(last);
    }
    BeginPageTurn();
    co_await WaitForSeconds{kPageFade};
    EndPageTurn();
}

// Settles the new page in both values before the map moves. LevelHighlight already sees the new
// index then, but Open waits for allowPressButton.
void MapControllerUI::BeginPageTurn() {
    newPosX = std::clamp(newPosX, LastPageX(), 0.0f);
    currentPos = std::clamp(currentPos, 0, PageCount() - 1);
    ShowBlack(kPageFade);
}

void MapControllerUI::EndPageTurn() {
    SetMapPosition();
    HideBlack(kPageFade);
    SetDots();
    allowPressButton = true;
    // Worlds count from 1, pages from 0.
    EnableParticleWorlds(currentPos + 1);
}

// Sets the target that UnlockWorld applies, so it has to be called first.
void MapControllerUI::SetLevelPass(int pass) {
    levelPass = pass;
}

void MapControllerUI::OpenUnlockWorld(bool open) {
    SoundManager* sm = SoundManager::Instance.get();
    if (open) {
        if (sm) SoundManager::PlaySfx(sm->soundNotEnoughCoin, 0.9f);
        if (objMapDialog) objMapDialog->SetActive(true);
    } else {
        SoundManager::ClickBut();
        if (objMapDialog) objMapDialog->SetActive(false);
    }
}

void MapControllerUI::UnlockWorld() {
    if (SoundManager* sm = SoundManager::Instance.get())
        SoundManager::PlaySfx(sm->soundUpgrade, 0.7f);
    GlobalValue::LevelPass(levelPass);
    // Each level up to the target gets three stars, as if won in full.
    for (int level = 1; level <= levelPass; ++level) GlobalValue::LevelStar(level, 3);
    Store::SetInt("isUpdateLevelUnlock", 1);
    DisableButtonUnlockLevel();
    if (objMapDialog) objMapDialog->SetActive(false);
    const std::string n = std::to_string(levelPass);
    GameEvents::Log("n_passLevel_" + n, "level " + n + " passed");
    // An earlier wait still running would lower the flag just raised for this unlock.
    if (myWaitForUnlockLevel) StopCoroutine(myWaitForUnlockLevel);
    myWaitForUnlockLevel = StartCoroutine(WaitForUnlockLevel());
}

Routine MapControllerUI::WaitForUnlockLevel() {
    // The flag is lowered after a wait, because clearing it in UnlockWorld itself would hide it
    // from the buttons that poll it in Update.
    co_await WaitForSeconds{0};
    Store::SetInt("isUpdateLevelUnlock", 0);
}

VD_REGISTER_COMPONENT(MapControllerUI, Behaviour) {
    using C = MapControllerUI;
#define VD_FIELD(Name) b.field(#Name, &C::Name)
    VD_FIELD(BlockLevel);
    VD_FIELD(howManyBlocks);
    VD_FIELD(step);
    VD_FIELD(Dots);
    // The paging state is registered too, so it can be set from outside; the clamps in
    // SetCurrentWorld and BeginPageTurn bring it back into range.
    VD_FIELD(newPosX);
    VD_FIELD(currentPos);
    VD_FIELD(particleSpirits);
    VD_FIELD(particleSnow);
    VD_FIELD(objButtonsLevelPass);
    VD_FIELD(minSwipeLength);
    VD_FIELD(currentSwipe);
    VD_FIELD(firstClickPos);
    VD_FIELD(secondClickPos);
    VD_FIELD(allowPressButton);
    VD_FIELD(objMapDialog);
    VD_FIELD(levelPass);
#undef VD_FIELD
    b.op("Next", &C::Next);
    b.op("Pre", &C::Pre);
    b.op("OpenUnlockWorld", &C::OpenUnlockWorld);
    b.op("SetLevelPass", &C::SetLevelPass);
    b.op("UnlockWorld", &C::UnlockWorld);
    b.op("SetCurrentMap", &C::SetCurrentMap);
    b.op("SetCurrentWorld", &C::SetCurrentWorld);
    b.op("SetMapPosition", &C::SetMapPosition);
    b.op("SetDots", &C::SetDots);
    b.op("EnableParticleWorlds", &C::EnableParticleWorlds);
    b.op("setParticlePosition", &C::setParticlePosition);
    b.op("DisableButtonUnlockLevel", &C::DisableButtonUnlockLevel);
    b.op("DetectSwipeToSelectedWorld", &C::DetectSwipeToSelectedWorld);
}

}  // namespace vd
