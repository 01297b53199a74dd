/*
 * Checks a helper that watches a particle effect and, once no particles are left, either
 * deactivates its object or destroys it. It looks twice a second, so the tests stop shortly before
 * and shortly after the check that should act. Particles of child systems count as well, and a new
 * activation starts the checks afresh.
 */
#include "core/auto_disable_particle_system_helper.h"

#include "tests/support/game_fixture.h"

namespace vd {
namespace {

class AutoDisableParticleSystemHelperTest : public test::GameTest {
  protected:
    // A one-shot effect: a burst whose particles live `lifetime` seconds.
    static ParticleSystem* Burst(GameObject* go, float lifetime) {
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->loop = false;
        ps->duration = 0.1f;
        // With no steady emission the four burst particles are born together, so the effect is
        // over one lifetime after it starts.
        ps->emissionRate = 0;
        ps->burstCount = 4;
        ps->startLifetime = lifetime;
        return ps;
    }

    // Built inactive and switched on, as the pool hands effects out.
    AutoDisableParticleSystemHelper* Effect(float lifetime, bool onlyDeactivate) {
        GameObject* go = GameObject::Create("Blood");
        go->SetActive(false);
        auto* helper = go->AddComponent<AutoDisableParticleSystemHelper>();
        helper->OnlyDeactivate = onlyDeactivate;
        helper->myParticleSystem = Burst(go, lifetime);
        go->SetActive(true);
        return helper;
    }
};

TEST_F(AutoDisableParticleSystemHelperTest, HidesOrDestroysAtTheFirstCheckAfterTheParticles) {
    // Checks every 0.5 s: particles of 0.8 s are gone at the check of 1.0 s.
    for (bool onlyDeactivate : {true, false}) {
        SCOPED_TRACE(onlyDeactivate ? "deactivate" : "destroy");
        runtime::Engine::Get().Reset();
        // A Ref is held because the object may be destroyed below; it then tests false, where a
        // raw pointer would dangle.
        Ref<GameObject> go = Effect(0.8f, onlyDeactivate)->gameObject();
        // The check at 0.5 s still finds particles. Stopping at 0.95 s and 1.05 s brackets the one
        // at 1.0 s.
        Seconds(0.95);
        ASSERT_TRUE(go);
        EXPECT_TRUE(go->activeSelf());
        Seconds(0.1);
        if (onlyDeactivate) {
            ASSERT_TRUE(go) << "kept for the pool";
            EXPECT_FALSE(go->activeSelf());
        } else {
            EXPECT_FALSE(go) << "destroyed";
        }
    }
}

TEST_F(AutoDisableParticleSystemHelperTest, WaitsForChildSystems) {
    AutoDisableParticleSystemHelper* helper = Effect(0.2f, true);
    GameObject* child = GameObject::Create("Drops", &helper->transform());
    // Inactive while it is configured, so the child starts with the burst settings already in
    // place.
    child->SetActive(false);
    Burst(child, 1.8f);
    child->SetActive(true);
    // The parent's own particles are gone by the 0.5 s check. The child's last 1.8 s, so the check
    // at 2.0 s is the first to find none.
    Seconds(1.95);
    EXPECT_TRUE(helper->gameObject()->activeSelf()) << "the child's particles still live";
    Seconds(0.1);
    EXPECT_FALSE(helper->gameObject()->activeSelf());
}

TEST_F(AutoDisableParticleSystemHelperTest, WatchesAgainEachTimeItIsActivated) {
    AutoDisableParticleSystemHelper* helper = Effect(0.8f, true);
    GameObject* go = helper->gameObject();
    Seconds(1.5);
    ASSERT_FALSE(go->activeSelf());
    // The second activation comes at about 1.8 s, so its checks fall near 2.3 s and 2.8 s. A
    // schedule kept from the first run would check at 2.5 s and 3.0 s and hide the effect too
    // late.
    Seconds(0.3);  // out of step with the earlier checks
    go->SetActive(true);
    EXPECT_EQ(helper->myParticleSystem->particleCount(), 4) << "the effect plays again";
    Seconds(0.95);
    EXPECT_TRUE(go->activeSelf());
    Seconds(0.1);
    EXPECT_FALSE(go->activeSelf());
}

}  // namespace
}  // namespace vd
