/*
 * Shows and hides the panel for a coin shortfall. The static React works through Instance, which
 * Awake sets, so a purchase needs no reference to the panel. Start hides the panel, which leaves
 * ShowUp as the way it appears.
 */
#include "core/not_enough_coins.h"

#include "core/back_key.h"
#include "core/i_rewarded_video_offer.h"
#include "core/sound_manager.h"
#include "platform/device.h"

namespace vd {

Ref<NotEnoughCoins> NotEnoughCoins::Instance;
Ref<IRewardedVideoOffer> IRewardedVideoOffer::current;

void NotEnoughCoins::Awake() {
    Instance = this;
}

void NotEnoughCoins::Start() {
    if (Panel) Panel->SetActive(false);
}

void NotEnoughCoins::Update() {
    // The visibility test comes first, so BackKey::Take is not called while the panel is hidden.
    if (Panel && Panel->activeInHierarchy() && BackKey::Take()) Panel->SetActive(false);
}

void NotEnoughCoins::ShowUp() {
    if (Panel) Panel->SetActive(true);
}

void NotEnoughCoins::Close() {
    if (Panel && Panel->activeSelf()) Panel->SetActive(false);
}

void NotEnoughCoins::React() {
    if (Device::platform() != RuntimePlatform::Android) return;
    // The sound does not depend on an offer: it plays even when no video is loaded.
    if (SoundManager* sm = SoundManager::Instance.get())
        SoundManager::PlaySfx(sm->soundNotEnoughCoin, 0.9f);
    IRewardedVideoOffer* offer = IRewardedVideoOffer::current.get();
    if (offer && offer->IsVideoLoaded() && Instance) Instance->ShowUp();
}

VD_REGISTER_COMPONENT(NotEnoughCoins, Behaviour) {
    b.staticField("Instance", &NotEnoughCoins::Instance);
    b.field("Panel", &NotEnoughCoins::Panel);
    b.op("ShowUp", &NotEnoughCoins::ShowUp);
    b.op("Close", &NotEnoughCoins::Close);
}

}  // namespace vd
