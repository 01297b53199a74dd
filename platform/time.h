// Game time, frame time and the time scale.
#pragma once

namespace vd {

class Time {
  public:
    // Game time in seconds: the sum of scaled frame times; stands still at time scale 0.
    static float time();
    // Scaled time of this frame (the fixed step inside FixedUpdate).
    static float deltaTime();
    // Frame time without the time scale.
    static float unscaledDeltaTime();
    // Real seconds since the run started, whatever the time scale.
    static float unscaledTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void setTimeScale(float s);
    // Frames run so far.
    static int frameCount();
};

}  // namespace vd
