/*
 * Checks the maker that synthesises queued audio clips on a worker thread and hands over each
 * result once. Clips enter through Queue, and Take returns the samples, reports that they are not
 * ready, or, when told the clip is needed now, gets them made before returning. The maker shares
 * ownership of clips while it holds them, which Stop and DropUnused bring to an end. Finished
 * samples are compared with a direct call to the synthesiser at the same rate.
 */
#include "runtime/backends/sdl/audio/clip_maker.h"

#include <gtest/gtest.h>

#include <memory>

#include "runtime/backends/sdl/audio/clip_synth.h"

namespace vd::runtime::sdl {
namespace {

constexpr int kRate = 8000;

// Builds a clip with a valid recipe; a test may alter the recipe, but only before queueing it,
// since the worker may read it from then on.
AudioClipRef Clip(const char* name, float length, const char* wave = "triangle") {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->length = length;
    clip->recipe = Value::Object().set("wave", wave).set("freq", 220).set("decay", 0.5);
    return clip;
}

std::vector<float> Direct(const AudioClip& clip) {
    std::vector<float> s;
    std::string error;
    EXPECT_TRUE(SynthesizeClip(clip, kRate, s, error)) << error;
    return s;
}

TEST(ClipMakerTest, QueuedClipsComeOutAsTheSynthesiserMakesThem) {
    ClipMaker maker;
    const auto a = Clip("a", 3), b = Clip("b", 0.5f, "saw"), c = Clip("c", 0.2f, "square");
    maker.Queue({a, b, c}, kRate);
    maker.Queue({b}, kRate);  // already queued: no second copy
    EXPECT_EQ(maker.Waiting(), 3u);
    // Taken in a different order from the queueing, so results must be found by clip and not by
    // position.
    for (const AudioClipRef& clip : {c, a, b}) {
        SCOPED_TRACE(clip->name);
        std::vector<float> s;
        std::string error;
        // Not needed now: made by the worker, or hurried to the front of its queue.
        ClipMaker::Result r = maker.Take(clip.get(), false, s, error);
        if (r == ClipMaker::Result::NotReady) r = maker.Take(clip.get(), true, s, error);
        ASSERT_EQ(r, ClipMaker::Result::Made) << error;
        EXPECT_EQ(s, Direct(*clip));
        EXPECT_FALSE(maker.Holds(clip.get())) << "taken once";
        EXPECT_EQ(maker.Take(clip.get(), true, s, error), ClipMaker::Result::NotQueued);
    }
    EXPECT_EQ(maker.Waiting(), 0u);
}

TEST(ClipMakerTest, BadRecipesFailNamingTheClipAndStrangersAreNotQueued) {
    ClipMaker maker;
    auto bad = Clip("screech", 1);
    bad->recipe.set("wave", "scream");
    maker.Queue({bad}, kRate);
    std::vector<float> s;
    std::string error;
    // Queue accepts a bad recipe without complaint; the failure and its message come out of Take.
    EXPECT_EQ(maker.Take(bad.get(), true, s, error), ClipMaker::Result::Failed);
    EXPECT_NE(error.find("clip \"screech\": \"wave\" must be"), std::string::npos) << error;
    const auto stranger = Clip("stranger", 1);
    EXPECT_EQ(maker.Take(stranger.get(), true, s, error), ClipMaker::Result::NotQueued);
}

TEST(ClipMakerTest, StopForgetsEverythingAndTheMakerStartsAgain) {
    ClipMaker maker;
    const auto a = Clip("a", 2), b = Clip("b", 2);
    maker.Queue({a, b}, kRate);
    maker.Stop();
    EXPECT_EQ(maker.Waiting(), 0u);
    // One reference left, the test's own, shows that neither the queue nor the worker still holds
    // the clip.
    EXPECT_EQ(a.use_count(), 1) << "clips are let go";
    maker.Queue({b}, kRate);
    std::vector<float> s;
    std::string error;
    ASSERT_EQ(maker.Take(b.get(), true, s, error), ClipMaker::Result::Made) << error;
    EXPECT_EQ(s, Direct(*b));
}

TEST(ClipMakerTest, ClipsNobodyElseHoldsAreDropped) {
    ClipMaker maker;
    // The worker is busy with the long clip first, so the short ones wait in the queue.
    auto busy = Clip("busy", 120), kept = Clip("kept", 1), dropped = Clip("dropped", 1);
    maker.Queue({busy, kept, dropped}, kRate);
    // The bare address serves only as a lookup key; after DropUnused the clip may be gone, so it
    // must not be dereferenced.
    const AudioClip* droppedKey = dropped.get();
    dropped.reset();
    maker.DropUnused();
    EXPECT_TRUE(maker.Holds(kept.get()));
    EXPECT_FALSE(maker.Holds(droppedKey));
    maker.Stop();
}

}  // namespace
}  // namespace vd::runtime::sdl
