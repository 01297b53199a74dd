/*
 * Simulates a particle emitter that stores just an age and a seed per particle, in two parallel
 * vectors with the oldest first. Playing opens a cycle with a burst; after that each Update ages
 * the particles, drops the dead ones and emits the frame's share through Simulate. Stopping ends
 * emission only, so living particles run out their time, while clearing removes particles and
 * leaves emission as it was. The public calls reach the child systems too unless told otherwise.
 */
#include <algorithm>
#include <cmath>

#include "platform/render.h"
#include "platform/time.h"

namespace vd {

namespace {
// A zero-length looping cycle would never let a frame's time run out.
constexpr float kShortestCycle = 0.01f;
// Steps of a prewarm: fine enough that its particles are born apart, as in play.
constexpr float kPrewarmStep = 1.0f / 30;
// A prewarm plays at most this long, whatever lifetime the data asks for.
constexpr float kLongestPrewarm = 30;
}  // namespace

void ParticleSystem::OnEnable() {
    if (playOnAwake) PlaySelf();
}

// An inactive system is not simulated; it comes back empty.
void ParticleSystem::OnDisable() {
    StopSelf();
    ages_.clear();
    seeds_.clear();
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::PlaySelf() {
    // A system that is already playing is not restarted, so a repeated Play adds no second burst.
    if (playing_ || !gameObject()->activeInHierarchy()) return;
    playing_ = emitting_ = true;
    cycleTime_ = 0;
    emitDebt_ = 0;
    Emit(burstCount);
    // Prewarm needs a loop. One lifetime of simulated time is enough, since by then the first
    // particles are due to die and the count has settled.
    if (!prewarm || !loop) return;
    const float span = startLifetime > 0 ? std::min(startLifetime, kLongestPrewarm) : 0.0f;
    // Part steps are dropped: a lifetime of 0.05 s gives one step, and a lifetime of 0 gives none.
    const int steps = static_cast<int>(span / kPrewarmStep);
    for (int i = 0; i < steps; ++i) Simulate(kPrewarmStep);
}

// Ages are left alone, and Simulate keeps advancing them without asking whether the system plays.
void ParticleSystem::StopSelf() {
    playing_ = emitting_ = false;
}

void ParticleSystem::Emit(int n) {
    // New particles give way to living ones: with a maximum of 100 and 95 alive, a burst of 30
    // adds 5. A negative result adds none.
    n = std::min(n, maxParticles - particleCount());
    for (int i = 0; i < n; ++i) {
        ages_.push_back(0);
        // The seed shares its index with the age, so both vectors must grow and shrink together.
        // Clearing does not rewind the counter.
        seeds_.push_back(nextSeed_++);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Ageing comes before emission, so particles born in this step start at age 0.
    for (float& a : ages_) a += dt;
    // Oldest first and one lifetime for all: the dead ones are a prefix.
    auto firstAlive =
        std::find_if(ages_.begin(), ages_.end(), [this](float a) { return a < startLifetime; });
    // Seeds go first because the count comes from iterators into ages_, which the next erase
    // invalidates.
    seeds_.erase(seeds_.begin(), seeds_.begin() + (firstAlive - ages_.begin()));
    ages_.erase(ages_.begin(), firstAlive);

    const float cycle = std::max(duration, kShortestCycle);
    float left = dt;
    // A long frame is cut at the cycle ends, so that every cycle passed within it still gets its
    // burst.
    while (emitting_ && left > 0) {
        const float step = std::min(left, cycle - cycleTime_);
        // The fraction is carried over: at 10 per second and frames of 0.04 s the debt runs 0.4,
        // 0.8, 1.2, so the third frame emits one particle and keeps 0.2.
        emitDebt_ += emissionRate * step;
        const float whole = std::floor(emitDebt_);
        emitDebt_ -= whole;
        Emit(static_cast<int>(whole));
        cycleTime_ += step;
        left -= step;
        if (cycleTime_ < cycle) continue;
        if (loop) {
            cycleTime_ = 0;
            Emit(burstCount);
        } else {
            emitting_ = false;
        }
    }
    // Playing lasts until the final particle has died.
    if (playing_ && !emitting_ && ages_.empty()) playing_ = false;
}

void ParticleSystem::Play() {
    Play(true);
}
void ParticleSystem::Play(bool withChildren) {
    if (!withChildren) return PlaySelf();
    for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>()) p->PlaySelf();
}

void ParticleSystem::Stop() {
    Stop(true);
}
void ParticleSystem::Stop(bool withChildren) {
    if (!withChildren) return StopSelf();
    for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true)) p->StopSelf();
}

void ParticleSystem::Clear() {
    Clear(true);
}
void ParticleSystem::Clear(bool withChildren) {
    if (!withChildren) {
        ages_.clear();
        seeds_.clear();
        return;
    }
    for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true)) p->Clear(false);
}

bool ParticleSystem::IsAlive() const {
    return IsAlive(true);
}
bool ParticleSystem::IsAlive(bool withChildren) const {
    // An emitting system counts as alive even with no particles at the moment, for instance
    // between two slow emissions.
    if (!withChildren) return emitting_ || !ages_.empty();
    for (const ParticleSystem* p : GetComponentsInChildren<ParticleSystem>(true))
        if (p->emitting_ || !p->ages_.empty()) return true;
    return false;
}

VD_REGISTER_COMPONENT(ParticleSystem, Behaviour) {
    b.field("duration", &ParticleSystem::duration);
    b.field("loop", &ParticleSystem::loop);
    b.field("playOnAwake", &ParticleSystem::playOnAwake);
    b.field("emissionRate", &ParticleSystem::emissionRate);
    b.field("burstCount", &ParticleSystem::burstCount);
    b.field("startLifetime", &ParticleSystem::startLifetime);
    b.field("maxParticles", &ParticleSystem::maxParticles);
    b.field("startColor", &ParticleSystem::startColor);
    b.field("startSize", &ParticleSystem::startSize);
    b.field("sprite", &ParticleSystem::sprite);
    b.field("startSizeRandom", &ParticleSystem::startSizeRandom);
    b.field("endSize", &ParticleSystem::endSize);
    b.field("shapeSize", &ParticleSystem::shapeSize);
    b.field("burstSpeed", &ParticleSystem::burstSpeed);
    b.field("velocity", &ParticleSystem::velocity);
    b.field("swayAmplitude", &ParticleSystem::swayAmplitude);
    b.field("swayPeriod", &ParticleSystem::swayPeriod);
    b.field("rotationSpeed", &ParticleSystem::rotationSpeed);
    b.field("fadeIn", &ParticleSystem::fadeIn);
    b.field("fadeOut", &ParticleSystem::fadeOut);
    b.field("pulseAmount", &ParticleSystem::pulseAmount);
    b.field("pulsePeriod", &ParticleSystem::pulsePeriod);
    b.field("prewarm", &ParticleSystem::prewarm);
    using PS = ParticleSystem;
    // The casts choose one overload each; a bare member name would be ambiguous.
    b.op("Play", static_cast<void (PS::*)()>(&PS::Play));
    b.op("Play", static_cast<void (PS::*)(bool)>(&PS::Play));
    b.op("Stop", static_cast<void (PS::*)()>(&PS::Stop));
    b.op("Stop", static_cast<void (PS::*)(bool)>(&PS::Stop));
    b.op("Clear", static_cast<void (PS::*)()>(&PS::Clear));
    b.op("Clear", static_cast<void (PS::*)(bool)>(&PS::Clear));
    b.op("IsAlive", static_cast<bool (PS::*)() const>(&PS::IsAlive));
    b.op("IsAlive", static_cast<bool (PS::*)(bool) const>(&PS::IsAlive));
    b.op("isPlaying", &PS::isPlaying);
    b.op("isEmitting", &PS::isEmitting);
    b.op("particleCount", &PS::particleCount);
}

}  // namespace vd
