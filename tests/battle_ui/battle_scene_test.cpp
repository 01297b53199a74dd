// The shipped scenes: every reference the battle screen needs is set, every button calls an
// operation that exists, and the stand-in home scene starts a level.
#include <set>
#include <string>
#include <vector>

#include "battle_ui/floating_text_manager.h"
#include "battle_ui/menu_manager.h"
#include "battle_ui/menu_victory.h"
#include "battle_ui/ui_ui.h"
#include "core/game_level_setup.h"
#include "core/game_manager.h"
#include "core/global_value.h"
#include "core/level_enemy_manager.h"
#include "core/sound_manager.h"
#include "core/spawn_system_helper.h"
#include "core/the_fortrest.h"
#include "meta/main_menu_home_scene.h"
#include "platform/scene.h"
#include "runtime/data/assets.h"
#include "runtime/data/data_source.h"
#include "runtime/ops.h"
#include "tests/support/shipped_data_fixture.h"

namespace vd {
namespace {

using runtime::Engine;

class BattleSceneTest : public test::ShippedDataTest {
  protected:
    static void LoadLevel(int level) {
        // Set before the load, so that anything reading it while the scene starts sees the new
        // level.
        GlobalValue::levelPlaying = level;
        SceneManager::LoadScene(std::to_string(level));
        Frames(1);
    }

    // Names of the reference and asset fields of `c` that are empty.
    static std::set<std::string> EmptyFields(Component* c) {
        std::set<std::string> out;
        // Walks the registered fields, so a newly registered reference is covered without a change
        // here, while a member that is not registered goes unnoticed.
        c->type().ForEachField(c->type().fromComponent(c), [&](const FieldInfo& f, void* self) {
            if (f.get(self).isNull()) out.insert(f.name);
        });
        return out;
    }
};

TEST_F(BattleSceneTest, LevelSceneSetsEveryReferenceOfTheBattleScreen) {
    LoadLevel(3);
    Frames(1);  // level 1's hint is gone from level 3 by now
    ASSERT_EQ(SceneManager::ActiveSceneName(), "3");
    MenuManager* menu = MenuManager::Instance.get();
    ASSERT_NE(menu, nullptr);
    // The tutorial overlay belongs to level 1 and the "Tutorial" scene; the get-coins dialogs
    // are not built yet (the not-enough-coins panel offers the video).
    const std::set<std::string> laterWork = {"objTutorial", "objTutorialImage", "objDialogGetCoin1",
                                             "objDialogGetCoin2"};
    // Compared as an exact set: a reference that goes missing fails the test, and so does one of
    // these four once it is filled, which keeps the list up to date.
    EXPECT_EQ(EmptyFields(menu), laterWork);
    // Asserted, not just expected, because the next line dereferences it.
    ASSERT_TRUE(menu->uiControl);
    EXPECT_TRUE(EmptyFields(menu->uiControl.get()).empty());
    auto* victory = menu->VictotyUI->GetComponent<Menu_Victory>();
    ASSERT_NE(victory, nullptr);
    EXPECT_TRUE(EmptyFields(victory).empty());
    ASSERT_TRUE(FloatingTextManager::Instance);
    EXPECT_EQ(EmptyFields(FloatingTextManager::Instance.get()), std::set<std::string>{"myCamera"})
        << "myCamera is filled on first use";
    EXPECT_TRUE(menu->soundImage->gameObject()->GetComponent<Button>());
    EXPECT_FALSE(LevelEnemyManager::Instance->EnemyWaves.empty()) << "level 3 has its waves";
}

// At run time CallBinding returns quietly when the component is not found, and an unknown
// operation is skipped too. A misspelled name would show only as a button that does nothing, so
// the same lookups are repeated here and must succeed.
TEST_F(BattleSceneTest, EveryButtonCallsAnOperationThatExists) {
    for (const char* scene : {"1", "Menu", "Tutorial"}) {
        SCOPED_TRACE(scene);
        SceneManager::LoadScene(scene);
        Frames(1);
        int checked = 0;
        for (const auto& root : SceneManager::ActiveScene()->roots()) {
            for (Button* button : root->GetComponentsInChildren<Button>(true)) {
                SCOPED_TRACE(button->gameObject()->path());
                // A button without bindings would pass the loop below untested.
                EXPECT_FALSE(button->onClick.empty());
                for (const ClickBinding& b : button->onClick) {
                    ASSERT_TRUE(b.target);
                    Component* c = runtime::FindComponentByType(b.target.get(), b.component);
                    ASSERT_NE(c, nullptr) << b.component;
                    // Only asks whether the operation exists; calling it could change the scene
                    // during the walk.
                    EXPECT_TRUE(runtime::HasInstanceOp(c->type(), b.op)) << b.op;
                    ++checked;
                }
            }
        }
        // Guards against an empty pass: if the search found no buttons, the loops above would test
        // nothing. The count is of bindings and starts anew for each scene.
        EXPECT_GE(checked, 20);
    }
}

TEST_F(BattleSceneTest, LevelDataInTheSceneMatchesTheTemplate) {
    // The loader has no template instances inside scenes, so the scene carries a copy.
    std::string error;
    const Value* scene = runtime::Assets::ReadJson("scenes/battle.json", error);
    const Value* setup = runtime::Assets::ReadJson("templates/GameLevelSetup.json", error);
    ASSERT_TRUE(scene && setup) << error;
    const Value* copy = nullptr;
    // find gives null for a missing key, so this relies on "objects" being there and on each entry
    // having a name.
    for (const Value& o : scene->find("objects")->asArray())
        if (o.find("name")->asString() == "GameLevelSetup") copy = &o;
    ASSERT_NE(copy, nullptr);
    // The comparison is deep and sensitive to member order, so an edit to one file must be
    // repeated in the other with its members in the same order. Writing 1 as 1.0 makes no
    // difference.
    EXPECT_TRUE(*copy == *setup);
}

TEST_F(BattleSceneTest, HomeLevelButtonStartsItsLevel) {
    // Level 3 is passed first so that level 4 is open to play.
    GlobalValue::LevelPass(3);
    SceneManager::LoadScene("Menu");
    Frames(1);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Menu");
    GameObject* level = GameObject::Find("Canvas/MapUI/BlockLevel/World1/Level4");
    // Find does not return the button while the map is closed, so it has to be looked up again
    // after OpenMap.
    ASSERT_EQ(level, nullptr) << "the map is closed";
    MainMenuHomeScene::Instance->OpenMap(true);
    Frames(2);
    level = GameObject::Find("Canvas/MapUI/BlockLevel/World1/Level4");
    ASSERT_NE(level, nullptr);
    // Clicks directly, without hit testing, so the button's place on the screen plays no part.
    level->GetComponent<Button>()->Click();
    // The change of scene may take a varying number of frames. The loop ends as soon as level 4 is
    // active, and the limit of 600 turns a load that never comes into a failed check instead of a
    // hang.
    for (int i = 0; i < 600 && SceneManager::ActiveSceneName() != "4"; ++i) Frames(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "4");
    // The fixture's LoadLevel is not used here, so this number has to come from the click.
    EXPECT_EQ(GlobalValue::levelPlaying, 4);
    EXPECT_TRUE(MenuManager::Instance);
}

}  // namespace
}  // namespace vd
