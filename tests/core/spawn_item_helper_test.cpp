/*
 * Checks when SpawnItemHelper::Spawn returns nothing, which items it copies and where it puts
 * them. SetUp places a chest at (4, 1, 0) with two inactive scene objects as its items, and each
 * test runs one frame before it spawns. Results are read from the returned object and from the
 * scene roots.
 */
#include "core/spawn_item_helper.h"

#include "platform/device.h"
#include "tests/support/game_fixture.h"

namespace vd {
namespace {

class SpawnItemHelperTest : public test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // A fixed seed repeats the same draws on each run, so the counts checked below do not vary
        // by chance.
        Random::Seed(7);
        GameObject* go = GameObject::Create("Chest");
        go->transform().setPosition({4, 1, 0});
        helper = go->AddComponent<SpawnItemHelper>();
        for (const char* name : {"Coin", "Gem"}) {
            GameObject* item = GameObject::Create(name);
            item->SetActive(false);
            helper->Items.emplace_back(item);
        }
    }

    // The name suffix separates spawned copies from the original items, which sit in the same
    // scene.
    static int Clones() {
        int n = 0;
        for (const auto& r : SceneManager::ActiveScene()->roots())
            if (r->name().ends_with("(Clone)")) ++n;
        return n;
    }

    SpawnItemHelper* helper = nullptr;
};

TEST_F(SpawnItemHelperTest, NoItemsOrNoChanceSpawnsNothing) {
    struct Case {
        float chance;
        bool items;
    } cases[] = {{0.5f, false}, {0, true}, {-1, true}, {-0.001f, true}};
    Frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "chance " << c.chance << " items " << c.items);
        helper->chanceSpawn = c.chance;
        // Kept aside because the case without items empties the list; it is put back for the next
        // case.
        auto items = helper->Items;
        if (!c.items) helper->Items.clear();
        // Repeated because a single null could be a lucky draw. A chance of exactly 0 must fail
        // each time, just like a negative one.
        for (int i = 0; i < 200; ++i) EXPECT_EQ(helper->Spawn(), nullptr);
        helper->Items = items;
    }
    EXPECT_EQ(Clones(), 0);
}

TEST_F(SpawnItemHelperTest, PositiveChanceSpawnsAnItemAtTheSpawnPoint) {
    Frames(1);
    int coins = 0, gems = 0;
    for (int i = 0; i < 100; ++i) {
        GameObject* g = helper->Spawn();
        ASSERT_NE(g, nullptr) << "a draw from [0, 0.5] is below 0.5 all but never";
        EXPECT_EQ(g->transform().position(), (Vec3{4, 1, 0})) << "its own place by default";
        EXPECT_EQ(g->transform().rotation(), Quat::identity());
        (g->name() == "Coin(Clone)" ? coins : gems)++;
    }
    // An even choice gives about 50 of each in 100 spawns, so 20 leaves a wide margin.
    EXPECT_GT(coins, 20) << "both items come up";
    EXPECT_GT(gems, 20);

    GameObject* point = GameObject::Create("Drop");
    point->transform().setPosition({-2, 3, 0});
    // Once set, the spawn point replaces the chest's own position.
    helper->spawnPoint = point;
    GameObject* g = helper->Spawn();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->transform().position(), (Vec3{-2, 3, 0}));
}

}  // namespace
}  // namespace vd
