// Pointer and key input: the state of the current frame, sampled before the frame starts.
//
// Screen positions are in pixels with the origin at the bottom-left corner, y up.
#pragma once

#include <string>

#include "platform/math.h"

namespace vd::Input {

// Whether the primary pointer (left button or first touch) went down this frame.
bool pointerDown();
// Whether the primary pointer was released this frame.
bool pointerUp();
// Whether the primary pointer is down now.
bool pointerHeld();
// Last known pointer position in screen pixels.
Vec2 pointerPosition();
// Whether the back key (Escape, Android back) went down this frame.
bool backKeyDown();
// Whether the named key ("Escape", "Space", "A", ...) went down this frame.
bool GetKeyDown(const std::string& name);

// Backends and tests queue input here; it becomes the state of the coming frames. Queued
// keys all go down on the next frame. Each pointer press or release takes a frame of its
// own, so a press followed by a release is seen down on one frame and up on the next.
void QueuePointerDown(Vec2 screen);
void QueuePointerUp(Vec2 screen);
void QueuePointerMove(Vec2 screen);
void QueueKeyDown(const std::string& name);

}  // namespace vd::Input
