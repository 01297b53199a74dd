/*
 * Exercises audio outputs, opening web addresses, the quit request, resetting device settings and
 * seeded random numbers, without real sound or a browser. Much of what the services do is visible
 * only as trace events, so the fixture records every event and Events() filters them by kind for
 * comparison. Audio positions advance with real time, whatever the game's time scale. Device
 * settings and the random stream are shared by the whole process, and Engine::Reset brings them
 * back to their defaults.
 */
#include <climits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/device.h"
#include "platform/time.h"
#include "platform/trace.h"
#include "tests/support/runtime_fixture.h"

namespace vd {

namespace {

// Collects the trace while a test runs. The listener captures this, so TearDown has to remove it
// before the fixture goes away.
class AudioDeviceTest : public test::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        traceId_ = Trace::AddListener([this](const Value& e) { events.push_back(e); });
    }
    void TearDown() override {
        Trace::RemoveListener(traceId_);
        RuntimeTest::TearDown();
    }

    // Makes a new object with an output whose clip has only a name and a length, which is enough
    // for position and trace checks.
    static AudioSource* NewOutput(float clipLength, bool loop) {
        auto* out = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        out->clip = std::make_shared<AudioClip>();
        out->clip->name = "tune";
        out->clip->length = clipLength;
        out->loop = loop;
        return out;
    }
    // Events called `ev`, as compact JSON without the time stamps.
    std::vector<std::string> Events(const std::string& ev) const {
        std::vector<std::string> out;
        for (const Value& e : events) {
            if (e.find("ev")->asString() != ev) continue;
            // Copies everything except the time stamps and the event's own name, so the expected
            // strings do not depend on the frame in which an event fell.
            Value rest = Value::Object();
            for (const auto& [k, v] : e.asObject())
                if (k != "t" && k != "frame" && k != "ev") rest.set(k, v);
            out.push_back(rest.dump());
        }
        return out;
    }

    std::vector<Value> events;

  private:
    int traceId_ = 0;
};

// ---- audio outputs ----

TEST_F(AudioDeviceTest, PlayPositionFollowsRealTimeToTheClipsEnd) {
    // A clip that does not loop stops at its end and its position goes back to 0, so 1.5 s into a
    // one-second clip reads 0. A looping one wraps: 2.25 s in, it stands at 0.25.
    struct Case {
        bool loop;
        double seconds;
        bool playing;
        float position;
    };
    // A one-second clip, with the game paused: sound runs on real time.
    const std::vector<Case> cases = {
        {false, 0.5, true, 0.5f},
        {false, 1.5, false, 0.0f},
        {true, 1.5, true, 0.5f},
        {true, 2.25, true, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.loop ? "looping, " : "once, ") + std::to_string(c.seconds) + " s");
        // Each row starts from a fresh engine, and the pause is set again after the reset so that
        // it holds for this row too.
        runtime::Engine::Get().Reset();
        Time::setTimeScale(0);
        AudioSource* out = NewOutput(1.0f, c.loop);
        out->Play();
        Seconds(c.seconds);
        EXPECT_EQ(out->isPlaying(), c.playing);
        EXPECT_NEAR(out->time(), c.position, 1e-3);
    }
}

// A paused output reports isPlaying false and isPaused true, and time spent paused does not count:
// 1 s before and 0.5 s after give 1.5. UnPause resumes from the kept place, whereas Play starts
// from 0 even out of a pause.
TEST_F(AudioDeviceTest, PauseKeepsThePlacePlayRestartsStopRewinds) {
    AudioSource* out = NewOutput(10.0f, false);
    out->Play();
    Seconds(1.0);
    out->Pause();
    EXPECT_FALSE(out->isPlaying());
    EXPECT_TRUE(out->isPaused());
    Seconds(1.0);
    EXPECT_NEAR(out->time(), 1.0f, 1e-3) << "paused: the position stands";
    out->UnPause();
    Seconds(0.5);
    EXPECT_TRUE(out->isPlaying());
    EXPECT_NEAR(out->time(), 1.5f, 1e-3) << "resumed from where it was";
    out->Pause();
    out->Play();
    EXPECT_TRUE(out->isPlaying()) << "Play also ends a pause";
    EXPECT_EQ(out->time(), 0.0f);
    Seconds(0.5);
    out->Stop();
    EXPECT_FALSE(out->isPlaying());
    EXPECT_EQ(out->time(), 0.0f);
}

TEST_F(AudioDeviceTest, PlayOnAwakeStartsWhenTheObjectWakes) {
    GameObject* go = GameObject::Create("Speaker");
    // Deactivated before the component is added, so waking waits until the clip and playOnAwake
    // are set; an object that was already active could wake too early to see them.
    go->SetActive(false);
    auto* out = go->AddComponent<AudioSource>();
    out->clip = std::make_shared<AudioClip>();
    out->playOnAwake = true;
    EXPECT_FALSE(out->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(out->isPlaying());
}

// An output without traceAs writes an "sfx" event for its one-shot, at the output's volume times
// the scale, 0.5 * 0.5 = 0.25, and none for Play. One traced as "music" writes an event for Play
// and for each change of mute, and its volume stays 0.5 while muted.
TEST_F(AudioDeviceTest, PlaysAreTracedByKindOfOutput) {
    AudioSource* sfx = NewOutput(1.0f, false);
    sfx->volume = 0.5f;
    sfx->Play();
    sfx->PlayOneShot(sfx->clip, 0.5f);
    sfx->PlayOneShot(nullptr);
    EXPECT_EQ(sfx->oneShotCount(), 1) << "an empty clip plays nothing";
    EXPECT_EQ(Events("sfx"), (std::vector<std::string>{R"({"clip":"tune","volume":0.25})"}));

    AudioSource* music = NewOutput(1.0f, true);
    music->traceAs = "music";
    music->volume = 0.5f;
    music->Play();
    music->setMute(true);
    music->setMute(false);
    EXPECT_EQ(Events("music"),
              (std::vector<std::string>{R"({"clip":"tune","volume":0.5,"muted":false})",
                                        R"({"clip":"tune","volume":0.5,"muted":true})",
                                        R"({"clip":"tune","volume":0.5,"muted":false})"}));
}

// One-shots wait in a queue that TakeOneShots hands over and empties. Each carries its final
// volume, fixed as output volume times scale, with a scale of 1 when none is given.
TEST_F(AudioDeviceTest, OneShotsWaitForTheBackendNewestKept) {
    AudioSource* sfx = NewOutput(1.0f, false);
    sfx->volume = 0.5f;
    auto other = std::make_shared<AudioClip>();
    other->name = "boom";
    sfx->PlayOneShot(sfx->clip, 0.5f);
    sfx->PlayOneShot(other);
    std::vector<OneShotPlay> taken = sfx->TakeOneShots();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[0].clip, sfx->clip);
    EXPECT_FLOAT_EQ(taken[0].volume, 0.25f) << "the output's volume x the scale";
    EXPECT_EQ(taken[1].clip, other);
    EXPECT_FLOAT_EQ(taken[1].volume, 0.5f);
    EXPECT_TRUE(sfx->TakeOneShots().empty()) << "taken once";

    // Headless nobody takes them: the queue stays bounded and keeps the newest.
    const int n = static_cast<int>(AudioSource::kMaxWaitingOneShots) + 5;
    // Five more than the queue can hold, the last with a different clip: the oldest fall out and
    // "boom" must be at the back.
    for (int i = 0; i < n; ++i) sfx->PlayOneShot(i == n - 1 ? other : sfx->clip);
    taken = sfx->TakeOneShots();
    EXPECT_EQ(taken.size(), AudioSource::kMaxWaitingOneShots);
    EXPECT_EQ(taken.back().clip, other);
    // oneShotCount goes on counting plays that were dropped or already taken, so it is these n
    // plus the first two; playCount below is separate and counts only Play.
    EXPECT_EQ(sfx->oneShotCount(), n + 2);

    EXPECT_EQ(sfx->playCount(), 0);
    sfx->Play();
    sfx->Play();
    EXPECT_EQ(sfx->playCount(), 2) << "a restart is a new play";
}

// ---- device services ----

TEST_F(AudioDeviceTest, OnlyPlainWebAddressesOpen) {
    struct Case {
        std::string address;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"https://example.com/game", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/?a=1&b=2", true},
        {"hTtP://x", true},
        {"", false},
        {"http://", false},
        {"https:/example.com", false},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {" https://example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n--flag", false},
        {"https://example.com/\t", false},
        {std::string("https://example.com/\0x", 22), false},
        {"https://example.com/\x7f", false},
    };
    // The row with a NUL gives its length of 22 because a plain C string would end at the NUL and
    // drop the part being tested.
    for (const Case& c : cases) {
        SCOPED_TRACE(Value(c.address).dump());
        // Emptied for each row so that an event from an earlier address cannot satisfy this one; a
        // refused address must leave no event at all.
        events.clear();
        EXPECT_EQ(Device::OpenURL(c.address), c.opens);
        std::vector<std::string> expected;
        if (c.opens) expected.push_back(Value::Object().set("address", c.address).dump());
        EXPECT_EQ(Events("url"), expected);
    }
}

// Quit only raises a flag and writes one event; the process runs on, and acting on the request is
// left to whoever reads the flag.
TEST_F(AudioDeviceTest, QuitIsRequestedAndTraced) {
    EXPECT_FALSE(Device::quitRequested());
    Device::Quit();
    EXPECT_TRUE(Device::quitRequested());
    EXPECT_EQ(Events("quit").size(), 1u);
}

TEST_F(AudioDeviceTest, ResetRestoresDeviceDefaults) {
    Device::setPlatform(RuntimePlatform::Android);
    Device::setLanguage("French");
    Device::setTargetFrameRate(30);
    Device::Quit();
    Random::Seed(99);
    runtime::Engine::Get().Reset();
    EXPECT_EQ(Device::platform(), RuntimePlatform::Desktop);
    EXPECT_EQ(Device::language(), "English");
    EXPECT_EQ(Device::targetFrameRate(), 60);
    EXPECT_FALSE(Device::quitRequested());
    // The seed cannot be read back, so the first five numbers after the reset are compared with
    // the first five after seeding with 0.
    std::vector<float> afterReset;
    for (int i = 0; i < 5; ++i) afterReset.push_back(Random::value());
    Random::Seed(0);
    std::vector<float> seedZero;
    for (int i = 0; i < 5; ++i) seedZero.push_back(Random::value());
    EXPECT_EQ(afterReset, seedZero) << "the default seed is 0";
}

// Float ranges, integer ranges and value() are drawn in turn, so the whole mixed sequence has to
// repeat for a seed, not just one kind of draw.
TEST_F(AudioDeviceTest, RandomNumbersRepeatForOneSeed) {
    auto draw = [](uint64_t seed) {
        Random::Seed(seed);
        std::vector<double> out;
        for (int i = 0; i < 20; ++i) {
            out.push_back(Random::Range(-3.0f, 8.0f));
            out.push_back(Random::Range(0, 1000));
            out.push_back(Random::value());
        }
        return out;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
}

TEST_F(AudioDeviceTest, IntegerRangesLeaveOutTheTop) {
    struct Case {
        int min, max;
        std::set<int> values;  // every value a run of draws must give, and only those
    };
    const std::vector<Case> cases = {
        {0, 3, {0, 1, 2}}, {-2, 1, {-2, -1, 0}}, {5, 6, {5}}, {5, 5, {5}}, {5, 2, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        std::set<int> seen;
        for (int i = 0; i < 200; ++i) seen.insert(Random::Range(c.min, c.max));
        EXPECT_EQ(seen, c.values);
    }
    // The distance between these ends is 2^32 - 1, which does not fit in an int, so the span has
    // to be computed in a wider or unsigned type.
    for (int i = 0; i < 200; ++i) {
        int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX) << "the widest range does not overflow";
    }
}

// Unlike the integer form, this one may return either end and accepts them in reverse order, so
// 3..1 gives numbers from 1 to 3. The tiny last range would show up rounding that steps past an
// end.
TEST_F(AudioDeviceTest, FloatRangesStayWithinBothEnds) {
    struct Case {
        float min, max;
    };
    const std::vector<Case> cases = {{0, 1}, {-5, 5}, {2, 2}, {3, 1}, {1e-7f, 2e-7f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
        for (int i = 0; i < 200; ++i) {
            float v = Random::Range(c.min, c.max);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    }
    for (int i = 0; i < 200; ++i) {
        float v = Random::value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

}  // namespace
}  // namespace vd
