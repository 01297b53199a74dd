/*
 * Checks that a scene file can name its animator controllers and skeletons, and that a bad name
 * stops the scene with a useful error. SetUp writes a small data folder with one good scene, "Fx",
 * and one scene for each row of kBadCases, then installs it as the engine's data source. The rows
 * and scenes are tied by index: row 0 is scene "Bad0", and the second test uses the same index to
 * find the text it expects.
 */
#include <iterator>
#include <string>

#include "platform/animator.h"
#include "platform/skeleton.h"
#include "runtime/data/data_source.h"
#include "tests/runtime/data/data_folder.h"
#include "tests/support/runtime_fixture.h"

namespace vd {
namespace {

using runtime::Engine;

// Scenes whose one object names an asset that does not load.
struct BadCase {
    const char* type;
    const char* field;
    const char* asset;
    // A part of the expected message, not the whole of it.
    const char* error;
};
// The rows cover a file that exists but is invalid, files that do not exist, and a path that
// leaves its folder. The path in the third row leads to scenes/fx.json, which SetUp does write, so
// it is refused for its form and not because nothing is there.
const BadCase kBadCases[] = {
    {"Animator", "runtimeAnimatorController", "broken",
     R"(animators/broken.json: state "A": transition 0: unknown state "B")"},
    {"Animator", "runtimeAnimatorController", "absent", "animators/absent.json"},
    {"Animator", "runtimeAnimatorController", "../scenes/fx", "bad asset name"},
    {"SkeletonAnimation", "skeletonDataAsset", "absent", "skeletons/absent.json"},
};

class AnimationAssetsTest : public test::RuntimeTest {
  protected:
    void SetUp() override {
        test::RuntimeTest::SetUp();
        // The JSON is left open here: the loop appends entries such as "Bad0": "scenes/Bad0.json"
        // with a leading comma, and the two braces are added when it is written out.
        std::string scenes = R"({"scenes": {"Fx": "scenes/fx.json")";
        for (size_t i = 0; i < std::size(kBadCases); ++i) {
            const BadCase& c = kBadCases[i];
            const std::string name = "Bad" + std::to_string(i);
            scenes += ", \"" + name + "\": \"scenes/" + name + ".json\"";
            data_.Write("scenes/" + name + ".json",
                        std::string(R"({"objects": [{"name": "X", "components": [{"type": ")") +
                            c.type + R"(", "fields": {")" + c.field + R"(": ")" + c.asset +
                            R"("}}]}]})");
        }
        data_.Write("scenes.json", scenes + "}}");
        data_.Write("animators/blink.json", R"({"states": [{"name": "Open", "clip": "blink",
            "length": 0.5, "loop": true}]})");
        // Well-formed JSON whose transition leads to a state "B" that is not declared, so it fails
        // in the controller loader and not in the parser.
        data_.Write("animators/broken.json", R"({"states": [{"name": "A",
            "transitions": [{"to": "B", "exitTime": 1}]}]})");
        // The hand rests 2 to the right of the root, and "wave" lifts it by 3 over one second.
        data_.Write("skeletons/arm.json", R"({"bones": [{"name": "root"},
            {"name": "hand", "parent": "root", "x": 2}],
            "animations": {"wave": {"duration": 1,
              "bones": {"hand": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 0, "y": 3}]}}}}})");
        // The Hand object has no position of its own; its BoneFollower takes it from the bone of
        // the skeleton on Archer, which stands at x = 10.
        data_.Write("scenes/fx.json", R"({"objects": [
          {"name": "Archer", "transform": {"position": [10, 0]}, "components": [
            {"type": "Animator", "fields": {"runtimeAnimatorController": "blink"}},
            {"type": "SkeletonAnimation", "fields": {"skeletonDataAsset": "arm",
              "AnimationName": "wave", "loop": true}}],
           "children": [{"name": "Hand", "components": [{"type": "BoneFollower",
             "fields": {"skeletonAnimation": "Archer", "boneName": "hand"}}]}]}]})");
        std::string error;
        ASSERT_TRUE(runtime::InstallDataSource(data_.dir(), error)) << error;
    }
    void TearDown() override {
        test::RuntimeTest::TearDown();
        // Takes this test's source out of the engine, so the next test does not look for scenes in
        // this folder.
        Engine::Get().setSceneSource(nullptr);
    }

    // A member, so the folder object lasts through SetUp, the test and TearDown.
    test::DataFolder data_;
};

TEST_F(AnimationAssetsTest, SceneNamesControllersAndSkeletonsByName) {
    SceneManager::LoadScene("Fx");
    Frames(31);  // half a second after the scene came in
    GameObject* archer = GameObject::Find("Archer");
    ASSERT_TRUE(archer);
    auto* anim = archer->GetComponent<Animator>();
    EXPECT_EQ(anim->GetCurrentStateName(), "Open");
    EXPECT_FLOAT_EQ(anim->GetClipLength("blink"), 0.5f);
    const Vec3 hand = GameObject::Find("Archer/Hand")->transform().position();
    // Archer's 10 plus the bone's resting 2; the animation's x of 0 is an offset and does not
    // replace the 2.
    EXPECT_NEAR(hand.x, 12, 1e-3);
    // Half of the one-second wave gives half of 3. The hand moves 3 / 60 = 0.05 a frame, so the
    // tolerance allows about one frame either way.
    EXPECT_NEAR(hand.y, 1.5, 0.06);
}

TEST_F(AnimationAssetsTest, BrokenOrMissingAssetsStopTheSceneWithTheFileNamed) {
    for (size_t i = 0; i < std::size(kBadCases); ++i) {
        const std::string error = test::BuildError("Bad" + std::to_string(i));
        EXPECT_NE(error.find(kBadCases[i].error), std::string::npos) << "got: " << error;
    }
}

}  // namespace
}  // namespace vd
