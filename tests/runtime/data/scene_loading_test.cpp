/*
 * Loads scenes from a temporary data folder and checks the objects, the exact error texts and the
 * effect on the active scene. The fixture writes the files and then installs the folder, which
 * reads and checks scenes.json; a scene's own file is read when that scene is built, so tests can
 * rewrite it later. SceneManager takes a request and the following frames carry it out. Error
 * texts are checked through BuildError, which runs a build without switching scenes.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/scene.h"
#include "runtime/data/assets.h"
#include "runtime/data/data_source.h"
#include "tests/runtime/data/data_folder.h"
#include "tests/runtime/data/probe_components.h"
#include "tests/support/runtime_fixture.h"

namespace vd {
namespace {

using runtime::Engine;

// Canvas refers to World and World/Gate before either appears, so references can be resolved only
// once the objects exist. Paths start at a root's name. The data also mixes both spellings of an
// enumerator, a null list entry, a template and a clip, so that one load covers each kind of
// field.
constexpr const char* kGoodScene = R"({"objects": [
  {"name": "Canvas", "layer": 5, "tag": "UI",
   "transform": {"position": [1, 2], "rotation": [0, 0, 90], "scale": [2, 2, 1]},
   "components": [{"type": "DataProbe", "fields": {
     "count": 7, "speed": 2.5, "flag": true, "label": "hello", "offset": [1, 2, 3],
     "tint": [1, 0, 0, 0.5], "mood": "Angry", "other": "Canvas/PauseUI", "target": "World/Gate",
     "hit": {"amount": 4, "source": "World"}, "list": ["World", "Canvas/PauseUI/Button", null],
     "numbers": [3, 1, 2], "prefab": {"template": "Arrow"}, "clip": "click", "enabled": false}}],
   "children": [
     {"name": "PauseUI", "active": false, "children": [
       {"name": "Button", "components": [{"type": "DataProbe", "fields": {"other": "Canvas", "mood": 2}}]}]}]},
  {"name": "World", "children": [
    {"name": "Gate", "components": [{"type": "DataProbeTarget", "fields": {"hp": 50}}]}]}
]})";

class SceneLoadingTest : public test::RuntimeTest {
  protected:
    // The files come before the install because it refuses a list whose scene files are missing.
    // The broken and big scenes start as valid empty ones that single tests overwrite.
    void SetUp() override {
        test::RuntimeTest::SetUp();
        data_.Write("scenes.json", R"({"first": "Good",
            "scenes": {"Good": "scenes/good.json", "Broken": "scenes/broken.json",
                       "Big": "scenes/big.json"},
            "ranges": [{"from": 1, "to": 70, "file": "scenes/battle.json"}]})");
        data_.Write("scenes/good.json", kGoodScene);
        data_.Write("scenes/broken.json", R"({"objects": []})");
        data_.Write("scenes/big.json", R"({"objects": []})");
        data_.Write("scenes/battle.json", R"({"objects": [{"name": "Battlefield"}]})");
        data_.Write("audio/clips.json",
                    R"({"clips": {"click": {"length": 0.1, "recipe": {"wave": "square"}}}})");
        data_.Write("templates/Arrow.json", R"({"name": "Arrow"})");
        // LoopA and LoopB refer to each other and Self to itself. They do not disturb the install
        // or the other scenes, because a template is read only when something refers to it.
        data_.Write("templates/LoopA.json",
                    R"({"name": "LoopA", "components": [{"type": "DataProbe",
                        "fields": {"prefab": {"template": "LoopB"}}}]})");
        data_.Write("templates/LoopB.json",
                    R"({"name": "LoopB", "components": [{"type": "DataProbe",
                        "fields": {"prefab": {"template": "LoopA"}}}]})");
        data_.Write("templates/Self.json",
                    R"({"name": "Self", "components": [{"type": "DataProbe",
                        "fields": {"prefab": {"template": "Self"}}}]})");
        std::string error;
        // A fatal failure here makes GoogleTest skip the test body, so no test runs against a
        // folder that was not installed.
        ASSERT_TRUE(runtime::InstallDataSource(data_.dir(), error)) << error;
    }
    void TearDown() override {
        test::RuntimeTest::TearDown();
        // The folder is deleted when the fixture is destroyed, after this method. Clearing the
        // source keeps the engine from holding on to one that reads from a deleted folder.
        Engine::Get().setSceneSource(nullptr);
    }

    test::DataFolder data_;
};

TEST_F(SceneLoadingTest, GoodSceneLoadsWithEveryFieldAndForwardReference) {
    SceneManager::LoadScene("Good");
    // LoadScene is only a request; the switch takes place during the next frame, so looking for
    // objects before it would search the old scene.
    Frames(1);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Good");

    GameObject* canvas = GameObject::Find("Canvas");
    GameObject* world = GameObject::Find("World");
    ASSERT_TRUE(canvas && world);
    GameObject* pause = canvas->transform().Find("PauseUI")->gameObject();
    GameObject* button = pause->transform().Find("Button")->gameObject();
    GameObject* gate = world->transform().Find("Gate")->gameObject();
    EXPECT_EQ(canvas->layer(), 5);
    EXPECT_EQ(canvas->tag(), "UI");
    EXPECT_EQ(world->tag(), "Untagged");
    // The file gives two numbers for the position, and the missing z becomes 0.
    EXPECT_EQ(canvas->transform().localPosition(), (Vec3{1, 2, 0}));
    EXPECT_EQ(canvas->transform().localScale(), (Vec3{2, 2, 1}));
    EXPECT_NEAR(canvas->transform().localEulerAngles().z, 90, 1e-3);
    EXPECT_FALSE(pause->activeSelf());

    auto* p = canvas->GetComponent<DataProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "hello");
    EXPECT_EQ(p->offset, (Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(p->tint.a, 0.5f);
    EXPECT_EQ(p->mood, DataProbeMood::Angry);
    EXPECT_FALSE(p->enabled());
    EXPECT_EQ(p->other.get(), pause);
    // The path names an object, but the type of the field decides what is stored: here the
    // DataProbeTarget found on Gate, not Gate itself.
    EXPECT_EQ(p->target.get(), gate->GetComponent<DataProbeTarget>()) << "forward, to a component";
    EXPECT_EQ(gate->GetComponent<DataProbeTarget>()->hp, 50);
    EXPECT_FLOAT_EQ(p->hit.amount, 4);
    EXPECT_EQ(p->hit.source.get(), world) << "forward, to a later root";
    ASSERT_EQ(p->list.size(), 3u);
    EXPECT_EQ(p->list[0].get(), world);
    EXPECT_EQ(p->list[1].get(), button);
    // A null entry keeps its place as an empty reference, so the list still has three elements and
    // later indices do not shift.
    EXPECT_FALSE(p->list[2]);
    EXPECT_EQ(p->numbers, (std::vector<int>{3, 1, 2}));
    ASSERT_TRUE(p->clip);
    EXPECT_EQ(p->clip->name, "click");
    EXPECT_FLOAT_EQ(p->clip->length, 0.1f);
    // The recipe is kept as a JSON value and not turned into fields, so its dump gives back what
    // the file held, without the spaces.
    EXPECT_EQ(p->clip->recipe.dump(), R"({"wave":"square"})");
    ASSERT_TRUE(p->prefab);
    EXPECT_EQ(p->prefab->name(), "Arrow");
    EXPECT_EQ(p->prefab->scene(), nullptr) << "templates stay out of the scene";

    auto* b = button->GetComponent<DataProbe>();
    EXPECT_EQ(b->other.get(), canvas);
    EXPECT_EQ(b->mood, DataProbeMood::Angry) << "enumerations also by number";
    EXPECT_EQ(p->awakeCount, 1) << "awoken once the scene is active, even when disabled";
    EXPECT_EQ(b->awakeCount, 0) << "under an inactive parent";
    // One probe is disabled and the other sits under an inactive parent; passing true makes the
    // search count both.
    EXPECT_EQ(FindObjectsOfType<DataProbe>(true).size(), 2u) << "registered with the engine";
}

// A message narrows down from file to object path, component, field and, in a list, a zero-based
// index. An object without a name is given by its place among its siblings, as in children[0]. A
// fault in a template keeps the path that led there and adds the template's own, so LoopA reports
// each file passed before the chain LoopA -> LoopB -> LoopA.
TEST_F(SceneLoadingTest, BrokenFilesGiveOneExactMessage) {
    struct Case {
        std::string scene;
        const char* error;
    } cases[] = {
        {"{\"objects\": [\n  {\"name\": \"A\",}\n]}",
         "scenes/broken.json: line 2, column 16: syntax error while parsing object key - "
         "unexpected '}'; expected string literal"},
        {R"({"roots": []})",
         R"(scenes/broken.json: unknown key "roots" (a scene file holds "objects"))"},
        {R"({"objects": [{"name": "A", "children": [{"active": true}]}]})",
         R"(scenes/broken.json: object "A", children[0]: missing "name")"},
        {R"({"objects": [{"name": "A", "chidren": []}]})",
         R"(scenes/broken.json: object "A": unknown key "chidren")"},
        {R"({"objects": [{"name": "A", "layer": 32}]})",
         R"(scenes/broken.json: object "A": "layer" must be an integer from 0 to 31, got 32)"},
        {R"({"objects": [{"name": "A", "transform": {"position": [1]}}]})",
         R"(scenes/broken.json: object "A": transform "position": expected [x, y] or [x, y, z], got [1])"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         R"(scenes/broken.json: object "A": unknown component type "Nope")"},
        {R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "fields": {"cont": 1}}]}]})",
         R"(scenes/broken.json: object "A", component DataProbe: unknown field "cont")"},
        {R"({"objects": [{"name": "Canvas", "children": [{"name": "PauseUI",
             "components": [{"type": "DataProbe", "fields": {"speed": "fast"}}]}]}]})",
         R"(scenes/broken.json: object "Canvas/PauseUI", component DataProbe, field "speed": expected a number, got a string)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "fields": {"count": 1.5}}]}]})",
         R"(scenes/broken.json: object "A", component DataProbe, field "count": expected an integer, got a number with a fraction)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "fields": {"mood": "Sleepy"}}]}]})",
         R"(scenes/broken.json: object "A", component DataProbe, field "mood": expected a member of DataProbeMood, got "Sleepy")"},
        {R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "fields": {"other": "A/Nope"}}]}]})",
         R"(scenes/broken.json: object "A", component DataProbe, field "other": no object at path "A/Nope")"},
        {R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "fields": {"target": "A"}}]}]})",
         R"(scenes/broken.json: object "A", component DataProbe, field "target": object "A" has no component of the expected type)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "fields": {"hit": {"amount": true}}}]}]})",
         R"(scenes/broken.json: object "A", component DataProbe, field "hit": field "amount": expected a number, got a boolean)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "fields": {"list": ["A", "B"]}}]}]})",
         R"(scenes/broken.json: object "A", component DataProbe, field "list": [1]: no object at path "B")"},
        {R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "fields": {"clip": "boom"}}]}]})",
         R"(scenes/broken.json: object "A", component DataProbe, field "clip": no clip "boom" in audio/clips.json)"},
        {R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "fields": {"prefab": {"template": "Ghost"}}}]}]})",
         R"(scenes/broken.json: object "A", component DataProbe, field "prefab": no template "Ghost" (templates/Ghost.json not found))"},
        {R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "fields": {"prefab": {"template": "Self"}}}]}]})",
         R"(scenes/broken.json: object "A", component DataProbe, field "prefab": templates/Self.json: object "Self", component DataProbe, field "prefab": template "Self" refers back to itself (Self -> Self))"},
        {R"({"objects": [{"name": "A", "components": [{"type": "DataProbe", "fields": {"prefab": {"template": "LoopA"}}}]}]})",
         R"(scenes/broken.json: object "A", component DataProbe, field "prefab": templates/LoopA.json: object "LoopA", component DataProbe, field "prefab": templates/LoopB.json: object "LoopB", component DataProbe, field "prefab": template "LoopA" refers back to itself (LoopA -> LoopB -> LoopA))"},
        {"{\"objects\": [\n" + std::string(30000, '['),
         "scenes/broken.json: line 2, column 511: nested deeper than 512 levels"},
    };
    for (const Case& c : cases) {
        // The trace is cut because the last case holds 30,000 brackets and would flood the log.
        SCOPED_TRACE(c.scene.substr(0, 200));
        data_.Write("scenes/broken.json", c.scene);
        // BuildError gives the same kind of text whether the build fails at the start or when its
        // result is taken, so the cases need not know which step finds the fault.
        EXPECT_EQ(test::BuildError("Broken"), c.error);
    }
}

TEST_F(SceneLoadingTest, BrokenSceneDoesNotReplaceTheActiveOne) {
    SceneManager::LoadScene("Good");
    Frames(1);
    // The valid object comes first and the bad layer second, so that a loader which adds objects
    // to the scene as it reads them would leave "Fine" behind.
    data_.Write("scenes/broken.json",
                R"({"objects": [{"name": "Fine"}, {"name": "Bad", "layer": -1}]})");
    // The two names fail at different points: "Broken" is listed but its content is refused, while
    // "Nowhere" has no file to build from.
    for (const char* name : {"Broken", "Nowhere"}) {
        SCOPED_TRACE(name);
        SceneManager::LoadScene(name);
        Frames(1);
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Good");
        EXPECT_NE(GameObject::Find("Canvas"), nullptr);
        EXPECT_EQ(GameObject::Find("Fine"), nullptr);
        // A background load ends too, as failed, so a loading bar does not wait forever.
        auto op = SceneManager::LoadSceneAsync(name);
        Frames(5);
        EXPECT_TRUE(op->isDone());
        EXPECT_TRUE(op->failed());
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Good");
    }
    // No file belongs to an unlisted name, so this message has no file prefix.
    EXPECT_EQ(test::BuildError("Nowhere"), "not listed in scenes.json");
}

TEST_F(SceneLoadingTest, BackgroundLoadProgressMovesOverFrames) {
    std::string big = R"({"objects": [)";
    // The first object gets no comma before it and the others do. Each count equals the number in
    // the name, so the last object can be checked by value; 300 objects give the loader enough
    // work to spread over several frames.
    for (int i = 0; i < 300; ++i)
        big += (i ? "," : "") + std::string(R"({"name": "N)") + std::to_string(i) +
               R"(", "components": [{"type": "DataProbe", "fields": {"count": )" +
               std::to_string(i) + "}}]}";
    data_.Write("scenes/big.json", big + "]}");

    auto op = SceneManager::LoadSceneAsync("Big");
    std::set<float> seen;
    float last = 0;
    // The limit turns a load that never finishes into a failed assertion below instead of a
    // hanging test.
    for (int frame = 0; frame < 100 && !op->isDone(); ++frame) {
        Frames(1);
        // The load may finish during this frame. Progress is then 1 and the new scene is active,
        // so the checks below, which hold only for a running load, must be skipped.
        if (op->isDone()) break;
        float p = op->progress();
        EXPECT_GE(p, last);
        EXPECT_LE(p, 0.9f);
        EXPECT_NE(SceneManager::ActiveSceneName(), "Big") << "the old scene stays until done";
        // The set keeps distinct values only, so frames without visible progress do not count as
        // steps.
        seen.insert(p);
        last = p;
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_GE(seen.size(), 4u) << "a progress bar needs several steps to show";
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Big");
    ASSERT_EQ(SceneManager::ActiveScene()->roots().size(), 300u);
    EXPECT_EQ(GameObject::Find("N299")->GetComponent<DataProbe>()->count, 299);
}

TEST_F(SceneLoadingTest, LevelRangeKeepsTheRequestedName) {
    // Both ends of the range 1 to 70 belong to it. A name matches only in plain decimal form:
    // "012" and "+5" are refused although their values, 12 and 5, lie inside the range. Names such
    // as "Good" are found in the list instead.
    struct Case {
        const char* name;
        const char* file;  // "" when not listed
    } cases[] = {
        {"1", "scenes/battle.json"},
        {"12", "scenes/battle.json"},
        {"70", "scenes/battle.json"},
        {"Good", "scenes/good.json"},
        {"0", ""},
        {"71", ""},
        {"012", ""},
        {"+5", ""},
        {"1.5", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // An unlisted name gives an empty path, which is why the table uses "" for it.
        EXPECT_EQ(runtime::SceneFile(c.name, error), c.file);
    }
    SceneManager::LoadScene("12");
    Frames(1);
    // The active scene is called "12" and not after battle.json, so levels that share one file can
    // still be told apart by name.
    EXPECT_EQ(SceneManager::ActiveSceneName(), "12");
    EXPECT_NE(GameObject::Find("Battlefield"), nullptr);
    EXPECT_EQ(runtime::FirstSceneName(), "Good");
}

TEST_F(SceneLoadingTest, BrokenSceneListIsRejectedAndTheOldOneKept) {
    struct Case {
        const char* registry;
        const char* error;
    } cases[] = {
        {R"({"scenes": {"Menu": "scenes/menu.json"}})",
         R"(scenes.json: scene "Menu": scenes/menu.json not found)"},
        {R"({"first": "Intro", "scenes": {"Good": "scenes/good.json"}})",
         R"(scenes.json: "first" names no listed scene ("Intro"))"},
        {R"({"scene": {}})", R"(scenes.json: unknown key "scene")"},
        {R"({"ranges": [{"from": 1, "to": 10, "file": "scenes/battle.json"},
                        {"from": 10, "to": 20, "file": "scenes/good.json"}]})",
         R"(scenes.json: ranges[1]: overlaps ranges[0])"},
        {R"({"ranges": [{"from": 5, "to": 1, "file": "scenes/battle.json"}]})",
         R"(scenes.json: ranges[0]: "from" is above "to")"},
        {"{\"scenes\": {}",
         "scenes.json: line 1, column 14: syntax error while parsing object - "
         "unexpected end of input; expected '}'"},
    };
    // This second folder holds both scene files that the lists refer to, but no menu.json, so each
    // case fails for its one intended reason. Range ends are inclusive: 1 to 10 and 10 to 20
    // overlap because both claim 10.
    test::DataFolder other;
    other.Write("scenes/good.json", R"({"objects": []})");
    other.Write("scenes/battle.json", R"({"objects": []})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.registry);
        other.Write("scenes.json", c.registry);
        std::string error;
        EXPECT_FALSE(runtime::InstallDataSource(other.dir(), error));
        EXPECT_EQ(error, c.error);
    }
    // A refused install must change nothing: the first folder stays in use and its scenes still
    // build.
    EXPECT_EQ(runtime::DataDir(), data_.dir());
    EXPECT_EQ(test::BuildError("Good"), "");
}

TEST_F(SceneLoadingTest, ShippedDataFolderInstallsAndItsClipsLoad) {
    std::string error;
    // The path is a macro set at build time and points to real data. It takes the place of the
    // fixture's folder for the rest of this test.
    ASSERT_TRUE(runtime::InstallDataSource(VALDRENNE_DATA_DIR, error)) << error;
    for (const char* name : {"click", "click2", "pause", "lose", "victory", "music_menu",
                             "music_enemy1", "music_enemy2", "music_boss1", "music_boss2"}) {
        SCOPED_TRACE(name);
        // Clips are fetched by name one at a time, so a faulty entry is reported under its own
        // name by the trace above.
        auto clip = runtime::Assets::Get<AudioClip>(name, error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->name, name);
        EXPECT_GT(clip->length, 0);
        EXPECT_TRUE(clip->recipe.find("wave") || clip->recipe.find("layers"))
            << "the synthesiser needs a wave shape or layers of them";
    }
}

}  // namespace
}  // namespace vd
