/*
 * Loads the layer table from JSON and checks it through the LayerMask and Physics2D calls that
 * game code uses. One test pins the shipped data file to fixed layer numbers and collision pairs;
 * the other feeds in broken files and expects an error as well as an unchanged table.
 */
#include "runtime/physics/layer_table.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/physics.h"
#include "tests/support/runtime_fixture.h"

namespace vd::test {
namespace {

using LayerTableTest = RuntimeTest;

const std::pair<const char*, int> kGameLayers[] = {
    {"Default", 0},   {"Ignore Raycast", 2},   {"Ground", 8}, {"Enemy", 9},  {"EnemyBodyPart", 10},
    {"Fortress", 11}, {"EnemyProjectile", 12}, {"Arrow", 13}, {"Effect", 14}};

TEST_F(LayerTableTest, DataFileHoldsTheLayersTheGameUses) {
    std::string error;
    // The load has to come before the Reset, since the collision matrix picks up the table's
    // defaults there.
    runtime::LoadLayerTable(VALDRENNE_DATA_DIR, error);
    ASSERT_EQ(error, "");
    runtime::Engine::Get().Reset();  // the matrix takes the loaded defaults
    for (const auto& [name, layer] : kGameLayers) {
        EXPECT_EQ(LayerMask::NameToLayer(name), layer) << name;
        EXPECT_EQ(LayerMask::LayerToName(layer), name);
    }
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    EXPECT_EQ(LayerMask::LayerToName(32), "");
    // The unknown name adds no bit, rather than shifting by its -1: the mask is 256 | 512 = 768.
    EXPECT_EQ(LayerMask::GetMask({"Ground", "Nope", "Enemy"}).value, (1 << 8) | (1 << 9));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(13, 13));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 9));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(12, 12));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(13, 9));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(12, 11));
}

TEST_F(LayerTableTest, BrokenFileIsNamedAndChangesNothing) {
    const auto dir = std::filesystem::temp_directory_path() / "valdrenne_layer_table_test";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "layers.json").string();
    struct Case {
        const char* text;  // nullptr: no file at all
        // A fragment the error must contain, beside the full path of the file.
        const char* says;
    } cases[] = {
        {"{\"layers\": {\"Ground\": 8,", "line"},
        {"{\"layers\": {\"Ground\": 40}}", "Ground"},
        {"{\"layers\": {\"A\": 3, \"B\": 3}}", "named twice"},
        {"{\"layers\": {\"A\": 3}, \"ignoreCollisions\": [[\"A\", \"Z\"]]}", "unknown layer"},
        {"{\"layers\": {\"A\": 3}, \"colors\": 1}", "colors"},
        {"[]", "object"},
        {nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(missing)");
        std::filesystem::remove(file);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the load reads it.
        if (c.text) std::ofstream(file) << c.text;
        std::string error;
        runtime::LoadLayerTable(dir.string(), error);
        EXPECT_NE(error.find(file), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // The second case gives Ground as 40 and others leave it out, so a table applied in part
        // or emptied before the error would show here.
        EXPECT_EQ(LayerMask::NameToLayer("Ground"), 8);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vd::test
