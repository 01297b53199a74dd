// The executable: reads the options, sets up the device, the data and the store, and runs the
// game in its window or headless, from a script or on its own.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/campaign/campaign.h"
#include "core/global_value.h"
#include "platform/analytics.h"
#include "platform/device.h"
#include "platform/reflect.h"
#include "runtime/backends/headless/driver.h"
#include "runtime/backends/headless/launch_options.h"
#include "runtime/backends/headless/trace_printer.h"
#include "runtime/backends/sdl/contact_sheet.h"
#include "runtime/backends/sdl/focus_policy.h"
#include "runtime/backends/sdl/window_session.h"
#include "runtime/data/data_source.h"
#include "runtime/deployment_settings.h"
#include "runtime/engine.h"
#include "runtime/game_speed.h"
#include "runtime/persistent_store.h"
#include "runtime/replay.h"
#include "runtime/settings_file.h"
#include "runtime/url_opener.h"

namespace {

using namespace vd;
using namespace vd::runtime;
using namespace vd::runtime::headless;

std::string ExecutableDir(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    return ec ? std::string() : exe.parent_path().string();
}

int RunScripted(const LaunchOptions& o) {
    std::ifstream file;
    std::istream* in = &std::cin;
    if (*o.script != "-") {
        file.open(*o.script);
        if (!file) {
            std::cerr << "valdrenne: cannot read the script \"" << *o.script << "\"\n";
            return 1;
        }
        in = &file;
    }
    std::string error;
    if (!o.scene.empty() && !LoadSceneNow(o.scene, error)) {
        std::cerr << "valdrenne: cannot load scene \"" << o.scene << "\": " << error << '\n';
        return 1;
    }
    // The trace printer belongs to the whole run, so the driver does not add its own.
    return RunScript(*in, std::cout, std::cerr, DriverOptions{});
}

int RunFree(const LaunchOptions& o, sdl::WindowSession* window) {
    std::string scene = o.scene.empty() ? FirstSceneName() : o.scene;
    std::string error;
    if (scene.empty()) {
        std::cerr << "valdrenne: the data names no first scene\n";
        return 1;
    }
    if (!LoadSceneNow(scene, error)) {
        std::cerr << "valdrenne: cannot load scene \"" << scene << "\": " << error << '\n';
        return 1;
    }
    if (window) {
        window->Run(o.maxSeconds);
        return 0;
    }
    const double dt = 1.0 / o.fps;
    // Counted in game frames, so a run lasts as long at any battle speed.
    const int64_t limit =
        o.maxSeconds ? std::llround(*o.maxSeconds * o.fps) : std::numeric_limits<int64_t>::max();
    for (int64_t i = 0; i < limit && !Device::quitRequested();) {
        i += RunDrawnFrame(dt, limit - i);
        std::cout.flush();
    }
    return 0;
}

int RunContactSheet(const std::string& path) {
    std::vector<sdl::ArtCell> cells;
    std::string error;
    if (!sdl::DrawContactSheet(path, cells, error)) {
        std::cerr << "valdrenne: cannot draw the contact sheet: " << error << '\n';
        return 1;
    }
    int missing = 0;
    for (const sdl::ArtCell& c : cells) {
        if (c.missingArt.empty()) continue;
        ++missing;
        std::cerr << "valdrenne: " << (c.isTemplate ? "template" : "sprite") << " \"" << c.name
                  << "\" draws without art:";
        for (const std::string& m : c.missingArt) std::cerr << " \"" << m << '"';
        std::cerr << '\n';
    }
    std::cout << "valdrenne: " << cells.size() << " templates and sprites drawn into " << path;
    if (missing) std::cout << ", " << missing << " without all their art";
    std::cout << '\n';
    return 0;
}

int RunBalanceCampaign(const LaunchOptions& o) {
    campaign::CampaignOptions c;
    if (!campaign::ParseIdleMode(*o.campaign, c.mode)) return 2;
    const int last = GlobalValue::finishGameAtLevel;
    c.firstLevel = o.firstLevel;
    c.lastLevel = o.lastLevel ? o.lastLevel : last;
    if (c.lastLevel > last) {
        std::cerr << "valdrenne: --levels goes up to " << last << ", the last level\n";
        return 2;
    }
    return campaign::RunCampaign(c, std::cout, std::cerr);
}

// "last_battle.replay" beside the store file.
std::string ReplayPathFor(const std::string& storePath) {
    return (std::filesystem::path(storePath).parent_path() / "last_battle.replay").string();
}

int RunReplay(ReplayPlayer& replay, sdl::WindowSession* window) {
    std::string error;
    if (!replay.Begin(error)) {
        std::cerr << "valdrenne: cannot start the replay: " << error << '\n';
        return 1;
    }
    // A focus loss of the recorded run paused its battle as the window's focus policy does.
    auto focusLost = [] { sdl::FocusPolicy({}).FocusChanged(false); };
    if (window) {
        window->Run(std::nullopt, [&] { return replay.Step(focusLost); });
        return 0;
    }
    while (replay.Step(focusLost)) std::cout.flush();
    return 0;
}

int Run(const LaunchOptions& o, const char* argv0) {
    Engine::Get().settings().fps = o.fps;
    Device::setPlatform(o.platform == "android" ? RuntimePlatform::Android
                                                : RuntimePlatform::Desktop);
    if (o.language) Device::setLanguage(*o.language);
    if (o.seed) Random::Seed(*o.seed);

    std::string dataDir =
        ResolveDataDir(o.dataDir, std::getenv("VALDRENNE_DATA"), ExecutableDir(argv0));
    std::string error;
    if (!InstallDataSource(dataDir, error)) {
        std::cerr << "valdrenne: cannot use the data in \"" << dataDir << "\": " << error << '\n';
        return 1;
    }

    // The game runs without its deployment's links and identifiers, so a broken settings
    // file is reported and play goes on.
    if (!LoadDeploymentSettings(dataDir, error)) std::cerr << "valdrenne: " << error << '\n';
    if (!o.headless) Device::setUrlOpener(OpenWithDesktopOpener);

    const std::string identity = BuildIdentity(GameVersion(), dataDir);
    std::unique_ptr<ReplayPlayer> replay;
    if (o.replay) {
        replay = ReplayPlayer::Open(*o.replay, identity, error);
        if (!replay) {
            std::cerr << "valdrenne: " << error << '\n';
            return 1;
        }
    }

    std::optional<TracePrinter> printer;
    // A replay starts its battle from the recorded state, which makes no events of its own.
    if (o.trace && !replay) printer.emplace(std::cout);
    // A balance run starts from a fresh save unless given one: the player's stays untouched.
    const std::string storePath = o.save                         ? *o.save
                                  : o.campaign || o.contactSheet ? std::string()
                                                                 : PersistentStore::DefaultPath();
    // A save that cannot be used safely stops the game before it changes anything; the store
    // has said why. A replay plays on a copy in memory and never touches the save.
    if (!PersistentStore::Open(replay ? std::string() : storePath)) return 1;
    // The analytics log lives in the user data folder, beside the store.
    if (!storePath.empty() && !replay)
        AnalyticsLog::SetLogFile(
            (std::filesystem::path(storePath).parent_path() / "analytics.jsonl").string());
    // The player's settings live beside the save; a damaged file has said so and is replaced.
    OpenSettings(SettingsPathFor(storePath));
    if (replay) {
        if (!replay->Restore(error)) {
            std::cerr << "valdrenne: " << error << '\n';
            return 1;
        }
        if (o.trace) printer.emplace(std::cout);
    } else if (o.record || !storePath.empty()) {
        // The last battle is always kept, so a player can send it with a report.
        StartRecording(o.record ? *o.record : ReplayPathFor(storePath), identity);
    }
    if (o.speed) SetChosenSpeed(*o.speed);
    if (o.mute) CurrentSettings().mute = *o.mute;
    std::unique_ptr<sdl::WindowSession> window;
    if (!o.headless && !o.contactSheet) {
        sdl::WindowOptions w;
        w.fullscreen = o.fullscreen;
        w.width = o.width;
        w.height = o.height;
        w.screenshot = o.screenshot;
        w.mute = CurrentSettings().mute;
        w.replaying = replay != nullptr;
        window = sdl::WindowSession::Open(w, error);
        if (!window) {
            std::cerr << "valdrenne: cannot open a window (" << error
                      << "); run with --headless to play without one\n";
            PersistentStore::Close();
            return 1;
        }
    }
    int status = o.contactSheet ? RunContactSheet(*o.contactSheet)
                 : o.campaign   ? RunBalanceCampaign(o)
                 : replay       ? RunReplay(*replay, window.get())
                 : o.script     ? RunScripted(o)
                                : RunFree(o, window.get());
    StopRecording();
    if (int failure = Engine::Get().failureStatus()) status = failure;
    // The window goes first: its last screenshot shows the final frame of the scene; it gives
    // its size and place back to the settings.
    window.reset();
    KeepSettings();
    // Scenes end while the services they use still exist (their last writes reach the
    // store), and before the program's statics go.
    Engine::Get().Reset();
    PersistentStore::Close();
    std::cout.flush();
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // Two types under one name would make data files mean the wrong thing.
    if (!Types::RegistrationErrors().empty()) {
        for (const std::string& e : Types::RegistrationErrors())
            std::cerr << "valdrenne: " << e << '\n';
        return 1;
    }
    std::vector<std::string> args(argv + 1, argv + argc);
    LaunchOptions options;
    std::string error;
    if (!ParseLaunchOptions(args, options, error)) {
        std::cerr << "valdrenne: " << error << '\n';
        return 2;
    }
    if (options.help) {
        std::cout << LaunchUsage();
        return 0;
    }
    if (options.version) {
        std::cout << "valdrenne " << GameVersion() << '\n';
        return 0;
    }
    return Run(options, argc > 0 ? argv[0] : "");
}
