/*
 * Exercises the static SoundManager calls against a real component: the track picked from the
 * scene name, the music and sound switches, volumes, one-shot effects, the fire loop, and which
 * component answers the calls. A test normally builds its scene with NewScene, makes static calls,
 * then reads the outcome from the component's audio sources or from the events held by the
 * recorder. The automatic choice of music needs a frame to run, so tests that depend on it step
 * one first, while the others call the service straight after creation.
 */
#include "core/sound_manager.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/global_value.h"
#include "platform/device.h"
#include "tests/core/trace_recorder.h"
#include "tests/support/game_fixture.h"

namespace vd {

namespace {

// The name is what the tests compare to tell clips apart. The default of 10 seconds is longer than
// the two seconds or so that the pause test plays, so playback time does not wrap there.
AudioClipRef MakeClip(const std::string& name, float length = 10.0f) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->length = length;
    return c;
}

class SoundManagerTest : public test::GameTest {
  protected:
    // A scene of that name with a sound service whose clips are named after their slots.
    SoundManager* NewScene(const std::string& scene) {
        // The switch comes before the creation, so the service lives in the scene whose name
        // decides the music once a frame runs.
        runtime::Engine::Get().SwitchTo(std::make_unique<Scene>(scene));
        auto* sm = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        // Clips are filled in after AddComponent but before any frame, so the slots are set by the
        // time the first frame picks the music.
        sm->musicEnemy1 = MakeClip("musicEnemy1");
        sm->musicEnemy2 = MakeClip("musicEnemy2");
        sm->musicBoss1 = MakeClip("musicBoss1");
        sm->musicBoss2 = MakeClip("musicBoss2");
        sm->soundClick = MakeClip("soundClick");
        sm->soundClick2 = MakeClip("soundClick2");
        sm->soundBomb = MakeClip("soundBomb");
        sm->soundExplosion = MakeClip("soundExplosion");
        sm->soundFire = MakeClip("soundFire");
        return sm;
    }

    // GoogleTest builds a new fixture for each test, so the events start empty per test. They do
    // pile up across the cases of a loop inside one test.
    test::TraceRecorder trace;
};

// Neighbouring numbers pin the edges of the choice: 8 and 9 get different tracks, and so do 21 and
// 22. A name that is not a plain level number falls back to musicEnemy1, and so does 99999999999,
// which is too large for a 32-bit integer.
TEST_F(SoundManagerTest, SceneNameChoosesTheMusic) {
    struct Case {
        const char* scene;
        const char* music;
    };
    const std::vector<Case> cases = {
        {"20", "musicBoss1"},
        {"70", "musicBoss1"},
        {"27", "musicBoss2"},
        {"69", "musicBoss2"},
        {"21", "musicEnemy2"},
        {"9", "musicEnemy2"},
        {"22", "musicEnemy1"},
        {"8", "musicEnemy1"},
        {"Menu", "musicEnemy1"},
        {"LOGO", "musicEnemy1"},
        {"Tutorial", "musicEnemy1"},
        // Not plain level numbers: a lenient parse reads the first three as level 9.
        {"9 ", "musicEnemy1"},
        {"9a", "musicEnemy1"},
        {"+9", "musicEnemy1"},
        {"99999999999", "musicEnemy1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("scene \"") + c.scene + "\"");
        SoundManager* sm = NewScene(c.scene);
        // Set before the frame that starts the music. The boss tracks are expected at this volume
        // as well, not only the enemy ones.
        sm->musicEnemyVolume = 0.7f;
        Frames(1);
        // An assertion rather than an expectation, because the next line dereferences the clip.
        ASSERT_TRUE(sm->musicAudio->clip);
        EXPECT_EQ(sm->musicAudio->clip->name, c.music);
        EXPECT_TRUE(sm->musicAudio->isPlaying());
        EXPECT_TRUE(sm->musicAudio->loop);
        EXPECT_FLOAT_EQ(sm->musicAudio->volume, 0.7f);
    }
}

// With the switch off, PlayMusic still assigns the clip and starts it, but at volume 0 instead of
// the 0.5 asked for.
TEST_F(SoundManagerTest, MusicSwitchedOffStillStartsTheTrackSilently) {
    GlobalValue::isMusic(false);
    SoundManager* sm = NewScene("Menu");
    SoundManager::PlayMusic(sm->musicBoss1, 0.5f);
    EXPECT_EQ(sm->musicAudio->clip, sm->musicBoss1);
    EXPECT_TRUE(sm->musicAudio->isPlaying());
    EXPECT_EQ(SoundManager::MusicVolume(), 0.0f);

    GlobalValue::isMusic(true);
    SoundManager::PlayMusic(sm->musicBoss2, 0.5f);
    EXPECT_EQ(SoundManager::MusicVolume(), 0.5f);
    // 0.3 differs from the 0.5 of the previous call, so a one-argument form that brought back the
    // earlier volume would be caught below.
    SoundManager::MusicVolume(0.3f);
    SoundManager::PlayMusic(sm->musicEnemy1);
    EXPECT_EQ(sm->musicAudio->clip, sm->musicEnemy1);
    EXPECT_EQ(SoundManager::MusicVolume(), 0.3f) << "the one-argument form keeps the volume";
    SoundManager::PlayMusic(nullptr, 0.9f);
    EXPECT_EQ(sm->musicAudio->clip, sm->musicEnemy1) << "an empty clip changes nothing";
}

// With sound on, both one-shot calls count, giving 2. With sound off, the call with a volume is
// dropped and the one-argument call still plays, giving 1, while the looping fire sound does not
// start at all.
TEST_F(SoundManagerTest, SoundSwitchDecidesEffectsAndFireLoop) {
    struct Case {
        bool soundOn;
        int shots;  // after PlaySfx(clip, v) and PlaySfx(clip)
        bool fireLoops;
    };
    // The one-argument form does not look at the switch.
    const std::vector<Case> cases = {{true, 2, true}, {false, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soundOn ? "sound on" : "sound off");
        GlobalValue::isSound(c.soundOn);
        // A new service for each case, so its one-shot count starts from zero.
        SoundManager* sm = NewScene("Menu");
        SoundManager::SoundVolume(0.5f);
        SoundManager::PlaySfx(sm->soundBomb, 1.0f);
        SoundManager::PlaySfx(sm->soundBomb);
        EXPECT_EQ(sm->soundFx->oneShotCount(), c.shots);
        SoundManager::PlaySfx(sm->soundFire, 0.4f, true);
        EXPECT_EQ(sm->soundFireFX->isPlaying(), c.fireLoops);
        if (c.fireLoops) {
            EXPECT_TRUE(sm->soundFireFX->loop);
            EXPECT_FLOAT_EQ(SoundManager::SoundVolumeFire(), 0.4f);
        }
    }
}

TEST_F(SoundManagerTest, NamedSoundsUseTheirClipsAndVolumes) {
    struct Case {
        void (*play)();
        const char* clip;
        float volume;
    };
    const std::vector<Case> cases = {
        {SoundManager::Click, "soundClick", 0.6f},
        {SoundManager::ClickBut, "soundClick", 0.6f},
        {SoundManager::Click2, "soundClick2", 0.8f},
        {SoundManager::PlayBomb, "soundBomb", 0.5f},
        {SoundManager::PlayExplosion, "soundExplosion", 0.6f},
    };
    NewScene("Menu");
    SoundManager::SoundVolume(0.5f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        // Drops the events of the previous case, so exactly one effect is expected for each call.
        trace.events.clear();
        c.play();
        auto sfx = trace.Named("sfx");
        ASSERT_EQ(sfx.size(), 1u);
        EXPECT_EQ(sfx[0].find("clip")->asString(), c.clip);
        EXPECT_FLOAT_EQ(static_cast<float>(sfx[0].find("volume")->asNumber()), 0.5f * c.volume)
            << "scaled by SoundVolume";
    }
}

TEST_F(SoundManagerTest, FireLoopsAtFireVolumeAndStopFirePausesIt) {
    SoundManager* sm = NewScene("Menu");
    sm->fireVolume = 0.2f;
    SoundManager::PlayFire();
    EXPECT_EQ(sm->soundFireFX->clip, sm->soundFire);
    EXPECT_TRUE(sm->soundFireFX->isPlaying());
    EXPECT_TRUE(sm->soundFireFX->loop);
    EXPECT_FLOAT_EQ(SoundManager::SoundVolumeFire(), 0.2f);
    // A stopped source would not be playing either, so isPaused is checked too, to tell a pause
    // from a stop.
    SoundManager::StopFire();
    EXPECT_FALSE(sm->soundFireFX->isPlaying());
    EXPECT_TRUE(sm->soundFireFX->isPaused());
}

TEST_F(SoundManagerTest, PausedMusicResumesWhereItIsNow) {
    SoundManager* sm = NewScene("22");
    Frames(1);  // Start begins the music
    Seconds(1.0);
    SoundManager::PauseMusic(true);
    EXPECT_TRUE(sm->musicAudio->mute);
    EXPECT_TRUE(sm->musicAudio->isPlaying()) << "muted, not stopped";
    Seconds(1.0);
    // Read before unmuting, with no frame in between, so the position must be the same afterwards.
    const float now = sm->musicAudio->time();
    SoundManager::PauseMusic(false);
    EXPECT_FALSE(sm->musicAudio->mute);
    EXPECT_GT(now, 1.9f);
    EXPECT_FLOAT_EQ(sm->musicAudio->time(), now) << "no restart from the beginning";
    // One event each for the start, the mute and the unmute. Strings turns the boolean members
    // into text, hence the quoted values.
    std::vector<std::string> muted = trace.Strings("music", "muted");
    EXPECT_EQ(muted, (std::vector<std::string>{"false", "true", "false"}));
}

TEST_F(SoundManagerTest, RandomEffectComesFromTheArray) {
    SoundManager* sm = NewScene("Menu");
    const std::vector<AudioClipRef> clips = {sm->soundClick, sm->soundBomb, sm->soundFire};
    SoundManager::PlaySfx(std::vector<AudioClipRef>{}, 1.0f);
    SoundManager::PlaySfx(std::vector<AudioClipRef>{});
    EXPECT_EQ(sm->soundFx->oneShotCount(), 0) << "an empty array plays nothing";
    // With an even choice among three clips, one given clip is missed in all 60 draws with a
    // chance of (2/3)^60, about 3 in 100 billion, so the set check below does not depend on luck.
    for (int i = 0; i < 60; ++i) SoundManager::PlaySfx(clips, 1.0f);
    EXPECT_EQ(sm->soundFx->oneShotCount(), 60);
    std::vector<std::string> played = trace.Strings("sfx", "clip");
    EXPECT_EQ(std::set<std::string>(played.begin(), played.end()),
              (std::set<std::string>{"soundClick", "soundBomb", "soundFire"}));
}

// No component is created here, so each static call has to cope with having no service. Even a
// music volume set to 1 reads back as 0.
TEST_F(SoundManagerTest, WithoutASoundServiceEverythingIsSilent) {
    runtime::Engine::Get().SwitchTo(std::make_unique<Scene>("5"));
    // A real clip, so the silence cannot be put down to an empty one.
    AudioClipRef clip = MakeClip("x");
    SoundManager::PlayMusic(clip, 1.0f);
    SoundManager::PlayMusic(clip);
    SoundManager::PauseMusic(true);
    SoundManager::PlaySfx(clip, 1.0f);
    SoundManager::PlaySfx(clip);
    SoundManager::PlaySfx(std::vector<AudioClipRef>{clip}, 1.0f);
    SoundManager::PlaySfx(clip, 1.0f, true);
    SoundManager::Click();
    SoundManager::PlayFire();
    SoundManager::StopFire();
    SoundManager::MusicVolume(1.0f);
    EXPECT_EQ(SoundManager::MusicVolume(), 0.0f);
    EXPECT_TRUE(trace.Named("sfx").empty());
    EXPECT_TRUE(trace.Named("music").empty());
}

// Both services live in one scene and no frame runs between them, so the second takes over the
// static calls as soon as it is added. The first stays alive but gets no click.
TEST_F(SoundManagerTest, NewestServiceWins) {
    SoundManager* first = NewScene("Menu");
    auto* second = GameObject::Create("Other")->AddComponent<SoundManager>();
    second->soundClick = MakeClip("second");
    SoundManager::Click();
    EXPECT_EQ(first->soundFx->oneShotCount(), 0);
    EXPECT_EQ(second->soundFx->oneShotCount(), 1);
}

}  // namespace
}  // namespace vd
