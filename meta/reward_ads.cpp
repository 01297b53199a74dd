/*
 * Offers a rewarded video through buttons that act on Android only and need a GameMode instance.
 * RewardAds asks GameMode every frame whether a video is loaded and passes the answer to its
 * button and label, while RewardAds2 handles just the press. Both presses share one helper.
 */
#include "meta/reward_ads.h"

#include <string>

#include "core/not_enough_coins.h"
#include "meta/game_mode.h"
#include "platform/advertising.h"
#include "platform/device.h"

namespace vd {

namespace {
bool OnAndroid() {
    return Device::platform() == RuntimePlatform::Android;
}

void ShowVideo() {
    if (!OnAndroid() || !GameMode::Instance) return;
    Advertising::RewardedVideo().Show();
    if (NotEnoughCoins::Instance) NotEnoughCoins::Instance->Close();
}
}  // namespace

void RewardAds::Awake() {
    isAndroidDevice = OnAndroid();
}

// Off Android or without a GameMode this returns early, so the button and label keep whatever
// state they had.
void RewardAds::Update() {
    GameMode* service = GameMode::Instance.get();
    if (!OnAndroid() || !service) return;
    isLoadAds = service->IsVideoLoaded();
    if (but) but->SetActive(isLoadAds);
    if (!rewardedTxt) return;
    if (isLoadAds) {
        // Both branches set size and text together, since the frame before may have left the other
        // branch's size.
        rewardedTxt->fontSize = 50;
        rewardedTxt->text = "+" + std::to_string(service->watchVideoAdRewarded);
    } else {
        rewardedTxt->fontSize = 34;
        rewardedTxt->text = "NO AD AVAILABLE NOW!";
    }
}

void RewardAds::WatchVideoAd() {
    ShowVideo();
}

void RewardAds2::Awake() {
    isAndroidDevice = OnAndroid();
}

void RewardAds2::WatchVideoAd() {
    ShowVideo();
}

VD_REGISTER_COMPONENT(RewardAds, Behaviour) {
    b.field("but", &RewardAds::but);
    b.field("rewardedTxt", &RewardAds::rewardedTxt);
    b.field("isLoadAds", &RewardAds::isLoadAds);
    b.field("isAndroidDevice", &RewardAds::isAndroidDevice);
    b.op("WatchVideoAd", &RewardAds::WatchVideoAd);
}

VD_REGISTER_COMPONENT(RewardAds2, Behaviour) {
    b.field("isAndroidDevice", &RewardAds2::isAndroidDevice);
    b.op("WatchVideoAd", &RewardAds2::WatchVideoAd);
}

}  // namespace vd
