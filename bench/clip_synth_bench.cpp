// Start-up cost of sound: synthesising every clip of the game's data at the mixer's rate.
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

}  // namespace
}  // namespace vd::runtime::sdl
