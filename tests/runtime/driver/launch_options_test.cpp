/*
 * Checks how a list of command line arguments becomes a LaunchOptions, and how the data folder is
 * chosen from several sources. ParseLaunchOptions either fills the options and returns true, or
 * returns false with a one-line error that names the problem. Several tests parse repeatedly into
 * the same object, which works because a parse does not keep values from the one before.
 * ResolveDataDir is tested against real folders, since its answer depends on which of them exist.
 */
#include "runtime/backends/headless/launch_options.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace vd::runtime::headless {
namespace {

TEST(LaunchOptionsTest, ReadsEveryOption) {
    LaunchOptions o;
    std::string error;
    // A lone dash is taken as the value of --script although it begins like an option. The scene
    // stays text even when it is a number.
    ASSERT_TRUE(
        ParseLaunchOptions({"--headless", "--data",  "d",          "--save",        "s.dat",
                            "--platform", "android", "--language", "French",        "--seed",
                            "42",         "--fps",   "30",         "--script",      "-",
                            "--trace",    "--scene", "5",          "--max-seconds", "2.5",
                            "--speed",    "4",       "--record",   "r.replay",      "--replay",
                            "p.replay"},
                           o, error))
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.save, "s.dat");
    EXPECT_EQ(o.platform, "android");
    EXPECT_EQ(o.language, "French");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.fps, 30);
    EXPECT_EQ(o.script, "-");
    EXPECT_TRUE(o.trace);
    EXPECT_EQ(o.scene, "5");
    EXPECT_EQ(o.maxSeconds, 2.5);
    EXPECT_EQ(o.speed, 4);
    EXPECT_EQ(o.record, "r.replay");
    EXPECT_EQ(o.replay, "p.replay");
}

TEST(LaunchOptionsTest, RejectsBadOptionsNamingThem) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Numbers must be complete and in range: "7x" has a stray letter, and 18446744073709551616 is
    // 2 to the power of 64, one more than an unsigned 64-bit seed can hold. Some rules join two
    // options. A run may last 1000000000 frames, so 1000001 seconds at 1000 fps, which is
    // 1000001000 frames, is refused. A campaign needs --headless and excludes --script, and
    // --levels needs a campaign with a range that starts at 1 or later and does not run backwards.
    const Case cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"stray"}, "unknown option \"stray\""},
        {{"--data"}, "--data needs a value"},
        {{"--platform", "ios"}, "--platform is desktop or android"},
        {{"--seed", "-1"}, "--seed needs"},
        {{"--seed", "7x"}, "--seed needs"},
        {{"--seed", "18446744073709551616"}, "--seed needs"},
        {{"--fps", "0"}, "--fps needs"},
        {{"--fps", "-1"}, "--fps needs"},
        {{"--fps", "1e-300"}, "--fps needs"},
        {{"--fps", "0.5"}, "--fps needs"},
        {{"--fps", "1e300"}, "--fps needs"},
        {{"--fps", "nan"}, "--fps needs"},
        {{"--fps", "fast"}, "--fps needs"},
        {{"--max-seconds", "-1"}, "--max-seconds needs"},
        {{"--max-seconds", "inf"}, "--max-seconds needs"},
        {{"--max-seconds", "1e300"}, "--max-seconds 1e+300 is more than 1000000000 frames"},
        {{"--fps", "1000", "--max-seconds", "1000001"}, "at 1000 fps"},
        {{"--geometry", "1280"}, "--geometry needs WIDTHxHEIGHT"},
        {{"--geometry", "1280x"}, "--geometry needs"},
        {{"--geometry", "x720"}, "--geometry needs"},
        {{"--geometry", "-1280x720"}, "--geometry needs"},
        {{"--geometry", "32x32"}, "--geometry needs"},
        {{"--geometry", "99999x720"}, "--geometry needs"},
        {{"--geometry", "1280x720x2"}, "--geometry needs"},
        {{"--screenshot"}, "--screenshot needs a value"},
        {{"--headless", "--campaign", "75"}, "--campaign needs the idle mode 100, 50 or 25"},
        {{"--headless", "--campaign", "100%"}, "--campaign needs the idle mode"},
        {{"--campaign", "100"}, "add --headless"},
        {{"--headless", "--campaign", "100", "--script", "s.jsonl"}, "drop --script"},
        {{"--headless", "--levels", "1-10"}, "--levels belongs to --campaign"},
        {{"--headless", "--campaign", "50", "--levels", "5-3"}, "--levels needs FIRST-LAST"},
        {{"--headless", "--campaign", "50", "--levels", "0-3"}, "--levels needs FIRST-LAST"},
        {{"--headless", "--campaign", "50", "--levels", "7"}, "--levels needs FIRST-LAST"},
        {{"--headless", "--campaign", "50", "--levels", "1-"}, "--levels needs FIRST-LAST"},
        {{"--headless", "--campaign", "50", "--levels", "-3"}, "--levels needs FIRST-LAST"},
        {{"--headless", "--campaign", "50", "--levels", "1-2-3"}, "--levels needs FIRST-LAST"},
        {{"--headless", "--campaign", "50", "--levels", "1-99999999999"}, "--levels needs"},
        {{"--speed", "3"}, "--speed is 1, 2 or 4, not \"3\""},
        {{"--speed", "4x"}, "--speed is 1, 2 or 4"},
        {{"--speed", ""}, "--speed is 1, 2 or 4"},
        {{"--replay"}, "--replay needs a value"},
    };
    for (const Case& c : cases) {
        // Printing the whole list keeps the arguments apart and shows an empty one, which joined
        // text would hide.
        SCOPED_TRACE(::testing::PrintToString(c.args));
        LaunchOptions o;
        std::string error;
        EXPECT_FALSE(ParseLaunchOptions(c.args, o, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
    }
    LaunchOptions o;
    std::string error;
    // One frame per second for 1000000000 seconds is exactly the limit, so the limit itself is
    // still allowed.
    EXPECT_TRUE(ParseLaunchOptions({"--fps", "1", "--max-seconds", "1000000000"}, o, error))
        << "the largest run that fits: " << error;
}

TEST(LaunchOptionsTest, WindowOptions) {
    LaunchOptions o;
    std::string error;
    ASSERT_TRUE(ParseLaunchOptions({"--fullscreen", "--geometry", "1600x900", "--mute",
                                    "--screenshot", "shot.bmp", "--version"},
                                   o, error))
        << error;
    EXPECT_EQ(o.fullscreen, true);
    EXPECT_EQ(o.width, 1600);
    EXPECT_EQ(o.height, 900);
    EXPECT_EQ(o.mute, true);
    EXPECT_EQ(o.screenshot, "shot.bmp");
    EXPECT_TRUE(o.version);
    ASSERT_TRUE(ParseLaunchOptions({"--mute", "--sound"}, o, error));
    EXPECT_EQ(o.mute, false) << "the last of the two wins";
    ASSERT_TRUE(ParseLaunchOptions({"--fullscreen", "--window"}, o, error));
    EXPECT_EQ(o.fullscreen, false) << "the last of the two wins";
    // The same object held false from the parse before. An empty list must bring back "not set",
    // which differs from an explicit --window.
    ASSERT_TRUE(ParseLaunchOptions({}, o, error));
    EXPECT_FALSE(o.fullscreen.has_value()) << "unset: the remembered state";
    // Keeps the help text in step with the parser: an option listed here that is missing from the
    // usage text, or spelled differently there, fails the test.
    for (const char* flag :
         {"--fullscreen", "--window", "--geometry WxH", "--mute", "--version", "--save FILE",
          "--data DIR", "--headless", "--speed 1|2|4", "--record FILE", "--replay FILE", "--sound"})
        EXPECT_NE(std::string(LaunchUsage()).find(flag), std::string::npos) << flag;
}

TEST(LaunchOptionsTest, CampaignModeAndLevels) {
    LaunchOptions o;
    std::string error;
    ASSERT_TRUE(ParseLaunchOptions({"--headless", "--campaign", "25", "--levels", "7-7"}, o, error))
        << error;
    EXPECT_EQ(o.campaign, "25");
    EXPECT_EQ(o.firstLevel, 7);
    EXPECT_EQ(o.lastLevel, 7) << "a range of one level";
    // The 7-7 of the parse above must not remain. A last level of 0 cannot be typed, since ranges
    // start at 1, so it is free to mean that no end was given.
    ASSERT_TRUE(ParseLaunchOptions({"--headless", "--campaign", "100"}, o, error)) << error;
    EXPECT_EQ(o.firstLevel, 1);
    EXPECT_EQ(o.lastLevel, 0) << "unset: up to the last level";
    for (const char* flag : {"--campaign MODE", "--levels A-B"})
        EXPECT_NE(std::string(LaunchUsage()).find(flag), std::string::npos) << flag;
}

TEST(LaunchOptionsTest, DataFolderComesFromOptionThenEnvironmentThenExecutable) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time out of each other's folders. The removal
    // that follows clears what an earlier process with the same id may have left.
    fs::path root =
        fs::temp_directory_path() / ("valdrenne_data_dir_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "build");
    std::string exeDir = (root / "build").string();

    // A folder named by the option or the environment is returned as it is, without a check that
    // it exists; the test creates neither of these two.
    EXPECT_EQ(ResolveDataDir("given", "env", exeDir), "given");
    EXPECT_EQ(ResolveDataDir("", "env", exeDir), "env");
    // An empty environment value counts as unset, just like the null pointer used below.
    EXPECT_EQ(ResolveDataDir("", "", exeDir), "data") << "nothing exists: ./data";
    fs::create_directories(root / "data");
    EXPECT_EQ(ResolveDataDir("", nullptr, exeDir), (root / "data").string()) << "../data";
    // The folders are created from the lowest priority to the highest. Here ../data exists
    // already, so the changed answer shows that the folder beside the executable wins.
    fs::create_directories(root / "build" / "data");
    EXPECT_EQ(ResolveDataDir("", nullptr, exeDir), (root / "build" / "data").string())
        << "beside the executable comes first";
    fs::remove_all(root);
}

}  // namespace
}  // namespace vd::runtime::headless
