// The loading bar and its label, shared by the home screen and the battle menu.
#pragma once

#include "platform/scene.h"
#include "platform/ui.h"

namespace vd {

// Shows a background load's share of work done on the bar and as "N%" on the label; either
// may be missing. A load reports up to 0.9 while it works, which reads as 100%.
void ShowLoadingProgress(const AsyncOperation& load, Slider* bar, Text* label);

}  // namespace vd
