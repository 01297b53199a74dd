// The desktop window: a resizable window with a renderer, borderless fullscreen on F11 and
// Alt+Enter, mute on M, and its events turned into the game's input, focus changes and quitting.
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "runtime/backends/sdl/letterbox.h"
#include "runtime/settings_file.h"

namespace vd::runtime::sdl {

class GameWindow {
  public:
    // Opens the window as `settings` say; nullptr with `error` when there is no display.
    static std::unique_ptr<GameWindow> Open(const WindowSettings& settings, std::string& error);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    // Whether presenting waits for the display's refresh.
    bool vsync() const { return vsync_; }
    bool minimised() const { return minimised_; }
    // Size, place and fullscreen state now, as the settings file keeps them.
    WindowSettings settings() const;

    // Handles the pending events: pointer and keys go to the game's input queue (pointer in
    // logical coordinates of `letterbox`), the close button asks the game to quit, focus
    // changes go to `onFocus`.
    void PumpEvents(const Letterbox& letterbox);
    // Waits up to `ms` milliseconds for an event (used while minimised).
    void WaitEvents(int ms);
    void Present();
    void ToggleFullscreen();

    std::function<void(bool focused)> onFocus;
    // The mute key (M) went down.
    std::function<void()> onMuteKey;

  private:
    GameWindow() = default;
    void HandleEvent(const SDL_Event& e, const Letterbox& letterbox);
    // Window points to renderer pixels (they differ on high-density displays).
    Vec2 ToPixels(float x, float y) const;

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool vsync_ = false;
    bool minimised_ = false;
    bool fullscreen_ = false;
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
    // Last windowed size and place, kept while fullscreen so that leaving it restores them.
    WindowSettings windowed_;
};

}  // namespace vd::runtime::sdl
