#include "runtime/backends/sdl/audio/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace vd::runtime::sdl {

namespace {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Recipe {
    Wave wave = Wave::Sine;
    double freq = 440;
    double slide = 0;
    std::vector<double> notes;
    double step = 0;
    double decay = 0;  // 0: no fade-out
    double volume = 0.7;
};

constexpr double kMaxFreq = 20000;
constexpr double kMaxLength = 600;  // seconds: longer is a mistake in the data, not a clip
constexpr double kHeadroom = 0.89;  // -1 dB
constexpr double kFadeSeconds = 0.005;

bool ReadNumber(const Value& v, const char* key, double lo, double hi, double& out,
                std::string& error) {
    if (!v.isNumber() || !(v.asNumber() >= lo && v.asNumber() <= hi)) {
        error = std::string("\"") + key + "\" must be a number from " + std::to_string(lo) +
                " to " + std::to_string(hi) + ", got " + v.dump();
        return false;
    }
    out = v.asNumber();
    return true;
}

bool ReadRecipe(const Value& recipe, Recipe& r, std::string& error) {
    if (recipe.isNull()) return true;
    if (!recipe.isObject()) {
        error = "the recipe must be an object, got " + recipe.kindName();
        return false;
    }
    for (const auto& [key, v] : recipe.asObject()) {
        if (key == "wave") {
            static const std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                                  {"square", Wave::Square},
                                                                  {"triangle", Wave::Triangle},
                                                                  {"saw", Wave::Saw},
                                                                  {"noise", Wave::Noise}};
            const std::string name = v.isString() ? v.asString() : std::string();
            auto it = std::find_if(std::begin(kWaves), std::end(kWaves),
                                   [&](const auto& w) { return name == w.first; });
            if (it == std::end(kWaves)) {
                error = "\"wave\" must be sine, square, triangle, saw or noise, got " + v.dump();
                return false;
            }
            r.wave = it->second;
        } else if (key == "freq") {
            if (!ReadNumber(v, "freq", 1, kMaxFreq, r.freq, error)) return false;
        } else if (key == "slide") {
            if (!ReadNumber(v, "slide", -kMaxFreq, kMaxFreq, r.slide, error)) return false;
        } else if (key == "notes") {
            if (!v.isArray() || v.asArray().empty()) {
                error = "\"notes\" must be a list of frequencies, got " + v.dump();
                return false;
            }
            for (const Value& n : v.asArray()) {
                double hz = 0;
                if (!ReadNumber(n, "notes", 1, kMaxFreq, hz, error)) return false;
                r.notes.push_back(hz);
            }
        } else if (key == "step") {
            if (!ReadNumber(v, "step", 0.001, kMaxLength, r.step, error)) return false;
        } else if (key == "decay") {
            if (!ReadNumber(v, "decay", 0.001, kMaxLength, r.decay, error)) return false;
        } else if (key == "volume") {
            if (!ReadNumber(v, "volume", 0, 1, r.volume, error)) return false;
        } else if (key == "file") {
            error = "\"file\" cannot be mixed with a synthesised sound";
            return false;
        } else {
            error = "unknown recipe member \"" + key + "\"";
            return false;
        }
    }
    if (!r.notes.empty() && r.step == 0) {
        error = "\"notes\" need a \"step\" in seconds";
        return false;
    }
    if (r.notes.empty() && r.step != 0) {
        error = "\"step\" without \"notes\"";
        return false;
    }
    return true;
}

// Deterministic, so a clip sounds the same on every run.
struct NoiseSource {
    uint32_t state = 0x9e3779b9u;
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state / 2147483647.5 - 1.0;
    }
};

double Shape(Wave wave, double phase) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(2 * std::numbers::pi * phase);
        case Wave::Square:
            return phase < 0.5 ? 1.0 : -1.0;
        case Wave::Triangle:
            return 1.0 - 4.0 * std::abs(phase - 0.5);
        case Wave::Saw:
            return 2.0 * phase - 1.0;
        case Wave::Noise:
            break;
    }
    return 0;
}

// Level of the fades at both ends of a span of `length` seconds, at `t` into it.
double EdgeFade(double t, double length) {
    const double fade = std::min(kFadeSeconds, length / 2);
    return std::clamp(std::min(t, length - t) / fade, 0.0, 1.0);
}

}  // namespace

std::string ClipFile(const AudioClip& clip) {
    const Value* file = clip.recipe.isObject() ? clip.recipe.find("file") : nullptr;
    if (!file) return {};
    return "audio/" + (file->isString() ? file->asString() : std::string());
}

bool CheckClipFile(const AudioClip& clip, std::string& error) {
    const Value* file = clip.recipe.isObject() ? clip.recipe.find("file") : nullptr;
    const std::string where = "clip \"" + clip.name + "\": ";
    if (!file) {
        error = where + "names no \"file\"";
        return false;
    }
    if (clip.recipe.size() != 1) {
        error = where + "\"file\" cannot be mixed with a synthesised sound";
        return false;
    }
    // The name becomes part of a path: it must stay inside the audio folder.
    const std::string name = file->isString() ? file->asString() : std::string();
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos ||
        name.find('\\') != std::string::npos) {
        error = where + "\"file\" must be a file name in data/audio, got " + file->dump();
        return false;
    }
    return true;
}

bool SynthesizeClip(const AudioClip& clip, int sampleRate, std::vector<float>& out,
                    std::string& error) {
    const std::string where = "clip \"" + clip.name + "\": ";
    Recipe r;
    if (!ReadRecipe(clip.recipe, r, error)) {
        error = where + error;
        return false;
    }
    if (!(clip.length > 0 && clip.length <= kMaxLength)) {
        error = where + "a length of " + std::to_string(clip.length) + " seconds is outside 0.." +
                std::to_string(static_cast<int>(kMaxLength));
        return false;
    }
    if (sampleRate < 1000 || sampleRate > 384000) {
        error = where + "cannot make sound at " + std::to_string(sampleRate) + " Hz";
        return false;
    }
    const double length = clip.length;
    const size_t count =
        std::max<size_t>(1, static_cast<size_t>(std::llround(length * sampleRate)));
    out.assign(count, 0.0f);
    auto toneAt = [&](double t) {
        return std::clamp(r.freq + r.slide * (t / length), 1.0, kMaxFreq);
    };

    // A held tone (no decay, no notes) is a loop: tuned to a whole number of cycles, so its
    // last sample runs on into its first. Notes and decays fade at their edges instead.
    const bool loops = r.decay == 0 && r.notes.empty();
    double tune = 1;
    long long cycles = 0;
    if (loops) {
        double phaseSum = 0;
        for (size_t i = 0; i < count; ++i)
            phaseSum += toneAt(static_cast<double>(i) / sampleRate) / sampleRate;
        cycles = std::max(1LL, std::llround(phaseSum));
        tune = static_cast<double>(cycles) / phaseSum;
    }

    NoiseSource noise;
    const double firstPoint = noise.Next();
    double phase = 0, noiseFrom = firstPoint, noiseTo = noise.Next();
    long long point = 0;  // index of noiseFrom
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double freq = toneAt(t) * tune;
        double sinceStart = t;       // time into the note, or into the clip
        double spanLength = length;  // length of that note or of the clip
        if (!r.notes.empty()) {
            const double n = std::floor(t / r.step);
            freq = std::clamp(r.notes[static_cast<size_t>(n) % r.notes.size()], 1.0, kMaxFreq);
            sinceStart = t - n * r.step;
            spanLength = std::min(r.step, length - n * r.step);
        }
        // The phase runs on across notes: a jump in the wave would click.
        phase += freq / sampleRate;
        double sample = 0;
        if (r.wave == Wave::Noise) {
            while (phase >= 1) {
                phase -= 1;
                ++point;
                noiseFrom = noiseTo;
                // A looping noise comes back to its first point at the end.
                noiseTo = loops && point + 1 == cycles ? firstPoint : noise.Next();
            }
            sample = noiseFrom + (noiseTo - noiseFrom) * phase;
        } else {
            phase -= std::floor(phase);
            sample = Shape(r.wave, phase);
        }
        double level = r.volume * kHeadroom;
        if (r.decay > 0) {
            const double left = std::max(0.0, 1.0 - sinceStart / r.decay);
            level *= left * left;
        }
        // Measured to the last sample, so that one is silent.
        if (!loops) level *= EdgeFade(t, static_cast<double>(count - 1) / sampleRate);
        if (!r.notes.empty()) level *= EdgeFade(sinceStart, spanLength);
        out[i] = static_cast<float>(sample * level);
    }
    return true;
}

}  // namespace vd::runtime::sdl
