/*
 * Checks that player settings survive a save and a load, and that a file which is missing or
 * damaged yields the defaults. LoadSettings returns settings in each of these cases and reports
 * trouble through its warning string, while SaveSettings returns false and fills its error string.
 * Each test works in a TempDir of its own.
 */
#include "runtime/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/run_game.h"

namespace vd::runtime {
namespace {

void Write(const std::string& path, const std::string& text) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before a
    // load. Opening truncates, so each damaged case replaces the one before.
    std::ofstream(path) << text;
}

TEST(SettingsFileTest, RoundTripsAndLeavesNoTemporaryFile) {
    test::TempDir dir;
    const std::string path = SettingsPathFor(dir.file("store.dat"));
    EXPECT_EQ(path, dir.file("settings.json"));
    PlayerSettings s;
    s.speed = 4;
    s.mute = true;
    s.window.width = 1600;
    s.window.height = 900;
    s.window.x = -20;  // a window on a monitor left of the main one
    s.window.y = 40;
    s.window.fullscreen = true;
    std::string error;
    ASSERT_TRUE(SaveSettings(path, s, error)) << error;
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    std::string warning;
    EXPECT_EQ(LoadSettings(path, warning), s);
    EXPECT_EQ(warning, "");
}

TEST(SettingsFileTest, MissingFileGivesDefaultsQuietly) {
    test::TempDir dir;
    std::string warning;
    EXPECT_EQ(LoadSettings(dir.file("settings.json"), warning), PlayerSettings{});
    EXPECT_EQ(warning, "");
}

TEST(SettingsFileTest, DamagedFileGivesDefaultsAndOneWarningNamingIt) {
    // One bad field discards the whole file: a width of 10 also loses the valid height of 900
    // beside it. Types are strict, too: 1 does not pass for true, nor 2.0 for the whole number 2.
    // For text that does not parse, the warning gives the line of the fault.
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
        {"{\"speed\": 3}", "\"speed\" must be 1, 2 or 4"},
        {"{\"speed\": 8}", "\"speed\""},
        {"{\"speed\": 2.0}", "\"speed\""},
        {"{\"mute\": \"yes\"}", "\"mute\""},
        {"{\"speed\": 2,\n \"mute\": tru}", "line 2"},
        {"", "line 1"},
    };
    test::TempDir dir;
    const std::string path = dir.file("settings.json");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        Write(path, c.text);
        std::string warning;
        EXPECT_EQ(LoadSettings(path, warning), PlayerSettings{});
        EXPECT_NE(warning.find(path), std::string::npos) << warning;
        EXPECT_NE(warning.find(c.reason), std::string::npos) << warning;
        EXPECT_EQ(warning.find('\n'), std::string::npos) << "one line";
    }
}

TEST(SettingsFileTest, UnwritableFolderIsAnErrorNotACrash) {
    test::TempDir dir;
    std::string error;
    // The folders on the way do not exist, and saving does not create them.
    EXPECT_FALSE(SaveSettings(dir.file("no/such/folder/settings.json"), {}, error));
    EXPECT_NE(error.find("settings.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace vd::runtime
