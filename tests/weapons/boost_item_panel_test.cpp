// The battle-item panel of the shipped battle scene slides in on its toggle, out again on the
// toggle or by itself, and stays out under the pause panel.
#include <string>

#include "battle_ui/menu_manager.h"
#include "core/global_value.h"
#include "platform/input.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "runtime/data/data_source.h"
#include "tests/support/game_fixture.h"
#include "weapons/boost_item_ui.h"

namespace vd {
namespace {

using runtime::Engine;

// Loads the shipped battle scene from its data and works the item panel as a player would, with
// pointer presses on the toggle. SetUp swaps the engine's scene source for the shipped data, loads
// the level and finds the panel and its sliding row; TearDown puts the former source back. The
// tests then follow the row's anchored x position over time, between its hidden place and 0.
class BoostItemPanelTest : public test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // Must be read before InstallDataSource replaces it.
        savedSource_ = Engine::Get().scenes().source();
        std::string error;
        ASSERT_TRUE(runtime::InstallDataSource(VALDRENNE_DATA_DIR, error)) << error;
        GlobalValue::levelPlaying = 2;
        SceneManager::LoadScene("2");
        Frames(2);
        ui = FindObjectOfType<BoostItemUI>();
        ASSERT_NE(ui, nullptr);
        row = ui->boostItemAnim->gameObject()->GetComponent<RectTransform>();
        ASSERT_NE(row, nullptr);
    }
    void TearDown() override {
        GameTest::TearDown();
        // Without this, later tests in the same process would load their scenes from the shipped
        // data.
        Engine::Get().setSceneSource(savedSource_);
    }
    static void Press(const GameObject* o) {
        Rect r;
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(EventSystem::ScreenRectOf(o, r));
        Input::QueuePointerDown(r.center());
        Input::QueuePointerUp(r.center());
        Frames(2);
    }
    void PressToggle() { Press(GameObject::Find("BoosterCanvas/BoostItemPanel/ButtonItems")); }
    // Whether the poison item (owned on a fresh install) is on the screen and takes a press.
    bool PoisonReachable() const {
        Rect r;
        if (!EventSystem::ScreenRectOf(ui->PA_Button->gameObject(), r)) return false;
        // Being inside the screen's width is not enough: the button must also be the one found at
        // its own centre, so a covered button counts as out of reach.
        return r.x >= 0 && r.x + r.width <= Screen::width() &&
               EventSystem::ButtonAt(r.center()) == ui->PA_Button.get();
    }

    BoostItemUI* ui = nullptr;
    RectTransform* row = nullptr;

  private:
    runtime::SceneSource savedSource_;
};

// Where the row waits off the screen's left edge (data/animators/boost_panel.json).
constexpr float kHiddenX = -900;

TEST_F(BoostItemPanelTest, ToggleSlidesTheItemsInAndOutAndTheyHideByThemselves) {
    EXPECT_FLOAT_EQ(row->anchoredPosition.x, kHiddenX);
    EXPECT_FALSE(PoisonReachable()) << "the items start slid out";

    PressToggle();
    Seconds(0.1);
    EXPECT_GT(row->anchoredPosition.x, kHiddenX);
    EXPECT_LT(row->anchoredPosition.x, 0) << "on its way in";
    Seconds(0.3);
    EXPECT_FLOAT_EQ(row->anchoredPosition.x, 0);
    EXPECT_TRUE(PoisonReachable());

    PressToggle();
    Seconds(0.4);
    EXPECT_FLOAT_EQ(row->anchoredPosition.x, kHiddenX) << "the toggle slides them out";

    PressToggle();
    Seconds(0.4);
    ASSERT_FLOAT_EQ(row->anchoredPosition.x, 0);
    // About 2.9 s after the press the row is still in. The next 0.6 s cover both the hide at 3 s
    // and the slide out.
    Seconds(2.5);
    EXPECT_FLOAT_EQ(row->anchoredPosition.x, 0);
    Seconds(0.6);
    EXPECT_FLOAT_EQ(row->anchoredPosition.x, kHiddenX) << "hidden 3 s after opening";
}

TEST_F(BoostItemPanelTest, ToggleIsRefusedUnderThePausePanel) {
    MenuManager::Instance->Pause();
    ASSERT_TRUE(MenuManager::Instance->PauseUI->activeInHierarchy());
    // Called directly, so that the refusal comes from BoostItem itself and not from something
    // lying over the button.
    ui->BoostItem();
    EXPECT_FALSE(ui->boostItemAnim->GetBool("show"));
    MenuManager::Instance->Pause();  // resumes
    // The row stays hidden after resuming, so the refused toggle was dropped and not kept for
    // later.
    Seconds(0.5);
    EXPECT_FLOAT_EQ(row->anchoredPosition.x, kHiddenX);
    PressToggle();
    Seconds(0.4);
    EXPECT_FLOAT_EQ(row->anchoredPosition.x, 0);
}

}  // namespace
}  // namespace vd
