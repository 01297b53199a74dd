#include "battle_ui/menu_victory.h"

#include <memory>
#include <string>
#include <vector>

#include "core/global_value.h"
#include "core/sound_manager.h"
#include "core/the_fortrest.h"
#include "platform/store.h"
#include "tests/core/trace_recorder.h"
#include "tests/support/game_fixture.h"

namespace vd {
namespace {

AudioClipRef Clip(const std::string& name) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    return c;
}

class MenuVictoryTest : public test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        trace.events.clear();
    }

    // A won battle of level 5 with `health` left, and its victory panel still hidden.
    Menu_Victory* Won(float health) {
        GlobalValue::levelPlaying = 5;
        auto* sm = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        sm->soundStar1 = Clip("star1");
        sm->soundStar2 = Clip("star2");
        sm->soundStar3 = Clip("star3");
        auto* fortress = GameObject::Create("Fortress")->AddComponent<TheFortrest>();
        Frames(1);  // the fortress sets its health at scene start
        fortress->currentHealth = health;

        panel = GameObject::Create("VictotyUI");
        panel->SetActive(false);
        auto* v = panel->AddComponent<Menu_Victory>();
        auto part = [this](const char* name) {
            return GameObject::Create(name, &panel->transform());
        };
        v->ObjButtons = part("Buttons");
        v->Star1 = part("Star1");
        v->Star2 = part("Star2");
        v->Star3 = part("Star3");
        return v;
    }
    static int StarsShown(const Menu_Victory* v) {
        int n = 0;
        for (const Ref<GameObject>* s : {&v->Star1, &v->Star2, &v->Star3})
            if ((*s)->activeSelf()) ++n;
        return n;
    }

    GameObject* panel = nullptr;
    test::TraceRecorder trace;
};

TEST_F(MenuVictoryTest, StarsFollowTheHealthLeftAndReplaceTheStoredResult) {
    struct Case {
        float health;
        int stars;
    };
    // Thresholds are shares of 1000 and strict: 400 is not above 0.4.
    const Case cases[] = {{450, 2}, {1800, 3}, {400, 1}, {600, 2}, {601, 3}, {0, 0}, {-30, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        TearDown();
        SetUp();
        Store::SetInt("LevelStars5", 3);  // an earlier, better win
        Menu_Victory* v = Won(c.health);
        panel->SetActive(true);
        EXPECT_EQ(StarsShown(v), 0);
        Seconds(3);
        EXPECT_EQ(StarsShown(v), c.stars);
        EXPECT_EQ(v->starsNumber, c.stars);
        EXPECT_EQ(Store::GetInt("LevelStars5", -1), c.stars);
        const std::vector<std::string> all = {"star1", "star2", "star3"};
        EXPECT_EQ(trace.Strings("sfx", "clip"),
                  std::vector<std::string>(all.begin(), all.begin() + c.stars));
    }
}

TEST_F(MenuVictoryTest, ButtonsAppearOnlyAfterTheLastStar) {
    struct Case {
        float health;
        double buttonsAt;
    };
    for (const Case& c : {Case{1800, 2.5}, Case{0, 0.7}}) {
        SCOPED_TRACE(c.health);
        TearDown();
        SetUp();
        Menu_Victory* v = Won(c.health);
        panel->SetActive(true);
        Seconds(c.buttonsAt - 0.05);
        EXPECT_FALSE(v->ObjButtons->activeSelf());
        EXPECT_FALSE(Store::HasKey("LevelStars5"));
        Seconds(0.1);
        EXPECT_TRUE(v->ObjButtons->activeSelf());
        EXPECT_TRUE(Store::HasKey("LevelStars5"));
    }
}

// A scene whose victory panel wakes before the menu hides it shows the panel for no frame at
// all; the stars must still come, and the buttons with them, when the battle is won.
TEST_F(MenuVictoryTest, PanelHiddenBeforeItsStarsFinishRunsThemWhenShownAgain) {
    struct Case {
        const char* name;
        double shownFor;    // seconds the panel shows before it is hidden
        float healthLater;  // fortress health when it shows again
        int stars;
    };
    const Case cases[] = {{"hidden at creation", 0, 450, 2},
                          {"hidden after one star", 0.8, 450, 2},
                          {"hidden after one star, wall down since", 0.8, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Menu_Victory* v = Won(450);
        panel->SetActive(true);
        Seconds(c.shownFor);
        panel->SetActive(false);
        Seconds(3);
        EXPECT_FALSE(Store::HasKey("LevelStars5"));
        FindObjectOfType<TheFortrest>()->currentHealth = c.healthLater;
        panel->SetActive(true);
        Seconds(3);
        EXPECT_EQ(StarsShown(v), c.stars);
        EXPECT_EQ(Store::GetInt("LevelStars5", -1), c.stars) << "no star left from the first try";
        EXPECT_TRUE(v->ObjButtons->activeSelf());
    }
}

}  // namespace
}  // namespace vd
