// The not-enough-coins panel, and what every coin purchase does on a shortfall.
#pragma once

#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

// One in every scene that sells for coins; its button starts a rewarded video.
class NotEnoughCoins : public Behaviour {
    VD_COMPONENT(NotEnoughCoins)
  public:
    static Ref<NotEnoughCoins> Instance;

    Ref<GameObject> Panel;

    void ShowUp();
    // Hides the panel when it shows.
    void Close();

    // The shortfall reaction: on Android the not-enough sound, then the panel when a
    // rewarded video is ready; elsewhere nothing. Coins, flags and panels stay as they are.
    static void React();

    void Awake() override;
    void Start() override;
    void Update() override;
};

}  // namespace vd
