// Watch buttons for a rewarded video: RewardAds with its reward label, RewardAds2 without.
#pragma once

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace vd {

class RewardAds : public Behaviour {
    VD_COMPONENT(RewardAds)
  public:
    // The watch button, shown exactly while a video is ready.
    Ref<GameObject> but;
    Ref<Text> rewardedTxt;
    bool isLoadAds = false;
    bool isAndroidDevice = false;

    // Shows the video and closes the not-enough-coins panel (Android only).
    void WatchVideoAd();

    void Awake() override;
    void Update() override;
};

class RewardAds2 : public Behaviour {
    VD_COMPONENT(RewardAds2)
  public:
    bool isAndroidDevice = false;

    void WatchVideoAd();

    void Awake() override;
};

}  // namespace vd
