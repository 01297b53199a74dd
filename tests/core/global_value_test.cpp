/*
 * Checks the class-wide game values: the plain statics with the values they hold at process start,
 * and the accessors that keep a value in Store under a fixed key. The table tests write through an
 * accessor and read the key through Store, then write the key and read through the accessor, so a
 * getter and setter that agree on a wrong key still fail. The last test takes another road: it
 * feeds a short JSON script to the headless driver and checks the printed output and the static
 * that the script changed.
 */
#include "core/global_value.h"

#include <sstream>
#include <string>
#include <vector>

#include "platform/store.h"
#include "runtime/backends/headless/driver.h"
#include "tests/support/game_fixture.h"

namespace vd {

namespace {

// Read before any test runs: the values a fresh process starts with.
const int kLevelPlayingAtStart = GlobalValue::levelPlaying;
const int kFinishGameAtLevelAtStart = GlobalValue::finishGameAtLevel;
const bool kFirstOpenMainMenuAtStart = GlobalValue::isFirstOpenMainMenu;

using GlobalValueTest = test::GameTest;

TEST_F(GlobalValueTest, ProcessValuesStartAtTheirDefaults) {
    // The captured constants are compared, not the live statics: the driver test below sets
    // levelPlaying to 7, so a live read could depend on test order.
    EXPECT_EQ(kLevelPlayingAtStart, 1);
    EXPECT_EQ(kFinishGameAtLevelAtStart, 70);
    EXPECT_TRUE(kFirstOpenMainMenuAtStart);
}

// Saves from earlier versions name these keys, so both the key and the default matter.
TEST_F(GlobalValueTest, IntegerPropertiesUseTheirKeysAndDefaults) {
    struct Case {
        const char* key;
        int def;
        // Getter and setter share one name in GlobalValue. The two pointer types select the
        // overload, so the same name can fill both columns of a row.
        int (*get)();
        void (*set)(int);
    };
    // ItemPoison is the one row with a default other than 0. LevelPass is stored under
    // "LevelReached", so a key cannot be derived from its accessor's name.
    const std::vector<Case> cases = {
        {"Coins", 0, GlobalValue::SavedCoins, GlobalValue::SavedCoins},
        {"LevelReached", 0, GlobalValue::LevelPass, GlobalValue::LevelPass},
        {"ItemDoubleArrow", 0, GlobalValue::ItemDoubleArrow, GlobalValue::ItemDoubleArrow},
        {"ItemTripleArrow", 0, GlobalValue::ItemTripleArrow, GlobalValue::ItemTripleArrow},
        {"ItemPoison", 1, GlobalValue::ItemPoison, GlobalValue::ItemPoison},
        {"ItemFreeze", 0, GlobalValue::ItemFreeze, GlobalValue::ItemFreeze},
        {"UpgradeArcher", 0, GlobalValue::UpgradeArcher, GlobalValue::UpgradeArcher},
        {"UpgradeCannon", 0, GlobalValue::UpgradeCannon, GlobalValue::UpgradeCannon},
        {"UpgradeStrongWall", 0, GlobalValue::UpgradeStrongWall, GlobalValue::UpgradeStrongWall},
        {"UpgradeLongShoot", 0, GlobalValue::UpgradeLongShoot, GlobalValue::UpgradeLongShoot},
        {"SpecialFireEquipped", 0, GlobalValue::SpecialFireEquipped,
         GlobalValue::SpecialFireEquipped},
        {"SpecialFireUse", 0, GlobalValue::SpecialFireUse, GlobalValue::SpecialFireUse},
        {"SpecialShieldEquipped", 0, GlobalValue::SpecialShieldEquipped,
         GlobalValue::SpecialShieldEquipped},
        {"SpecialShieldUse", 0, GlobalValue::SpecialShieldUse, GlobalValue::SpecialShieldUse},
        {"SpecialSlowEquipped", 0, GlobalValue::SpecialSlowEquipped,
         GlobalValue::SpecialSlowEquipped},
        {"SpecialSlowUse", 0, GlobalValue::SpecialSlowUse, GlobalValue::SpecialSlowUse},
        {"SpecialDamageEquipped", 0, GlobalValue::SpecialDamageEquipped,
         GlobalValue::SpecialDamageEquipped},
        {"SpecialDamageUse", 0, GlobalValue::SpecialDamageUse, GlobalValue::SpecialDamageUse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Has to come before the writes below, as the default shows only while the key is missing.
        EXPECT_EQ(c.get(), c.def) << "missing key reads the default";
        c.set(7);
        // The fallback of -1 matches neither 7 nor a default in the table, so a missing key cannot
        // pass for a written one.
        EXPECT_EQ(Store::GetInt(c.key, -1), 7) << "written under its key";
        // Written behind the accessor's back, and different from 7, so a getter that merely
        // remembered the last set value would fail.
        Store::SetInt(c.key, 12);
        EXPECT_EQ(c.get(), 12) << "read from its key";
    }
}

TEST_F(GlobalValueTest, FloatPropertiesUseTheirKeys) {
    struct Case {
        const char* key;
        float (*get)();
        void (*set)(float);
    };
    const std::vector<Case> cases = {
        {"StrongWallExtra", GlobalValue::StrongWallExtra, GlobalValue::StrongWallExtra},
        {"LongShootExtra", GlobalValue::LongShootExtra, GlobalValue::LongShootExtra},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.get(), 0.0f);
        // 0.25 has an exact binary form, which lets the stored float be compared with plain
        // equality.
        c.set(0.25f);
        EXPECT_EQ(Store::GetFloat(c.key, -1.0f), 0.25f);
    }
}

// Sound and music are stored inverted: 0 (or nothing) means on, anything else off.
TEST_F(GlobalValueTest, SoundAndMusicSwitchesAreStoredInverted) {
    struct Switch {
        const char* key;
        bool (*get)();
        void (*set)(bool);
    };
    const std::vector<Switch> switches = {
        {"isSound", GlobalValue::isSound, GlobalValue::isSound},
        {"isMusic", GlobalValue::isMusic, GlobalValue::isMusic},
    };
    struct Stored {
        int value;
        bool reads;
    };
    // The rows 2 and -1 show that the getter tests for zero and does not look for 1.
    const std::vector<Stored> stored = {{0, true}, {1, false}, {2, false}, {-1, false}};
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.key);
        // Removes the key first, so the next read shows the value for a player with nothing
        // stored.
        Store::DeleteKey(s.key);
        EXPECT_TRUE(s.get()) << "on for a new player";
        for (const Stored& st : stored) {
            Store::SetInt(s.key, st.value);
            EXPECT_EQ(s.get(), st.reads) << "stored " << st.value;
        }
        // The loop left -1 under the key, and -1 is also the fallback, so reading 0 proves that
        // the setter wrote it.
        s.set(true);
        EXPECT_EQ(Store::GetInt(s.key, -1), 0);
        s.set(false);
        EXPECT_EQ(Store::GetInt(s.key, -1), 1);
    }
}

TEST_F(GlobalValueTest, LevelStarsAreKeptPerLevelAndMayGoDown) {
    // Two arguments write and one reads. The level number is appended to the key, so level 7 is
    // kept under "LevelStars7".
    GlobalValue::LevelStar(7, 2);
    EXPECT_EQ(GlobalValue::LevelStar(7), 2);
    EXPECT_EQ(Store::GetInt("LevelStars7", -1), 2);
    EXPECT_EQ(GlobalValue::LevelStar(8), 0) << "a level never won has no stars";
    GlobalValue::LevelStar(7, 1);
    EXPECT_EQ(GlobalValue::LevelStar(7), 1) << "a later, worse result overwrites";
}

// Driver scripts set up a battle through the class-wide values, with no instance to select.
TEST_F(GlobalValueTest, DriverReachesTheClassByName) {
    // One command per line. The argument count picks the overload: [4,3] stores 3 stars for level
    // 4, and [4] reads them back. The field command and the storing call print nothing, so the
    // expected output is a single line.
    std::istringstream in(
        R"({"do":"field","component":"GlobalValue","name":"levelPlaying","value":7}
{"do":"call","component":"GlobalValue","op":"LevelStar","args":[4,3]}
{"do":"call","component":"GlobalValue","op":"LevelStar","args":[4]}
)");
    std::ostringstream out, err;
    ASSERT_EQ(runtime::headless::RunScript(in, out, err, {}), 0) << err.str();
    EXPECT_EQ(out.str(), "{\"op\":\"LevelStar\",\"result\":3}\n");
    // Read after the script has ended, so the field command must have changed the static itself.
    EXPECT_EQ(GlobalValue::levelPlaying, 7);
}

}  // namespace
}  // namespace vd
