/*
 * Renders sound recipes written as JSON text and judges the samples by measurement, not by
 * comparison with stored audio. Most tests build a clip from a literal, synthesise it into a
 * vector of floats and reduce that vector to a few numbers: sign changes for pitch, peaks for
 * level and envelope, steps for clicks, and spectral measures for chords and filters. Time windows
 * are given in seconds and become sample indices through one shared rate. The tests share no
 * state. The last one turns the path round and checks the text of the errors that bad recipes
 * give.
 */
#include "runtime/backends/sdl/audio/clip_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "runtime/data/json_value.h"

namespace vd::runtime::sdl {
namespace {

// Serves both as the rate asked of the synthesiser and as the factor from seconds to indices in
// the helpers, so the two must stay one constant. At 8000 samples a second, 1 ms is 8 samples and
// no frequency above 4000 Hz can be represented.
constexpr int kRate = 8000;

// The fixed name "test" matters: the test of bad recipes looks for it at the front of each error.
AudioClip Clip(float length, const char* recipe) {
    AudioClip clip;
    clip.name = "test";
    clip.length = length;
    std::string error;
    // A fatal ASSERT needs a function returning void, so a literal that does not parse is only
    // recorded as a failure here and the clip is still returned.
    EXPECT_TRUE(ParseJson(recipe, clip.recipe, error)) << error;
    return clip;
}

// Sign changes in [from, to) seconds: twice the frequency for a tone.
int Crossings(const std::vector<float>& s, double from, double to) {
    int n = 0;
    // Counting starts with the pair (a, a + 1), so a change across the window's left edge is not
    // counted. Zero counts as positive, which gives silence no crossings at all.
    const size_t a = static_cast<size_t>(from * kRate), b = static_cast<size_t>(to * kRate);
    for (size_t i = a + 1; i < b && i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    return n;
}

// The default end of 1e9 s is cut to the vector's size, so leaving it out means "to the end". A
// window that starts past the end gives 0, just as silence does.
float Peak(const std::vector<float>& s, double from = 0, double to = 1e9) {
    float peak = 0;
    const size_t a = static_cast<size_t>(from * kRate);
    const size_t b = std::min(s.size(), static_cast<size_t>(to * kRate));
    for (size_t i = a; i < b; ++i) peak = std::max(peak, std::abs(s[i]));
    return peak;
}

TEST(ClipSynthTest, TonesHaveTheirPitchLevelAndLength) {
    // Expected counts are twice the frequency times the window: 300 Hz for 0.25 s is 75 cycles, so
    // 150 crossings. The last row starts at 0.5 s, where the two-note melody has come round to its
    // 100 Hz note.
    struct Case {
        const char* recipe;
        double from, to;  // seconds of a 1 s clip to count in
        int crossings;    // expected, +-3
    } cases[] = {
        {R"({"wave": "sine", "freq": 100})", 0, 1, 200},
        {R"({"wave": "square", "freq": 100})", 0, 1, 200},
        {R"({"wave": "triangle", "freq": 250})", 0, 1, 500},
        {R"({"wave": "saw", "freq": 50})", 0, 1, 100},
        // A glide from 100 to 300 Hz averages 200 Hz.
        {R"({"wave": "sine", "freq": 100, "slide": 200})", 0, 1, 400},
        // Each note holds for its step, and the melody repeats.
        {R"({"wave": "sine", "notes": [100, 300], "step": 0.25})", 0, 0.25, 50},
        {R"({"wave": "sine", "notes": [100, 300], "step": 0.25})", 0.25, 0.5, 150},
        {R"({"wave": "sine", "notes": [100, 300], "step": 0.25})", 0.5, 0.75, 50},
    };
    for (const Case& c : cases) {
        // Three rows share one recipe, so the trace needs the window's start to tell them apart.
        SCOPED_TRACE(std::string(c.recipe) + " from " + std::to_string(c.from));
        std::vector<float> s;
        std::string error;
        ASSERT_TRUE(SynthesizeClip(Clip(1, c.recipe), kRate, s, error)) << error;
        EXPECT_EQ(s.size(), static_cast<size_t>(kRate));
        EXPECT_NEAR(Crossings(s, c.from, c.to), c.crossings, 3);
        // Default volume 0.7, and never at full scale.
        EXPECT_GT(Peak(s), 0.5f);
        EXPECT_LT(Peak(s), 0.7f);
    }
}

// The biggest step between neighbouring samples: a click is a step bigger than the wave makes.
float BiggestStep(const std::vector<float>& s) {
    // Gives a yardstick taken from the clip itself: small for a sine, the height of its own edge
    // for a square or saw. Fewer than two samples give 0.
    float step = 0;
    for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::abs(s[i] - s[i - 1]));
    return step;
}

TEST(ClipSynthTest, SustainedClipsLoopWithoutAJump) {
    for (const char* recipe :
         {R"({"wave": "sine", "freq": 440, "volume": 1})", R"({"wave": "square", "freq": 97})",
          R"({"wave": "triangle", "freq": 61, "slide": -20})",
          R"({"wave": "noise", "freq": 400, "volume": 0.3})",
          R"({"wave": "saw", "freq": 123, "slide": 50})",
          R"({"wave": "triangle", "notes": [262, 330], "step": 0.3})"}) {
        SCOPED_TRACE(recipe);
        std::vector<float> s;
        std::string error;
        // 0.937 s: no whole number of cycles at any of these pitches.
        ASSERT_TRUE(SynthesizeClip(Clip(0.937f, recipe), kRate, s, error)) << error;
        // In a loop the last sample is followed by the first, so this is the one step that
        // BiggestStep does not see. A 440 Hz tone makes 412.28 cycles in 0.937 s; cut off plainly,
        // it would stop over a quarter into a cycle.
        const float wrap = std::abs(s.front() - s.back());
        EXPECT_LE(wrap, BiggestStep(s) + 1e-6f) << "the end runs on into the start";
        EXPECT_LT(Peak(s), 0.9f) << "below full scale";
        const std::string r = recipe;
        // Noise is left out too: 5 ms is only 40 random samples, whose peak says little about the
        // level. For the tones it is enough, as even at 61 Hz it spans 0.3 of a cycle, more than
        // the quarter a triangle takes from zero to its crest.
        if (r.find("notes") == std::string::npos && r.find("noise") == std::string::npos) {
            // No dip in level either side of the loop point (notes fade at their edges).
            EXPECT_GT(Peak(s, 0, 0.005), Peak(s) / 2);
            EXPECT_GT(Peak(s, 0.932), Peak(s) / 2);
        }
    }
}

TEST(ClipSynthTest, DecayingClipsHaveSilentEdgesAndEndInSilence) {
    // One vector goes through all four calls, so each call has to replace what the last one left;
    // the windows that start at 0 would otherwise measure old samples.
    std::vector<float> s;
    std::string error;
    ASSERT_TRUE(SynthesizeClip(
        Clip(0.5f, R"({"wave": "square", "freq": 440, "volume": 1, "decay": 2})"), kRate, s, error))
        << error;
    // The 2 s decay outlasts the 0.5 s clip, so the decay alone would not have reached silence by
    // the last sample.
    EXPECT_LT(std::abs(s.front()), 0.01f);
    EXPECT_LT(std::abs(s.back()), 0.01f);
    // The window is 8 samples, and half a cycle at 440 Hz is about 9, so an unfaded square would
    // stand at full level all through it.
    EXPECT_LT(Peak(s, 0, 0.001), 0.3f) << "a square wave starts with a fade, not a step";
    EXPECT_LT(Peak(s), 0.9f) << "full volume peaks below full scale";
    EXPECT_GT(Peak(s), 0.85f);

    ASSERT_TRUE(
        SynthesizeClip(Clip(1, R"({"wave": "saw", "freq": 200, "decay": 0.3})"), kRate, s, error))
        << error;
    EXPECT_GT(Peak(s, 0, 0.05), 0.4f);
    EXPECT_LT(Peak(s, 0.2, 0.3), Peak(s, 0, 0.1) / 4) << "fading";
    // Samples must be exactly zero here, not merely quiet. Starting at 0.31 s leaves 10 ms after
    // the 0.3 s decay.
    EXPECT_EQ(Peak(s, 0.31), 0.0f) << "silent after the decay";

    // With notes each note decays from its own start.
    ASSERT_TRUE(SynthesizeClip(
        Clip(1, R"({"wave": "triangle", "notes": [400, 500], "step": 0.5, "decay": 0.2})"), kRate,
        s, error))
        << error;
    EXPECT_EQ(Peak(s, 0.21, 0.5), 0.0f);
    EXPECT_GT(Peak(s, 0.5, 0.55), 0.4f) << "the second note sounds again";

    ASSERT_TRUE(SynthesizeClip(Clip(1, R"({"wave": "noise", "freq": 300, "volume": 0.5})"), kRate,
                               s, error))
        << error;
    EXPECT_GT(Peak(s), 0.2f);
    EXPECT_LT(Peak(s), 0.45f);
    // Random samples have no exact count, so the bound only rules out a value that stands still or
    // barely changes.
    EXPECT_GT(Crossings(s, 0, 1), 50) << "noise moves";
}

// Strength of one frequency in [from, to) seconds (a single DFT bin), relative to the span's RMS.
double Strength(const std::vector<float>& s, double hz, double from, double to) {
    const size_t a = static_cast<size_t>(from * kRate);
    const size_t b = std::min(s.size(), static_cast<size_t>(to * kRate));
    double re = 0, im = 0, energy = 0;
    for (size_t i = a; i < b; ++i) {
        // The phase runs from the start of the clip, not of the window. That only rotates (re, im)
        // and leaves its length, the value used, as it is.
        const double w = 2 * 3.14159265358979 * hz * static_cast<double>(i) / kRate;
        re += s[i] * std::cos(w);
        im += s[i] * std::sin(w);
        energy += s[i] * s[i];
    }
    // Silence would divide zero by zero. This also catches a window past the end, before b - a
    // could wrap round.
    if (energy == 0) return 0;
    // For a sine of amplitude A over N samples the numerator is A * N / 2 and the energy A * A * N
    // / 2, so the divisor is A * N / 2 as well.
    return std::sqrt(re * re + im * im) / std::sqrt(energy * static_cast<double>(b - a) / 2);
}

// Centre of mass of the spectrum in Hz over the first 4096 samples: where the sound sits.
double Centroid(const std::vector<float>& s) {
    const size_t n = std::min<size_t>(4096, s.size());
    double weighted = 0, total = 0;
    // Bin 0 is skipped because a constant offset has no pitch, and n / 2 is half the sample rate.
    // Taking every fourth bin keeps this plain double loop to 512 x 4096 steps.
    for (size_t k = 1; k < n / 2; k += 4) {
        double re = 0, im = 0;
        for (size_t i = 0; i < n; ++i) {
            const double w = 2 * 3.14159265358979 * static_cast<double>(k * i) / n;
            re += s[i] * std::cos(w);
            im += s[i] * std::sin(w);
        }
        const double mag = std::sqrt(re * re + im * im);
        // Bin k stands for k * kRate / n Hz: with 4096 samples, bin 513 is about 1002 Hz.
        weighted += mag * k * kRate / n;
        total += mag;
    }
    return total > 0 ? weighted / total : 0;
}

// For recipes that are expected to work. A failure is recorded without ending the test, so the
// checks on the returned samples still run.
std::vector<float> Make(float length, const char* recipe) {
    std::vector<float> s;
    std::string error;
    EXPECT_TRUE(SynthesizeClip(Clip(length, recipe), kRate, s, error)) << error;
    return s;
}

TEST(ClipSynthTest, MelodiesReadNoteNamesChordsHoldsAndRests) {
    // A4 held over two steps, then two rests.
    auto s = Make(1, R"({"wave": "sine", "notes": ["A4", "-", ".", null], "step": 0.25})");
    // A4 is 440 Hz, and half a second of it is 220 cycles.
    EXPECT_NEAR(Crossings(s, 0, 0.5), 440, 3);
    EXPECT_GT(Peak(s, 0.245, 0.255), 0.5f) << "a held note does not fade between its steps";
    EXPECT_EQ(Peak(s, 0.5), 0.0f) << "rests are silent";

    // A chord sounds each of its pitches and nothing between them.
    s = Make(1, R"({"wave": "sine", "notes": [["C4", "E4", "G4"]], "step": 1})");
    // Three equal tones score about 0.58 each, so 0.4 leaves room for uneven levels while a
    // missing pitch still fails.
    for (double hz : {261.63, 329.63, 392.0}) EXPECT_GT(Strength(s, hz, 0, 1), 0.4) << hz;
    EXPECT_LT(Strength(s, 300, 0, 1), 0.05);
    EXPECT_LT(Peak(s), 0.9f);

    // "x" is the voice's own pitch, and a slide bends each hit afresh: a falling kick.
    s = Make(1, R"({"wave": "sine", "freq": 200, "slide": -150, "sweep": 0.1,
                    "notes": ["x", "."], "step": 0.25, "decay": 0.2})");
    // The pitch drops from 200 Hz towards 50 Hz. A 50 ms window holds 20 crossings at 200 Hz and 5
    // at 50 Hz, so a factor of two tells the start from the end.
    EXPECT_GT(Crossings(s, 0, 0.05), 2 * Crossings(s, 0.15, 0.2));
    // Two steps of 0.25 s make the pattern repeat at 0.5 s. Both windows lie within the 0.2 s
    // decay of that second hit.
    EXPECT_GT(Crossings(s, 0.5, 0.55), 2 * Crossings(s, 0.65, 0.7)) << "the second hit falls too";
}

TEST(ClipSynthTest, EnvelopesRiseFallHoldAndRelease) {
    // On the 1 s clip the stages run one after another: up until 0.2 s, down to half by 0.4 s,
    // level until 0.8 s, then the release. Each window below sits inside one stage or around its
    // turning point.
    auto s = Make(1, R"({"wave": "sine", "freq": 200, "attack": 0.2, "decay": 0.2,
                         "sustain": 0.5, "release": 0.2})");
    EXPECT_LT(Peak(s, 0, 0.05), Peak(s, 0.15, 0.2) / 2) << "rises";
    EXPECT_GT(Peak(s, 0.18, 0.22), 0.55f) << "reaches full level";
    EXPECT_NEAR(Peak(s, 0.5, 0.7), Peak(s, 0.18, 0.22) / 2, 0.03) << "holds at the sustain";
    EXPECT_LT(Peak(s, 0.9, 0.95), Peak(s, 0.5, 0.7) / 2) << "releases";
    EXPECT_LT(std::abs(s.back()), 0.01f);

    // Per note, each note rises again.
    s = Make(1, R"({"wave": "sine", "notes": [300, 400], "step": 0.5, "attack": 0.1})");
    // The first 20 ms of the second note are a fifth of its 0.1 s attack.
    EXPECT_LT(Peak(s, 0.5, 0.52), Peak(s, 0.6, 0.7) / 2);
}

TEST(ClipSynthTest, FiltersMoveWhereTheSoundSits) {
    const double open = Centroid(Make(1, R"({"wave": "noise", "freq": 8000})"));
    const double low = Centroid(Make(1, R"({"wave": "noise", "freq": 8000, "lowpass": 400})"));
    const double high = Centroid(Make(1, R"({"wave": "noise", "freq": 8000, "highpass": 2500})"));
    // Both bounds are relative to the unfiltered noise. The centroid cannot pass 4000 Hz, half the
    // sample rate, so a highpass has less room to move it than a lowpass, hence 1.2 against a
    // half.
    EXPECT_LT(low, open / 2);
    EXPECT_GT(high, open * 1.2);
    // A sweep from open to closed darkens the end.
    auto s = Make(1, R"({"wave": "saw", "freq": 110, "lowpass": [3000, 150]})");
    // 1100 Hz is the tenth harmonic of the 110 Hz saw, under the first cutoff and far over the
    // last. Strength is relative to each window's own level, so a clip that merely got quieter
    // would not pass.
    EXPECT_GT(Strength(s, 1100, 0, 0.2), 4 * Strength(s, 1100, 0.8, 1));
}

TEST(ClipSynthTest, LayersMixAtTheirTimesAndStayBelowFullScale) {
    auto s = Make(1, R"({"layers": [{"wave": "sine", "freq": 300},
                                     {"wave": "sine", "freq": 700, "start": 0.5}]})");
    EXPECT_LT(Strength(s, 700, 0.1, 0.45), 0.05) << "the second layer waits for its start";
    EXPECT_GT(Strength(s, 700, 0.55, 0.95), 0.4);
    EXPECT_GT(Strength(s, 300, 0.55, 0.95), 0.4);

    // Four loud layers in step would reach 3.5 times full scale.
    const char* loud =
        R"({"layers": [{"volume": 1}, {"volume": 1}, {"volume": 1}, {"volume": 1}]})";
    s = Make(0.5f, loud);
    EXPECT_LT(Peak(s), 0.9f);
    // With the bound above, this wants the mix brought just under full scale and no lower, the
    // same band as a single voice at volume 1.
    EXPECT_GT(Peak(s), 0.85f);
    s = Make(0.5f, R"({"wave": "square", "decay": 0.4, "peak": 0.5})");
    // 0.445 is 0.5 x 0.89, and 0.89 lies in the band from 0.85 to 0.9 that full volume reaches.
    EXPECT_NEAR(Peak(s), 0.445f, 0.01f) << "\"peak\" sets the level";
}

TEST(ClipSynthTest, LoopsOfMelodiesAndFilteredTonesRunOnIntoTheirStart) {
    // A loop must hold each melody a whole number of times. In 2 s the four 0.25 s notes fit twice
    // and the two 0.125 s steps eight times. Filters add a difficulty of their own, since their
    // output depends on the samples before it.
    for (const char* recipe : {
             R"({"loop": true, "layers": [
                 {"wave": "saw", "notes": ["A2", "-", "C3", "E3"], "step": 0.25, "lowpass": 900},
                 {"wave": "noise", "freq": 3000, "highpass": 2000, "notes": ["x", "."], "step": 0.125,
                  "decay": 0.05},
                 {"wave": "triangle", "freq": 110, "lowpass": 300, "q": 4, "volume": 0.3}]})",
             R"({"wave": "noise", "freq": 2500, "lowpass": 700, "volume": 0.4})",
             R"({"wave": "saw", "freq": 97, "lowpass": 400, "q": 3})",
         }) {
        SCOPED_TRACE(recipe);
        auto s = Make(2, recipe);
        EXPECT_LE(std::abs(s.front() - s.back()), BiggestStep(s) + 1e-6f);
        EXPECT_LT(Peak(s), 0.9f);
        EXPECT_GT(Peak(s, 1.99), 0.01f) << "no fade to silence at the loop point";
    }
}

TEST(ClipSynthTest, EveryClipOfTheGameSynthesises) {
    Value file;
    std::string error;
    ASSERT_TRUE(ParseJsonFile(VALDRENNE_DATA_DIR "/audio/clips.json", file, error)) << error;
    int count = 0;
    for (const auto& [name, entry] : file.find("clips")->asObject()) {
        SCOPED_TRACE(name);
        AudioClip clip;
        clip.name = name;
        clip.length = static_cast<float>(entry.find("length")->asNumber());
        clip.recipe = *entry.find("recipe");
        // A clip that names a sound file has no recipe to synthesise.
        if (!ClipFile(clip).empty()) continue;
        std::vector<float> s;
        ASSERT_TRUE(SynthesizeClip(clip, kRate, s, error)) << error;
        EXPECT_GT(Peak(s), 0.05f) << "audible";
        EXPECT_LT(Peak(s), 0.9f);
        ++count;
    }
    // Without this the test would pass even if the loop had skipped every clip.
    EXPECT_GT(count, 0);
}

TEST(ClipSynthTest, BadRecipesAreErrorsNamingTheClipAndMember) {
    // The error is a fragment to be found anywhere in the message. Layers and notes are counted
    // from 1 in it. The voice-seconds row has 14 layers of 100 s, so 1400; the melody row has 3
    // notes of 0.25 s, and 0.75 s does not divide the 1 s loop.
    struct Case {
        float length;
        const char* recipe;
        const char* error;
    } cases[] = {
        {1, R"({"wave": "sqare"})", "\"wave\" must be sine, square, triangle, saw or noise"},
        {1, R"({"wave": 3})", "\"wave\" must be"},
        {1, R"({"freq": -5})", "\"freq\" must be a number from 1"},
        {1, R"({"freq": "high"})", "\"freq\" must be a number"},
        {1, R"({"notes": []})", "\"notes\" must be a list"},
        {1, R"({"notes": [440, "a"], "step": 0.1})", "\"a\" is not a note"},
        {1, R"({"notes": [440, true], "step": 0.1})", "\"notes\" must be a number"},
        {1, R"({"notes": [440]})", "\"notes\" need a \"step\""},
        {1, R"({"step": 0.1})", "\"step\" without \"notes\""},
        {1, R"({"decay": 0})", "\"decay\" must be a number"},
        {1, R"({"volume": 2})", "\"volume\" must be a number from 0"},
        {1, R"({"pitch": 3})", "unknown recipe member \"pitch\""},
        {1, R"({"file": "a.ogg", "freq": 3})", "\"file\" cannot be mixed"},
        {1, R"([1])", "the recipe must be an object"},
        {0, R"({})", "a length of 0"},
        {1e6f, R"({})", "a length of"},
        {1, R"({"layers": []})", "\"layers\" must be a list of 1 to 16"},
        {1, R"({"layers": [{"wave": "sine"}, {"wave": "tuba"}]})", "layer 2: \"wave\" must be"},
        {1, R"({"layers": [{}], "volume": 0.5})", "\"volume\" belongs in a layer"},
        {1, R"({"notes": ["H4"], "step": 0.1})", "\"H4\" is not a note"},
        {1, R"({"notes": ["-", "A4"], "step": 0.1})", "a \"-\" must follow a note, at entry 1"},
        {1, R"({"notes": [".", "-"], "step": 0.1})", "a \"-\" must follow a note, at entry 2"},
        {1, R"({"notes": [[]], "step": 0.1})", "a chord holds 1 to 8"},
        {1, R"({"sustain": 0.5})", "\"sustain\" needs a \"decay\""},
        {1, R"({"lowpass": [100]})", "\"lowpass\" must be a cutoff"},
        {1, R"({"highpass": 5})", "\"highpass\" must be a number from 10"},
        {1, R"({"start": 1.5})", "\"start\" of 1.5"},
        {1, R"({"peak": 0})", "\"peak\" must be a number"},
        {1, R"({"loop": "yes"})", "\"loop\" must be true or false"},
        {1, R"({"loop": true, "notes": [440, 550, 660], "step": 0.25})",
         "a loop must hold its melody a whole number of times: 3 notes"},
        {100, R"({"layers": [{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}]})",
         "1400 voice-seconds of sound, more than 1200"},
        {1, R"({"loop": true, "layers": [{}, {"decay": 0.5}]})",
         "layer 2: a loop holds only held tones and melodies"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        std::vector<float> s;
        std::string error;
        EXPECT_FALSE(SynthesizeClip(Clip(c.length, c.recipe), kRate, s, error));
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for a prefix.
        EXPECT_EQ(error.rfind("clip \"test\": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace vd::runtime::sdl
