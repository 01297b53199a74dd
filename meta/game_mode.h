// The long-lived advertising service: keeps one rewarded video loaded, pays for watched
// videos and holds the shop's prices.
#pragma once

#include <deque>
#include <mutex>
#include <string>

#include "core/i_rewarded_video_offer.h"
#include "platform/advertising.h"
#include "platform/audio.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

// One per run: the first one created survives scene loads, later ones destroy themselves
// on creation. The service's notifications may arrive on its own thread; they are queued
// and handled on the frame loop, where coins and the store may be touched.
class GameMode : public Behaviour, public IRewardedVideoListener, public IRewardedVideoOffer {
    VD_COMPONENT(GameMode)
  public:
    static Ref<GameMode> Instance;

    AudioClipRef soundReward;
    int doubleArrowPrice = 1000;
    int tripleArrowPrice = 1000;
    int poisonArrowPrice = 1000;
    int freezeArrowPrice = 1000;
    int upgradeArcherPrice = 1000;
    int upgradeLongShootrice = 1000;
    int upgradeFortressPrice = 1000;
    int upgradeCannonPrice = 1000;
    int specialFirePrice = 1000;
    int specialShieldPrice = 1000;
    int specialSlowPrice = 1000;
    int specialDamagePrice = 1000;
    int watchVideoAdRewarded = 400;
    int setFPS = 60;
    // First wait, in seconds, before a failed load is tried again; it doubles with each
    // failure in a row up to retryDelayMax.
    float retryDelay = 1.0f;
    float retryDelayMax = 64.0f;

    // The platform's rewarded-video service (set on Android at start).
    RewardedVideoService* rewardBasedVideo = nullptr;

    void RequestRewardBasedVideo();
    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad();
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded();
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

    // Whether the service holds a video ready to show (false off Android).
    bool IsVideoLoaded() const override;
    void OnRewardedVideo(AdEvent e) override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Handle(AdEvent e);

    bool duplicate_ = false;
    bool subscribed_ = false;
    int failuresInRow_ = 0;
    Coroutine retry_;
    std::mutex queueLock_;
    std::deque<AdEvent> queue_;
};

}  // namespace vd
