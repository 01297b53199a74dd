#include "runtime/persistent_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/store.h"
#include "platform/trace.h"
#include "platform/value.h"

namespace {

namespace fs = std::filesystem;
using vd::Store;
using vd::runtime::PersistentStore;

std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

uint32_t Bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

float FromBits(uint32_t b) {
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

int CountLines(const std::string& s) {
    return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

class PersistentStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PersistentStore::Reset();
        std::string pattern = (fs::temp_directory_path() / "valdrenne-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        main_ = dir_ / "store.dat";
        backup_ = dir_ / "store.dat.bak";
    }

    void TearDown() override {
        PersistentStore::Reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A new run of the game: memory is gone, the file is read again. Returns stderr.
    std::string Restart() {
        PersistentStore::Reset();
        testing::internal::CaptureStderr();
        PersistentStore::Open(main_.string());
        return testing::internal::GetCapturedStderr();
    }

    // The main file holds gold=2, the backup gold=1 (both with speed=0.25).
    void WriteTwoGenerations() {
        PersistentStore::Open(main_.string());
        Store::SetInt("gold", 1);
        Store::SetFloat("speed", 0.25f);
        PersistentStore::Flush();
        Store::SetInt("gold", 2);
        PersistentStore::Flush();
        ASSERT_TRUE(fs::exists(main_));
        ASSERT_TRUE(fs::exists(backup_));
    }

    // Files in the test folder whose names start with `prefix`.
    std::vector<fs::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path dir_, main_, backup_;
};

TEST_F(PersistentStoreTest, ValuesSurviveARestartBitForBit) {
    const std::vector<int> ints = {0, 1, -1, 42, INT_MAX, INT_MIN};
    const std::vector<float> floats = {
        0.1f,
        1.0f / 3.0f,
        -0.0f,
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(),
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        FromBits(0x7fc01234u),  // a NaN with a payload
    };
    PersistentStore::Open(main_.string());
    for (size_t i = 0; i < ints.size(); ++i) Store::SetInt("int" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i)
        Store::SetFloat("float" + std::to_string(i), floats[i]);
    PersistentStore::Close();

    EXPECT_EQ(Restart(), "");
    for (size_t i = 0; i < ints.size(); ++i)
        EXPECT_EQ(Store::GetInt("int" + std::to_string(i), 7), ints[i]) << "int " << i;
    for (size_t i = 0; i < floats.size(); ++i)
        EXPECT_EQ(Bits(Store::GetFloat("float" + std::to_string(i), 7.0f)), Bits(floats[i]))
            << "float " << i;
}

TEST_F(PersistentStoreTest, MissingKeysAndOtherTypesGiveTheDefault) {
    PersistentStore::Open(main_.string());
    EXPECT_EQ(Store::GetInt("missing", 7), 7);
    EXPECT_EQ(Store::GetFloat("missing", 2.5f), 2.5f);
    EXPECT_FALSE(Store::HasKey("missing"));

    Store::SetFloat("as_float", 3.0f);  // a whole number, still a float
    Store::SetInt("as_int", 3);
    Store::SetInt("retyped", 5);
    Store::SetFloat("retyped", 0.5f);  // a set replaces the type too
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "in memory" : "after a restart");
        EXPECT_EQ(Store::GetInt("as_float", -1), -1);
        EXPECT_EQ(Store::GetFloat("as_float", -1.0f), 3.0f);
        EXPECT_EQ(Store::GetFloat("as_int", -1.0f), -1.0f);
        EXPECT_EQ(Store::GetInt("as_int", -1), 3);
        EXPECT_EQ(Store::GetInt("retyped", -1), -1);
        EXPECT_EQ(Store::GetFloat("retyped", -1.0f), 0.5f);
        EXPECT_TRUE(Store::HasKey("as_float") && Store::HasKey("as_int"));
        PersistentStore::Close();
        Restart();
    }
}

TEST_F(PersistentStoreTest, DeletedKeysStayDeletedAfterARestart) {
    PersistentStore::Open(main_.string());
    Store::SetInt("kept", 1);
    Store::SetFloat("gone", 2.0f);
    PersistentStore::Flush();
    Store::DeleteKey("gone");
    Store::DeleteKey("never there");
    EXPECT_FALSE(Store::HasKey("gone"));
    EXPECT_EQ(Store::GetFloat("gone", -1.0f), -1.0f);
    PersistentStore::Flush();

    Restart();
    EXPECT_FALSE(Store::HasKey("gone"));
    EXPECT_FALSE(Store::HasKey("never there"));
    EXPECT_EQ(Store::GetInt("kept"), 1);
}

TEST_F(PersistentStoreTest, KeysMayHoldAnyCharacters) {
    const std::vector<std::string> keys = {
        "",
        "with spaces  ",
        "line\nbreak\r\n",
        "quotes \" ' ` and \\ backslash",
        "ch\xc3\xa2teau \xe5\x9f\x8e \xf0\x9f\x8f\xb0",  // "château 城 🏰" in UTF-8
        std::string("nul\0inside", 10),
        "i 3 abc 5\n",                 // looks like an entry
        "fnv1a64 0123456789abcdef\n",  // looks like the checksum line
        std::string(10000, 'k'),
    };
    PersistentStore::Open(main_.string());
    for (size_t i = 0; i < keys.size(); ++i) Store::SetInt(keys[i], static_cast<int>(i) + 100);
    PersistentStore::Close();

    EXPECT_EQ(Restart(), "");
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(Store::GetInt(keys[i], -1), static_cast<int>(i) + 100) << "key " << i;
    EXPECT_FALSE(Store::HasKey("nul"));
}

TEST_F(PersistentStoreTest, ChangesAreTraced) {
    std::vector<vd::Value> events;
    int id = vd::Trace::AddListener([&](const vd::Value& e) { events.push_back(e); });
    Store::SetInt("gold", 5);
    Store::SetFloat("speed", 1.5f);
    Store::DeleteKey("gold");
    vd::Trace::RemoveListener(id);

    ASSERT_EQ(events.size(), 3u);
    for (const auto& e : events) {
        ASSERT_NE(e.find("ev"), nullptr);
        EXPECT_EQ(e.find("ev")->asString(), "store");
    }
    EXPECT_EQ(events[0].find("key")->asString(), "gold");
    EXPECT_EQ(events[0].find("value")->asInt(), 5);
    EXPECT_EQ(events[1].find("key")->asString(), "speed");
    EXPECT_EQ(events[1].find("value")->asNumber(), 1.5);
    EXPECT_EQ(events[2].find("key")->asString(), "gold");
    ASSERT_NE(events[2].find("value"), nullptr);
    EXPECT_TRUE(events[2].find("value")->isNull());
}

// ---- Damaged files ------------------------------------------------------------------------

struct Damage {
    const char* name;
    std::function<std::string(std::string)> apply;
    const char* reason;  // expected in the message
};

const Damage kDamages[] = {
    {"TruncatedInHalf", [](std::string s) { return s.substr(0, s.size() / 2); }, "no checksum"},
    {"LastByteMissing", [](std::string s) { return s.substr(0, s.size() - 1); }, "no checksum"},
    {"FlippedBitInAValue",
     [](std::string s) {
         s[s.find("gold 2") + 5] ^= 0x01;  // 2 becomes 3
         return s;
     },
     "checksum mismatch"},
    {"TrailingJunk", [](std::string s) { return s + "junk"; }, "no checksum"},
    {"Garbage",
     [](std::string) {
         return std::string(
             "\x7f"
             "ELF\x02\x01\x01\0\0\0garbage",
             17);
     },
     "bad header"},
    {"Empty", [](std::string) { return std::string(); }, "empty file"},
    {"WrongVersion",
     [](std::string s) {
         s[s.find('1')] = '9';  // the version on the header line
         return s;
     },
     "unknown format version 9"},
};

void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

class DamagedStoreTest : public PersistentStoreTest,
                         public ::testing::WithParamInterface<std::tuple<Damage, bool>> {};

TEST_P(DamagedStoreTest, IsKeptAsideAndTheBackupOrDefaultsAreUsed) {
    const auto& [damage, withBackup] = GetParam();
    WriteTwoGenerations();
    if (!withBackup) fs::remove(backup_);
    const std::string damaged = damage.apply(ReadBytes(main_));
    WriteBytes(main_, damaged);

    const std::string err = Restart();
    EXPECT_EQ(CountLines(err), 1) << err;
    EXPECT_NE(err.find(main_.string() + " is damaged"), std::string::npos) << err;
    EXPECT_NE(err.find(damage.reason), std::string::npos) << err;
    EXPECT_NE(err.find(withBackup ? "using the backup" : "starting from defaults"),
              std::string::npos)
        << err;
    EXPECT_EQ(Store::GetInt("gold", -1), withBackup ? 1 : -1);
    EXPECT_EQ(Store::GetFloat("speed", -1.0f), withBackup ? 0.25f : -1.0f);

    const auto aside = FilesStartingWith("store.dat.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), damaged);
    EXPECT_NE(err.find(aside[0].string()), std::string::npos) << err;

    // The next write makes a good main file again and leaves the damaged one alone.
    Store::SetInt("gold", 10);
    PersistentStore::Flush();
    EXPECT_EQ(ReadBytes(aside[0]), damaged);
    EXPECT_EQ(Restart(), "");
    EXPECT_EQ(Store::GetInt("gold"), 10);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStoreTest,
                         ::testing::Combine(::testing::ValuesIn(kDamages), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "WithBackup" : "NoBackup");
                         });

TEST_F(PersistentStoreTest, WithNoGoodCopyStartsFromDefaultsAndKeepsEverything) {
    struct Case {
        const char* name;
        bool mainMissing;
    };
    for (const Case c : {Case{"main damaged", false}, Case{"main missing", true}}) {
        SCOPED_TRACE(c.name);
        WriteTwoGenerations();
        if (c.mainMissing)
            fs::remove(main_);
        else
            WriteBytes(main_, "not a store");
        WriteBytes(backup_, "VALDRENNE-STORE 1\ncount 1\ni 4 gold 1\n");  // lost its checksum

        const std::string err = Restart();
        EXPECT_EQ(CountLines(err), 1) << err;
        EXPECT_NE(err.find(main_.string()), std::string::npos) << err;
        EXPECT_NE(err.find(backup_.string()), std::string::npos) << err;
        EXPECT_NE(err.find("starting from defaults"), std::string::npos) << err;
        EXPECT_FALSE(Store::HasKey("gold"));
        EXPECT_EQ(FilesStartingWith("store.dat.damaged-").size(), c.mainMissing ? 0u : 1u);
        EXPECT_EQ(FilesStartingWith("store.dat.bak.damaged-").size(), 1u);
        EXPECT_FALSE(fs::exists(backup_));

        PersistentStore::Reset();
        fs::remove_all(dir_);
        fs::create_directory(dir_);
    }
}

TEST_F(PersistentStoreTest, DamagedFilesNeverReplaceEarlierOnes) {
    WriteTwoGenerations();
    WriteBytes(main_, "first damage");
    Restart();
    PersistentStore::Flush();  // the backup's values become the main file again
    WriteBytes(main_, "second damage");
    Restart();

    const auto aside = FilesStartingWith("store.dat.damaged-");
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(aside[0]), ReadBytes(aside[1])};
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first damage", "second damage"}));
}

TEST_F(PersistentStoreTest, FileDamagedWhileRunningIsKeptAsideNotBackedUp) {
    WriteTwoGenerations();
    WriteBytes(main_, "changed behind our back");
    Store::SetInt("gold", 3);
    testing::internal::CaptureStderr();
    PersistentStore::Flush();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountLines(err), 1) << err;
    EXPECT_NE(err.find(main_.string()), std::string::npos) << err;

    const auto aside = FilesStartingWith("store.dat.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), "changed behind our back");
    EXPECT_EQ(Restart(), "");
    EXPECT_EQ(Store::GetInt("gold"), 3);
    fs::remove(main_);
    Restart();
    EXPECT_EQ(Store::GetInt("gold"), 1);  // the damaged file never became the backup
}

TEST_F(PersistentStoreTest, MissingMainFileIsRestoredFromTheBackup) {
    WriteTwoGenerations();
    Store::SetInt("gold", 3);
    PersistentStore::Flush();  // main gold=3, backup gold=2
    fs::remove(main_);

    const std::string err = Restart();
    EXPECT_EQ(CountLines(err), 1) << err;
    EXPECT_NE(err.find(main_.string() + " is missing"), std::string::npos) << err;
    EXPECT_NE(err.find(backup_.string()), std::string::npos) << err;
    EXPECT_EQ(Store::GetInt("gold"), 2);
    EXPECT_EQ(Store::GetFloat("speed"), 0.25f);

    PersistentStore::Flush();  // puts the main file back even without a change
    EXPECT_TRUE(fs::exists(main_));
    EXPECT_EQ(Restart(), "");
    EXPECT_EQ(Store::GetInt("gold"), 2);
}

TEST_F(PersistentStoreTest, LeftoverTemporaryFilesAreIgnored) {
    WriteTwoGenerations();
    WriteBytes(dir_ / "store.dat.tmp", "half a write");
    WriteBytes(dir_ / "store.dat.bak.tmp", "half a backup");

    EXPECT_EQ(Restart(), "");
    EXPECT_EQ(Store::GetInt("gold"), 2);
    Store::SetInt("gold", 3);
    PersistentStore::Flush();
    EXPECT_FALSE(fs::exists(dir_ / "store.dat.tmp"));
    EXPECT_FALSE(fs::exists(dir_ / "store.dat.bak.tmp"));
    fs::remove(main_);
    Restart();
    EXPECT_EQ(Store::GetInt("gold"), 2);
}

// ---- When writes happen -------------------------------------------------------------------

TEST_F(PersistentStoreTest, TickWritesOnlyAfterTheDelay) {
    PersistentStore::Open(main_.string());
    PersistentStore::Tick(100.0);
    PersistentStore::Tick(150.0);
    EXPECT_FALSE(fs::exists(main_)) << "nothing changed, nothing to write";

    Store::SetInt("gold", 1);
    PersistentStore::Tick(200.0);  // the change is first seen here
    PersistentStore::Tick(200.0 + PersistentStore::kWriteDelay - 0.01);
    EXPECT_FALSE(fs::exists(main_));
    PersistentStore::Tick(200.0 + PersistentStore::kWriteDelay);
    ASSERT_TRUE(fs::exists(main_));
    const std::string first = ReadBytes(main_);

    Store::SetInt("gold", 2);
    PersistentStore::Tick(300.0);
    Store::SetInt("gold", 3);  // later changes do not push the write back
    PersistentStore::Tick(300.3);
    EXPECT_EQ(ReadBytes(main_), first);
    PersistentStore::Tick(300.0 + PersistentStore::kWriteDelay);
    EXPECT_NE(ReadBytes(main_), first);

    Restart();
    EXPECT_EQ(Store::GetInt("gold"), 3);
}

TEST_F(PersistentStoreTest, FlushSaveAndCloseWriteAtOnce) {
    const std::vector<std::pair<const char*, std::function<void()>>> writers = {
        {"Flush", [] { PersistentStore::Flush(); }},
        {"Store::Save", [] { Store::Save(); }},
        {"Close", [] { PersistentStore::Close(); }},
        {"Open of another file", [this] { PersistentStore::Open((dir_ / "other.dat").string()); }},
    };
    int gold = 0;
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        PersistentStore::Open(main_.string());
        Store::SetInt("gold", ++gold);
        write();
        Restart();
        EXPECT_EQ(Store::GetInt("gold"), gold);
    }
}

TEST_F(PersistentStoreTest, WriteFailureIsReportedOnceAndRetried) {
    WriteBytes(dir_ / "blocker", "a file where the folder should be");
    const fs::path path = dir_ / "blocker" / "store.dat";
    PersistentStore::Open(path.string());
    Store::SetInt("gold", 7);

    testing::internal::CaptureStderr();
    PersistentStore::Flush();
    Store::SetFloat("speed", 2.0f);
    PersistentStore::Flush();
    PersistentStore::Tick(0.0);
    PersistentStore::Tick(10.0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountLines(err), 1) << err;
    EXPECT_NE(err.find(path.string()), std::string::npos) << err;
    EXPECT_EQ(Store::GetInt("gold"), 7);
    EXPECT_EQ(Store::GetFloat("speed"), 2.0f);

    fs::remove(dir_ / "blocker");
    fs::create_directory(dir_ / "blocker");
    PersistentStore::Tick(20.0);
    ASSERT_TRUE(fs::exists(path));
    PersistentStore::Reset();
    PersistentStore::Open(path.string());
    EXPECT_EQ(Store::GetInt("gold"), 7);
    EXPECT_EQ(Store::GetFloat("speed"), 2.0f);
}

TEST_F(PersistentStoreTest, EmptyPathKeepsValuesInMemoryOnly) {
    PersistentStore::Open("");
    Store::SetInt("gold", 4);
    PersistentStore::Flush();
    PersistentStore::Tick(100.0);
    EXPECT_EQ(PersistentStore::Path(), "");
    EXPECT_EQ(Store::GetInt("gold"), 4);
    EXPECT_TRUE(fs::is_empty(dir_));

    PersistentStore::Open(main_.string());
    EXPECT_EQ(PersistentStore::Path(), main_.string());
    EXPECT_FALSE(Store::HasKey("gold")) << "opening a file replaces what is in memory";
    PersistentStore::Close();
    EXPECT_EQ(PersistentStore::Path(), "");
}

// ---- Default location ---------------------------------------------------------------------

class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(PersistentStoreTest, DefaultPathFollowsTheUserDataFolder) {
    const std::string xdg = (dir_ / "xdg").string();
    const std::string home = (dir_ / "home").string();
    struct Case {
        std::optional<std::string> xdgValue;
        std::string expected;
    };
    const Case cases[] = {
        {xdg, xdg + "/Valdrenne/store.dat"},
        {std::nullopt, home + "/.local/share/Valdrenne/store.dat"},
        {std::string(""), home + "/.local/share/Valdrenne/store.dat"},
        {std::string("relative/dir"), home + "/.local/share/Valdrenne/store.dat"},
    };
    ScopedEnv homeEnv("HOME", home);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdgValue.value_or("(unset)"));
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgValue);
        EXPECT_EQ(PersistentStore::DefaultPath(), c.expected);
        EXPECT_TRUE(fs::is_directory(fs::path(c.expected).parent_path()));
    }
}

}  // namespace
