/*
 * Runs the rewarded-video cycle on Android: Start requests the first video, and a close, a failed
 * load or a flag in the store leads to the next request. Events enter through OnRewardedVideo,
 * which just queues them; Update drains the queue and Handle passes each event to its handler.
 * Awake must come first, since it marks the duplicate copies that Start and Update then ignore.
 * Other components talk to this one through integer flags in Store.
 */
#include "meta/game_mode.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/game_events.h"
#include "core/global_value.h"
#include "core/sound_manager.h"
#include "platform/deployment.h"
#include "platform/device.h"
#include "platform/store.h"

namespace vd {

Ref<GameMode> GameMode::Instance;

namespace {
bool OnAndroid() {
    return Device::platform() == RuntimePlatform::Android;
}
}  // namespace

void GameMode::Awake() {
    // Each visit to a scene holding the service brings another copy: without this, one
    // video would pay once per copy.
    if (Instance && Instance.get() != this) {
        // Start and Update test this flag, so a copy that still gets those calls after Destroy
        // does nothing.
        duplicate_ = true;
        Destroy(gameObject());
        return;
    }
    Instance = this;
    IRewardedVideoOffer::current = this;
}

void GameMode::Start() {
    if (duplicate_) return;
    // Not on creation: moving a root object out of a scene that is still being created
    // would cut short the creation of the objects after it.
    DontDestroyOnLoad(gameObject());
    Device::setTargetFrameRate(setFPS);
    if (!OnAndroid()) return;
    rewardBasedVideo = &Advertising::RewardedVideo();
    rewardBasedVideo->Initialize(Deployment::Setting("rewardAppId"));
    // Listening starts before the first request, so the outcome of that load cannot be missed.
    Advertising::AddListener(this);
    subscribed_ = true;
    RequestRewardBasedVideo();
}

void GameMode::OnDestroy() {
    // Duplicates and other platforms never subscribed, so there is nothing to remove for them.
    if (subscribed_) Advertising::RemoveListener(this);
    subscribed_ = false;
}

bool GameMode::IsVideoLoaded() const {
    return rewardBasedVideo && rewardBasedVideo->IsLoaded();
}

// Does nothing while rewardBasedVideo is null. It does not check for a loaded video or a waiting
// retry; callers decide that.
void GameMode::RequestRewardBasedVideo() {
    if (rewardBasedVideo) rewardBasedVideo->Load(Deployment::Setting("rewardAdsId"));
}

void GameMode::OnRewardedVideo(AdEvent e) {
    std::lock_guard<std::mutex> hold(queueLock_);
    queue_.push_back(e);
}

void GameMode::Update() {
    if (duplicate_) return;
    std::vector<AdEvent> events;
    {
        // The events are copied out and the lock released before handling: std::mutex is not
        // recursive, so a service that reported back from inside a handler's request would
        // otherwise deadlock. Such an event waits for the next frame.
        std::lock_guard<std::mutex> hold(queueLock_);
        events.assign(queue_.begin(), queue_.end());
        queue_.clear();
    }
    for (AdEvent e : events) Handle(e);

    if (Store::GetInt("isLoadAdVideo", 0) == 1) {
        // Cleared before acting, so one raised flag (opening the shop raises it) gives at most one
        // request.
        Store::SetInt("isLoadAdVideo", 0);
        // A waiting retry keeps its delay: asking again now would hammer a failing network.
        if (OnAndroid() && !IsVideoLoaded() && !IsRunning(retry_)) RequestRewardBasedVideo();
    }
}

void GameMode::Handle(AdEvent e) {
    switch (e) {
        case AdEvent::Loaded:
            HandleRewardBasedVideoLoaded();
            break;
        case AdEvent::Failed:
            HandleRewardBasedVideoFailedToLoad();
            break;
        case AdEvent::Opening:
            HandleRewardBasedVideoOpened();
            break;
        case AdEvent::Started:
            HandleRewardBasedVideoStarted();
            break;
        case AdEvent::Rewarded:
            HandleRewardBasedVideoRewarded();
            break;
        case AdEvent::Closed:
            HandleRewardBasedVideoClosed();
            break;
        case AdEvent::Left:
            HandleRewardBasedVideoLeftApplication();
            break;
    }
}

void GameMode::HandleRewardBasedVideoLoaded() {
    failuresInRow_ = 0;
}

void GameMode::HandleRewardBasedVideoFailedToLoad() {
    ++failuresInRow_;
    // The failure is counted even when a retry is already waiting, but a second timer is not
    // started.
    if (IsRunning(retry_)) return;
    // With the defaults, failures in a row wait 1, 2, 4 seconds and so on; the seventh reaches 64
    // and later ones stay there.
    const float wait = std::min(
        retryDelayMax, retryDelay * std::pow(2.0f, static_cast<float>(failuresInRow_ - 1)));
    retry_ = Invoke(&GameMode::RequestRewardBasedVideo, wait);
}

void GameMode::HandleRewardBasedVideoOpened() {}
void GameMode::HandleRewardBasedVideoStarted() {}

void GameMode::HandleRewardBasedVideoRewarded() {
    SoundManager::PlaySfx(soundReward);
    // The call without an argument reads the balance, the other writes it: 1000 coins become 1400
    // at the default reward.
    GlobalValue::SavedCoins(GlobalValue::SavedCoins() + watchVideoAdRewarded);
    // GCTextRewarded polls this flag, shows its pop-up and clears it.
    Store::SetInt("isRewardedVideo", 1);
    GameEvents::Log("n_video_rewarded", "video watched successfully");
}

void GameMode::HandleRewardBasedVideoClosed() {
    // Requested on closing rather than on the reward, so a video closed early is replaced too.
    RequestRewardBasedVideo();
}

void GameMode::HandleRewardBasedVideoLeftApplication() {
    RequestRewardBasedVideo();
}

VD_REGISTER_COMPONENT(GameMode, Behaviour) {
    using C = GameMode;
    b.staticField("Instance", &C::Instance);
// Registers each member under its own spelling, so renaming a member also changes its registered
// name.
#define VD_FIELD(Name) b.field(#Name, &C::Name)
    VD_FIELD(soundReward);
    VD_FIELD(doubleArrowPrice);
    VD_FIELD(tripleArrowPrice);
    VD_FIELD(poisonArrowPrice);
    VD_FIELD(freezeArrowPrice);
    VD_FIELD(upgradeArcherPrice);
    VD_FIELD(upgradeLongShootrice);
    VD_FIELD(upgradeFortressPrice);
    VD_FIELD(upgradeCannonPrice);
    VD_FIELD(specialFirePrice);
    VD_FIELD(specialShieldPrice);
    VD_FIELD(specialSlowPrice);
    VD_FIELD(specialDamagePrice);
    VD_FIELD(watchVideoAdRewarded);
    VD_FIELD(setFPS);
    VD_FIELD(retryDelay);
    VD_FIELD(retryDelayMax);
#undef VD_FIELD
    b.op("RequestRewardBasedVideo", &C::RequestRewardBasedVideo);
    b.op("IsVideoLoaded", &C::IsVideoLoaded);
}

}  // namespace vd
