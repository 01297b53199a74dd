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
    ASSERT_TRUE(ParseLaunchOptions(
        {"--headless", "--data",  "d",       "--save", "s.dat",         "--platform", "android",
         "--language", "French",  "--seed",  "42",     "--fps",         "30",         "--script",
         "-",          "--trace", "--scene", "5",      "--max-seconds", "2.5"},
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
}

TEST(LaunchOptionsTest, RejectsBadOptions) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},      {"--data"},     {"--platform", "ios"}, {"--seed", "-1"},
        {"--seed", "7x"}, {"--fps", "0"}, {"--fps", "fast"},     {"--max-seconds", "-1"},
        {"stray"},
    };
    for (const auto& args : cases) {
        LaunchOptions o;
        std::string error;
        EXPECT_FALSE(ParseLaunchOptions(args, o, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

TEST(LaunchOptionsTest, DataFolderComesFromOptionThenEnvironmentThenExecutable) {
    namespace fs = std::filesystem;
    fs::path root =
        fs::temp_directory_path() / ("valdrenne_data_dir_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "build");
    std::string exeDir = (root / "build").string();

    EXPECT_EQ(ResolveDataDir("given", "env", exeDir), "given");
    EXPECT_EQ(ResolveDataDir("", "env", exeDir), "env");
    EXPECT_EQ(ResolveDataDir("", "", exeDir), "data") << "nothing exists: ./data";
    fs::create_directories(root / "data");
    EXPECT_EQ(ResolveDataDir("", nullptr, exeDir), (root / "data").string()) << "../data";
    fs::create_directories(root / "build" / "data");
    EXPECT_EQ(ResolveDataDir("", nullptr, exeDir), (root / "build" / "data").string())
        << "beside the executable comes first";
    fs::remove_all(root);
}

}  // namespace
}  // namespace vd::runtime::headless
