/*
 * Plays the rewarded video and the reaction to missing coins against a simulated ad service. Tests
 * load the menu, feed in ad events with Advertising::Notify and then run frames, because the
 * events take effect on the frame loop and not in the call. Results are read from the saved coins,
 * the simulator's request counters, the trace and the texts on screen. Set-up selects Android;
 * tests for another platform switch before they load the scene, and counters are compared with a
 * value taken just before the step under test.
 */
#include <string>
#include <vector>

#include "core/global_value.h"
#include "core/not_enough_coins.h"
#include "meta/game_mode.h"
#include "meta/main_menu_home_scene.h"
#include "meta/reward_ads.h"
#include "meta/shop_manager.h"
#include "platform/advertising.h"
#include "platform/device.h"
#include "platform/store.h"
#include "tests/meta/meta_scene_fixture.h"

namespace vd {
namespace {

class GameModeTest : public test::MetaSceneTest {
  protected:
    void SetUp() override {
        MetaSceneTest::SetUp();
        Device::setPlatform(RuntimePlatform::Android);
    }
    static SimulatedRewardedVideo& Video() { return Advertising::Simulated(); }
};

TEST_F(GameModeTest, WatchedVideoPaysOnceOnTheFrameLoopAndShowsThePopUp) {
    Load("Menu");
    Load("Menu");  // a second visit brings a second copy of the service
    Frames(1);
    // A surviving second copy could handle the same events and pay twice, giving 800 instead of
    // 400.
    EXPECT_EQ(FindObjectsOfType<GameMode>().size(), 1u);
    Advertising::Notify(AdEvent::Loaded);
    for (AdEvent e : {AdEvent::Opening, AdEvent::Started, AdEvent::Rewarded, AdEvent::Closed})
        Advertising::Notify(e);
    EXPECT_EQ(GlobalValue::SavedCoins(), 0) << "handled on the frame loop, not in the call";
    // Taken while the Closed event is still waiting, so the request it causes falls after this
    // count.
    const int loads = Video().loadRequests;
    Frames(1);
    EXPECT_EQ(GlobalValue::SavedCoins(), 400);
    EXPECT_EQ(Video().loadRequests, loads + 1) << "closing requests the next video";
    EXPECT_EQ(trace.Strings("analytics", "name"), std::vector<std::string>{"n_video_rewarded"});
    Frames(1);
    Ref<GameObject> popUp = MainMenuHomeScene::Instance->objTextFloating;
    EXPECT_TRUE(popUp->activeSelf());
    EXPECT_EQ(popUp->GetComponent<Text>()->text, "+500");
    // The fallback of 1 differs from the expected 0, so a key that was never written fails the
    // check.
    EXPECT_EQ(Store::GetInt("isRewardedVideo", 1), 0);
}

TEST_F(GameModeTest, OpeningTheShopWithoutAVideoRequestsOne) {
    Load("Menu");
    Frames(1);  // the service's start asks for the first video
    // Already includes the request made at start, so just what the shop adds is counted.
    const int loads = Video().loadRequests;
    MainMenuHomeScene::Instance->OpenShop(true);
    Frames(1);
    EXPECT_EQ(Video().loadRequests, loads + 1);
    Advertising::Notify(AdEvent::Loaded);
    Frames(1);
    MainMenuHomeScene::Instance->OpenShop(false);
    MainMenuHomeScene::Instance->OpenShop(true);
    Frames(1);
    EXPECT_EQ(Video().loadRequests, loads + 1) << "a loaded video is kept";
    ShopManager* shop = FindObjectOfType<ShopManager>();
    // The plain search below finds active objects, so the panel with the watch button has to be
    // showing first.
    shop->SwichPanel(shop->shopPanels[2].get());
    Frames(1);
    RewardAds* watch = FindObjectOfType<RewardAds>();
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(watch->rewardedTxt->text, "+400");
}

TEST_F(GameModeTest, FailedLoadsAreRetriedAfterAGrowingDelay) {
    Load("Menu");
    Frames(1);
    // The wait doubles with each failure in a row. A failed event answers the request made at the
    // end of the previous pass, so the passes build on each other and cannot be reordered.
    for (float wait : {1.0f, 2.0f, 4.0f}) {
        SCOPED_TRACE(wait);
        const int loads = Video().loadRequests;
        Advertising::Notify(AdEvent::Failed);
        // One check 0.1 s before the delay runs out and one 0.1 s after it.
        Seconds(wait - 0.1);
        EXPECT_EQ(Video().loadRequests, loads);
        Seconds(0.2);
        EXPECT_EQ(Video().loadRequests, loads + 1);
    }
}

TEST_F(GameModeTest, ShortfallReactionByPlatformAndVideo) {
    struct Case {
        RuntimePlatform platform;
        bool videoLoaded;
        size_t sounds;
        bool panel;
    };
    for (Case c : {Case{RuntimePlatform::Desktop, true, 0, false},
                   Case{RuntimePlatform::Android, false, 1, false},
                   Case{RuntimePlatform::Android, true, 1, true}}) {
        SCOPED_TRACE(testing::Message()
                     << (c.platform == RuntimePlatform::Android) << c.videoLoaded);
        // The fixture is rebuilt by hand for each case, so no loaded video or open panel carries
        // over. The platform is set after SetUp, which would put it back to Android.
        TearDown();
        SetUp();
        Device::setPlatform(c.platform);
        Load("Menu");
        if (c.videoLoaded) Advertising::Notify(AdEvent::Loaded);
        Frames(1);
        // Drops what loading the menu traced, leaving the sounds of the reaction itself.
        trace.events.clear();
        NotEnoughCoins::React();
        // The expected list holds c.sounds copies of the clip name, so 0 stands for silence.
        EXPECT_EQ(trace.Strings("sfx", "clip"),
                  std::vector<std::string>(c.sounds, "not_enough_coin"));
        EXPECT_EQ(NotEnoughCoins::Instance->Panel->activeSelf(), c.panel);
    }
}

TEST_F(GameModeTest, WatchButtonsDoNothingOffAndroid) {
    Device::setPlatform(RuntimePlatform::Desktop);
    Load("Menu");
    // With a video ready, the platform is the one thing left that can stop the button.
    Advertising::Notify(AdEvent::Loaded);
    // The shop is still closed, so inactive objects are searched too. The label is kept from
    // before the opening to show that nothing rewrites it.
    RewardAds* watch = FindObjectOfType<RewardAds>(true);
    const std::string label = watch->rewardedTxt->text;
    MainMenuHomeScene::Instance->OpenShop(true);
    Frames(2);
    watch->WatchVideoAd();
    EXPECT_EQ(Video().showRequests, 0);
    EXPECT_EQ(watch->rewardedTxt->text, label);
}

}  // namespace
}  // namespace vd
