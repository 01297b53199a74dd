// The promotion dialog: rate the game, more games by its maker, share an invitation.
#pragma once

#include <string>

#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

class QuorvDialog : public Behaviour {
    VD_COMPONENT(QuorvDialog)
  public:
    // The home screen's main buttons, shown again on close.
    Ref<GameObject> objBaseMenu;
    bool isRateUs = false;
    bool isMoreGames = false;
    bool isShare = false;
    std::string subject = "Valdrenne";
    // The store pages and the shared text come from the deployment's settings on start;
    // they are not declared, so no query prints them.
    std::string gameUrl;
    std::string allGamesUrl;
    std::string body;

    void myRateUs();
    void myMoreGames();
    void myShare();
    void CloseQUORVDialog();
    void enableElements();

    void Start() override;
    void Update() override;
};

}  // namespace vd
