#include "core/level_only.h"

#include <memory>
#include <vector>

#include "tests/support/game_fixture.h"

namespace vd {
namespace {

// Counts wakes, to show what a level without the object never runs.
class LevelOnlyWakeProbe : public Behaviour {
    VD_COMPONENT(LevelOnlyWakeProbe)
  public:
    static int awakes;
    void Awake() override { ++awakes; }
};
int LevelOnlyWakeProbe::awakes = 0;
VD_REGISTER_COMPONENT(LevelOnlyWakeProbe, Behaviour) {}

class LevelOnlyTest : public test::GameTest {};

TEST_F(LevelOnlyTest, KeepsItsObjectInTheListedLevelsAndRemovesItUnwokenElsewhere) {
    struct Case {
        const char* scene;
        std::vector<int> levels;
        bool kept;
    };
    const Case cases[] = {
        {"1", {1}, true},         {"4", {1, 4}, true}, {"2", {1}, false},
        {"10", {1}, false},  // a level's name is matched whole, not by its first digit
        {"Tutorial", {1}, false}, {"1", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << c.scene);
        runtime::Engine::Get().SwitchTo(std::make_unique<Scene>(c.scene));
        LevelOnlyWakeProbe::awakes = 0;
        // Built switched off, then woken as a scene load wakes it.
        GameObject* hint = GameObject::Create("Hint");
        hint->SetActive(false);
        hint->AddComponent<LevelOnly>()->levels = c.levels;
        hint->AddComponent<LevelOnlyWakeProbe>();
        GameObject* child = GameObject::Create("Text", &hint->transform());
        child->AddComponent<LevelOnlyWakeProbe>();
        const Ref<GameObject> hintRef = hint, childRef = child;
        hint->SetActive(true);
        EXPECT_EQ(hint->activeInHierarchy(), c.kept);
        EXPECT_EQ(LevelOnlyWakeProbe::awakes, c.kept ? 2 : 0);
        Frames(1);
        EXPECT_EQ(static_cast<bool>(hintRef), c.kept);
        EXPECT_EQ(static_cast<bool>(childRef), c.kept);
    }
}

}  // namespace
}  // namespace vd
