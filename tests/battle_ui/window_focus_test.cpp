// Losing the window's focus: a running battle pauses through the battle menu, as the pause
// button does; anything else about a battle stays as it is; outside battles the music mutes.
#include "runtime/backends/sdl/focus_policy.h"

#include <functional>
#include <string>
#include <vector>

#include "battle_ui/menu_manager.h"
#include "core/global_value.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/time.h"
#include "runtime/data/data_source.h"
#include "tests/support/shipped_data_fixture.h"

namespace vd {
namespace {

using runtime::Engine;

class WindowFocusTest : public test::ShippedDataTest {
  protected:
    static void Load(const std::string& scene) {
        SceneManager::LoadScene(scene);
        Frames(1);
    }
    static bool PauseShown() {
        MenuManager* m = MenuManager::Instance.get();
        return m && m->PauseUI && m->PauseUI->activeInHierarchy();
    }
};

TEST_F(WindowFocusTest, BattleStatesOnFocusLoss) {
    struct Case {
        const char* name;
        std::function<void()> before;  // brings the battle into the state
        bool pausedAfter;              // pause panel shown after the focus comes back
        float timeScaleAfter;
    };
    const Case kCases[] = {
        {"playing", [] {}, true, 0},
        {"already paused", [] { MenuManager::Instance->Pause(); }, true, 0},
        {"battle over", [] { Store::SetInt("isGameEnd", 1); }, false, 1},
        {"purchase panel", [] { MenuManager::Instance->OpenPotionsPanel(true); }, false, 0},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        Engine::Get().Reset();
        GlobalValue::levelPlaying = 1;
        Load("1");
        Seconds(1.5);  // past the start banner: the battle plays
        ASSERT_TRUE(MenuManager::Instance);
        ASSERT_EQ(Time::timeScale(), 1);
        c.before();
        std::vector<bool> mutes;
        runtime::sdl::FocusPolicy focus([&](bool m) { mutes.push_back(m); });
        focus.FocusChanged(false);
        Frames(2);
        focus.FocusChanged(true);
        Frames(2);
        EXPECT_EQ(PauseShown(), c.pausedAfter);
        EXPECT_EQ(Time::timeScale(), c.timeScaleAfter);
        EXPECT_TRUE(mutes.empty()) << "a battle's music follows its own pause";
    }
}

TEST_F(WindowFocusTest, OutsideBattlesTheMusicMutesUntilFocusReturns) {
    Load("Menu");
    std::vector<bool> mutes;
    runtime::sdl::FocusPolicy focus([&](bool m) { mutes.push_back(m); });
    focus.FocusChanged(false);
    focus.FocusChanged(false);  // a second loss (minimise after blur) mutes once
    EXPECT_EQ(mutes, std::vector<bool>{true});
    focus.FocusChanged(true);
    focus.FocusChanged(true);
    EXPECT_EQ(mutes, (std::vector<bool>{true, false}));
    EXPECT_EQ(Time::timeScale(), 1);
}

}  // namespace
}  // namespace vd
