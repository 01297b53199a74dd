// How an enemy shows what happens to it: a flash on each hit, a tint, a small particle effect
// and a pose over its animation for each status effect, its death variant, and a quick fade.
#pragma once

#include <string>
#include <vector>

#include "enemies/enemy_enums.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/reflect.h"
#include "platform/render.h"
#include "platform/skeleton.h"

namespace vd {

class Enemy;
class Animator;

// Sits on the enemy's root beside its Enemy; reads it and changes only how it looks.
class EnemyLook : public Behaviour {
    VD_COMPONENT(EnemyLook)
  public:
    Ref<Enemy> enemy;
    Ref<SkeletonAnimation> skeletonAnimation;
    // Every sprite renderer below this object is tinted and faded, except the effects' own.
    Ref<GameObject> art;
    // Shown while the status effect lasts (particles, usually).
    Ref<GameObject> poisonFX;
    Ref<GameObject> freezeFX;
    Ref<GameObject> burnFX;
    Ref<GameObject> shockFX;
    // Multiplied into the sprites' own colours.
    Color poisonTint{0.78f, 1, 0.62f, 1};
    Color freezeTint{0.72f, 0.9f, 1, 1};
    Color burnTint{1, 0.72f, 0.5f, 1};
    Color shockTint{1, 1, 0.62f, 1};
    Color burntTint{0.35f, 0.3f, 0.3f, 1};
    Color hitTint{1, 0.45f, 0.4f, 1};
    // Seconds a hit flash lasts.
    float hitFlashTime = 0.12f;
    // After death: seconds the body stays before it fades, and the fade's length.
    float fadeDelay = 0.65f;
    float fadeTime = 0.3f;
    // Sorting layer the parts draw on while the enemy climbs out of the ground (and while it
    // dies, if killed then), one drawn under the ground strip, so nothing of it shows below
    // the ground line; empty keeps the parts' own layers.
    std::string burrowLayer;
    // A pooled puff of dirt shown at burrowPoint where it breaks the ground.
    Ref<GameObject> burrowFX;
    Ref<GameObject> burrowPoint;

    // Skeleton animations played over the walk on track 1 while an effect lasts, and the
    // second death variant.
    static constexpr const char* kPoisonPose = "Poison";
    static constexpr const char* kFreezePose = "Freeze";
    static constexpr const char* kBurnPose = "Burn";
    static constexpr const char* kShockPose = "Shock";
    static constexpr const char* kSecondDeath = "Die2";
    // The animator's walking state and its skeleton clip, whose pace follows the motion.
    static constexpr const char* kWalkState = "Walk";

    void OnEnable() override;
    void Start() override;
    void LateUpdate() override;

  private:
    struct Part {
        Ref<SpriteRenderer> renderer;
        Color color;
        std::string layer;
    };
    void ShowEffect(ENEMYEFFECT effect);
    void KeepPace(const Enemy& e, float dt);
    void ShowDeath();
    void Paint(Color tint, float alpha);
    void Burrow(bool under);
    void Surface();

    std::vector<Part> parts_;
    ENEMYEFFECT shown_ = ENEMYEFFECT::NONE;
    int lastHealth_ = 0;
    float flash_ = 0;
    bool dead_ = false;
    float deadFor_ = 0;
    bool shattered_ = false;
    bool burnt_ = false;
    bool painted_ = false;
    Color paintedTint_;
    float paintedAlpha_ = 1;
    float lastX_ = 0;
    bool burrowed_ = false;
    bool surfaced_ = false;
    float fallY_ = 0;
};

}  // namespace vd
