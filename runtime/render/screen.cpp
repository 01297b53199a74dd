/*
 * Keeps the one surface size that Screen reports, starting at 1920 x 1080 and put back to that by
 * the engine's reset hook. Reflected writes to one side pass the other side along to
 * Screen::setSize, so they meet the same lower bound of 1 as direct calls.
 */
#include <algorithm>

#include "platform/reflect.h"
#include "platform/render.h"
#include "runtime/engine.h"

namespace vd {

namespace {
constexpr int kDefaultWidth = 1920, kDefaultHeight = 1080;

struct ScreenSize {
    int width = kDefaultWidth, height = kDefaultHeight;
};

// Function-local, so it is built on first use, whichever static initialiser comes first.
ScreenSize& size() {
    static ScreenSize s;
    return s;
}

[[maybe_unused]] const bool kResetHooked = [] {
    runtime::Engine::Get().hooks().onReset.push_back([] { size() = ScreenSize{}; });
    return true;
}();

void setWidth(int w) {
    Screen::setSize(w, size().height);
}
void setHeight(int h) {
    Screen::setSize(size().width, h);
}
}  // namespace

int Screen::width() {
    return size().width;
}
int Screen::height() {
    return size().height;
}

// A zero-sized surface (a minimised window) would divide by zero in the camera maths.
void Screen::setSize(int width, int height) {
    size().width = std::max(1, width);
    size().height = std::max(1, height);
}

VD_REGISTER_CLASS(Screen) {
    b.staticProperty<int>("width", &Screen::width, &setWidth);
    b.staticProperty<int>("height", &Screen::height, &setHeight);
}

}  // namespace vd
