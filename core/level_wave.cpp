/*
 * Registers the level number and its wave list as named fields.
 */
#include "core/level_wave.h"

namespace vd {

VD_REGISTER_COMPONENT(LevelWave, Behaviour) {
    b.field("level", &LevelWave::level);
    b.field("Waves", &LevelWave::Waves);
}

}  // namespace vd
