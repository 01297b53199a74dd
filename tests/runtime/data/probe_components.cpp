/*
 * Registers the probe components with reflection, tying each field name in the test data to the
 * member that it fills.
 */
#include "tests/runtime/data/probe_components.h"

namespace vd {

VD_REGISTER_COMPONENT(DataProbeTarget, Behaviour) {
    b.field("hp", &DataProbeTarget::hp);
}

// A name neither listed here nor otherwise known is refused as an unknown field. The scene test
// also sets "enabled", which needs no entry here.
VD_REGISTER_COMPONENT(DataProbe, Behaviour) {
    b.field("count", &DataProbe::count);
    b.field("speed", &DataProbe::speed);
    b.field("flag", &DataProbe::flag);
    b.field("label", &DataProbe::label);
    b.field("offset", &DataProbe::offset);
    b.field("tint", &DataProbe::tint);
    b.field("mood", &DataProbe::mood);
    b.field("other", &DataProbe::other);
    b.field("target", &DataProbe::target);
    b.field("hit", &DataProbe::hit);
    b.field("list", &DataProbe::list);
    b.field("numbers", &DataProbe::numbers);
    b.field("prefab", &DataProbe::prefab);
    b.field("clip", &DataProbe::clip);
}

}  // namespace vd
