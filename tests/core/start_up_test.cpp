#include <string>
#include <vector>

#include "core/language_controller.h"
#include "core/my_init.h"
#include "platform/attribution.h"
#include "platform/device.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "runtime/engine.h"
#include "tests/support/game_fixture.h"

namespace vd {
namespace {

class StartUpTest : public test::GameTest {};

TEST_F(StartUpTest, MyInitRunTwiceKeepsProgressAndClearsOneShotFlags) {
    GameObject::Create("Init")->AddComponent<MyInit>();
    EXPECT_EQ(Store::GetInt("currentWord", 0), 1);
    EXPECT_EQ(Store::GetInt("isFnishAndGoToNextGame", -1), 0);
    Store::SetInt("currentWord", 4);
    Store::SetInt("isFnishAndGoToNextGame", 1);
    const std::vector<std::string> cleared = {"isLoadAdVideo",          "isRewardedVideo",
                                              "isShieldBoosterEnabled", "isSlowBoosterEnabled",
                                              "isDamageBoosterEnabled", "isUpdateLevelUnlock"};
    for (const std::string& key : cleared) Store::SetInt(key, 1);
    GameObject::Create("Init again")->AddComponent<MyInit>();
    EXPECT_EQ(Store::GetInt("currentWord", 0), 4);
    EXPECT_EQ(Store::GetInt("isFnishAndGoToNextGame", 0), 1);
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

}  // namespace
}  // namespace vd
