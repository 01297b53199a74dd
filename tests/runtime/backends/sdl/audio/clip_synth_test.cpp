#include "runtime/backends/sdl/audio/clip_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "runtime/data/json_value.h"

namespace vd::runtime::sdl {
namespace {

constexpr int kRate = 8000;

AudioClip Clip(float length, const char* recipe) {
    AudioClip clip;
    clip.name = "test";
    clip.length = length;
    std::string error;
    EXPECT_TRUE(ParseJson(recipe, clip.recipe, error)) << error;
    return clip;
}

// Sign changes in [from, to) seconds: twice the frequency for a tone.
int Crossings(const std::vector<float>& s, double from, double to) {
    int n = 0;
    const size_t a = static_cast<size_t>(from * kRate), b = static_cast<size_t>(to * kRate);
    for (size_t i = a + 1; i < b && i < s.size(); ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    return n;
}

float Peak(const std::vector<float>& s, double from = 0, double to = 1e9) {
    float peak = 0;
    const size_t a = static_cast<size_t>(from * kRate);
    const size_t b = std::min(s.size(), static_cast<size_t>(to * kRate));
    for (size_t i = a; i < b; ++i) peak = std::max(peak, std::abs(s[i]));
    return peak;
}

TEST(ClipSynthTest, TonesHaveTheirPitchLevelAndLength) {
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
        const float wrap = std::abs(s.front() - s.back());
        EXPECT_LE(wrap, BiggestStep(s) + 1e-6f) << "the end runs on into the start";
        EXPECT_LT(Peak(s), 0.9f) << "below full scale";
        const std::string r = recipe;
        if (r.find("notes") == std::string::npos && r.find("noise") == std::string::npos) {
            // No dip in level either side of the loop point (notes fade at their edges).
            EXPECT_GT(Peak(s, 0, 0.005), Peak(s) / 2);
            EXPECT_GT(Peak(s, 0.932), Peak(s) / 2);
        }
    }
}

TEST(ClipSynthTest, DecayingClipsHaveSilentEdgesAndEndInSilence) {
    std::vector<float> s;
    std::string error;
    ASSERT_TRUE(SynthesizeClip(
        Clip(0.5f, R"({"wave": "square", "freq": 440, "volume": 1, "decay": 2})"), kRate, s, error))
        << error;
    EXPECT_LT(std::abs(s.front()), 0.01f);
    EXPECT_LT(std::abs(s.back()), 0.01f);
    EXPECT_LT(Peak(s, 0, 0.001), 0.3f) << "a square wave starts with a fade, not a step";
    EXPECT_LT(Peak(s), 0.9f) << "full volume peaks below full scale";
    EXPECT_GT(Peak(s), 0.85f);

    ASSERT_TRUE(
        SynthesizeClip(Clip(1, R"({"wave": "saw", "freq": 200, "decay": 0.3})"), kRate, s, error))
        << error;
    EXPECT_GT(Peak(s, 0, 0.05), 0.4f);
    EXPECT_LT(Peak(s, 0.2, 0.3), Peak(s, 0, 0.1) / 4) << "fading";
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
    EXPECT_GT(Crossings(s, 0, 1), 50) << "noise moves";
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
        if (!ClipFile(clip).empty()) continue;
        std::vector<float> s;
        ASSERT_TRUE(SynthesizeClip(clip, kRate, s, error)) << error;
        EXPECT_GT(Peak(s), 0.05f) << "audible";
        EXPECT_LT(Peak(s), 0.9f);
        ++count;
    }
    EXPECT_GT(count, 0);
}

TEST(ClipSynthTest, BadRecipesAreErrorsNamingTheClipAndMember) {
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
        {1, R"({"notes": [440, "a"], "step": 0.1})", "\"notes\" must be a number"},
        {1, R"({"notes": [440]})", "\"notes\" need a \"step\""},
        {1, R"({"step": 0.1})", "\"step\" without \"notes\""},
        {1, R"({"decay": 0})", "\"decay\" must be a number"},
        {1, R"({"volume": 2})", "\"volume\" must be a number from 0"},
        {1, R"({"pitch": 3})", "unknown recipe member \"pitch\""},
        {1, R"({"file": "a.ogg", "freq": 3})", "\"file\" cannot be mixed"},
        {1, R"([1])", "the recipe must be an object"},
        {0, R"({})", "a length of 0"},
        {1e6f, R"({})", "a length of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recipe);
        std::vector<float> s;
        std::string error;
        EXPECT_FALSE(SynthesizeClip(Clip(c.length, c.recipe), kRate, s, error));
        EXPECT_EQ(error.rfind("clip \"test\": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace vd::runtime::sdl
