/*
 * Opens the SDL window and its renderer, and translates SDL events into queued game input, focus
 * callbacks, window state and the request to quit. Pointer positions pass through two steps:
 * window points or finger fractions become renderer pixels, and the caller's letterbox turns those
 * into logical coordinates. The window remembers its last windowed size and place, so that
 * fullscreen can be left, and settings saved, without losing them.
 */
#include "runtime/backends/sdl/game_window.h"

#include <cstdlib>

#include "platform/device.h"
#include "platform/input.h"
#include "runtime/persistent_store.h"

namespace vd::runtime::sdl {

namespace {

// A variable that is set but empty counts as not set.
bool Set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// SDL falls back to an invisible offscreen display when there is none: a game nobody can see
// would run on forever. A driver chosen on purpose (tests) is taken as it is.
bool NoDisplay(std::string& error) {
    if (Set("SDL_VIDEODRIVER")) return false;
#if defined(__linux__) && !defined(__ANDROID__)
    if (!Set("DISPLAY") && !Set("WAYLAND_DISPLAY")) {
        error = "no display: DISPLAY and WAYLAND_DISPLAY are not set";
        return true;
    }
#endif
    return false;
}

// A remembered place on a monitor that is gone would open the window where no one sees it.
bool OnSomeDisplay(int x, int y, int w, int h) {
    // At least 64 by 64 points must show on a single display. A window 1280 wide at x = -1200
    // still shows 80 columns of a display that starts at 0; at x = -1230 only 50 are left and it
    // does not count.
    const SDL_Rect window{x, y, w, h};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect display, overlap;
        if (SDL_GetDisplayBounds(i, &display) == 0 &&
            SDL_IntersectRect(&window, &display, &overlap) && overlap.w >= 64 && overlap.h >= 64)
            return true;
    }
    return false;
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const WindowSettings& s, std::string& error) {
    if (NoDisplay(error)) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!Set("SDL_VIDEODRIVER") && driver &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
        // No GameWindow exists yet whose destructor would do this, so the subsystem is released by
        // hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display to show a window on";
        return nullptr;
    }
    // The hints are set before the window and renderer are created, since SDL reads such settings
    // at creation.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Touch comes in as touch; the synthesised mouse copy would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The constructor is private, so make_unique cannot be used. From here on the destructor
    // cleans up whatever was made, and the failure paths below only need to return.
    std::unique_ptr<GameWindow> w(new GameWindow());
    w->windowed_ = s;
    w->windowed_.fullscreen = false;
    // Either coordinate may be missing and is then centred by itself; a complete place that is off
    // every display is dropped as a whole.
    int x = s.x ? *s.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    int y = s.y ? *s.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    if (s.x && s.y && !OnSomeDisplay(*s.x, *s.y, s.width, s.height))
        x = y = static_cast<int>(SDL_WINDOWPOS_CENTERED);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow("Valdrenne", x, y, s.width, s.height, flags);
    if (!w->window_) {
        error = SDL_GetError();
        return nullptr;
    }
    w->fullscreen_ = s.fullscreen;
    SDL_SetWindowMinimumSize(w->window_, 320, 180);
    w->renderer_ =
        SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Second try without acceleration or vsync, so that a machine without a usable graphics driver
    // still gets a picture.
    if (!w->renderer_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->renderer_) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_RendererInfo info;
    // Asks the renderer what it really got: the software fallback does not request vsync, and a
    // caller that relied on it would not be slowed down by Present.
    if (SDL_GetRendererInfo(w->renderer_, &info) == 0)
        w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_SetRenderDrawBlendMode(w->renderer_, SDL_BLENDMODE_BLEND);
    return w;
}

// The renderer goes before the window it draws to. The subsystem call matches the one successful
// init in Open, also when Open gave up halfway.
GameWindow::~GameWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Size and place are read live only in a visible, windowed state. In fullscreen or minimised they
// come from `windowed_`, because SDL would report the screen's size or a place that is no use for
// reopening.
WindowSettings GameWindow::settings() const {
    WindowSettings s = windowed_;
    s.fullscreen = fullscreen_;
    if (!fullscreen_ && !minimised_) {
        int x = 0, y = 0;
        SDL_GetWindowSize(window_, &s.width, &s.height);
        SDL_GetWindowPosition(window_, &x, &y);
        s.x = x;
        s.y = y;
    }
    return s;
}

void GameWindow::ToggleFullscreen() {
    // Has to run before the flag flips, since settings() reads the live size only while
    // `fullscreen_` is false.
    if (!fullscreen_) windowed_ = settings();
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// With a window of 1280 by 720 points and an output of 2560 by 1440 pixels, (100, 50) becomes
// (200, 100). A window without size returns the point unchanged, which avoids dividing by zero.
Vec2 GameWindow::ToPixels(float x, float y) const {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    if (ww <= 0 || wh <= 0) return {x, y};
    return {x * static_cast<float>(pw) / static_cast<float>(ww),
            y * static_cast<float>(ph) / static_cast<float>(wh)};
}

void GameWindow::PumpEvents(const Letterbox& letterbox) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e, letterbox);
}

void GameWindow::WaitEvents(int ms) {
    // With a null event SDL leaves the event in the queue, so the next PumpEvents still handles
    // it.
    SDL_WaitEventTimeout(nullptr, ms);
}

void GameWindow::Present() {
    SDL_RenderPresent(renderer_);
}

void GameWindow::HandleEvent(const SDL_Event& e, const Letterbox& lb) {
    switch (e.type) {
        case SDL_QUIT:
            Device::Quit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            // A mobile system may end a background app without another event, so the store is
            // written now, and the game treats the moment as a loss of focus.
            PersistentStore::Flush();
            if (onFocus) onFocus(false);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (onFocus) onFocus(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (onFocus) onFocus(true);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimised_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    minimised_ = false;
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Only the left button counts as the pointer, and mouse events made from touches are
            // dropped here too, whatever became of the hint.
            if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
            {
                Vec2 p = lb.WindowToLogical(
                    ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    Input::QueuePointerDown(p);
                else
                    Input::QueuePointerUp(p);
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            Input::QueuePointerMove(lb.WindowToLogical(
                ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // The first finger down is the primary pointer until it lifts.
            if (e.type == SDL_FINGERDOWN && !fingerDown_) {
                // Later fingers fail the id test in the other branch, so their down, move and up
                // events are ignored while the first one is held.
                fingerDown_ = true;
                finger_ = e.tfinger.fingerId;
            } else if (!fingerDown_ || e.tfinger.fingerId != finger_) {
                break;
            }
            // Finger positions are fractions of the window, so they are multiplied by the output
            // size directly and skip ToPixels: 0.25 of 2560 is 640.
            int pw = 0, ph = 0;
            SDL_GetRendererOutputSize(renderer_, &pw, &ph);
            Vec2 p = lb.WindowToLogical(
                {e.tfinger.x * static_cast<float>(pw), e.tfinger.y * static_cast<float>(ph)});
            if (e.type == SDL_FINGERDOWN) {
                Input::QueuePointerDown(p);
            } else if (e.type == SDL_FINGERUP) {
                // Frees the slot, so the next finger to go down becomes the pointer, even if
                // others are still on the screen.
                fingerDown_ = false;
                Input::QueuePointerUp(p);
            } else {
                Input::QueuePointerMove(p);
            }
            break;
        }
        case SDL_KEYDOWN: {
            const SDL_Keycode k = e.key.keysym.sym;
            const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
                // Repeats are swallowed without toggling; a held key would otherwise flip the mode
                // over and over.
                if (!e.key.repeat) ToggleFullscreen();
                break;
            }
            if (e.key.repeat) break;
            // Shift still mutes, while M with Ctrl, Alt or the GUI key goes on to the game as an
            // ordinary key.
            if (k == SDLK_m && (e.key.keysym.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0) {
                if (onMuteKey) onMuteKey();
                break;
            }
            // Android's back button arrives as SDLK_AC_BACK and acts as Escape.
            if (k == SDLK_ESCAPE || k == SDLK_AC_BACK) {
                Input::QueueKeyDown("Escape");
                break;
            }
            // SDL gives an empty name for a key it has none for; such a key is not queued.
            const char* name = SDL_GetKeyName(k);
            if (name && *name) Input::QueueKeyDown(name);
            break;
        }
        default:
            break;
    }
}

}  // namespace vd::runtime::sdl
