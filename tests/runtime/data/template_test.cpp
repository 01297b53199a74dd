/*
 * Checks that templates are loaded once, kept outside the scenes and copied correctly into them.
 * Two data folders each hold an Enemy template with different content, which shows which folder an
 * answer came from. Use picks the folder and Load then fetches from it. Loaded templates are
 * remembered per folder until the engine is reset.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/data/assets.h"
#include "runtime/data/data_source.h"
#include "tests/runtime/data/data_folder.h"
#include "tests/runtime/data/probe_components.h"
#include "tests/support/runtime_fixture.h"

namespace vd {
namespace {

using runtime::Assets;
using runtime::Engine;

// Every reference of the root's probe points inside the template, except the one to Arrow.
constexpr const char* kEnemy = R"({"name": "Enemy", "tag": "Enemy",
  "components": [{"type": "DataProbe", "fields": {
    "other": "Enemy/Body", "target": "Enemy/Body", "list": ["Enemy", "Enemy/Body"],
    "hit": {"source": "Enemy/Body"}, "prefab": {"template": "Arrow"}}}],
  "children": [{"name": "Body", "components": [{"type": "DataProbeTarget", "fields": {"hp": 3}}]}]})";

class TemplateTest : public test::RuntimeTest {
  protected:
    void SetUp() override {
        test::RuntimeTest::SetUp();
        // An empty object is enough as a scene list, since these tests load templates only.
        for (const test::DataFolder* d : {&a_, &b_}) {
            d->Write("scenes.json", "{}");
            d->Write("templates/Arrow.json", R"({"name": "Arrow"})");
        }
        a_.Write("templates/Enemy.json", kEnemy);
        b_.Write(
            "templates/Enemy.json",
            R"({"name": "Enemy", "components": [{"type": "DataProbeTarget", "fields": {"hp": 9}}]})");
        Use(a_);
    }
    void TearDown() override {
        test::RuntimeTest::TearDown();
        Engine::Get().setSceneSource(nullptr);
    }
    // ASSERT macros return from the function they stand in, so a failure here ends this helper but
    // not the calling test.
    static void Use(const test::DataFolder& d) {
        std::string error;
        ASSERT_TRUE(runtime::InstallDataSource(d.dir(), error)) << error;
    }
    static GameObject* Load(const std::string& name) {
        std::string error;
        GameObject* t = Assets::Template(name, error);
        // ASSERT cannot be used in a function that returns a value, so a failed load still returns
        // null and callers check before using the pointer.
        EXPECT_TRUE(t) << error;
        return t;
    }

    test::DataFolder a_, b_;
};

TEST_F(TemplateTest, LivesOutsideEveryScene) {
    GameObject* enemy = Load("Enemy");
    ASSERT_TRUE(enemy);
    EXPECT_EQ(enemy->scene(), nullptr);
    // The file does not mark Enemy as inactive; it counts as inactive because it is in no scene,
    // which is also why Awake has not run.
    EXPECT_FALSE(enemy->activeInHierarchy());
    EXPECT_EQ(enemy->GetComponent<DataProbe>()->awakeCount, 0);
    EXPECT_TRUE(FindObjectsOfType<DataProbe>(true).empty()) << "not registered with the engine";
    EXPECT_EQ(Load("Enemy"), enemy) << "loaded once";
}

TEST_F(TemplateTest, InstantiateRemapsInnerReferencesAndKeepsOuterOnes) {
    GameObject* enemy = Load("Enemy");
    ASSERT_TRUE(enemy);
    GameObject* arrow = Load("Arrow");
    GameObject* body = enemy->transform().Find("Body")->gameObject();

    GameObject* copy = Instantiate(enemy, Vec3{4, 1, 0}, Quat::identity());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Enemy(Clone)");
    EXPECT_EQ(copy->tag(), "Enemy");
    EXPECT_NE(copy->scene(), nullptr);
    GameObject* copyBody = copy->transform().Find("Body")->gameObject();
    auto* p = copy->GetComponent<DataProbe>();
    // The path "Enemy/Body" was resolved within the template. Copying must point it at the copy's
    // own Body, or each clone would act on the shared template.
    EXPECT_EQ(p->other.get(), copyBody);
    EXPECT_EQ(p->target.get(), copyBody->GetComponent<DataProbeTarget>());
    EXPECT_EQ(copyBody->GetComponent<DataProbeTarget>()->hp, 3);
    ASSERT_EQ(p->list.size(), 2u);
    // The root counts as inside too: "Enemy" in the list becomes the copy itself.
    EXPECT_EQ(p->list[0].get(), copy);
    EXPECT_EQ(p->list[1].get(), copyBody);
    EXPECT_EQ(p->hit.source.get(), copyBody);
    EXPECT_EQ(p->prefab.get(), arrow) << "a reference out of the template stays";
    EXPECT_EQ(p->awakeCount, 1);

    auto* original = enemy->GetComponent<DataProbe>();
    EXPECT_EQ(original->other.get(), body) << "the template itself is untouched";
    EXPECT_EQ(original->awakeCount, 0);
}

TEST_F(TemplateTest, CachedPerDataFolderAndDroppedOnReset) {
    GameObject* fromA = Load("Enemy");
    ASSERT_TRUE(fromA && fromA->GetComponent<DataProbe>());
    Use(b_);
    GameObject* fromB = Load("Enemy");
    ASSERT_TRUE(fromB);
    EXPECT_NE(fromB, fromA);
    EXPECT_EQ(fromB->GetComponent<DataProbeTarget>()->hp, 9);
    Use(a_);
    // Going back to the first folder gives the same object again, so switching folders does not
    // discard what was loaded.
    EXPECT_EQ(Load("Enemy"), fromA);

    // The raw pointer cannot show that its object is gone, but a Ref turns empty, so this one is
    // taken before the reset.
    Ref<GameObject> kept(fromA);
    Engine::Get().Reset();
    EXPECT_FALSE(kept) << "Reset forgets loaded templates";
    a_.Write("templates/Enemy.json", R"({"name": "Enemy", "layer": 3})");
    // Loading works without another call to Use, so the reset drops the templates but leaves the
    // folder installed.
    GameObject* fresh = Load("Enemy");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->layer(), 3) << "read again from the file";
}

TEST_F(TemplateTest, BrokenTemplateNamesItsOwnFile) {
    a_.Write(
        "templates/Bad.json",
        R"({"name": "Bad", "children": [{"name": "Inner", "components": [{"type": "Nope"}]}]})");
    std::string error;
    EXPECT_EQ(Assets::Template("Bad", error), nullptr);
    EXPECT_EQ(error, R"(templates/Bad.json: object "Bad/Inner": unknown component type "Nope")");
    // Joined to the folder, this name would lead to scenes.json, which exists. The refusal
    // therefore has to come from the name itself and not from a missing file.
    EXPECT_EQ(Assets::Template("../scenes", error), nullptr);
    EXPECT_EQ(error, R"(bad template name "../scenes")");
}

}  // namespace
}  // namespace vd
