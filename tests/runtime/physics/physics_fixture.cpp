#include "tests/runtime/physics/physics_fixture.h"

namespace vd::test {
VD_REGISTER_COMPONENT(ContactLog, Behaviour) {}
}  // namespace vd::test
