// Where a particle is and how it looks at its age: the one motion model that the world's and
// the UI's particle systems are drawn with.
#pragma once

#include <cstdint>
#include <string>

#include "platform/render.h"

namespace vd::runtime::sdl {

// One particle's square at a moment, in the units of its system's space.
struct ParticleLook {
    Vec2 center;
    float half = 0;   // half its side
    float turn = 0;   // radians, counter-clockwise
    float alpha = 1;  // share of the start colour's opacity
};

// A well-mixed hash of 32 bits.
uint32_t ParticleHash(uint32_t x);

// A number steady from run to run for a system's name, so that two systems differ.
uint32_t ParticleSalt(const std::string& name);

// Particle number `id` of `ps` at `age` seconds, born around `origin`.
ParticleLook LookOf(const ParticleSystem& ps, uint32_t id, float age, Vec2 origin);

// Whether it shows: on the screen's plane at all (data may ask for endless speeds) and not
// faded out.
bool Drawable(const ParticleLook& p);

// The square's corners, top-left first and clockwise as seen on the screen.
void CornersOf(const ParticleLook& p, Vec2 out[4]);

// The picture the particles of `ps` show: their sprite, or a white dot.
const Sprite& ParticleSpriteOf(const ParticleSystem& ps);

// Width of that picture in its own units, which a particle's size stands for.
float ParticleSpriteWidth(const Sprite& sprite);

}  // namespace vd::runtime::sdl
