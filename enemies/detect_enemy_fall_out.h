// The volume below the playing field that puts enemies that fell out back on it.
#pragma once

#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

class DetectEnemyFallOut : public Behaviour {
    VD_COMPONENT(DetectEnemyFallOut)
  public:
    void OnTriggerEnter2D(Collider2D* other) override;
};

}  // namespace vd
