// Whether a tutorial holds the game stopped, waiting for the player's answer. Core owns this
// port: each tutorial reports here, and the battle menu asks before pausing or resuming, so
// neither names the other's folder.
#pragma once

#include "platform/ref.h"

namespace vd::TutorialHold {

// `holder` (the tutorial's component) holds the game until it releases it or is destroyed.
void Hold(Object* holder);
// Ends `holder`'s hold; the game stays held while any other holder remains.
void Release(Object* holder);
// True while any living holder holds the game.
bool Held();
// True in the frame whose release ended the last hold: the tap that answered a tutorial is
// that answer only, not also a tap on the battlefield.
bool EndedThisFrame();

}  // namespace vd::TutorialHold
