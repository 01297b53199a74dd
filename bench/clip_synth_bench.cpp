// Cost of making the game's sound: every clip of its data at the mixer's rate, each music
// loop, and the part of starting a music that stays on the frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/audio.h"
#include "runtime/backends/sdl/audio/clip_synth.h"
#include "runtime/data/json_value.h"

namespace vd::runtime::sdl {
namespace {

void BM_SynthesizeGameClips(benchmark::State& state) {
    Value file;
    std::string error;
    if (!ParseJsonFile(VALDRENNE_DATA_DIR "/audio/clips.json", file, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<AudioClip> clips;
    for (const auto& [name, entry] : file.find("clips")->asObject()) {
        AudioClip clip;
        clip.name = name;
        clip.length = static_cast<float>(entry.find("length")->asNumber());
        clip.recipe = *entry.find("recipe");
        if (ClipFile(clip).empty()) clips.push_back(clip);
    }
    double seconds = 0;
    for (const AudioClip& c : clips) seconds += c.length;
    std::vector<float> samples;
    for (auto _ : state) {
        for (const AudioClip& c : clips) {
            if (!SynthesizeClip(c, 44100, samples, error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            benchmark::DoNotOptimize(samples.data());
        }
    }
    state.counters["clips"] = static_cast<double>(clips.size());
    state.counters["seconds of sound"] = seconds;
}
BENCHMARK(BM_SynthesizeGameClips)->Unit(benchmark::kMillisecond);

const char* const kMusic[] = {"music_menu", "music_enemy1", "music_enemy2", "music_boss1",
                              "music_boss2"};

bool GameClip(const char* name, AudioClip& clip, std::string& error) {
    Value file;
    if (!ParseJsonFile(VALDRENNE_DATA_DIR "/audio/clips.json", file, error)) return false;
    const Value* entry = file.find("clips")->find(name);
    if (!entry) {
        error = std::string("no clip ") + name;
        return false;
    }
    clip.name = name;
    clip.length = static_cast<float>(entry->find("length")->asNumber());
    clip.recipe = *entry->find("recipe");
    return true;
}

// One music loop: the work the mixer's worker thread does ahead of need, off the frame.
void BM_SynthesizeMusic(benchmark::State& state) {
    AudioClip clip;
    std::string error;
    if (!GameClip(kMusic[state.range(0)], clip, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    state.SetLabel(clip.name);
    std::vector<float> samples;
    for (auto _ : state) {
        if (!SynthesizeClip(clip, 44100, samples, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(samples.data());
    }
    state.counters["seconds of sound"] = clip.length;
}
BENCHMARK(BM_SynthesizeMusic)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// What stays on the frame that starts a music made ahead: wrapping its samples as a WAV.
void BM_WavOfMadeMusic(benchmark::State& state) {
    AudioClip clip;
    std::string error;
    std::vector<float> samples;
    if (!GameClip("music_enemy1", clip, error) || !SynthesizeClip(clip, 44100, samples, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(WavFromSamples(samples, 44100).data());
}
BENCHMARK(BM_WavOfMadeMusic)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vd::runtime::sdl
