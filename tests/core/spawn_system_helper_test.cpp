/*
 * Checks the object pool: copies are made ahead of time for each template and handed out in
 * rotation through the static GetNextObject. Pool builds the component, fills its template list
 * and counts, and runs the frame in which the copies are made, so requests come after it. The
 * templates belong to the fixture and not to a scene, and the pool tells them apart by identity.
 * The static instance pointer decides which pool answers.
 */
#include "core/spawn_system_helper.h"

#include <memory>
#include <set>
#include <vector>

#include "tests/support/game_fixture.h"

namespace vd {
namespace {

class SpawnSystemHelperTest : public test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // The pointer is static and would otherwise carry over from an earlier test.
        SpawnSystemHelper::instance = nullptr;
        spark = Template("Spark");
        smoke = Template("Smoke");
    }

    // Templates live outside every scene, active themselves, as loaded from data.
    GameObject* Template(const char* name) {
        // Held by unique_ptr so the raw pointers given to pools and tests stay valid when the
        // vector grows.
        templates.push_back(std::make_unique<GameObject>(name));
        return templates.back().get();
    }

    // A pool in the scene, filled at its start.
    SpawnSystemHelper* Pool(std::vector<GameObject*> originals, std::vector<int> times) {
        auto* pool = GameObject::Create("SpawnSystemHelper")->AddComponent<SpawnSystemHelper>();
        // Entries of the two lists match by index: the first template gets the first count of
        // copies.
        for (GameObject* t : originals) pool->objectsToPreload.emplace_back(t);
        pool->objectsToPreloadTimes = std::move(times);
        Frames(1);
        return pool;
    }

    static std::vector<GameObject*> Requests(GameObject* t, int n, bool activate = true) {
        std::vector<GameObject*> out;
        for (int i = 0; i < n; ++i) out.push_back(SpawnSystemHelper::GetNextObject(t, activate));
        return out;
    }

    std::vector<std::unique_ptr<GameObject>> templates;
    GameObject* spark = nullptr;
    GameObject* smoke = nullptr;
};

// Take the case {2}. The scene makes copies A, B and C, and the first request returns A. Two more
// copies, D and E, are then added, and the next five requests give B, C, D, E, A. So the first
// copy comes back last, and the request after that returns B again. Preloading 0 adds nothing,
// which is why {0, 1} ends with 4 copies.
TEST_F(SpawnSystemHelperTest, HandsOutCopiesInStrictRotation) {
    struct Case {
        std::vector<int> preloads;  // PreloadObject calls after the scene's preload of 3
        int copies;
    } cases[] = {{{}, 3}, {{2}, 5}, {{0, 1}, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "copies " << c.copies);
        // Clears away the previous case's pool. The spark template survives, since it lives
        // outside the scenes.
        runtime::Engine::Get().Reset();
        SpawnSystemHelper* pool = Pool({spark}, {3});
        EXPECT_TRUE(pool->allObjectsLoaded);
        GameObject* first = SpawnSystemHelper::GetNextObject(spark, true);
        ASSERT_NE(first, nullptr);
        for (int n : c.preloads) SpawnSystemHelper::PreloadObject(spark, n);

        // Later copies join the rotation where it stands.
        std::vector<GameObject*> got = Requests(spark, c.copies);
        std::set<GameObject*> distinct(got.begin(), got.end());
        EXPECT_EQ(distinct.size(), static_cast<size_t>(c.copies)) << "one rotation of copies";
        EXPECT_FALSE(distinct.count(nullptr));
        EXPECT_NE(got.front(), first);
        EXPECT_EQ(got.back(), first) << "the oldest copy comes round again";
        EXPECT_EQ(SpawnSystemHelper::GetNextObject(spark, true), got.front());
        for (GameObject* g : distinct) EXPECT_TRUE(g->activeSelf());
    }
}

// Waiting copies are parked at (0, 100, 0) but keep the template's rotation. A request with
// activate set to false hands the copy over still inactive, and the caller has to switch it on.
TEST_F(SpawnSystemHelperTest, CopiesWaitInactiveOutOfSight) {
    spark->transform().setEulerAngles({0, 0, 30});
    Pool({spark, smoke}, {2, 1});
    GameObject* copy = SpawnSystemHelper::GetNextObject(spark, false);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Spark(Clone)");
    EXPECT_EQ(copy->parentObject(), nullptr) << "a top-level object";
    EXPECT_EQ(copy->transform().position(), (Vec3{0, 100, 0}));
    EXPECT_NEAR(copy->transform().eulerAngles().z, 30, 1e-3) << "the template's rotation";
    EXPECT_FALSE(copy->activeSelf()) << "not activated when not asked";
    Frames(1);
    EXPECT_FALSE(copy->activeSelf()) << "and it stays hidden";

    GameObject* other = SpawnSystemHelper::GetNextObject(smoke, true);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->name(), "Smoke(Clone)") << "each template has its own copies";
    EXPECT_TRUE(other->activeSelf());
}

TEST_F(SpawnSystemHelperTest, UnknownTemplateGetsNothingAndChangesNothing) {
    SpawnSystemHelper* pool = Pool({spark}, {3});
    GameObject* first = SpawnSystemHelper::GetNextObject(spark, false);
    // A copy and not a reference, so the comparison after the failed requests can show a change.
    const auto cursors = pool->poolCursors;
    const size_t lists = pool->instantiatedObjects.size();

    GameObject* lookAlike = Template("Spark");
    EXPECT_EQ(SpawnSystemHelper::GetNextObject(lookAlike, true), nullptr)
        << "the same name is not the same template";
    EXPECT_EQ(SpawnSystemHelper::GetNextObject(nullptr, true), nullptr);
    EXPECT_EQ(pool->poolCursors, cursors);
    EXPECT_EQ(pool->instantiatedObjects.size(), lists);

    // The pool holds three copies and one was already taken, so three more requests give the other
    // two and then the first again. A cursor moved by the failed requests would shift this order.
    std::vector<GameObject*> rest = Requests(spark, 3, false);
    EXPECT_NE(rest[0], first);
    EXPECT_EQ(rest[2], first) << "the rotation went on where it was";
}

// A known template with a count of 0 has nothing to rotate through. The second request shows that
// the first one left the pool in a usable state.
TEST_F(SpawnSystemHelperTest, ATemplateWithoutCopiesGivesNothing) {
    Pool({spark}, {0});
    EXPECT_EQ(SpawnSystemHelper::GetNextObject(spark, true), nullptr);
    EXPECT_EQ(SpawnSystemHelper::GetNextObject(spark, true), nullptr);
}

// Requests go to the latest pool alone, with no search through older ones, so a template known
// only to the older pool yields null.
TEST_F(SpawnSystemHelperTest, TheNewestPoolServesRequests) {
    SpawnSystemHelper* old = Pool({spark}, {1});
    SpawnSystemHelper* fresh = Pool({smoke}, {1});
    EXPECT_EQ(SpawnSystemHelper::instance.get(), fresh);
    EXPECT_EQ(SpawnSystemHelper::GetNextObject(spark, true), nullptr)
        << "the older pool's templates are not in the newest one";
    EXPECT_NE(SpawnSystemHelper::GetNextObject(smoke, true), nullptr);
    Destroy(old->gameObject());
    Destroy(fresh->gameObject());
    // Lets the destruction take effect. Afterwards the instance pointer tests as empty, and a
    // request returns null instead of reaching a dead pool.
    Frames(1);
    EXPECT_FALSE(SpawnSystemHelper::instance);
    EXPECT_EQ(SpawnSystemHelper::GetNextObject(smoke, true), nullptr);
}

}  // namespace
}  // namespace vd
