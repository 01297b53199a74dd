// Device services: platform, language, frame rate, random numbers, web links, quitting.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace vd {

enum class RuntimePlatform { Desktop, Android };

namespace Device {
// Which platform the game runs on (settable for tests).
RuntimePlatform platform();
void setPlatform(RuntimePlatform p);
// The system language's English name ("English", "French", ...).
const std::string& language();
void setLanguage(const std::string& name);
int targetFrameRate();
void setTargetFrameRate(int fps);
// Opens an http or https address in the browser (no shell); anything else, the empty
// address included, is refused and reported on standard error. Returns whether it was accepted.
bool OpenURL(const std::string& address);
// Sets what opens accepted addresses (the window build's desktop opener); none by default,
// so headless runs only trace them.
void setUrlOpener(std::function<bool(const std::string& address)> opener);
// Asks the game to quit at the end of the frame.
void Quit();
bool quitRequested();
}  // namespace Device

namespace Random {
void Seed(uint64_t seed);
// Uniform in [min, max], both ends included.
float Range(float min, float max);
// Uniform in [min, max), top excluded; min when max <= min.
int Range(int min, int max);
// Uniform in [0, 1].
float value();
}  // namespace Random

}  // namespace vd
