/*
 * Turns JSON text into sprites and checks the fields, the defaults and the wording of refusals,
 * then loads sprites by name from the game's own data folder. The first half hands the text
 * straight to the loader. The second goes through Assets, which finds the file for a name, so it
 * needs a data source installed first and its scene source removed afterwards.
 */
#include "runtime/render/sprite_loader.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/data/assets.h"
#include "runtime/data/data_source.h"
#include "runtime/data/json_value.h"
#include "tests/support/runtime_fixture.h"

namespace vd::runtime {
namespace {

using SpriteLoaderTest = test::RuntimeTest;

// Returns null both for text that is not JSON and for JSON that is no valid sprite; error tells
// which. The fixed name "test" stands in for the file's.
std::shared_ptr<Sprite> Load(const char* json, std::string& error) {
    Value v;
    if (!ParseJson(json, v, error)) return nullptr;
    return LoadSprite("test", v, error);
}

TEST_F(SpriteLoaderTest, ReadsShapesAndImages) {
    std::string error;
    auto vector = Load(R"({"shapes": [
        {"type": "polygon", "points": [[-1, 0], [1, 0], [0, 2]], "color": [1, 0, 0, 1]},
        {"type": "circle", "center": [0, 2], "radius": 0.5, "color": [0, 1, 0, 0.5]},
        {"type": "rect", "center": [2, 0], "size": [1, 1]}]})",
                       error);
    ASSERT_TRUE(vector) << error;
    EXPECT_EQ(vector->name, "test");
    // Has to stop the test on failure, as the shapes are indexed right after it.
    ASSERT_EQ(vector->shapes.size(), 3u);
    EXPECT_EQ(vector->shapes[0].type, SpriteShapeType::Polygon);
    EXPECT_EQ(vector->shapes[1].color, (Color{0, 1, 0, 0.5f}));
    EXPECT_EQ(vector->shapes[2].color, Color::white()) << "colour defaults to white";
    // x from -1 (polygon) to 2.5 (rect); y from -0.5 (rect) to 2.5 (circle).
    EXPECT_EQ(vector->size, (Vec2{3.5f, 3}));

    // The circle alone would measure 2 x 2, so a size of 4 x 4 can come only from the field.
    auto sized = Load(R"({"size": [4, 4], "shapes": [{"type": "circle", "radius": 1}]})", error);
    ASSERT_TRUE(sized) << error;
    EXPECT_EQ(sized->size, (Vec2{4, 4})) << "a given size is kept";

    auto image = Load(R"({"image": "castle.png", "pixelsPerUnit": 64, "pivot": [0.5, 0]})", error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->image, "castle.png");
    EXPECT_EQ(image->pixelsPerUnit, 64);
    EXPECT_EQ(image->pivot, (Vec2{0.5f, 0}));
    EXPECT_TRUE(image->shapes.empty());
    EXPECT_EQ(image->border, 0) << "nothing is kept unstretched unless asked";

    auto framed = Load(R"({"image": "frame.svg", "border": 24})", error);
    ASSERT_TRUE(framed) << error;
    EXPECT_EQ(framed->border, 24);
}

TEST_F(SpriteLoaderTest, RejectsBadSpritesNamingTheFault) {
    struct Case {
        const char* json;
        // A part of the message, not all of it. Faults inside a list must give the field and the
        // index from 0, as in [1] for the second shape, so that an author can find the entry.
        const char* error;
    } cases[] = {
        {R"([])", "expected an object"},
        {R"({})", "either \"image\" or \"shapes\""},
        {R"({"image": "a.png", "shapes": [{"type": "circle", "radius": 1}]})",
         "either \"image\" or \"shapes\""},
        {R"({"image": "a.png", "colour": [1, 1, 1, 1]})", "unknown field \"colour\""},
        {R"({"image": "a.png", "pixelsPerUnit": 0})", "pixelsPerUnit must be above 0"},
        {R"({"image": "a.png", "border": -1})", "border must not be negative"},
        {R"({"image": "../../secret.png"})", "field \"image\": bad file name"},
        {R"({"image": "castle.jpg"})", "\"castle.jpg\" is neither an .svg nor a .png file"},
        {R"({"shapes": [{"type": "star"}]})", "field \"shapes\": [0]: field \"type\""},
        {R"({"shapes": [{"type": "polygon", "points": [[0, 0], [1, 0]]}]})",
         "field \"shapes\": [0]: a polygon needs at least 3 points"},
        {R"({"shapes": [{"type": "rect", "size": [1, 1]}, {"type": "circle"}]})",
         "field \"shapes\": [1]: a circle needs a radius above 0"},
        {R"({"shapes": [{"type": "rect", "size": [1, 0]}]})", "a rect needs a size above 0"},
        {R"({"shapes": [{"type": "rect", "size": [1, 1], "color": "red"}]})", "field \"color\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_EQ(Load(c.json, error), nullptr);
        // If the sprite was accepted, error is empty and this fails as well.
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

// Works on the real data folder, so a broken sprite in the game's data fails here.
class SpriteAssetsTest : public test::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        std::string error;
        // A failure here skips the test body, while TearDown still runs.
        ASSERT_TRUE(InstallDataSource(VALDRENNE_DATA_DIR, error)) << error;
    }
    // Later tests expect scene requests to make empty scenes.
    void TearDown() override {
        Engine::Get().setSceneSource(nullptr);
        RuntimeTest::TearDown();
    }
};

TEST_F(SpriteAssetsTest, EverySpriteOfTheGameLoadsByName) {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VALDRENNE_DATA_DIR "/sprites")) {
        // A name leads to a .json or an .svg file, so other files, such as images that a JSON
        // refers to, are passed over. A sprite with both is visited twice under one name.
        if (entry.path().extension() != ".json" && entry.path().extension() != ".svg") continue;
        // The name is the file name without its extension, so castle.json is asked for as castle.
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        std::string error;
        auto sprite = Assets::Get<Sprite>(name, error);
        // Stops at the first sprite that fails, as the lines below read through the pointer.
        ASSERT_TRUE(sprite) << error;
        EXPECT_EQ(sprite->name, name);
        EXPECT_GT(sprite->size.x, 0);
        EXPECT_GT(sprite->size.y, 0);
        ++count;
    }
    // Without this, a folder with no sprites would pass with nothing checked.
    EXPECT_GT(count, 0);
}

// A missing sprite must name both files that would have served. A name with a path in it is
// refused as a name, since joined to the sprites folder it would lead out of it.
TEST_F(SpriteAssetsTest, MissingOrStrayNamesAreErrors) {
    struct Case {
        const char* name;
        const char* error;
    } cases[] = {
        {"no_such_sprite", "sprites/no_such_sprite.json or sprites/no_such_sprite.svg"},
        {"../scenes", "bad sprite name"},
        {"", "bad sprite name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(Assets::Get<Sprite>(c.name, error), nullptr);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace vd::runtime
