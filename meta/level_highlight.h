// The keyboard on the world map: Up and Down move a highlight over the playable levels of the
// page shown, Enter opens the highlighted level (the pages turn on Left and Right, through the
// map's own page buttons).
#pragma once

#include "meta/level.h"
#include "meta/map_controller_ui.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/ui.h"

namespace vd {

class LevelHighlight : public Behaviour {
    VD_COMPONENT(LevelHighlight)
  public:
    Ref<MapControllerUI> map;
    // Drawn behind the highlighted level's button, a little larger, as its rim. Its parent's
    // rectangle must be its canvas's.
    Ref<RectTransform> frame;
    // Canvas units the frame stands out around the button.
    float margin = 14;
    Ref<Level> highlighted;

    // Moves the highlight by `step` playable levels on the page shown, staying on the page.
    void Move(int step);
    // Presses the highlighted level's button, where a pointer could press it.
    void Open();

    void Update() override;
    void LateUpdate() override;

  private:
    // The playable levels of the page shown, in level order.
    std::vector<Level*> PageLevels() const;
};

}  // namespace vd
