#include "enemies/enemy_look.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/spawn_system_helper.h"
#include "enemies/enemy.h"
#include "platform/animator.h"
#include "platform/time.h"

namespace vd {

namespace {

Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

const char* PoseOf(ENEMYEFFECT effect) {
    switch (effect) {
        case ENEMYEFFECT::POISON:
            return EnemyLook::kPoisonPose;
        case ENEMYEFFECT::FREEZE:
            return EnemyLook::kFreezePose;
        case ENEMYEFFECT::BURNING:
            return EnemyLook::kBurnPose;
        case ENEMYEFFECT::SHOKING:
            return EnemyLook::kShockPose;
        default:
            return nullptr;
    }
}

void Show(const Ref<GameObject>& fx, bool on) {
    if (GameObject* go = fx.get(); go && go->activeSelf() != on) go->SetActive(on);
}

}  // namespace

void EnemyLook::Start() {
    parts_.clear();
    GameObject* root = art.get();
    if (!root) return;
    // The effects' own sprites keep their colours.
    auto inEffect = [this](SpriteRenderer* r) {
        for (const auto* fx : {&poisonFX, &freezeFX, &burnFX, &shockFX})
            for (Transform* t = &r->transform(); t; t = t->parent())
                if (fx->get() == t->gameObject()) return true;
        return false;
    };
    for (SpriteRenderer* r : root->GetComponentsInChildren<SpriteRenderer>(true))
        if (!inEffect(r)) parts_.push_back({Ref<SpriteRenderer>(r), r->color, r->sortingLayerName});
    painted_ = false;
    burrowed_ = false;
    if (Enemy* e = enemy.get()) Burrow(e->enemyState == ENEMYSTATE::SPAWNING);
}

void EnemyLook::OnEnable() {
    shown_ = ENEMYEFFECT::NONE;
    lastHealth_ = 0;
    flash_ = -2 * hitFlashTime;
    dead_ = shattered_ = burnt_ = false;
    deadFor_ = 0;
    painted_ = false;
    lastX_ = transform().position().x;
    for (const auto* fx : {&poisonFX, &freezeFX, &burnFX, &shockFX}) Show(*fx, false);
    Paint(Color::white(), 1);
}

void EnemyLook::LateUpdate() {
    Enemy* e = enemy.get();
    if (!e) return;
    // Killed while still climbing, its death plays where it was: what is under the ground
    // line stays hidden there.
    Burrow(e->enemyState == ENEMYSTATE::SPAWNING ||
           (burrowed_ && e->enemyState == ENEMYSTATE::DEATH));
    if (burrowed_ && !surfaced_) Surface();
    const float dt = Time::deltaTime();
    if (e->enemyState == ENEMYSTATE::DEATH) {
        if (!dead_) ShowDeath();
        deadFor_ += dt;
        // A ragdoll stays on the field as it falls; every other body fades out soon.
        const bool ragdoll = e->dieBehavior == DIEBEHAVIOR::RAGDOLL;
        const float fade = ragdoll ? 0 : std::clamp((deadFor_ - fadeDelay) / fadeTime, 0.0f, 1.0f);
        Paint(burnt_ ? burntTint : Color::white(), shattered_ ? 0 : 1 - fade);
        return;
    }
    if (e->enemyEffect != shown_) ShowEffect(e->enemyEffect);
    KeepPace(*e, dt);
    if (shown_ == ENEMYEFFECT::FREEZE)
        if (SkeletonAnimation* s = skeletonAnimation.get())
            // A new state of the animator starts a moving clip: held still again.
            if (TrackEntry* t = s->state().GetCurrent(0)) t->timeScale = 0;
    // Under a hail of arrows the flashes keep gaps, so the enemy's own colours still show.
    if (e->currentHealth < lastHealth_ && flash_ <= -2 * hitFlashTime) flash_ = hitFlashTime;
    lastHealth_ = e->currentHealth;
    Color tint = Color::white();
    switch (shown_) {
        case ENEMYEFFECT::POISON:
            tint = poisonTint;
            break;
        case ENEMYEFFECT::FREEZE:
            tint = freezeTint;
            break;
        case ENEMYEFFECT::BURNING:
            tint = burnTint;
            break;
        case ENEMYEFFECT::SHOKING:
            tint = shockTint;
            break;
        default:
            break;
    }
    if (flash_ > 0) tint = Times(tint, hitTint);
    if (flash_ > -2 * hitFlashTime) flash_ -= dt;
    Paint(tint, burrowed_ && !surfaced_ ? 0 : 1);
}

// The walk cycle is drawn for the enemy's walking speed; slowed, pushed or held still it
// steps as fast as it really moves, so its feet do not slide.
void EnemyLook::KeepPace(const Enemy& e, float dt) {
    const float x = transform().position().x;
    const float moved = std::abs(x - lastX_);
    lastX_ = x;
    SkeletonAnimation* s = skeletonAnimation.get();
    const Animator* a = e.anim.get();
    if (!s || !a || dt <= 0 || shown_ == ENEMYEFFECT::FREEZE || !a->IsInState(kWalkState)) return;
    TrackEntry* t = s->state().GetCurrent(0);
    if (!t || t->animationName() != kWalkState) return;
    const float pace = e.walkSpeed > 0 ? moved / dt / e.walkSpeed : 1;
    t->timeScale = std::clamp(pace, 0.0f, 1.5f);
}

void EnemyLook::ShowEffect(ENEMYEFFECT effect) {
    SkeletonAnimation* s = skeletonAnimation.get();
    if (s && shown_ == ENEMYEFFECT::FREEZE)
        if (TrackEntry* t = s->state().GetCurrent(0)) t->timeScale = 1;
    shown_ = effect;
    Show(poisonFX, effect == ENEMYEFFECT::POISON);
    Show(freezeFX, effect == ENEMYEFFECT::FREEZE);
    Show(burnFX, effect == ENEMYEFFECT::BURNING);
    Show(shockFX, effect == ENEMYEFFECT::SHOKING);
    if (!s) return;
    const char* pose = PoseOf(effect);
    // A freeze shivers once and holds; the others go on while they last.
    if (!pose || !s->state().SetAnimation(1, pose, effect != ENEMYEFFECT::FREEZE))
        s->state().ClearTrack(1);
}

void EnemyLook::ShowDeath() {
    dead_ = true;
    Enemy* e = enemy.get();
    // Frozen, it bursts into shards; burning, it chars.
    shattered_ = e->enemyEffect == ENEMYEFFECT::FREEZE && e->dieFrozenFX;
    burnt_ = e->enemyEffect == ENEMYEFFECT::BURNING;
    for (const auto* fx : {&poisonFX, &freezeFX, &burnFX, &shockFX}) Show(*fx, false);
    SkeletonAnimation* s = skeletonAnimation.get();
    if (!s) return;
    s->state().ClearTrack(1);
    if (TrackEntry* t = s->state().GetCurrent(0)) t->timeScale = 1;
    // The enemy's death draws the second variant now and then; no state tells it apart.
    const Animator* a = e->anim.get();
    if (a && a->GetBool("die2")) s->state().SetAnimation(0, kSecondDeath, false);
}

void EnemyLook::Paint(Color tint, float alpha) {
    // Most frames change nothing: a crowd at the wall is not repainted.
    if (painted_ && tint == paintedTint_ && alpha == paintedAlpha_) return;
    painted_ = true;
    paintedTint_ = tint;
    paintedAlpha_ = alpha;
    for (Part& p : parts_) {
        SpriteRenderer* r = p.renderer.get();
        if (!r) continue;
        Color c = Times(p.color, tint);
        c.a = p.color.a * alpha;
        r->color = c;
    }
}

// An enemy is made above the ground and drops onto it: one that climbs out of the ground is
// hidden until it has landed, and breaks the ground there with a puff of dirt.
void EnemyLook::Surface() {
    const float y = transform().position().y;
    if (y < fallY_) {
        fallY_ = y;
        return;
    }
    surfaced_ = true;
    if (!burrowFX) return;
    if (GameObject* dust = SpawnSystemHelper::GetNextObject(burrowFX.get(), false)) {
        const GameObject* at = burrowPoint ? burrowPoint.get() : gameObject();
        dust->transform().setPosition(at->transform().position());
        dust->SetActive(true);
    }
}

void EnemyLook::Burrow(bool under) {
    under = under && !burrowLayer.empty();
    if (under == burrowed_) return;
    burrowed_ = under;
    surfaced_ = false;
    fallY_ = std::numeric_limits<float>::infinity();
    for (Part& p : parts_)
        if (SpriteRenderer* r = p.renderer.get())
            r->sortingLayerName = under ? burrowLayer : p.layer;
}

VD_REGISTER_COMPONENT(EnemyLook, Behaviour) {
    using C = EnemyLook;
    b.field("enemy", &C::enemy);
    b.field("skeletonAnimation", &C::skeletonAnimation);
    b.field("art", &C::art);
    b.field("poisonFX", &C::poisonFX);
    b.field("freezeFX", &C::freezeFX);
    b.field("burnFX", &C::burnFX);
    b.field("shockFX", &C::shockFX);
    b.field("poisonTint", &C::poisonTint);
    b.field("freezeTint", &C::freezeTint);
    b.field("burnTint", &C::burnTint);
    b.field("shockTint", &C::shockTint);
    b.field("burntTint", &C::burntTint);
    b.field("hitTint", &C::hitTint);
    b.field("hitFlashTime", &C::hitFlashTime);
    b.field("fadeDelay", &C::fadeDelay);
    b.field("fadeTime", &C::fadeTime);
    b.field("burrowLayer", &C::burrowLayer);
    b.field("burrowFX", &C::burrowFX);
    b.field("burrowPoint", &C::burrowPoint);
}

}  // namespace vd
