/*
 * Runs particle systems through simulated time and compares live counts and state flags with what
 * rate, burst, lifetime and cycle length predict. Make builds a system from an Emitter, activation
 * may start it, and Seconds moves the clock between checks, so the order of waits and calls is the
 * test. Two questions are kept apart throughout: whether a system still emits or plays, and
 * whether it still has anything alive.
 */
#include <cmath>
#include <set>

#include "platform/render.h"
#include "platform/time.h"
#include "tests/support/runtime_fixture.h"

namespace vd {
namespace {

// The defaults emit nothing, so a test names just the settings it is about. Designated
// initialisers must follow the order of these fields.
struct Emitter {
    float duration = 1;
    bool loop = false;
    bool playOnAwake = true;
    float rate = 0;
    int burst = 0;
    float lifetime = 1;
    int maxParticles = 1000;
};

class ParticleSystemTest : public test::RuntimeTest {
  protected:
    // Some cases change the frame rate.
    void TearDown() override {
        runtime::Engine::Get().settings() = {};
        RuntimeTest::TearDown();
    }

    ParticleSystem* Make(const Emitter& s, Transform* parent = nullptr) {
        // Configured while inactive, so that playOnAwake sees the settings.
        GameObject* go = GameObject::Create("fx", parent);
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->duration = s.duration;
        ps->loop = s.loop;
        ps->playOnAwake = s.playOnAwake;
        ps->emissionRate = s.rate;
        ps->burstCount = s.burst;
        ps->startLifetime = s.lifetime;
        ps->maxParticles = s.maxParticles;
        // With playOnAwake set, the system starts within this call, so a burst is already out when
        // Make returns.
        go->SetActive(true);
        return ps;
    }
};

// The burst is born at 0 s and lives 0.5 s, while the cycle ends at 0.2 s. The check at 0.4 s
// falls between the two ends and the one at 0.6 s after both.
TEST_F(ParticleSystemTest, BurstLivesOutItsLifetimeThenTheSystemStops) {
    ParticleSystem* ps = Make({.duration = 0.2f, .burst = 5, .lifetime = 0.5f});
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 5) << "the burst comes out on activation";
    Seconds(0.4);
    EXPECT_FALSE(ps->isEmitting()) << "the cycle of 0.2 s is over";
    EXPECT_TRUE(ps->isPlaying()) << "but its particles still live";
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_TRUE(ps->IsAlive());
    Seconds(0.2);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, LiveCountFollowsRateAndLifetime) {
    // Steady state: rate x lifetime, whatever the frame rate; capped by maxParticles.
    struct Case {
        double fps;
        Emitter setup;
        double seconds;
        // For example 30 a second living 2 s give 60. The system that does not loop emits 0.5 s x
        // 20 = 10, all still alive at 2 s because they live 5 s.
        int expected;
    } cases[] = {
        {60, {.duration = 5, .loop = true, .rate = 10, .lifetime = 1}, 3, 10},
        {25, {.duration = 5, .loop = true, .rate = 10, .lifetime = 1}, 3, 10},
        {60, {.duration = 5, .loop = true, .rate = 30, .lifetime = 2}, 3, 60},
        {60, {.duration = 5, .loop = true, .rate = 30, .lifetime = 2, .maxParticles = 7}, 3, 7},
        {60, {.duration = 0.5f, .loop = false, .rate = 20, .lifetime = 5}, 2, 10},
        // Bursts every 0.5 s; at 2.9 s those of 2.0 and 2.5 s are alive.
        {60, {.duration = 0.5f, .loop = true, .burst = 4, .lifetime = 1.25f}, 2.9, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "fps " << c.fps << " rate " << c.setup.rate << " burst "
                                        << c.setup.burst << " max " << c.setup.maxParticles);
        // Clears the system of the case before. The frame rate is set after this and before Make,
        // so the system runs at that rate from its first frame.
        runtime::Engine::Get().Reset();
        runtime::Engine::Get().settings().fps = c.fps;
        ParticleSystem* ps = Make(c.setup);
        Seconds(c.seconds);
        // One particle either way is allowed, since a birth or death may fall just before or after
        // the last frame.
        EXPECT_NEAR(ps->particleCount(), c.expected, 1);
    }
}

TEST_F(ParticleSystemTest, StopLetsParticlesLiveOutAndClearRemovesThem) {
    ParticleSystem* ps = Make({.duration = 5, .loop = true, .rate = 20, .lifetime = 1});
    Seconds(1);
    const int live = ps->particleCount();
    ASSERT_GT(live, 15);
    ps->Stop();
    // Stop ends isPlaying at once, unlike a cycle that runs out by itself, where isPlaying holds
    // until the last particle is gone.
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->IsAlive()) << "stopped, but particles remain";
    Seconds(0.5);
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_LT(ps->particleCount(), live) << "none are added after Stop";
    // This makes 1.1 s since Stop, longer than the lifetime of 1 s, so even the last particle born
    // must be gone.
    Seconds(0.6);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    Seconds(0.5);
    ASSERT_GT(ps->particleCount(), 0);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->IsAlive()) << "Clear does not stop the emission";
}

TEST_F(ParticleSystemTest, TimeScaleZeroFreezesTheParticles) {
    ParticleSystem* ps =
        Make({.duration = 5, .loop = true, .rate = 20, .burst = 3, .lifetime = 0.5f});
    Seconds(0.25);
    const int live = ps->particleCount();
    Time::setTimeScale(0);
    // Four lifetimes pass here. Had the particles aged or the emission gone on, the count would
    // have moved from its 8 or so.
    Seconds(2);
    EXPECT_EQ(ps->particleCount(), live);
    EXPECT_TRUE(ps->IsAlive());
}

TEST_F(ParticleSystemTest, ChildSystemsPlayAndKeepTheParentAlive) {
    // The parent has neither rate nor burst, so any particles come from the child, and what keeps
    // the parent alive is its own cycle of 0.1 s or the child.
    ParticleSystem* parent = Make({.duration = 0.1f, .playOnAwake = false});
    ParticleSystem* child = Make(
        {.duration = 0.1f, .playOnAwake = false, .burst = 2, .lifetime = 1}, &parent->transform());
    EXPECT_FALSE(parent->IsAlive());
    parent->Play(false);
    EXPECT_EQ(child->particleCount(), 0) << "Play(false) leaves the children alone";
    // Lets the parent's first cycle run out, so the next Play starts a system that has finished.
    Seconds(0.5);
    parent->Play();
    EXPECT_EQ(child->particleCount(), 2) << "Play() plays the systems below too";
    Seconds(0.5);
    EXPECT_FALSE(parent->IsAlive(false)) << "the parent itself has nothing left";
    EXPECT_TRUE(parent->IsAlive(true)) << "its child still has particles";
    // Now 1.1 s after the child's burst, past its lifetime of 1 s.
    Seconds(0.6);
    EXPECT_FALSE(parent->IsAlive(true));
}

TEST_F(ParticleSystemTest, ReactivationStartsAfresh) {
    ParticleSystem* ps = Make({.duration = 0.2f, .burst = 3, .lifetime = 0.3f});
    Seconds(1);
    ASSERT_FALSE(ps->IsAlive());
    ps->gameObject()->SetActive(false);
    ps->gameObject()->SetActive(true);
    EXPECT_EQ(ps->particleCount(), 3) << "playOnAwake plays on every activation";

    // Changed while the system is active, to show that the setting is read at the next activation
    // and that an explicit Play still works without it.
    ps->playOnAwake = false;
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0) << "an inactive system keeps no particles";
    ps->gameObject()->SetActive(true);
    EXPECT_FALSE(ps->IsAlive());
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 3);
}

// A prewarmed loop starts as if it had played a lifetime: as many particles as it keeps in
// play, of every age, each with its own seed, the seeds going on after a Clear. Lifetimes the
// data gets wrong neither hang it nor fill it.
TEST_F(ParticleSystemTest, PrewarmStartsFullWithEveryAge) {
    struct Case {
        float lifetime;
        // Rate x lifetime, 10 x 4 = 40. The endless lifetime gives 300, which is 30 s of emission,
        // the same bound as in the age check below.
        int expected;
    } cases[] = {{4, 40}, {1e9f, 300}, {std::nanf(""), 0}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "lifetime " << c.lifetime);
        runtime::Engine::Get().Reset();
        ParticleSystem* ps = Make({.duration = 5,
                                   .loop = true,
                                   .playOnAwake = false,
                                   .rate = 10,
                                   .lifetime = c.lifetime});
        // Make has playOnAwake off, so nothing has played yet and the prewarm takes effect with
        // the Play that follows.
        ps->prewarm = true;
        ps->Play();
        EXPECT_NEAR(ps->particleCount(), c.expected, 1);
        const std::vector<float>& ages = ps->particleAges();
        ASSERT_EQ(ps->particleSeeds().size(), ages.size());
        if (ages.empty()) continue;
        // Particles are kept oldest first. At 10 a second births lie 0.1 s apart, so with a
        // lifetime of 4 the first must be older than 3.6 s and the last younger than 0.2 s.
        EXPECT_GT(ages.front(), 0.9f * std::min(c.lifetime, 30.0f)) << "the oldest is nearly due";
        EXPECT_LT(ages.back(), 0.2f) << "the youngest is newly born";
        const std::set<uint32_t> seeds(ps->particleSeeds().begin(), ps->particleSeeds().end());
        EXPECT_EQ(seeds.size(), ages.size()) << "two particles share a seed";
        // Seeds lie in the same order as ages, so the last one is the highest handed out so far.
        const uint32_t newest = ps->particleSeeds().back();
        ps->Clear();
        Seconds(0.5);
        ASSERT_GT(ps->particleCount(), 0);
        EXPECT_GT(ps->particleSeeds().front(), newest) << "a seed came round again";
    }
}

}  // namespace
}  // namespace vd
