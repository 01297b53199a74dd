// Objects and components to destroy at the end of the frame or after a delay
// (runtime-internal).
#pragma once

#include <vector>

#include "platform/object.h"

namespace vd::runtime {

class DestroyQueue {
  public:
    void Add(Object* target);
    void AddDelayed(Object* target, double at);
    // Destroys what is due at game time `now`, in the order it was asked for.
    void Process(double now);
    void Clear();

  private:
    struct Delayed {
        Ref<Object> target;
        double at;
    };
    std::vector<Ref<Object>> pending_;
    std::vector<Delayed> delayed_;
    std::vector<Delayed> keep_;  // reused
};

}  // namespace vd::runtime
