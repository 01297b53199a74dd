#include "runtime/backends/sdl/focus_policy.h"

#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/store.h"
#include "platform/time.h"
#include "runtime/ops.h"

namespace vd::runtime::sdl {

namespace {

// The runtime knows the battle menu only by its registered name.
Component* BattleMenu() {
    const TypeInfo* t = Types::Find("MenuManager");
    if (!t || !t->fromComponent) return nullptr;
    for (Behaviour* b : FindObjectsOfType<Behaviour>())
        if (b->isActiveAndEnabled() && t->fromComponent(b)) return b;
    return nullptr;
}

}  // namespace

void FocusPolicy::FocusChanged(bool focused) {
    if (focused) {
        if (muted_ && muteMusic_) muteMusic_(false);
        muted_ = false;
        return;
    }
    Component* menu = BattleMenu();
    if (!menu) {
        if (!muted_ && muteMusic_) muteMusic_(true);
        muted_ = true;
        return;
    }
    // The menu's pause toggles: only a running battle is paused. A purchase panel stops time
    // too, so this also leaves those panels alone; the menu refuses the end of a battle itself.
    if (Store::GetInt("isGameEnd", 0) != 0 || Time::timeScale() == 0) return;
    CallOperation(menu, "Pause", {}, SceneContext{});
}

}  // namespace vd::runtime::sdl
