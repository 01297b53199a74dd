/*
 * Runs the audio backend on SDL's dummy driver and checks the state of the mixer, not the sound.
 * Tests change AudioSource components, call SyncAudio() to carry the changes over as a frame
 * would, and then read the result through ViewMixer() and ViewOutput(). The fixture starts the
 * device before each test and fails the test if audio errors are left over, so a test that
 * provokes errors has to take them itself. The later tests install a temporary data folder, whose
 * clips a worker makes while the test keeps syncing.
 */
#include "runtime/backends/sdl/audio/sdl_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "runtime/backends/sdl/audio/clip_synth.h"
#include "runtime/data/assets.h"
#include "runtime/data/data_source.h"
#include "tests/runtime/data/data_folder.h"
#include "tests/support/runtime_fixture.h"

namespace vd::runtime::sdl {
namespace {

class SdlAudioTest : public test::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        // Set again for each test, overwriting the old value, because one test below puts a driver
        // name here that does not exist. It has to come before StartAudio, which opens the device.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The focus mute outlives the device; a test may leave it on.
        SetFocusMute(false);
        ASSERT_TRUE(StartAudio(false)) << SDL_GetError();
    }
    void TearDown() override {
        // Taking the errors also empties the list, so none can turn up in the next test.
        EXPECT_TRUE(TakeAudioErrors().empty());
        StopAudio();
        // Drops the scene source that a test may have installed from its own temporary folder,
        // before the base class tears down.
        Engine::Get().setSceneSource(nullptr);
        RuntimeTest::TearDown();
    }

    // The recipe has no decay, so the tone holds for its whole length and can loop.
    static AudioClipRef Tone(const char* name, float length) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = name;
        clip->length = length;
        clip->recipe = Value::Object().set("wave", "triangle").set("freq", 440);
        return clip;
    }
    // The component sits on a new GameObject, which owns it; the pointer is good only until that
    // object is destroyed. Nothing plays until the test calls Play or PlayOneShot, and the clip
    // may be null for an output that only plays one-shots.
    static AudioSource* Output(const char* name, AudioClipRef clip, bool loop, float volume) {
        auto* out = GameObject::Create(name)->AddComponent<AudioSource>();
        out->clip = std::move(clip);
        out->loop = loop;
        out->volume = volume;
        return out;
    }
};

TEST_F(SdlAudioTest, MusicPlaysMutesPausesAndResumes) {
    AudioSource* music = Output("Music", Tone("theme", 4), true, 0.5f);
    // Marks this output as the music, whose state is read from the music fields of ViewMixer()
    // below.
    music->traceAs = "music";
    double pausedAt = 0;
    // The rows are one story on a single source: each starts from the state the row before left,
    // so their order matters. Volumes are on a scale to 128, so 0.5 gives 64. The -1 of the
    // stopped rows is never compared.
    struct Step {
        const char* what;
        std::function<void()> act;
        bool playing, paused;
        int volume;
    } steps[] = {
        {"held but not played", [] {}, false, false, -1},
        {"play", [&] { music->Play(); }, true, false, 64},
        {"mute", [&] { music->setMute(true); }, true, false, 0},
        {"unmute", [&] { music->setMute(false); }, true, false, 64},
        {"focus lost", [] { SetFocusMute(true); }, true, false, 0},
        {"focus back", [] { SetFocusMute(false); }, true, false, 64},
        {"louder", [&] { music->volume = 1; }, true, false, 128},
        // The dummy device takes sound in real time, so the music moves on.
        {"runs a while", [] { SDL_Delay(100); }, true, false, 128},
        {"pause", [&] { music->Pause(); }, true, true, 128},
        {"still paused",
         [&] {
             // The pause was synced in the row before, so the position read here must still hold
             // after the wait.
             pausedAt = ViewMixer().musicPosition;
             SDL_Delay(20);
         },
         true, true, 128},
        {"resume", [&] { music->UnPause(); }, true, false, 128},
        {"switched off", [&] { music->setEnabled(false); }, true, true, 128},
        {"switched on", [&] { music->setEnabled(true); }, true, false, 128},
        {"stop", [&] { music->Stop(); }, false, false, -1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        SyncAudio();
        const MixerView v = ViewMixer();
        EXPECT_EQ(v.musicPlaying, s.playing);
        // Nothing plays, so there is no pause state or volume to compare.
        if (!s.playing) continue;
        EXPECT_EQ(v.musicPaused, s.paused);
        EXPECT_EQ(v.musicVolume, s.volume);
        // This check and the next find their row by its label, so a renamed row would drop them
        // without a failure.
        if (std::string(s.what) == "still paused") {
            EXPECT_GT(pausedAt, 0) << "the music had run";
            EXPECT_EQ(v.musicPosition, pausedAt) << "paused music does not move";
        }
        if (std::string(s.what) == "resume") {
            // Equal is allowed, as the device may not have taken any sound between the resume and
            // this reading.
            EXPECT_GE(v.musicPosition, pausedAt) << "resumes where it was";
        }
    }
}

TEST_F(SdlAudioTest, OutputsLoopAtTheirVolumesAndOneShotsPlay) {
    AudioSource* fire = Output("Fire", Tone("fire", 2), true, 0.25f);
    AudioSource* sfx = Output("Sfx", nullptr, false, 0.5f);
    fire->Play();
    const AudioClipRef boom = Tone("boom", 1);
    // One clip on one output, yet all three shots must be counted: a new one neither replaces nor
    // joins those still sounding.
    for (int i = 0; i < 3; ++i) sfx->PlayOneShot(boom, 0.5f);
    SyncAudio();
    OutputView f = ViewOutput(*fire);
    EXPECT_TRUE(f.playing);
    EXPECT_TRUE(f.looping);
    // 0.25 x 128.
    EXPECT_EQ(f.volume, 32);
    EXPECT_FALSE(ViewOutput(*sfx).playing) << "an output without a clip of its own";
    EXPECT_EQ(ViewMixer().oneShotsPlaying, 3);

    fire->setMute(true);
    SyncAudio();
    EXPECT_EQ(ViewOutput(*fire).volume, 0);
    EXPECT_TRUE(ViewOutput(*fire).playing) << "a muted output runs on";
    fire->Pause();
    SyncAudio();
    EXPECT_TRUE(ViewOutput(*fire).paused);
    fire->Stop();
    SyncAudio();
    EXPECT_FALSE(ViewOutput(*fire).playing);

    // --mute: every output silent, the music too.
    ASSERT_TRUE(StartAudio(true));
    // The output's own mute is lifted, so the volume of 0 below can only come from the argument to
    // StartAudio.
    fire->setMute(false);
    fire->Play();
    sfx->PlayOneShot(boom);
    SyncAudio();
    EXPECT_EQ(ViewOutput(*fire).volume, 0);
    EXPECT_TRUE(ViewOutput(*fire).playing);
}

TEST_F(SdlAudioTest, OnlyOutputsOfLoadedScenesSound) {
    // Like a template's output: it exists but belongs to no scene.
    AudioSource loose;
    loose.clip = Tone("loose", 1);
    loose.loop = true;
    // Both ways of starting a sound are tried, since either could take a channel.
    loose.Play();
    loose.PlayOneShot(loose.clip);
    SyncAudio();
    EXPECT_FALSE(ViewOutput(loose).playing);
    EXPECT_EQ(ViewMixer().oneShotsPlaying, 0);
}

TEST_F(SdlAudioTest, DestroyedOutputsGiveTheirChannelsBack) {
    // More outputs over time than the mixer has channels for outputs.
    const AudioClipRef hum = Tone("hum", 1);
    // If channels were not given back, some later round would find none free and its output would
    // not play. The trace tells which round that was.
    for (int i = 0; i < 80; ++i) {
        SCOPED_TRACE(i);
        AudioSource* out = Output("Hum", hum, true, 1);
        out->Play();
        SyncAudio();
        ASSERT_TRUE(ViewOutput(*out).playing);
        Destroy(out->gameObject());
        // Runs a frame after the Destroy, so the object is gone before the next round asks for a
        // channel.
        Frames(1);
    }
}

TEST_F(SdlAudioTest, WithoutADeviceTheGameRunsSilent) {
    // The fixture has already opened the dummy device, so it must be closed before another driver
    // can be tried.
    StopAudio();
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(StartAudio(false));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("the game runs silent"), std::string::npos) << said;
    // Exactly one line break: the notice is a single line.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;

    // The usual calls must all do nothing without a device. They must not queue errors either, as
    // TearDown checks for that, and it calls StopAudio once more with nothing started.
    AudioSource* music = Output("Music", Tone("theme", 1), true, 1);
    music->traceAs = "music";
    music->Play();
    music->PlayOneShot(music->clip);
    SyncAudio();
    SetFocusMute(true);
    EXPECT_FALSE(ViewMixer().started);
    EXPECT_FALSE(ViewOutput(*music).playing);
}

TEST_F(SdlAudioTest, ClipsThatCannotBeMadeAreErrorsNamingThem) {
    test::DataFolder data;
    data.Write("scenes.json", "{}");
    // A 16-bit mono WAV of 0.1 s.
    std::string wav = "RIFF";
    // WAV headers store numbers with the lowest byte first.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>(v >> (8 * i)));
    };
    // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8 is 36, plus 800
    // samples of 2 bytes.
    u32(36 + 1600);
    wav += "WAVEfmt ";
    u32(16);
    // Two 16-bit fields written as one number: the low half goes out first as the format, the high
    // half as the channel count.
    u32(1 | (1 << 16));  // PCM, mono
    u32(8000);
    // Bytes per second: 8000 samples of 2 bytes. The next number again packs two fields, 2 bytes
    // per sample frame and 16 bits per sample.
    u32(16000);
    u32(2 | (16 << 16));
    wav += "data";
    u32(1600);
    // The sign flips every 10 samples, which makes a 400 Hz square at a quarter of full scale. The
    // explicit length of 2 is needed because each pair begins with a zero byte, which would end a
    // plain C string.
    for (int i = 0; i < 800; ++i)
        wav += (i / 10) % 2 ? std::string("\x00\x20", 2) : std::string("\x00\xe0", 2);
    data.Write("audio/blip.wav", wav);
    std::string error;
    ASSERT_TRUE(InstallDataSource(data.dir(), error)) << error;

    auto fromFile = [](const char* name, const char* file) {
        auto clip = std::make_shared<AudioClip>();
        clip->name = name;
        clip->recipe = Value::Object().set("file", file);
        return clip;
    };
    auto badRecipe = Tone("screech", 1);
    badRecipe->recipe.set("wave", "scream");

    AudioSource* blip = Output("Blip", fromFile("blip", "blip.wav"), false, 1);
    AudioSource* lost = Output("Lost", fromFile("lost_theme", "lost_theme.ogg"), true, 1);
    lost->traceAs = "music";
    AudioSource* screech = Output("Screech", badRecipe, false, 1);
    // The file scenes.json does exist, so the refusal must be about a name that leads out of the
    // audio folder, not about a missing file.
    AudioSource* stray = Output("Stray", fromFile("stray", "../scenes.json"), false, 1);
    blip->Play();
    lost->Play();
    screech->Play();
    stray->PlayOneShot(stray->clip);
    // The second sync meets the same failed clips again and must not report them again.
    SyncAudio();
    SyncAudio();
    EXPECT_TRUE(ViewOutput(*blip).playing) << "a WAV file plays";
    EXPECT_FALSE(ViewMixer().musicPlaying);

    const std::vector<std::string> errors = TakeAudioErrors();
    // Fatal, because the lines below index the list. They also fix the order of the reports, which
    // is the order in which the outputs were started.
    ASSERT_EQ(errors.size(), 3u) << "each reported once";
    EXPECT_EQ(errors[0], "clip \"lost_theme\": audio/lost_theme.ogg: cannot open the file");
    EXPECT_NE(errors[1].find("clip \"screech\": \"wave\" must be"), std::string::npos) << errors[1];
    EXPECT_EQ(errors[2],
              "clip \"stray\": \"file\" must be a file name in data/audio, got \"../scenes.json\"");
}

TEST_F(SdlAudioTest, ClipsOfTheDataAreMadeAheadAndMusicStartsOnceMade) {
    test::DataFolder data;
    data.Write("scenes.json", "{}");
    data.Write("audio/clips.json", R"({"clips": {
        "theme": {"length": 4, "recipe": {"loop": true, "layers": [
            {"wave": "saw", "notes": ["A2", "-", "C3", "E3"], "step": 0.5, "lowpass": 800},
            {"wave": "noise", "freq": 9000, "notes": ["x", "."], "step": 0.25, "decay": 0.05}]}},
        "boom": {"length": 0.3, "recipe": {"wave": "noise", "freq": 200, "decay": 0.25}}}})");
    std::string error;
    ASSERT_TRUE(InstallDataSource(data.dir(), error)) << error;
    SyncAudio();
    // Read right after the first sync, so the count has to include clips the worker may not have
    // finished.
    EXPECT_EQ(ViewMixer().clipsMadeAhead, 2u) << "both clips are queued at the first frame";

    AudioSource* music = Output("Music", Assets::Get<AudioClip>("theme", error), true, 0.5f);
    ASSERT_TRUE(music->clip) << error;
    music->traceAs = "music";
    music->Play();
    // The frame never waits for the music: it starts once the worker has made it.
    for (int frame = 0; frame < 5000 && !ViewMixer().musicPlaying; ++frame) {
        // Only a sync can pick up the finished clip, so it is repeated. With 1 ms of sleep each
        // time, the loop gives up after 5000 tries instead of hanging.
        SyncAudio();
        SDL_Delay(1);
    }
    EXPECT_TRUE(ViewMixer().musicPlaying);
    EXPECT_EQ(ViewMixer().clipsMadeAhead, 1u) << "the music's clip is used";

    AudioSource* sfx = Output("Sfx", nullptr, false, 1);
    // Unlike the music, the one-shot gets a single sync, so it must sound at once whether or not
    // the worker has finished it.
    sfx->PlayOneShot(Assets::Get<AudioClip>("boom", error));
    SyncAudio();
    EXPECT_EQ(ViewMixer().oneShotsPlaying, 1) << "a one-shot plays in its frame";
    EXPECT_EQ(ViewMixer().clipsMadeAhead, 0u);
}

TEST_F(SdlAudioTest, BadRecipesOfTheDataAreSaidOnceNamingFileClipAndLayer) {
    test::DataFolder data;
    data.Write("scenes.json", "{}");
    data.Write("audio/clips.json", R"({"clips": {
        "fine": {"length": 0.2, "recipe": {"wave": "sine", "decay": 0.1}},
        "screech": {"length": 1, "recipe": {"layers": [{}, {"notes": ["H2"], "step": 0.1}]}}}})");
    std::string error;
    ASSERT_TRUE(InstallDataSource(data.dir(), error)) << error;
    // Keeps the expected complaint out of the test's output; the captured text is dropped further
    // down.
    testing::internal::CaptureStderr();
    std::vector<std::string> errors;
    // Said once the worker has tried it, though nothing plays it.
    for (int frame = 0; frame < 5000 && errors.empty(); ++frame) {
        SyncAudio();
        // Each call empties the list, so the loop stops with the first batch and anything later is
        // new.
        errors = TakeAudioErrors();
        SDL_Delay(1);
    }
    AudioSource* out = Output("Screech", Assets::Get<AudioClip>("screech", error), false, 1);
    out->Play();
    SyncAudio();
    testing::internal::GetCapturedStderr();
    for (const std::string& e : TakeAudioErrors()) errors.push_back(e);
    // Comparing the whole list shows three things at once: "fine" gave no error, the message names
    // the file and the second layer, and playing the clip added no repeat.
    EXPECT_EQ(errors,
              std::vector<std::string>{
                  "audio/clips.json: clip \"screech\": layer 2: \"notes\": \"H2\" is not "
                  "a note (like \"A4\", \"F#3\", \"Bb2\")"})
        << "and not again when it is played";
}

}  // namespace
}  // namespace vd::runtime::sdl
