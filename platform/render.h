// Rendering: the screen, cameras, sprites, scrolling backgrounds and particle systems.
//
// Headless, all of this is data: the window backend reads it to draw a frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/reflect.h"

namespace vd {

// The drawing surface in pixels (headless: 1920 x 1080).
class Screen {
  public:
    static int width();
    static int height();
    // Set by the window backend when the window changes, and by tests.
    static void setSize(int width, int height);
};

// ---- sprites ----

// Kinds of filled shape in a vector sprite.
enum class SpriteShapeType { Polygon = 0, Circle = 1, Rect = 2 };
VD_ENUM(SpriteShapeType, {"polygon", 0}, {"circle", 1}, {"rect", 2})

// One filled shape of a vector sprite, in world units around the sprite's origin.
struct SpriteShape {
    SpriteShapeType type = SpriteShapeType::Polygon;
    std::vector<Vec2> points;  // polygon outline
    Vec2 center;               // circle and rect
    float radius = 0;          // circle
    Vec2 size;                 // rect
    Color color;

    static void Declare(TypeBuilder<SpriteShape>& b);
};

// A picture: an SVG or PNG image or a list of vector shapes (data/sprites/NAME.json or
// NAME.svg).
struct Sprite {
    static constexpr const char* kAssetKind = "sprite";
    std::string name;
    // Image pixels per world unit; sets the drawn size of an image.
    float pixelsPerUnit = 100;
    // Size in world units unless given: for shapes their bounds; for an SVG its pixels /
    // pixelsPerUnit; for a PNG 0, and the backend takes its pixels / pixelsPerUnit.
    Vec2 size;
    // Point of an image at the object's position, (0, 0) bottom-left to (1, 1) top-right.
    Vec2 pivot{0.5f, 0.5f};
    // Image file name (.svg or .png) under data/sprites, or empty for a vector sprite.
    std::string image;
    std::vector<SpriteShape> shapes;
    // Image pixels on each side that a sliced UI image keeps unstretched (rounded corners,
    // rims); 0 stretches the whole picture.
    float border = 0;

    static void Declare(TypeBuilder<Sprite>& b);
};
using SpriteRef = std::shared_ptr<Sprite>;

// ---- renderers ----

// Base of everything drawn on an object: draw order by layer name, then by order.
class Renderer : public Behaviour {
    VD_COMPONENT(Renderer)
  public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
};

// Draws a sprite at the object's transform, tinted by a colour.
class SpriteRenderer : public Renderer {
    VD_COMPONENT(SpriteRenderer)
  public:
    SpriteRef sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;
};

// A rectangle filled with a repeating texture, shifted by a texture offset (parallax layers).
class BackgroundRenderer : public Renderer {
    VD_COMPONENT(BackgroundRenderer)
  public:
    SpriteRef sprite;
    // Shift of the texture in texture widths and heights; the pattern repeats every 1.
    Vec2 textureOffset;
    // Size of the rectangle in world units.
    Vec2 size{1, 1};
    Color color;
};

// ---- cameras ----

// An orthographic camera looking down the z axis; it never rotates in this game.
class Camera : public Behaviour {
    VD_COMPONENT(Camera)
  public:
    // Half of the visible height in world units.
    float orthographicSize = 5;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    // Cameras draw from low to high depth.
    float depth = 0;

    // The first active, enabled camera tagged "MainCamera", else the first active one.
    static Camera* main();

    void OnEnable() override;
    void OnDisable() override;

    int pixelWidth() const;
    int pixelHeight() const;
    // World units per screen pixel.
    float unitsPerPixel() const;

    // Screen pixels (origin bottom-left, y up) of a world point; z is the distance in front
    // of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // World point of a screen point; z is the distance in front of the camera.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
};

// ---- particles ----

// Emits particles that live a fixed time; only their number and ages are simulated.
class ParticleSystem : public Behaviour {
    VD_COMPONENT(ParticleSystem)
  public:
    // Seconds of one emission cycle.
    float duration = 5;
    bool loop = true;
    // Plays each time the object becomes active.
    bool playOnAwake = true;
    // Particles emitted per second while a cycle runs.
    float emissionRate = 10;
    // Particles emitted at once when a cycle begins.
    int burstCount = 0;
    // Seconds each particle lives.
    float startLifetime = 5;
    int maxParticles = 1000;
    // Look of a particle, for the backend.
    Color startColor;
    float startSize = 1;
    // Picture of a particle, drawn as a square of its size; empty draws a white dot.
    SpriteRef sprite;
    // Share by which a particle may be born smaller than startSize (0: all alike).
    float startSizeRandom = 0;
    // Size at the end of a particle's life, as a share of its start.
    float endSize = 0.5f;
    // Sides of the box particles are born in, centred on the object; zero is its very point.
    Vec2 shapeSize;
    // Speed of the built-in outward burst as a share of its usual (0: no burst).
    float burstSpeed = 1;
    // Steady drift in units per second; smaller particles, seen as farther off, drift slower.
    Vec2 velocity;
    // Side-to-side sway: the widest swing in units, and the seconds of one swing.
    float swayAmplitude = 0;
    float swayPeriod = 3;
    // Fastest turn in degrees per second, either way; each particle turns at its own rate.
    float rotationSpeed = 0;
    // Shares of a particle's life over which it fades in and out.
    float fadeIn = 0;
    float fadeOut = 1;
    // Glow that comes and goes: the share of the opacity that pulses, and the seconds of one
    // pulse; each particle pulses in its own time.
    float pulseAmount = 0;
    float pulsePeriod = 1.5f;
    // A looping system starts full, as if it had already played one lifetime.
    bool prewarm = false;

    // Starts emitting (this system and the ones below it); nothing if already playing.
    void Play();
    void Play(bool withChildren);
    // Stops emitting; live particles live out their lifetime.
    void Stop();
    void Stop(bool withChildren);
    // Removes every live particle.
    void Clear();
    void Clear(bool withChildren);

    // Started and not stopped; a finished non-looping cycle stops once its particles are gone.
    bool isPlaying() const { return playing_; }
    // Inside an emission cycle.
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(ages_.size()); }
    // Emitting or with live particles (systems below it included when asked).
    bool IsAlive() const;
    bool IsAlive(bool withChildren) const;
    // Ages of the live particles in seconds, oldest first (for the backend).
    const std::vector<float>& particleAges() const { return ages_; }
    // A number per live particle, in the order of the ages, counted up from each birth: what
    // tells one particle's path from another's.
    const std::vector<uint32_t>& particleSeeds() const { return seeds_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void PlaySelf();
    void StopSelf();
    void Emit(int n);
    void Simulate(float dt);

    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float emitDebt_ = 0;  // fraction of a particle carried to the next frame
    std::vector<float> ages_;
    std::vector<uint32_t> seeds_;
    uint32_t nextSeed_ = 0;
};

}  // namespace vd
