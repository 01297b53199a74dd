/*
 * Picks the invitation text and game address once on start, by device language, and hands them to
 * the platform when a button is pressed. The addresses come from deployment settings, and an empty
 * one opens nothing. Closing, by button or back key, plays a click and swaps this dialog for the
 * base menu. The button methods use what Start stored, so it has to run first.
 */
#include "meta/quorv_dialog.h"

#include "core/back_key.h"
#include "core/sound_manager.h"
#include "platform/deployment.h"
#include "platform/device.h"
#include "platform/share.h"

namespace vd {

namespace {
constexpr const char* kInvitationPT =
    "A guerra estourou e os inimigos estão de volta para atacar seu castelo. Prepare-se para a "
    "batalha e proteja seu reino!";
constexpr const char* kInvitationEN =
    "The war broke out and enemies are back to attack your castle. Prepare for battle and "
    "protect your kingdom!";

void OpenLink(const std::string& address) {
    if (!address.empty()) Device::OpenURL(address);
}
}  // namespace

void QuorvDialog::Start() {
    const bool portuguese = Device::language() == "Portuguese";
    // Has to be set before body is built, because the invitation ends with this address.
    gameUrl = Deployment::Setting(portuguese ? "gameUrlPT" : "gameUrlEN");
    allGamesUrl = Deployment::Setting("allGamesUrl");
    body = std::string(portuguese ? kInvitationPT : kInvitationEN) + " " + gameUrl;
}

void QuorvDialog::Update() {
    if (BackKey::Take()) CloseQUORVDialog();
}

void QuorvDialog::CloseQUORVDialog() {
    if (SoundManager* sm = SoundManager::Instance.get())
        SoundManager::PlaySfx(sm->soundClick, 0.6f);
    // Runs even without a SoundManager, so a missing sound never keeps the dialog open.
    enableElements();
}

void QuorvDialog::enableElements() {
    if (objBaseMenu) objBaseMenu->SetActive(true);
    gameObject()->SetActive(false);
}

void QuorvDialog::myRateUs() {
    isRateUs = true;
    OpenLink(gameUrl);
    isRateUs = false;
}

void QuorvDialog::myMoreGames() {
    isMoreGames = true;
    OpenLink(allGamesUrl);
    isMoreGames = false;
}

void QuorvDialog::myShare() {
    isShare = true;
    // On other platforms the press sends nothing and leaves the dialog as it was.
    if (Device::platform() == RuntimePlatform::Android) Share::SendText(subject, body);
    isShare = false;
}

VD_REGISTER_COMPONENT(QuorvDialog, Behaviour) {
    using C = QuorvDialog;
    b.field("objBaseMenu", &C::objBaseMenu);
    b.field("isRateUs", &C::isRateUs);
    b.field("isMoreGames", &C::isMoreGames);
    b.field("isShare", &C::isShare);
    b.field("subject", &C::subject);
    b.op("myRateUs", &C::myRateUs);
    b.op("myMoreGames", &C::myMoreGames);
    b.op("myShare", &C::myShare);
    b.op("CloseQUORVDialog", &C::CloseQUORVDialog);
    b.op("enableElements", &C::enableElements);
}

}  // namespace vd
