/*
 * Lists each moved object once by storing its index in the object itself. Forget leaves a null
 * hole so that the other stored indices stay right, and Compact closes the holes and renumbers
 * what is left.
 */
#include "runtime/moved_objects.h"

#include "runtime/engine.h"

namespace vd {

using detail::Access;

namespace {
// Constant-initialised, so ready before any object can move.
std::vector<GameObject*>& moved() {
    return runtime::MovedObjects::listed;
}
size_t holes = 0;
}  // namespace

void detail::NoteMoved(GameObject* g) {
    int& slot = Access::movedSlot(g);
    if (slot >= 0) return;
    slot = static_cast<int>(moved().size());
    moved().push_back(g);
}

namespace runtime::MovedObjects {

std::vector<GameObject*> listed;

void Clear() {
    for (GameObject* g : moved())
        if (g) Access::movedSlot(g) = -1;
    moved().clear();
    holes = 0;
}

void Compact() {
    if (holes == 0) return;
    auto& list = moved();
    size_t w = 0;
    for (GameObject* g : list) {
        // With entries A, null, B the list becomes A, B, and the slot of B goes from 2 to 1.
        if (!g) continue;
        Access::movedSlot(g) = static_cast<int>(w);
        list[w++] = g;
    }
    list.resize(w);
    holes = 0;
}

void Forget(GameObject* g) {
    int& slot = Access::movedSlot(g);
    if (slot < 0) return;
    moved()[slot] = nullptr;
    slot = -1;
    ++holes;
}

}  // namespace runtime::MovedObjects
}  // namespace vd
