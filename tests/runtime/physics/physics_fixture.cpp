/*
 * Registers the three contact-recording components, each under the base class it derives from.
 */
#include "tests/runtime/physics/physics_fixture.h"

namespace vd::test {
VD_REGISTER_COMPONENT(ContactLog, Behaviour) {}
VD_REGISTER_COMPONENT(InheritsItsHooks, ContactLog) {}
VD_REGISTER_COMPONENT(HearsOneHook, Behaviour) {}
}  // namespace vd::test
