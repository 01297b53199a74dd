/*
 * Checks that a battle backdrop shows the one world that belongs to the level being played. The
 * level is a global read when the backdrop is activated or when ShowWorldOfLevel is called, so it
 * has to be set before either. The tests compare the computed world number with the world object
 * that is really active, including levels out of range and worlds that are absent.
 */
#include "core/battle_background.h"

#include <gtest/gtest.h>

#include "tests/support/game_fixture.h"

namespace vd {
namespace {

class BattleBackgroundTest : public test::GameTest {
  protected:
    // A backdrop with `count` worlds, made while `level` is played.
    BattleBackground* Backdrop(int count, int level) {
        GlobalValue::levelPlaying = level;
        GameObject* go = GameObject::Create("Background");
        // Inactive until the worlds are listed, because the choice is made on activation.
        go->SetActive(false);
        auto* b = go->AddComponent<BattleBackground>();
        for (int i = 0; i < count; ++i)
            b->worlds.emplace_back(
                GameObject::Create("World" + std::to_string(i + 1), &go->transform()));
        go->SetActive(true);
        return b;
    }
    // Gives the 1-based number of the active world, or 0 if none is. A second active world turns
    // the result to -1, and a third leaves it there because -1 counts as true.
    static int Shown(const BattleBackground* b) {
        int shown = 0;
        for (size_t i = 0; i < b->worlds.size(); ++i)
            if (b->worlds[i] && b->worlds[i]->activeSelf())
                shown = shown ? -1 : static_cast<int>(i) + 1;
        return shown;  // -1: more than one
    }
};

TEST_F(BattleBackgroundTest, ShowsOnlyTheWorldOfThePlayedLevel) {
    const struct {
        // Ten levels share a world: (10 - 1) / 10 + 1 is 1 and (11 - 1) / 10 + 1 is 2.
        int level, world;
    } kCases[] = {{1, 1},
                  {10, 1},
                  {11, 2},
                  {30, 3},
                  {31, 4},
                  {70, 7},
                  // Outside the worlds: the nearest one.
                  {71, 7},
                  {500, 7},
                  {0, 1},
                  {-3, 1}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        BattleBackground* b = Backdrop(7, c.level);
        EXPECT_EQ(b->WorldOf(c.level), c.world);
        EXPECT_EQ(Shown(b), c.world);
        Destroy(b->gameObject());
        Frames(1);
    }
}

TEST_F(BattleBackgroundTest, FewerWorldsOrAnEmptyOneNeverFail) {
    // Level 45 would belong to world 5, but is held to the single one there is.
    BattleBackground* one = Backdrop(1, 45);
    EXPECT_EQ(Shown(one), 1);
    BattleBackground* none = Backdrop(0, 45);
    EXPECT_EQ(none->WorldOf(45), 1);
    none->levelsPerWorld = 0;  // a bad scene value counts as one level per world
    EXPECT_EQ(none->WorldOf(45), 1);
    // A world object gone from the scene is skipped.
    BattleBackground* gap = Backdrop(3, 25);
    // Level 25 shows world 3 at first. Level 5 then asks for the destroyed world 1, so world 3
    // must be hidden and nothing takes its place.
    Destroy(gap->worlds[0].get());
    Frames(1);
    GlobalValue::levelPlaying = 5;
    gap->ShowWorldOfLevel();
    EXPECT_EQ(Shown(gap), 0);
    GlobalValue::levelPlaying = 12;
    gap->ShowWorldOfLevel();
    EXPECT_EQ(Shown(gap), 2);
}

}  // namespace
}  // namespace vd
