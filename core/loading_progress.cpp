#include "core/loading_progress.h"

#include <string>

#include "platform/math.h"

namespace vd {

namespace {
constexpr float kLoadedProgress = 0.9f;
}  // namespace

void ShowLoadingProgress(const AsyncOperation& load, Slider* bar, Text* label) {
    // Float arithmetic throughout, so that a reported 0.45 reads 50%, not 49%.
    const float p = Mathf::Clamp01(load.progress() / kLoadedProgress);
    if (bar) bar->setValue(p);
    if (label) label->text = std::to_string(static_cast<int>(p * 100.0f)) + "%";
}

}  // namespace vd
