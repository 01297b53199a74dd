// The game in a window: opens it, draws every frame after the game's frame, paces frames,
// keeps game time still while minimised, and remembers the window between runs.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vd::runtime::sdl {

class FocusPolicy;
class FrameDrawer;
class GameWindow;

// The window starts as the run's settings remember it (CurrentSettings) and gives them its
// size, place and fullscreen state back at the end.
struct WindowOptions {
    std::optional<bool> fullscreen;    // overrides the remembered state
    std::optional<int> width, height;  // overrides the remembered size
    std::optional<std::string> screenshot;
    bool mute = false;       // no music or effects (the outputs still run); M toggles it
    bool replaying = false;  // the live focus does not pause the battle a replay plays
};

class WindowSession {
  public:
    // Opens the window; nullptr with `error` when it cannot (no display).
    static std::unique_ptr<WindowSession> Open(const WindowOptions& options, std::string& error);
    // Writes the screenshot, if asked for, and keeps the settings.
    ~WindowSession();
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;

    // Runs frames at the target frame rate until the game quits or `maxSeconds` of frames
    // have run. With `nextFrame` (a replay), each drawn frame is what it runs, until it
    // returns false.
    void Run(std::optional<double> maxSeconds, const std::function<bool()>& nextFrame = {});

  private:
    WindowSession() = default;
    void AfterFrame();
    void ToggleMute();
    bool WriteScreenshot(const std::string& path, std::string& error);

    WindowOptions options_;
    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<FrameDrawer> drawer_;
    std::unique_ptr<FocusPolicy> focus_;
    bool audio_ = false;
};

}  // namespace vd::runtime::sdl
