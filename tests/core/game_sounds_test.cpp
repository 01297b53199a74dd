// The game's own sounds, as the data makes them: every clip slot filled, every clip clean,
// loops seamless, enemies under the player, music under the effects, no two effects alike.
// With VALDRENNE_CLIP_WAVS=DIR set, each clip is also written there as a WAV file and its
// measurements are printed, to look at and listen to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/reflect.h"
#include "runtime/backends/sdl/audio/clip_synth.h"
#include "runtime/data/assets.h"
#include "runtime/data/data_source.h"
#include "runtime/data/json_value.h"
#include "tests/support/game_fixture.h"

namespace vd {
namespace {

constexpr int kRate = 16000;

// Finds which fields of a type hold clips: it offers each field a name and watches which
// kind of asset the field asks for.
struct ProbeContext : LoadContext {
    mutable std::string kind;
    GameObject* ResolvePath(const std::string&) const override { return nullptr; }
    GameObject* ResolveTemplate(const std::string&, std::string& error) const override {
        error = "probe";
        return nullptr;
    }
    std::shared_ptr<void> ResolveAsset(const std::string& k, const std::string&,
                                       std::string& error) const override {
        kind = k;
        error = "probe";
        return nullptr;
    }
};

struct TypeSounds {
    std::set<std::string> clipFields;
    std::map<std::string, Value> defaults;  // volume fields' values on a new component
};

const TypeSounds& SoundsOf(const TypeInfo& type) {
    static std::map<std::string, TypeSounds> known;
    auto [it, fresh] = known.try_emplace(type.name);
    if (!fresh || !type.create) return it->second;
    auto component = type.create();
    ProbeContext probe;
    type.ForEachField(type.fromComponent(component.get()), [&](const FieldInfo& f, void* self) {
        // Only volumes are read: other getters may need the component to be on an object.
        if (f.name.ends_with("Vol") || f.name.ends_with("Volume"))
            it->second.defaults[f.name] = f.get(self);
        for (const Value& offer : {Value("probe"), Value(Value::Array{Value("probe")})}) {
            probe.kind.clear();
            f.set(self, offer, probe);
            if (probe.kind == AudioClip::kAssetKind) it->second.clipFields.insert(f.name);
        }
    });
    return it->second;
}

const std::set<std::string>& ClipFields(const TypeInfo& type) {
    return SoundsOf(type).clipFields;
}

// The volume a component plays a clip slot at: its volume field ("soundHit" has
// "soundHitVol", "soundShoot" "soundShootVolume", "soundAttack" "soundAttacksVol") as the
// data sets it or by default; -1 when the slot has none (the sound service's volumes are
// in its code).
double SlotVolume(const TypeInfo& type, const std::string& slot, const Value& fields) {
    for (const std::string& name : {slot + "Vol", slot + "Volume", slot + "sVol"}) {
        const Value* v = fields.isObject() ? fields.find(name) : nullptr;
        if (v && v->isNumber()) return v->asNumber();
        auto d = SoundsOf(type).defaults.find(name);
        if (d != SoundsOf(type).defaults.end() && d->second.isNumber()) return d->second.asNumber();
    }
    return -1;
}

// Every component entry of a data file (the members of "components" lists): its type and
// its fields.
void ForEachComponent(const Value& v,
                      const std::function<void(const std::string&, const Value&)>& fn) {
    if (v.isArray()) {
        for (const Value& e : v.asArray()) ForEachComponent(e, fn);
        return;
    }
    if (!v.isObject()) return;
    for (const auto& [key, member] : v.asObject()) {
        if (key == "components" && member.isArray()) {
            for (const Value& c : member.asArray()) {
                const Value* type = c.find("type");
                const Value* fields = c.find("fields");
                if (type && type->isString())
                    fn(type->asString(), fields ? *fields : Value::Object());
            }
        } else {
            ForEachComponent(member, fn);
        }
    }
}

std::vector<std::filesystem::path> DataFiles() {
    std::vector<std::filesystem::path> files;
    for (const char* dir : {"scenes", "templates"})
        for (const auto& e :
             std::filesystem::directory_iterator(std::filesystem::path(VALDRENNE_DATA_DIR) / dir))
            if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Clip names a field names: one, a list, or none.
std::vector<std::string> Named(const Value& v) {
    std::vector<std::string> out;
    if (v.isString()) out.push_back(v.asString());
    if (v.isArray())
        for (const Value& e : v.asArray())
            if (e.isString()) out.push_back(e.asString());
    return out;
}

// The types whose sounds are the enemies'.
bool EnemySide(const std::string& type) {
    static const std::set<std::string> kEnemy = {"Enemy",
                                                 "SmartEnemyGrounded",
                                                 "EnemyMeleeAttack",
                                                 "EnemyRangeAttack",
                                                 "EnemyThrowAttack",
                                                 "EnemyGrenade",
                                                 "SimpleProjectile"};
    return kEnemy.count(type) > 0;
}

struct Measure {
    float peak = 0;
    double rms = 0;          // over the whole clip
    double loudest = 0;      // RMS of the loudest 20 ms
    double loudestAt = 0;    // where that is, in seconds
    double centroid = 0;     // Hz: where the sound sits in the spectrum
    double edgeStep = 0;     // |last - first| sample
    double biggestStep = 0;  // between neighbouring samples inside the clip
};

Measure Analyse(const std::vector<float>& s) {
    Measure m;
    double sum = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        m.peak = std::max(m.peak, std::abs(s[i]));
        sum += double(s[i]) * s[i];
        if (i > 0) m.biggestStep = std::max<double>(m.biggestStep, std::abs(s[i] - s[i - 1]));
    }
    m.rms = std::sqrt(sum / s.size());
    m.edgeStep = std::abs(s.back() - s.front());
    const size_t window = kRate / 50;
    double run = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        run += double(s[i]) * s[i];
        if (i >= window) run -= double(s[i - window]) * s[i - window];
        const double r = std::sqrt(std::max(0.0, run) / window);
        if (r > m.loudest) {
            m.loudest = r;
            m.loudestAt = static_cast<double>(i) / kRate;
        }
    }
    // Spectrum of 2048 samples around the loudest moment, every 4th bin.
    const size_t n = std::min<size_t>(2048, s.size());
    const size_t from =
        std::min(s.size() - n, static_cast<size_t>(std::max(0.0, m.loudestAt * kRate - n / 2.0)));
    double weighted = 0, total = 0;
    for (size_t k = 1; k < n / 2; k += 4) {
        double re = 0, im = 0;
        for (size_t i = 0; i < n; ++i) {
            const double w = 2 * 3.14159265358979 * static_cast<double>(k * i) / n;
            re += s[from + i] * std::cos(w);
            im += s[from + i] * std::sin(w);
        }
        const double mag = std::sqrt(re * re + im * im);
        weighted += mag * k * kRate / n;
        total += mag;
    }
    m.centroid = total > 0 ? weighted / total : 0;
    return m;
}

struct GameClip {
    AudioClip clip;
    bool loops = false;
    std::vector<float> samples;
    Measure measure;
};

class GameSoundsTest : public test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        std::string error;
        ASSERT_TRUE(runtime::InstallDataSource(VALDRENNE_DATA_DIR, error)) << error;
    }

    // Every clip of the data, synthesised once for all tests.
    static const std::map<std::string, GameClip>& Clips() {
        static std::map<std::string, GameClip> clips = [] {
            std::map<std::string, GameClip> out;
            Value file;
            std::string error;
            EXPECT_TRUE(runtime::ParseJsonFile(VALDRENNE_DATA_DIR "/audio/clips.json", file, error))
                << error;
            const char* dump = std::getenv("VALDRENNE_CLIP_WAVS");
            for (const auto& [name, entry] : file.find("clips")->asObject()) {
                GameClip c;
                c.clip.name = name;
                c.clip.length = static_cast<float>(entry.find("length")->asNumber());
                c.clip.recipe = *entry.find("recipe");
                if (!runtime::sdl::ClipFile(c.clip).empty()) continue;
                const Value* loop = c.clip.recipe.find("loop");
                c.loops = loop && loop->asBool();
                EXPECT_TRUE(runtime::sdl::SynthesizeClip(c.clip, kRate, c.samples, error)) << error;
                if (c.samples.empty()) continue;
                c.measure = Analyse(c.samples);
                if (dump) {
                    std::ofstream(std::filesystem::path(dump) / (name + ".wav"), std::ios::binary)
                        << runtime::sdl::WavFromSamples(c.samples, kRate);
                    const Measure& m = c.measure;
                    std::printf(
                        "%-18s %5.2f s  peak %.2f  rms %.3f  loudest %.3f at %.2f s  centroid "
                        "%5.0f Hz  edge %.4f  step %.4f\n",
                        name.c_str(), c.clip.length, m.peak, m.rms, m.loudest, m.loudestAt,
                        m.centroid, m.edgeStep, m.biggestStep);
                }
                out.emplace(name, std::move(c));
            }
            return out;
        }();
        return clips;
    }

    // One use of a clip by a slot in the data.
    struct Use {
        std::string clip, where;
        double volume = -1;  // the slot's own volume, -1 when set in code
    };
    // Uses of clips by side: "music", "enemy", and "player" (the rest).
    static std::map<std::string, std::vector<Use>> UsesBySide() {
        std::map<std::string, std::vector<Use>> sides;
        for (const auto& path : DataFiles()) {
            Value data;
            std::string error;
            EXPECT_TRUE(runtime::ParseJsonFile(path.string(), data, error)) << error;
            ForEachComponent(data, [&](const std::string& type, const Value& fields) {
                const TypeInfo* info = Types::Find(type);
                if (!info || !fields.isObject()) return;
                for (const std::string& f : ClipFields(*info)) {
                    const Value* v = fields.find(f);
                    if (!v) continue;
                    const std::string side = f.starts_with("music") ? "music"
                                             : EnemySide(type)      ? "enemy"
                                                                    : "player";
                    for (const std::string& n : Named(*v))
                        sides[side].push_back({n, path.filename().string() + " " + type + "." + f,
                                               SlotVolume(*info, f, fields)});
                }
            });
        }
        return sides;
    }
};

TEST_F(GameSoundsTest, EveryClipSlotInDataNamesAClip) {
    ASSERT_GE(ClipFields(*Types::Find("SoundManager")).size(), 20u) << "the probe finds slots";
    ASSERT_EQ(ClipFields(*Types::Find("SmartEnemyGrounded")).count("soundDieBlow"), 1u)
        << "and those of base classes";
    // The home screen's sound service plays only the home theme, its jingle and the menus'
    // sounds, and the flow test scene only what its test needs; everywhere else every slot
    // is filled.
    const std::set<std::string> partialSoundServices = {"menu.json", "flow_test.json"};
    int slots = 0;
    for (const auto& path : DataFiles()) {
        SCOPED_TRACE(path.filename().string());
        Value data;
        std::string error;
        ASSERT_TRUE(runtime::ParseJsonFile(path.string(), data, error)) << error;
        ForEachComponent(data, [&](const std::string& type, const Value& fields) {
            const TypeInfo* info = Types::Find(type);
            ASSERT_NE(info, nullptr) << type;
            for (const std::string& f : ClipFields(*info)) {
                SCOPED_TRACE(type + "." + f);
                const Value* v = fields.isObject() ? fields.find(f) : nullptr;
                const bool partial =
                    type == "SoundManager" && partialSoundServices.count(path.filename());
                if (!v && partial) continue;
                ++slots;
                ASSERT_TRUE(v) << "the slot is empty";
                const auto names = Named(*v);
                EXPECT_FALSE(names.empty()) << "the slot is empty";
                for (const std::string& n : names)
                    EXPECT_TRUE(runtime::Assets::Get<AudioClip>(n, error)) << error;
            }
        });
    }
    EXPECT_GT(slots, 100);
}

TEST_F(GameSoundsTest, EveryClipIsCleanShortAndSeamlessWhereItLoops) {
    // Explosions and jingles ring longer than an effect; loops are as long as they are.
    const std::set<std::string> longSounds = {"explosion", "enemy_die_blow", "grenade_explosion",
                                              "victory",   "lose",           "home_jingle"};
    for (const auto& [name, c] : Clips()) {
        SCOPED_TRACE(name);
        const Measure& m = c.measure;
        EXPECT_LT(m.peak, 0.9f) << "below full scale";
        EXPECT_GT(m.peak, 0.2f) << "audible";
        if (c.loops) {
            EXPECT_LE(m.edgeStep, m.biggestStep) << "the end runs on into the start";
            EXPECT_GT(m.rms, 0.02) << "no silence in a loop";
            continue;
        }
        EXPECT_LT(std::abs(c.samples.front()), 0.01f) << "starts without a click";
        EXPECT_LT(std::abs(c.samples.back()), 0.01f) << "ends without a click";
        if (!longSounds.count(name)) {
            EXPECT_LT(c.clip.length, 0.5f) << "an effect is short";
        }
    }
}

TEST_F(GameSoundsTest, EnemiesAreQuieterThanThePlayerAndMusicSitsBelowEffects) {
    auto sides = UsesBySide();
    ASSERT_FALSE(sides["enemy"].empty());
    ASSERT_FALSE(sides["player"].empty());
    std::set<std::string> enemyClips, playerClips, music;
    for (const Use& u : sides["enemy"]) enemyClips.insert(u.clip);
    for (const Use& u : sides["player"]) playerClips.insert(u.clip);
    for (const Use& u : sides["music"]) music.insert(u.clip);
    EXPECT_EQ(music.size(), 5u) << "two battle themes, two boss themes, the home theme";
    for (const std::string& n : enemyClips)
        EXPECT_FALSE(playerClips.count(n)) << n << " is used by both sides";

    // As heard: the clip's peak at its slot's volume. The player's side counts its weapons
    // (the sound service's volumes are in its code).
    const Use* loudestEnemy = nullptr;
    const Use* quietestWeapon = nullptr;
    auto heard = [](const Use& u) { return Clips().at(u.clip).measure.peak * u.volume; };
    for (const Use& u : sides["enemy"]) {
        ASSERT_GE(u.volume, 0) << u.where << " has no volume";
        if (!loudestEnemy || heard(u) > heard(*loudestEnemy)) loudestEnemy = &u;
    }
    for (const Use& u : sides["player"])
        if (u.volume >= 0 && (!quietestWeapon || heard(u) < heard(*quietestWeapon)))
            quietestWeapon = &u;
    ASSERT_TRUE(quietestWeapon);
    EXPECT_LT(heard(*loudestEnemy), heard(*quietestWeapon))
        << loudestEnemy->where << " (" << loudestEnemy->clip << ") is as loud as "
        << quietestWeapon->where << " (" << quietestWeapon->clip << ")";

    // The music's average level, at the sound service's music volume, stays under every
    // weapon's sound at its loudest moment.
    const double musicVolume =
        SoundsOf(*Types::Find("SoundManager")).defaults.at("musicEnemyVolume").asNumber();
    for (const std::string& n : music) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(Clips().at(n).loops);
        for (const Use& u : sides["player"])
            if (u.volume >= 0 && !Clips().at(u.clip).loops) {
                EXPECT_LT(Clips().at(n).measure.rms * musicVolume,
                          Clips().at(u.clip).measure.loudest * u.volume)
                    << u.where << " (" << u.clip << ")";
            }
    }
}

TEST_F(GameSoundsTest, NoTwoEffectsSoundAlike) {
    // Alike: about as long, loudest at about the same moment, and sitting at about the same
    // place in the spectrum.
    std::vector<const GameClip*> effects;
    for (const auto& [name, c] : Clips())
        if (!c.loops) effects.push_back(&c);
    for (size_t i = 0; i < effects.size(); ++i) {
        for (size_t j = i + 1; j < effects.size(); ++j) {
            const GameClip& a = *effects[i];
            const GameClip& b = *effects[j];
            const bool length = std::abs(a.clip.length - b.clip.length) <
                                0.15 * std::max(a.clip.length, b.clip.length);
            const bool moment = std::abs(a.measure.loudestAt - b.measure.loudestAt) < 0.03;
            const bool centroid = std::abs(a.measure.centroid - b.measure.centroid) <
                                  0.12 * std::max(a.measure.centroid, b.measure.centroid);
            EXPECT_FALSE(length && moment && centroid)
                << a.clip.name << " and " << b.clip.name << " sound alike: centroids "
                << a.measure.centroid << " and " << b.measure.centroid << " Hz";
        }
    }
}

}  // namespace
}  // namespace vd
