// The back key, taken by at most one handler per press.
#pragma once

namespace vd::BackKey {

// True once per back-key press: the first handler that asks on the frame the key went down
// takes it, so one press never closes one dialog and opens another.
bool Take();
// Whether a press this frame is still waiting for a handler (does not take it).
bool Pending();
// Forgets the last taken press (a restarted runtime counts frames from 0 again).
void Reset();

}  // namespace vd::BackKey
