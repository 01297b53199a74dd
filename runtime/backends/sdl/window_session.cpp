#include "runtime/backends/sdl/window_session.h"

#include <algorithm>
#include <iostream>
#include <vector>

#include "platform/device.h"
#include "platform/render.h"
#include "runtime/backends/sdl/audio/sdl_audio.h"
#include "runtime/backends/sdl/focus_policy.h"
#include "runtime/backends/sdl/frame_drawer.h"
#include "runtime/backends/sdl/game_window.h"
#include "runtime/engine.h"
#include "runtime/game_speed.h"
#include "runtime/replay.h"
#include "runtime/settings_file.h"

namespace vd::runtime::sdl {

namespace {

// The frame hook outlives any one session: it draws through whichever is open.
WindowSession*& ActiveSession() {
    static WindowSession* s = nullptr;
    return s;
}

double Seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

std::unique_ptr<WindowSession> WindowSession::Open(const WindowOptions& options,
                                                   std::string& error) {
    WindowSettings s = CurrentSettings().window;
    if (options.fullscreen) s.fullscreen = *options.fullscreen;
    if (options.width && options.height) {
        s.width = *options.width;
        s.height = *options.height;
    }
    std::unique_ptr<WindowSession> session(new WindowSession());
    session->options_ = options;
    session->window_ = GameWindow::Open(s, error);
    if (!session->window_) return nullptr;
    session->drawer_ = std::make_unique<FrameDrawer>(session->window_->renderer());
    // Without a device the game runs silent; the audio says so itself.
    session->audio_ = StartAudio(options.mute);
    session->focus_ = std::make_unique<FocusPolicy>(&SetFocusMute);
    if (!options.replaying)
        session->window_->onFocus = [f = session->focus_.get()](bool on) {
            if (!on) RecordFocusLost();
            f->FocusChanged(on);
        };
    session->window_->onMuteKey = [w = session.get()] { w->ToggleMute(); };
    Screen::setSize(kLogicalWidth, kLogicalHeight);

    static const bool hooked = [] {
        Engine::Get().hooks().afterFrame.push_back([] {
            if (WindowSession* a = ActiveSession()) a->AfterFrame();
        });
        return true;
    }();
    (void)hooked;
    ActiveSession() = session.get();
    return session;
}

WindowSession::~WindowSession() {
    if (ActiveSession() == this) ActiveSession() = nullptr;
    if (audio_) StopAudio();
    if (!window_) return;  // never opened
    std::string error;
    if (options_.screenshot && !WriteScreenshot(*options_.screenshot, error))
        std::cerr << "valdrenne: cannot write the screenshot: " << error << '\n';
    CurrentSettings().window = window_->settings();
    KeepSettings();
    // Textures and fonts go before their renderer, the renderer before SDL itself, which
    // also lets go of what it opened for the desktop (its message bus connection).
    focus_.reset();
    drawer_.reset();
    window_.reset();
    SDL_Quit();
}

void WindowSession::ToggleMute() {
    options_.mute = !options_.mute;
    CurrentSettings().mute = options_.mute;
    if (audio_) StartAudio(options_.mute);
    KeepSettings();
}

// Input read after the frame is the next frame's, as the frame order samples it first.
void WindowSession::AfterFrame() {
    if (audio_) SyncAudio();
    drawer_->Draw();
    window_->Present();
    window_->PumpEvents(drawer_->letterbox());
}

void WindowSession::Run(std::optional<double> maxSeconds, const std::function<bool()>& nextFrame) {
    double last = Seconds();
    double played = 0;
    while (!Device::quitRequested() && (!maxSeconds || played < *maxSeconds)) {
        if (window_->minimised()) {
            // No frames, so no game time, until the window comes back.
            window_->WaitEvents(100);
            window_->PumpEvents(drawer_->letterbox());
            last = Seconds();
            continue;
        }
        const double fps = Device::targetFrameRate() > 0 ? Device::targetFrameRate() : 60;
        const double now = Seconds();
        // A long stall (a dragged window, a debugger) must not become one huge step.
        const double dt = std::clamp(now - last, 0.0, 0.25);
        last = now;
        if (nextFrame) {
            if (!nextFrame()) break;
        } else {
            RunDrawnFrame(dt > 0 ? dt : 1 / fps);
        }
        played += dt;
        if (!window_->vsync()) {
            const double wait = last + 1 / fps - Seconds();
            if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
        }
    }
}

bool WindowSession::WriteScreenshot(const std::string& path, std::string& error) {
    // What was presented is gone from the back buffer: draw the frame once more to read it.
    drawer_->Draw();
    SDL_Renderer* r = window_->renderer();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    bool ok =
        SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
        SDL_SaveBMP(s, path.c_str()) == 0;
    if (!ok) error = path + ": " + SDL_GetError();
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace vd::runtime::sdl
