// The world map: pages of worlds turned by buttons or swipes through a black fade, page
// dots, the map's particle effects and the block unlock.
#pragma once

#include <vector>

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace vd {

class MapControllerUI : public Behaviour {
    VD_COMPONENT(MapControllerUI)
  public:
    // The strip holding every world page, moved horizontally.
    Ref<RectTransform> BlockLevel;
    int howManyBlocks = 3;
    // Width of one page in canvas units.
    float step = 720;
    std::vector<Ref<Image>> Dots;
    float newPosX = 0;
    // Index of the page shown, from 0.
    int currentPos = 0;
    Ref<ParticleSystem> particleSpirits;
    Ref<ParticleSystem> particleSnow;
    // One block-unlock button per block of ten levels.
    std::vector<Ref<GameObject>> objButtonsLevelPass;
    // Shortest pointer movement in screen pixels that counts as a swipe.
    float minSwipeLength = 15;
    Vec2 currentSwipe;
    Vec2 firstClickPos;
    Vec2 secondClickPos;
    // False while a page turns.
    bool allowPressButton = true;
    Ref<GameObject> objMapDialog;
    // The level up to which the unlock dialog unlocks.
    int levelPass = 10;

    void Next();
    void Pre();
    void OpenUnlockWorld(bool open);
    void SetLevelPass(int levelPass);
    void UnlockWorld();
    void SetCurrentMap();
    void SetCurrentWorld(int world);
    void SetMapPosition();
    void SetDots();
    void EnableParticleWorlds(int world);
    void setParticlePosition(int world);
    void DisableButtonUnlockLevel();
    void DetectSwipeToSelectedWorld();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    // Pages that exist: as many as there are both pages and dots.
    int PageCount() const;
    float LastPageX() const;
    Routine NextCo();
    Routine PreCo();
    void BeginPageTurn();
    void EndPageTurn();
    Routine WaitForUnlockLevel();
    Coroutine myWaitForUnlockLevel;
};

}  // namespace vd
