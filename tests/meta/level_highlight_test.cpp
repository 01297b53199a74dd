// The world map from the keyboard: arrows pick and page, Enter opens what is highlighted.
#include "meta/level_highlight.h"

#include "core/global_value.h"
#include "meta/main_menu_home_scene.h"
#include "tests/meta/meta_scene_fixture.h"

namespace vd {
namespace {

class LevelHighlightTest : public test::MetaSceneTest {
  protected:
    // The map open on world 2, with levels 1 to 13 playable (12 passed).
    LevelHighlight* OpenMap() {
        GlobalValue::LevelPass(12);
        Load("Menu");
        // The level buttons write the world to open on; the map reads it when it opens.
        MainMenuHomeScene* home = MainMenuHomeScene::Instance.get();
        home->OpenMap(true);
        Frames(2);
        home->CloseMap();
        home->OpenMap(true);
        Frames(30);
        LevelHighlight* h = FindObjectOfType<LevelHighlight>();
        EXPECT_TRUE(h);
        return h;
    }
    static void Key(const char* name, int frames = 1) {
        Input::QueueKeyDown(name);
        Frames(frames);
    }
    static int Highlighted(LevelHighlight* h) { return h->highlighted ? h->highlighted->level : 0; }
};

TEST_F(LevelHighlightTest, ArrowsMoveOverPlayableLevelsOfThePageAndPageTheWorlds) {
    LevelHighlight* h = OpenMap();
    ASSERT_EQ(h->map->currentPos, 1);
    EXPECT_EQ(Highlighted(h), 13) << "the level to play next";
    const struct {
        const char* key;
        int presses;
        int page;
        int level;
    } kSteps[] = {
        {"Up", 1, 1, 12},    {"Up", 5, 1, 11},  // stops at the page's first level
        {"Down", 9, 1, 13},                     // and at its last playable one
        {"Left", 1, 0, 10},                     // the newest playable level of world 1
        {"Right", 1, 1, 13},
    };
    for (const auto& s : kSteps) {
        SCOPED_TRACE(std::string(s.key) + " x" + std::to_string(s.presses));
        for (int i = 0; i < s.presses; ++i) Key(s.key, 40);  // a page turns over some frames
        EXPECT_EQ(h->map->currentPos, s.page);
        EXPECT_EQ(Highlighted(h), s.level);
    }
}

TEST_F(LevelHighlightTest, HighlightIsARimBehindItsLevel) {
    LevelHighlight* h = OpenMap();
    Frames(1);
    Rect level, rim;
    ASSERT_TRUE(EventSystem::ScreenRectOf(h->highlighted->gameObject(), level));
    ASSERT_TRUE(h->frame->gameObject()->activeInHierarchy());
    ASSERT_TRUE(EventSystem::ScreenRectOf(h->frame->gameObject(), rim));
    EXPECT_LT(rim.x, level.x);
    EXPECT_GT(rim.x + rim.width, level.x + level.width);
    EXPECT_NEAR(rim.center().x, level.center().x, 1);
    EXPECT_NEAR(rim.center().y, level.center().y, 1);
    EXPECT_EQ(EventSystem::ButtonAt(level.center()), h->highlighted->GetComponent<Button>())
        << "the rim lies behind, the level stays pressable";
}

TEST_F(LevelHighlightTest, EnterOpensTheHighlightedLevelUnlessADialogCoversIt) {
    LevelHighlight* h = OpenMap();
    h->map->OpenUnlockWorld(true);
    Frames(2);
    Key("Return", 3);
    EXPECT_EQ(trace.Strings("load", "scene"), std::vector<std::string>{"Menu"})
        << "the dialog lies over the level";
    h->map->OpenUnlockWorld(false);
    Frames(2);
    Key("Up", 2);
    Key("Return", 3);
    EXPECT_EQ(GlobalValue::levelPlaying, 12);
    EXPECT_EQ(trace.Strings("load", "scene"), (std::vector<std::string>{"Menu", "12"}));
}

}  // namespace
}  // namespace vd
