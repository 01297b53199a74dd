// Lets scripts and tests reach the time scale by class name.
#include "platform/reflect.h"
#include "platform/time.h"

namespace vd {

VD_REGISTER_CLASS(Time) {
    b.staticProperty<float>("timeScale", &Time::timeScale, &Time::setTimeScale);
}

}  // namespace vd
