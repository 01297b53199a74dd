// A placeholder enemy for the wave data until the real enemies exist: it strikes the fortress
// at a steady pace and dies on its own after a while.
#pragma once

#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

class StandInEnemy : public Behaviour {
    VD_COMPONENT(StandInEnemy)
  public:
    // Seconds from activation to death.
    float lifeTime = 2.0f;
    // Damage of one strike on the fortress, one strike every hitInterval seconds.
    float damage = 50;
    float hitInterval = 1.0f;

    void OnEnable() override;

  private:
    Routine StrikeCo();
    Routine LifeCo();
};

}  // namespace vd
