#include "runtime/backends/sdl/audio/clip_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace vd::runtime::sdl {

namespace {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

constexpr double kMaxFreq = 20000;
constexpr double kMaxLength = 600;  // seconds: longer is a mistake in the data, not a clip
constexpr double kHeadroom = 0.89;  // -1 dB
constexpr double kFadeSeconds = 0.005;
constexpr size_t kMaxLayers = 16;
constexpr size_t kMaxChord = 8;
constexpr size_t kMaxNotes = 4096;
// Seconds of sound times the voices and chord notes that make them: twenty minutes of
// voices is far beyond any clip of the game, and keeps a mistaken recipe from taking minutes.
constexpr double kMaxVoiceSeconds = 1200;

// One step of a melody as it sounds: the pitches of its note (none for a rest), how many
// steps ago that note began and how many steps it lasts.
struct NoteStep {
    std::vector<double> pitches;
    int back = 0;
    int length = 1;
};

// A cutoff in Hz, held or swept exponentially from `from` to `to` over the voice.
struct Cutoff {
    double from = 0, to = 0;
    bool on() const { return from > 0; }
};

struct Voice {
    Wave wave = Wave::Sine;
    double freq = 440;
    double slide = 0;
    double sweep = 0;  // seconds the slide takes; 0: the whole note or voice
    std::vector<NoteStep> notes;
    double step = 0;
    double attack = 0, decay = 0, sustain = 0, release = 0;
    double start = 0, duration = 0;  // duration 0: to the end of the clip
    Cutoff lowpass, highpass;
    double q = std::numbers::sqrt2 / 2;
    double volume = 0.7;

    // A tone that neither changes level nor stops: it can be tuned into a seamless loop.
    bool Held() const {
        return notes.empty() && attack == 0 && decay == 0 && release == 0 && start == 0 &&
               duration == 0;
    }
};

struct Recipe {
    std::vector<Voice> voices;
    double peak = 0;  // 0: as loud as the voices make it, only kept below full scale
    int loop = -1;    // -1: a loop when every voice is a held tone
};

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

bool ReadCutoff(const Value& v, const char* key, Cutoff& out, std::string& error) {
    if (v.isArray() && v.asArray().size() == 2) {
        return ReadNumber(v.asArray()[0], key, 10, kMaxFreq, out.from, error) &&
               ReadNumber(v.asArray()[1], key, 10, kMaxFreq, out.to, error);
    }
    if (v.isArray()) {
        error =
            std::string("\"") + key + "\" must be a cutoff in Hz or [from, to], got " + v.dump();
        return false;
    }
    if (!ReadNumber(v, key, 10, kMaxFreq, out.from, error)) return false;
    out.to = out.from;
    return true;
}

// "A4" is 440 Hz; sharps with '#', flats with 'b', octaves 0 to 9.
bool NoteNameToHz(const std::string& name, double& hz) {
    static const int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name.size() > 3 || name[0] < 'A' || name[0] > 'G') return false;
    int semitone = kSemitones[name[0] - 'A'];
    size_t i = 1;
    if (name[i] == '#' || name[i] == 'b') semitone += name[i++] == '#' ? 1 : -1;
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '9') return false;
    const int midi = 12 * (name[i] - '0' + 1) + semitone;
    hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

// One pitch of a note: Hz, a note name, or "x" for the voice's own "freq".
bool ReadPitch(const Value& v, double freq, double& hz, std::string& error) {
    if (v.isString() && v.asString() == "x") {
        hz = freq;
        return true;
    }
    if (v.isString()) {
        if (NoteNameToHz(v.asString(), hz)) return true;
        error = "\"notes\": " + v.dump() + " is not a note (like \"A4\", \"F#3\", \"Bb2\")";
        return false;
    }
    return ReadNumber(v, "notes", 1, kMaxFreq, hz, error);
}

// A melody: each entry a pitch, a chord (a list of pitches), "-" holding the note before,
// or "." (or null) for a rest. Read after "freq", so "x" knows its pitch.
bool ReadNotes(const Value& v, double freq, std::vector<NoteStep>& out, std::string& error) {
    if (!v.isArray() || v.asArray().empty() || v.asArray().size() > kMaxNotes) {
        error = "\"notes\" must be a list of 1 to " + std::to_string(kMaxNotes) + " notes, got " +
                v.dump();
        return false;
    }
    const auto& entries = v.asArray();
    for (size_t i = 0; i < entries.size(); ++i) {
        const Value& e = entries[i];
        NoteStep s;
        if (e.isString() && e.asString() == "-") {
            if (out.empty() || out.back().pitches.empty()) {
                error = "\"notes\": a \"-\" must follow a note, at entry " + std::to_string(i + 1);
                return false;
            }
            s = out.back();
            ++s.back;
            // Every step of this note knows its full length.
            s.length = s.back + 1;
            for (int k = 1; k <= s.back; ++k) out[out.size() - k].length = s.length;
        } else if (e.isNull() || (e.isString() && e.asString() == ".")) {
            // a rest: no pitches
        } else if (e.isArray()) {
            if (e.asArray().empty() || e.asArray().size() > kMaxChord) {
                error = "\"notes\": a chord holds 1 to " + std::to_string(kMaxChord) +
                        " pitches, got " + e.dump();
                return false;
            }
            for (const Value& p : e.asArray()) {
                double hz = 0;
                if (!ReadPitch(p, freq, hz, error)) return false;
                s.pitches.push_back(hz);
            }
        } else {
            double hz = 0;
            if (!ReadPitch(e, freq, hz, error)) return false;
            s.pitches.push_back(hz);
        }
        out.push_back(std::move(s));
    }
    return true;
}

bool ReadVoice(const Value& recipe, bool layered, Voice& r, std::string& error) {
    if (!recipe.isObject()) {
        error = "the recipe must be an object, got " + recipe.kindName();
        return false;
    }
    const Value* notes = nullptr;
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
        } else if (key == "sweep") {
            if (!ReadNumber(v, "sweep", 0.001, kMaxLength, r.sweep, error)) return false;
        } else if (key == "notes") {
            notes = &v;
        } else if (key == "step") {
            if (!ReadNumber(v, "step", 0.001, kMaxLength, r.step, error)) return false;
        } else if (key == "attack") {
            if (!ReadNumber(v, "attack", 0.001, kMaxLength, r.attack, error)) return false;
        } else if (key == "decay") {
            if (!ReadNumber(v, "decay", 0.001, kMaxLength, r.decay, error)) return false;
        } else if (key == "sustain") {
            if (!ReadNumber(v, "sustain", 0, 1, r.sustain, error)) return false;
        } else if (key == "release") {
            if (!ReadNumber(v, "release", 0.001, kMaxLength, r.release, error)) return false;
        } else if (key == "start") {
            if (!ReadNumber(v, "start", 0, kMaxLength, r.start, error)) return false;
        } else if (key == "duration") {
            if (!ReadNumber(v, "duration", 0.001, kMaxLength, r.duration, error)) return false;
        } else if (key == "lowpass") {
            if (!ReadCutoff(v, "lowpass", r.lowpass, error)) return false;
        } else if (key == "highpass") {
            if (!ReadCutoff(v, "highpass", r.highpass, error)) return false;
        } else if (key == "q") {
            if (!ReadNumber(v, "q", 0.1, 20, r.q, error)) return false;
        } else if (key == "volume") {
            if (!ReadNumber(v, "volume", 0, 1, r.volume, error)) return false;
        } else if (key == "file") {
            error = "\"file\" cannot be mixed with a synthesised sound";
            return false;
        } else if (!layered && (key == "peak" || key == "loop")) {
            // members of the whole clip, read by ReadRecipe
        } else {
            error = "unknown recipe member \"" + key + "\"";
            return false;
        }
    }
    if (notes && !ReadNotes(*notes, r.freq, r.notes, error)) return false;
    if (!r.notes.empty() && r.step == 0) {
        error = "\"notes\" need a \"step\" in seconds";
        return false;
    }
    if (r.notes.empty() && r.step != 0) {
        error = "\"step\" without \"notes\"";
        return false;
    }
    if (recipe.find("sustain") && r.decay == 0) {
        error = "\"sustain\" needs a \"decay\" to reach it";
        return false;
    }
    return true;
}

bool ReadRecipe(const Value& recipe, double length, Recipe& r, std::string& error) {
    if (recipe.isNull()) {
        r.voices.emplace_back();
        return true;
    }
    if (!recipe.isObject()) {
        error = "the recipe must be an object, got " + recipe.kindName();
        return false;
    }
    if (const Value* peak = recipe.find("peak"))
        if (!ReadNumber(*peak, "peak", 0.01, 1, r.peak, error)) return false;
    if (const Value* loop = recipe.find("loop")) {
        if (!loop->isBool()) {
            error = "\"loop\" must be true or false, got " + loop->dump();
            return false;
        }
        r.loop = loop->asBool() ? 1 : 0;
    }
    if (const Value* layers = recipe.find("layers")) {
        for (const auto& [key, v] : recipe.asObject()) {
            if (key != "layers" && key != "peak" && key != "loop") {
                error = "\"" + key + "\" belongs in a layer when there are \"layers\"";
                return false;
            }
        }
        if (!layers->isArray() || layers->asArray().empty() ||
            layers->asArray().size() > kMaxLayers) {
            error = "\"layers\" must be a list of 1 to " + std::to_string(kMaxLayers) +
                    " voices, got " + layers->dump();
            return false;
        }
        for (const Value& layer : layers->asArray()) {
            Voice v;
            if (!ReadVoice(layer, true, v, error)) {
                error = "layer " + std::to_string(r.voices.size() + 1) + ": " + error;
                return false;
            }
            r.voices.push_back(std::move(v));
        }
    } else {
        Voice v;
        if (!ReadVoice(recipe, false, v, error)) return false;
        r.voices.push_back(std::move(v));
    }
    double voiceSeconds = 0;
    for (const Voice& v : r.voices) {
        size_t chord = 1;
        for (const NoteStep& s : v.notes) chord = std::max(chord, s.pitches.size());
        const double sounds = v.duration > 0 ? std::min(v.duration, length) : length;
        voiceSeconds += sounds * static_cast<double>(chord);
    }
    if (voiceSeconds > kMaxVoiceSeconds) {
        error = "the recipe asks for " + std::to_string(static_cast<long long>(voiceSeconds)) +
                " voice-seconds of sound, more than " +
                std::to_string(static_cast<int>(kMaxVoiceSeconds));
        return false;
    }
    for (size_t i = 0; i < r.voices.size(); ++i) {
        const Voice& v = r.voices[i];
        const std::string which =
            r.voices.size() > 1 ? "layer " + std::to_string(i + 1) + ": " : std::string();
        if (v.start >= length) {
            error = which + "\"start\" of " + std::to_string(v.start) + " s is not inside the clip";
            return false;
        }
        if (r.loop != 1 || v.Held()) continue;
        if (v.notes.empty() || v.start != 0 || v.duration != 0) {
            error = which +
                    "a loop holds only held tones and melodies that fill the clip, not a "
                    "voice that starts, stops or fades";
            return false;
        }
        const double pattern = v.notes.size() * v.step;
        const double times = length / pattern;
        if (std::round(times) < 1 || std::abs(times - std::round(times)) * pattern > 0.0005) {
            error = which + "a loop must hold its melody a whole number of times: " +
                    std::to_string(v.notes.size()) + " notes of " + std::to_string(v.step) +
                    " s do not fill " + std::to_string(length) + " s";
            return false;
        }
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

// One cycle of a sine, looked up and interpolated: the music sounds several sines a sample,
// and std::sin was most of its cost. The error stays under 1e-6, far below 16-bit sound.
double Sine(double phase) {
    constexpr int kSize = 4096;
    static const std::array<double, kSize + 1> table = [] {
        std::array<double, kSize + 1> t{};
        for (int i = 0; i <= kSize; ++i) t[i] = std::sin(2 * std::numbers::pi * i / kSize);
        return t;
    }();
    const double x = phase * kSize;
    const int i = std::clamp(static_cast<int>(x), 0, kSize - 1);
    return table[i] + (table[i + 1] - table[i]) * (x - i);
}

double Shape(Wave wave, double phase) {
    switch (wave) {
        case Wave::Sine:
            return Sine(phase);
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
    if (fade <= 0) return 0;
    return std::clamp(std::min(t, length - t) / fade, 0.0, 1.0);
}

// Attack, decay to the sustain level, and release over the last moments of the span.
double Envelope(const Voice& v, double since, double span) {
    double level = 1;
    if (v.attack > 0 && since < v.attack) {
        level = since / v.attack;
    } else if (v.decay > 0) {
        const double left = std::max(0.0, 1.0 - (since - v.attack) / v.decay);
        level = v.sustain + (1 - v.sustain) * left * left;
    }
    if (v.release > 0) level *= std::clamp((span - since) / v.release, 0.0, 1.0);
    return level;
}

// A two-pole filter (the usual audio biquad), low- or high-pass.
struct Biquad {
    bool high = false;
    double q = 0.7;
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    void Tune(double cutoff, int rate) {
        const double w = 2 * std::numbers::pi * std::min(cutoff, 0.45 * rate) / rate;
        const double c = std::cos(w), alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        const double edge = high ? (1 + c) / 2 : (1 - c) / 2;
        b0 = edge / a0;
        b1 = (high ? -(1 + c) : 1 - c) / a0;
        b2 = edge / a0;
        a1 = -2 * c / a0;
        a2 = (1 - alpha) / a0;
    }
    double Run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// Filters `raw` in place. A loop first runs the filter over its own end, so the filter's
// state at the start is the one the end leaves and the loop point does not jump.
void Filter(const Cutoff& cutoff, bool high, double q, bool loops, int rate,
            std::vector<float>& raw) {
    if (!cutoff.on() || raw.empty()) return;
    Biquad f;
    f.high = high;
    f.q = q;
    const size_t n = raw.size();
    auto cutoffAt = [&](size_t i) {
        return cutoff.from * std::pow(cutoff.to / cutoff.from, static_cast<double>(i) / n);
    };
    constexpr size_t kRetune = 32;  // samples between retunes of a swept cutoff
    const bool swept = cutoff.to != cutoff.from;
    if (loops) {
        const size_t from = n - std::min(n, static_cast<size_t>(rate / 4));
        for (size_t i = from; i < n; ++i) {
            if ((swept && (i - from) % kRetune == 0) || i == from) f.Tune(cutoffAt(i), rate);
            f.Run(raw[i]);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        if (i == 0 || (swept && i % kRetune == 0)) f.Tune(cutoffAt(i), rate);
        raw[i] = static_cast<float>(f.Run(raw[i]));
    }
}

// Adds one voice into `mix`.
void RenderVoice(const Voice& v, uint32_t seed, bool loops, double clipLength, int rate,
                 std::vector<float>& mix) {
    const size_t count = mix.size();
    const size_t first = std::min(count, static_cast<size_t>(std::llround(v.start * rate)));
    size_t end = count;
    if (v.duration > 0)
        end = std::min(count, first + static_cast<size_t>(std::llround(v.duration * rate)));
    if (end <= first) return;
    const size_t n = end - first;
    // Measured to the last sample, so that one is silent.
    const double span = static_cast<double>(n - 1) / rate;
    const bool held = loops && v.Held();

    // A held tone in a loop is tuned to a whole number of cycles, so its last sample runs on
    // into its first.
    double tune = 1;
    long long cycles = 0;
    if (held) {
        double phaseSum = 0;
        for (size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double sweep = v.sweep > 0 ? v.sweep : clipLength;
            phaseSum +=
                std::clamp(v.freq + v.slide * std::min(1.0, t / sweep), 1.0, kMaxFreq) / rate;
        }
        cycles = std::max(1LL, std::llround(phaseSum));
        tune = static_cast<double>(cycles) / phaseSum;
    }

    std::vector<float> raw(n), level(n);
    NoiseSource noise;
    noise.state ^= seed;
    const double firstPoint = noise.Next();
    double noiseFrom = firstPoint, noiseTo = noise.Next();
    long long point = 0;  // index of noiseFrom
    std::array<double, kMaxChord> phase{};
    const std::vector<double> tone{v.freq};
    long long note = -1;  // the step at which the sounding note began
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        double since = t, length = held ? clipLength : span;
        const std::vector<double>* pitches = &tone;
        if (!v.notes.empty()) {
            const auto k = static_cast<long long>(std::floor(t / v.step));
            const NoteStep& s = v.notes[static_cast<size_t>(k) % v.notes.size()];
            if (s.pitches.empty()) continue;  // a rest
            const long long began = k - s.back;
            since = t - began * v.step;
            length = std::min(s.length * v.step, span - began * v.step);
            pitches = &s.pitches;
            // Each note starts its wave afresh (it fades in from silence, so nothing jumps).
            if (began != note) {
                note = began;
                phase.fill(0);
            }
        }
        const double sweep = v.sweep > 0 ? v.sweep : length;
        const double bend = v.slide * std::min(1.0, since / sweep);
        double sample = 0;
        if (v.wave == Wave::Noise) {
            phase[0] += std::clamp(((*pitches)[0] + bend) * tune, 1.0, kMaxFreq) / rate;
            while (phase[0] >= 1) {
                phase[0] -= 1;
                ++point;
                noiseFrom = noiseTo;
                // A looping noise comes back to its first point at the end.
                noiseTo = held && point + 1 == cycles ? firstPoint : noise.Next();
            }
            sample = noiseFrom + (noiseTo - noiseFrom) * phase[0];
        } else {
            for (size_t m = 0; m < pitches->size(); ++m) {
                phase[m] += std::clamp(((*pitches)[m] + bend) * tune, 1.0, kMaxFreq) / rate;
                phase[m] -= std::floor(phase[m]);
                sample += Shape(v.wave, phase[m]);
            }
            // A chord is as loud as one of its notes would be, near enough.
            if (pitches->size() > 1) sample /= std::sqrt(static_cast<double>(pitches->size()));
        }
        raw[i] = static_cast<float>(sample);
        if (!held)
            level[i] = static_cast<float>(Envelope(v, since, length) * EdgeFade(since, length));
        else
            level[i] = 1;
    }
    Filter(v.highpass, true, v.q, loops, rate, raw);
    Filter(v.lowpass, false, v.q, loops, rate, raw);
    const double gain = v.volume * kHeadroom;
    for (size_t i = 0; i < n; ++i) mix[first + i] += static_cast<float>(raw[i] * level[i] * gain);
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
    if (!(clip.length > 0 && clip.length <= kMaxLength)) {
        error = where + "a length of " + std::to_string(clip.length) + " seconds is outside 0.." +
                std::to_string(static_cast<int>(kMaxLength));
        return false;
    }
    Recipe r;
    if (!ReadRecipe(clip.recipe, clip.length, r, error)) {
        error = where + error;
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
    const bool loops =
        r.loop == 1 || (r.loop == -1 && std::all_of(r.voices.begin(), r.voices.end(),
                                                    [](const Voice& v) { return v.Held(); }));
    for (size_t i = 0; i < r.voices.size(); ++i)
        RenderVoice(r.voices[i], static_cast<uint32_t>(i) * 0x6d2b79f5u, loops, length, sampleRate,
                    out);

    float peak = 0;
    for (float s : out) peak = std::max(peak, std::abs(s));
    // Layers may add up past full scale; "peak" sets the level outright.
    double target = r.peak > 0 ? r.peak * kHeadroom : std::min<double>(peak, kHeadroom);
    const double scale = peak > 0 ? target / peak : 1;
    const double last = static_cast<double>(count - 1) / sampleRate;
    for (size_t i = 0; i < count; ++i) {
        double s = out[i] * scale;
        if (!loops) s *= EdgeFade(static_cast<double>(i) / sampleRate, last);
        out[i] = static_cast<float>(s);
    }
    return true;
}

std::string WavFromSamples(const std::vector<float>& samples, int freq) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string wav;
    wav.reserve(44 + dataBytes);
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) wav.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        wav.push_back(static_cast<char>(v & 0xff));
        wav.push_back(static_cast<char>(v >> 8));
    };
    wav += "RIFF";
    u32(36 + dataBytes);
    wav += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(freq));
    u32(static_cast<uint32_t>(freq) * 2);
    u16(2);
    u16(16);
    wav += "data";
    u32(dataBytes);
    for (float s : samples) {
        const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767));
        u16(static_cast<uint16_t>(v));
    }
    return wav;
}

}  // namespace vd::runtime::sdl
