/*
 * Computes a particle's look purely from its system's settings, id, age and origin, so no motion
 * state is stored and equal inputs repeat the same path. LookOf draws its random shares from the
 * id and a chain of hashes of it. Its result goes through Drawable before CornersOf turns it into
 * a quad.
 */
#include "runtime/backends/sdl/particle_look.h"

#include <algorithm>
#include <cmath>

namespace vd::runtime::sdl {

namespace {

constexpr float kTurn = 6.2831853f;

// Sixteen bits as a share of one.
float Share(uint32_t bits) {
    return static_cast<float>(bits & 0xffff) / 65535.0f;
}

}  // namespace

// Each step is reversible in 32 bits (the multipliers are odd), so different inputs never collide;
// 0 stays 0.
uint32_t ParticleHash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// 32-bit FNV-1a; the unsigned cast gives bytes above 127 the same salt whether char is signed or
// not.
uint32_t ParticleSalt(const std::string& name) {
    uint32_t salt = 2166136261u;
    for (char ch : name) salt = (salt ^ static_cast<uint8_t>(ch)) * 16777619u;
    return salt;
}

// The burst's terms come first and in their old order: with the newer settings at their
// defaults every other term is zero and the sparks of a battle land on the same pixels.
bool Drawable(const ParticleLook& p) {
    return std::isfinite(p.center.x) && std::isfinite(p.center.y) && std::isfinite(p.half) &&
           std::isfinite(p.turn) && p.alpha > 0;
}

ParticleLook LookOf(const ParticleSystem& ps, uint32_t id, float age, Vec2 origin) {
    const float life = std::max(ps.startLifetime, 1e-3f);
    const float size = std::max(ps.startSize, 0.01f);
    // The id's low 16 bits pick the direction and the next 8 the speed factor, 0.8 to 2.4, so ids
    // should arrive well mixed.
    const float angle = Share(id) * kTurn;
    const float speed =
        size * (0.8f + static_cast<float>((id >> 16) & 0xff) / 255.0f * 1.6f) * ps.burstSpeed;
    const float k = std::clamp(age / life, 0.0f, 1.0f);

    const uint32_t more = ParticleHash(id ^ 0x9e3779b9u);
    const uint32_t more2 = ParticleHash(more);
    // Scales drift as well as size: a startSizeRandom of 0.4 and a share of 0.5 give 0.8, a
    // smaller and slower particle.
    const float grow = 1 - std::clamp(ps.startSizeRandom, 0.0f, 1.0f) * Share(more);
    const Vec2 box{(Share(more >> 16) - 0.5f) * ps.shapeSize.x,
                   (Share(more2) - 0.5f) * ps.shapeSize.y};
    const Vec2 drift = ps.velocity * (grow * age);
    const float sway = ps.swayAmplitude * std::sin(kTurn * age / std::max(ps.swayPeriod, 0.05f) +
                                                   Share(more2 >> 16) * kTurn);

    ParticleLook p;
    p.center = {origin.x + std::cos(angle) * speed * age + box.x + drift.x + sway,
                origin.y + std::sin(angle) * speed * age + 0.3f * size * age * ps.burstSpeed +
                    box.y + drift.y};
    // Side runs linearly from full to endSize: size 2, grow 1, endSize 0.5 and k 0.5 give a half
    // side of 0.75.
    p.half = size * grow * (1 - (1 - ps.endSize) * k) * 0.5f;
    const uint32_t more3 = ParticleHash(more2);
    // The share becomes -1 to 1, so particles spin either way; the last factor turns degrees into
    // radians.
    p.turn = ps.rotationSpeed * (Share(more3) * 2 - 1) * age * (kTurn / 360);
    // Fades are shares of the lifetime: fadeIn 0.2 at k 0.1 gives 0.5. Zero means no fade and
    // avoids the division.
    const float in = ps.fadeIn > 0 ? k / ps.fadeIn : 1.0f;
    const float out = ps.fadeOut > 0 ? (1 - k) / ps.fadeOut : 1.0f;
    p.alpha = std::clamp(std::min(in, out), 0.0f, 1.0f);
    if (ps.pulseAmount > 0) {
        const float wave =
            std::sin(kTurn * age / std::max(ps.pulsePeriod, 0.05f) + Share(more3 >> 16) * kTurn);
        // The factor swings between 1 and 1 - pulseAmount, so a pulse only ever dims.
        p.alpha *= 1 - std::min(ps.pulseAmount, 1.0f) * 0.5f * (1 + wave);
    }
    return p;
}

void CornersOf(const ParticleLook& p, Vec2 out[4]) {
    const Vec2 c = p.center;
    const float h = p.half;
    if (p.turn == 0) {
        out[0] = {c.x - h, c.y + h};
        out[1] = {c.x + h, c.y + h};
        out[2] = {c.x + h, c.y - h};
        out[3] = {c.x - h, c.y - h};
        return;
    }
    const float cs = std::cos(p.turn) * h, sn = std::sin(p.turn) * h;
    const Vec2 corner[4] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    for (int i = 0; i < 4; ++i)
        out[i] = {c.x + corner[i].x * cs - corner[i].y * sn,
                  c.y + corner[i].x * sn + corner[i].y * cs};
}

const Sprite& ParticleSpriteOf(const ParticleSystem& ps) {
    // Built once and kept, so its address stays a steady key for the sprite atlas.
    static const Sprite dot = [] {
        Sprite p;
        p.name = "particle";
        SpriteShape c;
        c.type = SpriteShapeType::Circle;
        c.radius = 0.5f;
        c.color = Color::white();
        p.shapes.push_back(c);
        p.size = {1, 1};
        return p;
    }();
    return ps.sprite ? *ps.sprite : dot;
}

float ParticleSpriteWidth(const Sprite& sprite) {
    // The fallback keeps callers that divide by the width from dividing by zero.
    return sprite.size.x > 0 ? sprite.size.x : 1.0f;
}

}  // namespace vd::runtime::sdl
