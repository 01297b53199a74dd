#include "core/back_key.h"

#include "platform/input.h"
#include "platform/time.h"

namespace vd::BackKey {

namespace {
// The frame whose press was taken; frame numbers only grow within a run.
int takenFrame = -1;
}  // namespace

bool Pending() {
    return Input::backKeyDown() && takenFrame != Time::frameCount();
}

bool Take() {
    if (!Pending()) return false;
    takenFrame = Time::frameCount();
    return true;
}

void Reset() {
    takenFrame = -1;
}

}  // namespace vd::BackKey
