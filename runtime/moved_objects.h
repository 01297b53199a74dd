// Objects whose transform, layer or activation changed since a service last looked, each
// listed once, so that caches of world placements revisit only those (runtime-internal).
// Leaves that hold no physics state are left out.
#pragma once

#include <vector>

#include "platform/object.h"

namespace vd::runtime::MovedObjects {

extern std::vector<GameObject*> listed;  // read through List()

// In the order they first moved; nullptr where an object was destroyed since. Inline: every
// cast asks whether anything moved.
inline const std::vector<GameObject*>& List() {
    return listed;
}
// Forgets every entry: the next change of each object lists it again.
void Clear();
// Drops the entries of destroyed objects (end of frame).
void Compact();
// An object is going away.
void Forget(GameObject* g);

}  // namespace vd::runtime::MovedObjects
