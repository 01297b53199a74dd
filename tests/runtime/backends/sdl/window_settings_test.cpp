/*
 * Saves and loads window settings in throw-away folders and checks what comes back. Saving reports
 * through its return value and an error text, while loading hands back settings in each tested
 * case and reports trouble only through a warning. A missing file is normal and stays silent; a
 * damaged one gives the defaults plus a warning that names it.
 */
#include "runtime/backends/sdl/window_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/run_game.h"

namespace vd::runtime::sdl {
namespace {

// The stream is a temporary, so it is flushed and closed at the end of the statement and a load on
// the next line sees the whole text. Opening truncates, so each case replaces the one before.
void Write(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

TEST(WindowSettingsTest, RoundTripsAndLeavesNoTemporaryFile) {
    test::TempDir dir;
    // The helper keeps the folder of the given file and swaps the name: store.dat gives
    // window.json beside it.
    const std::string path = WindowSettingsPathFor(dir.file("store.dat"));
    EXPECT_EQ(path, dir.file("window.json"));
    WindowSettings s;
    s.width = 1600;
    s.height = 900;
    s.x = -20;  // a window on a monitor left of the main one
    s.y = 40;
    s.fullscreen = true;
    std::string error;
    ASSERT_TRUE(SaveWindowSettings(path, s, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    std::string warning;
    EXPECT_EQ(LoadWindowSettings(path, warning), s);
    EXPECT_EQ(warning, "");
}

TEST(WindowSettingsTest, MissingFileGivesDefaultsQuietly) {
    test::TempDir dir;
    std::string warning;
    EXPECT_EQ(LoadWindowSettings(dir.file("window.json"), warning), WindowSettings{});
    EXPECT_EQ(warning, "");
}

TEST(WindowSettingsTest, DamagedFileGivesDefaultsAndOneWarningNamingIt) {
    const struct {
        const char* text;
        const char* reason;  // part of the warning
    } kCases[] = {
        {"{\"width\": 1600, \"height\"", "line 1"},
        {"[1600, 900]", "not a JSON object"},
        {"{\"width\": \"wide\"}", "\"width\""},
        {"{\"width\": 10, \"height\": 900}", "\"width\""},
        {"{\"height\": 1e9}", "\"height\""},
        {"{\"x\": 1.5}", "\"x\""},
        {"{\"fullscreen\": 1}", "\"fullscreen\""},
        {"", "line 1"},
    };
    test::TempDir dir;
    const std::string path = dir.file("window.json");
    // One bad member discards the whole file: with a width of 10, the height of 900 beside it is
    // not applied either.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        Write(path, c.text);
        std::string warning;
        EXPECT_EQ(LoadWindowSettings(path, warning), WindowSettings{});
        EXPECT_NE(warning.find(path), std::string::npos) << warning;
        EXPECT_NE(warning.find(c.reason), std::string::npos) << warning;
        EXPECT_EQ(warning.find('\n'), std::string::npos) << "one line";
    }
}

TEST(WindowSettingsTest, UnwritableFolderIsAnErrorNotACrash) {
    test::TempDir dir;
    std::string error;
    EXPECT_FALSE(SaveWindowSettings(dir.file("no/such/folder/window.json"), {}, error));
    EXPECT_NE(error.find("window.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace vd::runtime::sdl
