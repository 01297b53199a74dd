// Per-frame cost of mirroring the audio outputs into the mixer, in a battle-sized scene.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/audio.h"
#include "platform/render.h"
#include "runtime/backends/sdl/audio/sdl_audio.h"
#include "runtime/engine.h"

namespace vd::runtime::sdl {
namespace {

AudioClipRef Tone(const char* name, float length) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->length = length;
    // The clip carries a recipe for a tone rather than recorded samples, so no sound file is
    // needed.
    clip->recipe = Value::Object().set("wave", "triangle").set("freq", 330);
    return clip;
}

// 2,000 sprite renderers, the sound service's three outputs playing, a one-shot a frame.
void BM_SyncAudioInABattle(benchmark::State& state) {
    // Must come before the audio starts, since SDL picks its driver when it opens; the dummy
    // driver needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!StartAudio(false)) {
        state.SkipWithError("no dummy audio device");
        return;
    }
    auto& e = Engine::Get();
    e.Reset();
    // None of these objects has an audio source; they show whether the cost grows with the size of
    // the scene.
    for (int i = 0; i < 2000; ++i) GameObject::Create("Thing")->AddComponent<SpriteRenderer>();
    GameObject* service = GameObject::Create("SoundManager");
    AudioSource* music = service->AddComponent<AudioSource>();
    music->traceAs = "music";
    music->loop = true;
    music->clip = Tone("music", 4);
    AudioSource* sfx = service->AddComponent<AudioSource>();
    AudioSource* fire = service->AddComponent<AudioSource>();
    fire->loop = true;
    fire->clip = Tone("fire", 2);
    music->Play();
    fire->Play();
    const AudioClipRef click = Tone("click", 0.05f);
    // Takes up the two looping sounds before timing begins.
    SyncAudio();
    for (auto _ : state) {
        // Each pass brings one new sound for the sync to pick up, and no engine step is timed with
        // it.
        sfx->PlayOneShot(click);
        SyncAudio();
    }
    e.Reset();
    StopAudio();
}
BENCHMARK(BM_SyncAudioInABattle)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vd::runtime::sdl
