/*
 * Checks how a wall's picture follows the share of health its fortress has left. The fixture
 * builds a fortress with a wall beneath it and three named pictures, so a test sets the health,
 * runs one frame and reads the shown sprite's name. The picture's index is asked for directly
 * where the input is odd.
 */
#include "core/fortress_damage_look.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/the_fortrest.h"
#include "tests/support/game_fixture.h"

namespace vd {
namespace {

SpriteRef Picture(const char* name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    return s;
}

class FortressDamageLookTest : public test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // Instance is static and outlives a test, so it is cleared both before the new fortress is
        // made and in TearDown.
        TheFortrest::Instance = nullptr;
        GameObject* go = GameObject::Create("Fortress");
        fortress = go->AddComponent<TheFortrest>();
        GameObject* wallGo = GameObject::Create("Wall", &go->transform());
        auto* wall = wallGo->AddComponent<SpriteRenderer>();
        look = go->AddComponent<FortressDamageLook>();
        look->wall = wall;
        look->states = {Picture("whole"), Picture("cracked"), Picture("broken")};
        Frames(1);
    }
    void TearDown() override {
        TheFortrest::Instance = nullptr;
        GameTest::TearDown();
    }
    std::string Shown() const { return look->wall->sprite ? look->wall->sprite->name : ""; }

    TheFortrest* fortress = nullptr;
    FortressDamageLook* look = nullptr;
};

TEST_F(FortressDamageLookTest, PictureFollowsTheHealthLeft) {
    ASSERT_EQ(fortress->maxHealth, 1000);
    // With three pictures each covers about a third of 1000: 700 is still whole, 666 lies just
    // under two thirds and 333 just under one third. Health below zero or above the maximum takes
    // the nearest end.
    const struct {
        float health;
        const char* picture;
    } kCases[] = {{1000, "whole"},
                  {700, "whole"},
                  {666, "cracked"},
                  {340, "cracked"},
                  {333, "broken"},
                  {1, "broken"},
                  {-200, "broken"},
                  // Healed by a potion or life steal: the cracks go again.
                  {1000, "whole"},
                  {2500, "whole"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "health " << c.health);
        fortress->currentHealth = c.health;
        Frames(1);
        EXPECT_EQ(Shown(), c.picture);
    }
}

TEST_F(FortressDamageLookTest, OddValuesKeepAPicture) {
    EXPECT_EQ(look->StateOf(std::numeric_limits<float>::quiet_NaN()), 0);
    fortress->currentHealth = 100;
    fortress->maxHealth = 0;  // no share to take: the picture stays as it was
    Frames(1);
    EXPECT_EQ(Shown(), "whole");
    look->states.clear();
    EXPECT_EQ(look->StateOf(0.1f), -1);
    // Health is still 100, now a share of 0.1 that would show broken, but with no pictures the
    // wall keeps its last one.
    fortress->maxHealth = 1000;
    Frames(1);
    EXPECT_EQ(Shown(), "whole");
}

}  // namespace
}  // namespace vd
