// The port through which purchases ask the long-lived advertising service for a video.
#pragma once

#include "platform/ref.h"

namespace vd {

// Implemented by the advertising service of the meta game, which registers itself while it
// lives; core and the battle screen only ask it.
class IRewardedVideoOffer {
  public:
    virtual ~IRewardedVideoOffer() = default;
    // Whether a rewarded video is ready to show.
    virtual bool IsVideoLoaded() const = 0;

    // The live service; tests false when there is none.
    static Ref<IRewardedVideoOffer> current;
};

}  // namespace vd
