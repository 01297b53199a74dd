#include "battle_ui/booster_glow.h"

#include <memory>
#include <string>

#include "core/sound_manager.h"
#include "tests/core/trace_recorder.h"
#include "tests/support/game_fixture.h"

namespace vd {
namespace {

class BoosterGlowTest : public test::GameTest {
  protected:
    // A booster button with its gauge and halo, not ready yet; it starts on the next frame.
    BoosterGlow* Booster(bool withGauge = true) {
        auto* sm = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        auto clip = std::make_shared<AudioClip>();
        clip->name = "booster_ready";
        sm->beginSoundInMainMenu = clip;
        GameObject* go = GameObject::Create("ButtonBoosterSkill");
        button = go->AddComponent<Button>();
        button->interactable = false;
        auto* g = go->AddComponent<BoosterGlow>();
        g->button = button;
        if (withGauge) {
            gauge = GameObject::Create("Gauge", &go->transform())->AddComponent<Image>();
            gauge->fillAmount = 0.4f;
            g->gauge = gauge;
        }
        halo = GameObject::Create("Glow", &go->transform());
        g->glow = halo;
        trace.events.clear();
        return g;
    }
    int Chimes() const {
        int n = 0;
        for (const std::string& s : trace.Strings("sfx", "clip")) n += s == "booster_ready";
        return n;
    }

    Button* button = nullptr;
    Image* gauge = nullptr;
    GameObject* halo = nullptr;
    test::TraceRecorder trace;
};

// Ready takes a full gauge and a pressable button: it glows and pulses, and leaves the sound
// to the archer command that fills the gauge; used up, it stops glowing and its size comes
// back to 1.
TEST_F(BoosterGlowTest, ReadyGlowsPulsesAndChimesOnce) {
    BoosterGlow* g = Booster();
    Frames(1);
    EXPECT_FALSE(halo->activeSelf()) << "no glow while filling";

    gauge->fillAmount = 1;  // full, but the manager has not made it pressable yet
    Frames(2);
    EXPECT_FALSE(g->IsReady());
    EXPECT_FALSE(halo->activeSelf());

    button->interactable = true;
    float smallest = 10, largest = 0;
    for (int i = 0; i < 60; ++i) {  // more than one 0.8 s period
        Frames(1);
        const float k = button->transform().localScale().x;
        smallest = std::min(smallest, k);
        largest = std::max(largest, k);
    }
    EXPECT_TRUE(halo->activeSelf());
    EXPECT_EQ(Chimes(), 0) << "the gauge's own sound is enough";
    EXPECT_GE(smallest, 1 - 1e-4);
    EXPECT_NEAR(largest, g->pulseScale, 0.01) << "pulses up to its scale";

    gauge->fillAmount = 0;  // used
    button->interactable = false;
    Frames(1);
    EXPECT_FALSE(halo->activeSelf());
    EXPECT_EQ(button->transform().localScale().x, 1);

    gauge->fillAmount = 1;
    button->interactable = true;
    Frames(1);
    EXPECT_TRUE(halo->activeSelf()) << "ready again";
}

// A button without a gauge (a battle item) is ready while pressable and chimes once each
// time it becomes so; one ready from the start glows without a chime, since nothing changed.
TEST_F(BoosterGlowTest, ItemsChimeOnceWhenTheyBecomeReady) {
    Booster(false);
    button->interactable = true;
    Frames(3);
    EXPECT_TRUE(halo->activeSelf());
    EXPECT_EQ(Chimes(), 0);
    button->interactable = false;  // in use, or used up
    Frames(2);
    EXPECT_FALSE(halo->activeSelf());
    button->interactable = true;
    Frames(30);
    EXPECT_TRUE(halo->activeSelf());
    EXPECT_EQ(Chimes(), 1) << "once, not every frame it stays ready";
}

}  // namespace
}  // namespace vd
