/*
 * Covers small components used around the start of the game: the stored defaults, the language
 * labels, the install attribution and the black overlay. The tests are independent of each other
 * and share only the fixture's reset. Where one loops over languages or platforms, it resets the
 * engine first and then sets the device value, before the component that reads it is created.
 */
#include <string>
#include <vector>

#include "core/black_screen_ui.h"
#include "core/language_controller.h"
#include "core/my_init.h"
#include "platform/attribution.h"
#include "platform/device.h"
#include "platform/store.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "runtime/engine.h"
#include "tests/support/game_fixture.h"

namespace vd {
namespace {

class StartUpTest : public test::GameTest {};

TEST_F(StartUpTest, MyInitRunTwiceKeepsProgressAndClearsOneShotFlags) {
    GameObject::Create("Init")->AddComponent<MyInit>();
    EXPECT_EQ(Store::GetInt("currentWord", 0), 1);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Store::GetInt("isFnishAndGoToNextGame", -1), 0);
    Store::SetInt("currentWord", 4);
    Store::SetInt("isFnishAndGoToNextGame", 1);
    const std::vector<std::string> cleared = {"isLoadAdVideo",          "isRewardedVideo",
                                              "isShieldBoosterEnabled", "isSlowBoosterEnabled",
                                              "isDamageBoosterEnabled", "isUpdateLevelUnlock"};
    for (const std::string& key : cleared) Store::SetInt(key, 1);
    // The second run must leave existing progress alone, so 4 and 1 stay, while the listed flags
    // go back to 0 each time.
    GameObject::Create("Init again")->AddComponent<MyInit>();
    EXPECT_EQ(Store::GetInt("currentWord", 0), 4);
    EXPECT_EQ(Store::GetInt("isFnishAndGoToNextGame", 0), 1);
    // Read with a default of 1, so a deleted key would fail as well; the flag has to be stored as
    // 0.
    for (const std::string& key : cleared) EXPECT_EQ(Store::GetInt(key, 1), 0) << key;
}

TEST_F(StartUpTest, LanguageLabelsArePortugueseOnlyForPortuguese) {
    for (auto [language, first] : {std::pair{"Portuguese", "Ola"}, std::pair{"Spanish", "Hello"},
                                   std::pair{"English", "Hello"}}) {
        SCOPED_TRACE(language);
        runtime::Engine::Get().Reset();
        Device::setLanguage(language);
        GameObject* go = GameObject::Create("Labels");
        Text* one = GameObject::Create("One", &go->transform())->AddComponent<Text>();
        auto* lc = go->AddComponent<LanguageController>();
        lc->PTtext1 = "Ola";
        lc->ENtext1 = "Hello";
        lc->PTtext2 = "Adeus";
        lc->ENtext2 = "Bye";
        // Spanish is in the list to show that a language other than the two supported ones falls
        // back to the English text.
        lc->text1 = one;  // text2 left empty: skipped
        Frames(1);
        EXPECT_EQ(one->text, first);
    }
}

TEST_F(StartUpTest, AttributionStartsOnAndroidOnly) {
    for (RuntimePlatform p : {RuntimePlatform::Desktop, RuntimePlatform::Android}) {
        runtime::Engine::Get().Reset();
        Device::setPlatform(p);
        GameObject::Create("Start")->AddComponent(*Types::Find("Analytics"));
        EXPECT_EQ(InstallAttribution::startCount(), p == RuntimePlatform::Android ? 1 : 0);
    }
}

TEST_F(StartUpTest, BlackOverlayFadesInGameTimeAndANewFadeReplacesTheOld) {
    GameObject* go = GameObject::Create("Black");
    auto* group = go->AddComponent<CanvasGroup>();
    go->AddComponent<Image>();
    auto* black = go->AddComponent<BlackScreenUI>();
    Time::setTimeScale(0);
    Frames(1);
    black->Show(0.2f);
    // 30 frames are half a second at 60 frames per second, well past the 0.2 second fade, so an
    // overlay running on real time would be visible by now.
    Frames(30);
    EXPECT_EQ(group->alpha, 0.0f) << "frozen with the game";
    Time::setTimeScale(1);
    // A long fade out, then a short fade in: the last call decides, though the first ends later.
    black->Hide(0.5f);
    Seconds(0.05);
    black->Show(0.1f);
    // The fade out would end 0.5 seconds after its start and the fade in after 0.15. The check
    // comes at 0.65, when both would be over, so an old fade still running would have left the
    // alpha at 0.
    Seconds(0.6);
    EXPECT_EQ(group->alpha, 1.0f);
    black->Hide(0.2f);
    Seconds(0.25);
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(black->image->color.r, 0.0f);
}

}  // namespace
}  // namespace vd
