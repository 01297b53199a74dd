/*
 * Loads a settings file from disk and checks what ends up in Deployment, then checks which
 * addresses Device passes on to be opened. The fixture writes the file into its temporary folder,
 * the loader is given that folder, and the tests read the result back through Deployment::Setting.
 * The settings are shared static state, so a failed load is judged by what becomes of an earlier
 * value.
 */
#include "runtime/deployment_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/deployment.h"
#include "platform/device.h"
#include "tests/core/trace_recorder.h"
#include "tests/support/run_game.h"
#include "tests/support/runtime_fixture.h"

namespace vd {
namespace {

class DeploymentSettingsTest : public test::RuntimeTest {
  protected:
    // Returns the folder, not the file, because the loader looks for kDeploymentFile in the folder
    // it is given. The stream is a temporary that closes at the end of its statement, so the text
    // is written before the path is returned.
    std::string Write(const std::string& text) {
        std::ofstream(dir.file(runtime::kDeploymentFile)) << text;
        return dir.file("");
    }
    test::TempDir dir;
};

TEST_F(DeploymentSettingsTest, ShippedFileLeavesEverySettingEmpty) {
    std::string error;
    ASSERT_TRUE(runtime::LoadDeploymentSettings(VALDRENNE_DATA_DIR, error)) << error;
    for (const std::string& key : Deployment::Keys())
        EXPECT_EQ(Deployment::Setting(key), "") << key;
}

TEST_F(DeploymentSettingsTest, BrokenFilesAreNamedWithoutTheirValues) {
    struct Case {
        const char* text;
        const char* says;
    };
    for (Case c : {Case{R"({"rewardAppId": "ca-app-secret")", "line"},
                   Case{R"(["ca-app-secret"])", "expected an object"},
                   Case{R"({"rewardAppId": "ca-app-secret", "adminPassword": "x"})",
                        "unknown setting \"adminPassword\""},
                   Case{R"({"rewardAdsId": 12, "rewardAppId": "ca-app-secret"})",
                        "\"rewardAdsId\" must be a string"}}) {
        SCOPED_TRACE(c.text);
        // Starts from a filled setting, so the empty value expected below shows that the failed
        // load cleared it and not that it was never set.
        Deployment::SetSetting("rewardAppId", "before");
        std::string error;
        EXPECT_FALSE(runtime::LoadDeploymentSettings(Write(c.text), error));
        EXPECT_NE(error.find(runtime::kDeploymentFile), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find("secret"), std::string::npos) << error;
        EXPECT_EQ(Deployment::Setting("rewardAppId"), "") << "nothing half-read is kept";
    }
    std::string error;
    ASSERT_TRUE(
        runtime::LoadDeploymentSettings(Write(R"({"twitterLink": "https://t.example"})"), error));
    EXPECT_EQ(Deployment::Setting("twitterLink"), "https://t.example");
}

TEST_F(DeploymentSettingsTest, OnlyWebAddressesAreOpened) {
    test::TraceRecorder trace;
    int opened = 0;
    Device::setUrlOpener([&](const std::string&) {
        ++opened;
        return true;
    });
    struct Case {
        const char* address;
        bool accepted;
    };
    for (Case c : {Case{"https://example.org/page?a=1", true}, Case{"HTTP://example.org", true},
                   Case{"", false}, Case{"https://", false}, Case{"ftp://example.org", false},
                   Case{"javascript:alert(1)", false}, Case{"file:///etc/passwd", false},
                   Case{"https://example.org/a b", false},
                   Case{"https://example.org/\n--help", false}, Case{"-https://x.org", false}}) {
        SCOPED_TRACE(c.address);
        const int before = opened;
        EXPECT_EQ(Device::OpenURL(c.address), c.accepted);
        EXPECT_EQ(opened - before, c.accepted ? 1 : 0);
    }
    // Ten addresses are tried and two are accepted, so a refused address must leave no "url" event
    // in the trace either.
    EXPECT_EQ(trace.Named("url").size(), 2u);
}

}  // namespace
}  // namespace vd
