#include "meta/gc_text_rewarded.h"

#include "platform/store.h"

namespace vd {

void GCTextRewarded::Update() {
    if (Store::GetInt("isRewardedVideo", 0) != 1) return;
    Store::SetInt("isRewardedVideo", 0);
    // The pop-up is fixed art: it does not follow the reward setting.
    if (textRewarded) textRewarded->text = "+500";
    if (objRewarded) objRewarded->SetActive(true);
    if (animTextRewarded) animTextRewarded->Play("FloatingText");
}

VD_REGISTER_COMPONENT(GCTextRewarded, Behaviour) {
    b.field("objRewarded", &GCTextRewarded::objRewarded);
    b.field("animTextRewarded", &GCTextRewarded::animTextRewarded);
    b.field("textRewarded", &GCTextRewarded::textRewarded);
}

}  // namespace vd
