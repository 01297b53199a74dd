// A level button of the world map: locked, next to play or passed, with its stars.
#pragma once

#include <string>

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace vd {

class Level : public Behaviour {
    VD_COMPONENT(Level)
  public:
    std::string levelSceneName;
    int world = 1;
    int level = 1;
    // Always playable when set.
    bool isUnlock = false;
    Ref<Text> numberTxt;
    Ref<GameObject> imgLock;
    Ref<GameObject> imgOpen;
    Ref<GameObject> imgPass;
    Ref<GameObject> starGroup;
    Ref<GameObject> star1;
    Ref<GameObject> star2;
    Ref<GameObject> star3;
    Ref<GameObject> objParticle1;
    Ref<GameObject> objParticle2;
    int maxLevel = 70;
    // The world the map shows once every level is won.
    int worldComimgSoon = 8;

    void Play();
    void Play(std::string _levelSceneName);
    void InitLevel();

    void Start() override;
    void Update() override;
};

}  // namespace vd
