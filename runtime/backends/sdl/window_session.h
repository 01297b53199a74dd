// The game in a window: opens it, draws every frame after the game's frame, paces frames,
// keeps game time still while minimised, and remembers the window between runs.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/backends/sdl/window_settings.h"

namespace vd::runtime::sdl {

class FocusPolicy;
class FrameDrawer;
class GameWindow;

struct WindowOptions {
    std::string settingsPath;          // "" : nothing remembered
    std::optional<bool> fullscreen;    // overrides the remembered state
    std::optional<int> width, height;  // overrides the remembered size
    std::optional<std::string> screenshot;
    bool mute = false;  // no music or effects (the outputs still run)
};

class WindowSession {
  public:
    // Opens the window; nullptr with `error` when it cannot (no display). A damaged settings
    // file is reported on standard error and the default window opens.
    static std::unique_ptr<WindowSession> Open(const WindowOptions& options, std::string& error);
    // Writes the screenshot, if asked for, and the window settings.
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // Runs frames at the target frame rate until the game quits or `maxSeconds` of frames
    // have run.
    void Run(std::optional<double> maxSeconds);

  private:
    WindowSession() = default;
    void AfterFrame();
    bool WriteScreenshot(const std::string& path, std::string& error);

    WindowOptions options_;
    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<FrameDrawer> drawer_;
    std::unique_ptr<FocusPolicy> focus_;
    bool audio_ = false;
};

}  // namespace vd::runtime::sdl
