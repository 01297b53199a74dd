/*
 * Checks how the key-value store reaches disk and comes back, using real files in a fresh
 * temporary folder for each test. Values are set through Store, written by PersistentStore, and
 * read again after Restart drops the memory, with stderr captured because the messages are part of
 * the contract. The tests damage, remove or block the main file and its backup and check which
 * copy is used and what is left untouched. Others run a second process on the same save or kill a
 * writer midway. Store state is shared by the whole process, so the fixture resets it around each
 * test.
 */
#include "runtime/persistent_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store.h"
#include "platform/trace.h"
#include "platform/value.h"

namespace {

namespace fs = std::filesystem;
using vd::Store;
using vd::runtime::PersistentStore;

// Binary mode keeps line ends as they are. A file that cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Overwrites in place and bypasses the store, which is how the tests play the part of damage from
// outside.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Floats are compared by their bits: with ==, -0 would equal 0 and a NaN would not equal itself.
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

// Counts line ends, so a message counts as one line when it ends in a newline.
int CountLines(const std::string& s) {
    return static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

class PersistentStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Drops whatever an earlier test in this process left in the shared store.
        PersistentStore::Reset();
        std::string pattern = (fs::temp_directory_path() / "valdrenne-store-XXXXXX").string();
        // mkdtemp replaces the six X in place and so needs the string's own writable buffer;
        // afterwards the pattern holds the real path.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        main_ = dir_ / "store.dat";
        backup_ = dir_ / "store.dat.bak";
    }

    void TearDown() override {
        // The store lets go of its file before the folder is deleted. The error_code form keeps a
        // failed deletion from throwing out of TearDown.
        PersistentStore::Reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // A new run of the game: memory is gone, the file is read again. Returns stderr.
    std::string Restart() {
        // An empty result means the save was read without complaint. GoogleTest allows one stderr
        // capture at a time, so this must not be called while a test is capturing.
        PersistentStore::Reset();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(PersistentStore::Open(main_.string()));
        return testing::internal::GetCapturedStderr();
    }

    // The main file holds gold=2, the backup gold=1 (both with speed=0.25).
    void WriteTwoGenerations() {
        ASSERT_TRUE(PersistentStore::Open(main_.string()));
        Store::SetInt("gold", 1);
        Store::SetFloat("speed", 0.25f);
        PersistentStore::Flush();
        Store::SetInt("gold", 2);
        // The second write is what creates the backup: the previous main file, gold=1, moves there
        // as gold=2 is written. The store stays open afterwards.
        PersistentStore::Flush();
        ASSERT_TRUE(fs::exists(main_));
        ASSERT_TRUE(fs::exists(backup_));
    }

    // Files in the test folder whose names start with `prefix`.
    std::vector<fs::path> FilesStartingWith(const std::string& prefix) const {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().rfind(prefix, 0) == 0) found.push_back(e.path());
        // Directory iteration has no fixed order; sorting makes the result repeatable.
        std::sort(found.begin(), found.end());
        return found;
    }

    // The test's folder, the main save in it, and the backup, whose name is the main one plus
    // ".bak".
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
    // Close writes the values, so no Flush is needed before the restart. The default of 7 below is
    // in neither list, so a lost key cannot pass for a stored value.
    ASSERT_TRUE(PersistentStore::Open(main_.string()));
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
    ASSERT_TRUE(PersistentStore::Open(main_.string()));
    EXPECT_EQ(Store::GetInt("missing", 7), 7);
    EXPECT_EQ(Store::GetFloat("missing", 2.5f), 2.5f);
    EXPECT_FALSE(Store::HasKey("missing"));

    // Written carelessly, 3.0 would look like the integer 3 in the file and come back with the
    // wrong type.
    Store::SetFloat("as_float", 3.0f);  // a whole number, still a float
    Store::SetInt("as_int", 3);
    Store::SetInt("retyped", 5);
    Store::SetFloat("retyped", 0.5f);  // a set replaces the type too
    // The same checks run twice, first on the values in memory and then on what the file gave
    // back; the types must match both times.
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
    ASSERT_TRUE(PersistentStore::Open(main_.string()));
    Store::SetInt("kept", 1);
    Store::SetFloat("gone", 2.0f);
    // Written before the deletion, so the key is already in the file and the later flush has to
    // take it out.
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

// Reads cached against Store::Changes() must see every way a value can change.
TEST_F(PersistentStoreTest, ChangeCountMovesWheneverAValueMayHaveChanged) {
    ASSERT_TRUE(PersistentStore::Open(main_.string()));
    Store::SetInt("gold", 1);
    PersistentStore::Flush();
    // The cases run in order and build on one another: "the same value again" needs the float 2.0
    // set just before it, and "deleting a missing key" needs the deletion before it. Reordering
    // them changes what they test.
    const struct {
        const char* what;
        std::function<void()> change;
        bool moves;
    } cases[] = {
        {"a new value", [] { Store::SetInt("gold", 2); }, true},
        {"a new key", [] { Store::SetFloat("speed", 0.5f); }, true},
        {"a new type", [] { Store::SetFloat("gold", 2.0f); }, true},
        {"the same value again", [] { Store::SetFloat("gold", 2.0f); }, false},
        {"a read", [] { (void)Store::GetInt("gold"); }, false},
        {"a deletion", [] { Store::DeleteKey("speed"); }, true},
        {"deleting a missing key", [] { Store::DeleteKey("speed"); }, false},
        {"another save read", [this] { Restart(); }, true},
        {"a reset", [] { PersistentStore::Reset(); }, true},
        {"a replaced map", [] { PersistentStore::Replace({}); }, true},
    };
    for (const auto& c : cases) {
        // The test compares for a difference, not for a step of one, so a change may move the
        // count by more than one.
        const uint64_t before = Store::Changes();
        c.change();
        EXPECT_EQ(Store::Changes() != before, c.moves) << c.what;
    }
}

TEST_F(PersistentStoreTest, KeysMayHoldAnyCharacters) {
    // Keys that a text format could misread: empty, with line breaks, or shaped like lines of the
    // file itself. The one with a NUL gets an explicit length of 10, since a plain literal would
    // end at "nul".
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
    ASSERT_TRUE(PersistentStore::Open(main_.string()));
    // Each key gets its own value, 100, 101 and so on, so that two keys mixed up on reading would
    // show.
    for (size_t i = 0; i < keys.size(); ++i) Store::SetInt(keys[i], static_cast<int>(i) + 100);
    PersistentStore::Close();

    EXPECT_EQ(Restart(), "");
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(Store::GetInt(keys[i], -1), static_cast<int>(i) + 100) << "key " << i;
    // Would be true if the key with the NUL inside had been cut at that byte.
    EXPECT_FALSE(Store::HasKey("nul"));
}

TEST_F(PersistentStoreTest, ChangesAreTraced) {
    std::vector<vd::Value> events;
    // No file is opened here: changes are traced for a store in memory too.
    int id = vd::Trace::AddListener([&](const vd::Value& e) { events.push_back(e); });
    Store::SetInt("gold", 5);
    Store::SetFloat("speed", 1.5f);
    Store::DeleteKey("gold");
    // The listener captures the local vector by reference, so it has to go before the test
    // returns.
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
    // A deletion carries the key "value" with null rather than leaving it out, so a reader can
    // tell it from an incomplete event.
    ASSERT_NE(events[2].find("value"), nullptr);
    EXPECT_TRUE(events[2].find("value")->isNull());
}

// ---- Damaged files ------------------------------------------------------------------------

struct Damage {
    const char* name;
    // Receives the bytes of a good main file and returns the ones to write in its place.
    std::function<std::string(std::string)> apply;
    const char* reason;  // expected in the message
};

// Cutting the end and adding to it both give "no checksum", because the checksum line must be the
// last thing in the file.
const Damage kDamages[] = {
    {"TruncatedInHalf", [](std::string s) { return s.substr(0, s.size() / 2); }, "no checksum"},
    {"LastByteMissing", [](std::string s) { return s.substr(0, s.size() - 1); }, "no checksum"},
    {"FlippedBitInAValue",
     [](std::string s) {
         // The offset of 5 skips "gold " to reach the digit; '2' is 0x32, and flipping its lowest
         // bit gives 0x33, '3'. The file still parses, so nothing but the checksum can reveal the
         // change.
         s[s.find("gold 2") + 5] ^= 0x01;  // 2 becomes 3
         return s;
     },
     "checksum mismatch"},
    {"TrailingJunk", [](std::string s) { return s + "junk"; }, "no checksum"},
    {"Garbage",
     [](std::string) {
         // The literal is split because E would otherwise be read as another hex digit of \x7f.
         // The length of 17 keeps the NUL bytes, at which a plain literal would end.
         return std::string(
             "\x7f"
             "ELF\x02\x01\x01\0\0\0garbage",
             17);
     },
     "bad header"},
    {"Empty", [](std::string) { return std::string(); }, "empty file"},
    {"WrongVersion",
     [](std::string s) {
         // The first '1' in the file is the version, since the header is its first line.
         s[s.find('1')] = '9';  // the version on the header line
         return s;
     },
     "unknown format version 9"},
};

// GoogleTest finds this by argument type and prints the name in place of the raw bytes of the
// struct.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

// Each parameter pairs one damage with whether a backup exists: 7 damages times 2 gives 14 tests.
class DamagedStoreTest : public PersistentStoreTest,
                         public ::testing::WithParamInterface<std::tuple<Damage, bool>> {};

TEST_P(DamagedStoreTest, IsKeptAsideAndTheBackupOrDefaultsAreUsed) {
    const auto& [damage, withBackup] = GetParam();
    WriteTwoGenerations();
    if (!withBackup) fs::remove(backup_);
    const std::string damaged = damage.apply(ReadBytes(main_));
    WriteBytes(main_, damaged);

    // The one message has to name the damaged file, the reason, what is used instead and where the
    // damaged file went.
    const std::string err = Restart();
    EXPECT_EQ(CountLines(err), 1) << err;
    EXPECT_NE(err.find(main_.string() + " is damaged"), std::string::npos) << err;
    EXPECT_NE(err.find(damage.reason), std::string::npos) << err;
    EXPECT_NE(err.find(withBackup ? "using the backup" : "starting from defaults"),
              std::string::npos)
        << err;
    // The backup is one generation behind, so gold is 1 and not 2; without it both keys are gone
    // and the defaults show.
    EXPECT_EQ(Store::GetInt("gold", -1), withBackup ? 1 : -1);
    EXPECT_EQ(Store::GetFloat("speed", -1.0f), withBackup ? 0.25f : -1.0f);

    const auto aside = FilesStartingWith("store.dat.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    // Moved aside byte for byte, so whatever could be recovered from it is still there.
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
                             // Test names may hold no spaces or punctuation, so the parts are
                             // joined directly, as in "EmptyNoBackup".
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
        // Header, count and entry are well formed; the missing last line alone makes it unusable.
        WriteBytes(backup_, "VALDRENNE-STORE 1\ncount 1\ni 4 gold 1\n");  // lost its checksum

        const std::string err = Restart();
        EXPECT_EQ(CountLines(err), 1) << err;
        EXPECT_NE(err.find(main_.string()), std::string::npos) << err;
        EXPECT_NE(err.find(backup_.string()), std::string::npos) << err;
        EXPECT_NE(err.find("starting from defaults"), std::string::npos) << err;
        EXPECT_FALSE(Store::HasKey("gold"));
        // A missing main file leaves nothing to set aside, while the bad backup is set aside in
        // both cases.
        EXPECT_EQ(FilesStartingWith("store.dat.damaged-").size(), c.mainMissing ? 0u : 1u);
        EXPECT_EQ(FilesStartingWith("store.dat.bak.damaged-").size(), 1u);
        EXPECT_FALSE(fs::exists(backup_));

        PersistentStore::Reset();
        fs::remove_all(dir_);
        // SetUp makes the folder once per test, so the loop has to provide a clean one for the
        // next case.
        fs::create_directory(dir_);
    }
}

TEST_F(PersistentStoreTest, DamagedFilesNeverReplaceEarlierOnes) {
    WriteTwoGenerations();
    WriteBytes(main_, "first damage");
    Restart();
    // No value was set since the restart, yet the flush writes, because the main file was moved
    // aside.
    PersistentStore::Flush();  // the backup's values become the main file again
    WriteBytes(main_, "second damage");
    Restart();

    const auto aside = FilesStartingWith("store.dat.damaged-");
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> contents = {ReadBytes(aside[0]), ReadBytes(aside[1])};
    // Which aside file sorts first depends on the suffix the store chose, so the contents are
    // compared in sorted order.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first damage", "second damage"}));
}

TEST_F(PersistentStoreTest, FileDamagedWhileRunningIsKeptAsideNotBackedUp) {
    WriteTwoGenerations();
    WriteBytes(main_, "changed behind our back");
    Store::SetInt("gold", 3);
    testing::internal::CaptureStderr();
    // The flush looks at the file on disk before making it the backup. It finds the damage, moves
    // the file aside and writes gold=3 while the backup keeps gold=1.
    PersistentStore::Flush();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(CountLines(err), 1) << err;
    EXPECT_NE(err.find(main_.string()), std::string::npos) << err;

    const auto aside = FilesStartingWith("store.dat.damaged-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), "changed behind our back");
    EXPECT_EQ(Restart(), "");
    EXPECT_EQ(Store::GetInt("gold"), 3);
    // Removing the main file forces the next open to read the backup, which is the way to see what
    // it holds.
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
    // The backup holds the flush before the last one, so a lost main file costs one generation: 2
    // instead of 3.
    EXPECT_EQ(Store::GetInt("gold"), 2);
    EXPECT_EQ(Store::GetFloat("speed"), 0.25f);

    PersistentStore::Flush();  // puts the main file back even without a change
    EXPECT_TRUE(fs::exists(main_));
    EXPECT_EQ(Restart(), "");
    EXPECT_EQ(Store::GetInt("gold"), 2);
}

TEST_F(PersistentStoreTest, LeftoverTemporaryFilesAreRemovedAtTheNextOpen) {
    WriteTwoGenerations();
    // Both the main file and the backup are written through temporary files, with or without a
    // suffix after "tmp".
    const std::vector<std::string> leftovers = {"store.dat.tmp", "store.dat.tmp-a1B2c3",
                                                "store.dat.bak.tmp", "store.dat.bak.tmp-Zz9"};
    for (const auto& name : leftovers) WriteBytes(dir_ / name, "half a write");
    // Near misses: a longer ending, another save's temporary file and an unrelated name. The
    // clean-up must match the exact pattern, not just a prefix.
    const std::vector<std::string> others = {"store.dat.tmpl", "other.dat.tmp-a1B2c3", "notes"};
    for (const auto& name : others) WriteBytes(dir_ / name, "not ours");

    EXPECT_EQ(Restart(), "");
    EXPECT_EQ(Store::GetInt("gold"), 2);
    for (const auto& name : leftovers) EXPECT_FALSE(fs::exists(dir_ / name)) << name;
    for (const auto& name : others) EXPECT_EQ(ReadBytes(dir_ / name), "not ours") << name;

    // Writes leave no temporary file behind either.
    Store::SetInt("gold", 3);
    PersistentStore::Flush();
    EXPECT_TRUE(FilesStartingWith("store.dat.tmp-").empty());
    EXPECT_TRUE(FilesStartingWith("store.dat.bak.tmp").empty());
    fs::remove(main_);
    Restart();
    // Comes from the backup, which shows that the flush turned the gold=2 file into a good one
    // after the clean-up.
    EXPECT_EQ(Store::GetInt("gold"), 2);
}

// ---- Saves that cannot be used ------------------------------------------------------------

// Every entry under `root`: regular files by content, anything else by kind.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(e.path(), root).string();
        // Links are tested first because is_regular_file follows them. A pipe is recorded by kind
        // alone, since reading it would block.
        if (e.is_symlink())
            out[name] = "<link>";
        else if (e.is_regular_file())
            out[name] = ReadBytes(e.path());
        else
            out[name] = e.is_directory() ? "<folder>" : "<other>";
    }
    return out;
}

// Opens, then plays on: sets, flushes and closes. Returns stderr of the open.
std::string OpenRefusedAndPlay(const fs::path& path) {
    // Open returns false but leaves the store usable in memory. The set, flush and close that
    // follow try to write, so a store that still held on to the path would show up in the caller's
    // folder comparison.
    testing::internal::CaptureStderr();
    bool opened = PersistentStore::Open(path.string());
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(opened);
    EXPECT_EQ(PersistentStore::Path(), "") << "memory only";
    Store::SetInt("gold", 99);
    PersistentStore::Flush();
    PersistentStore::Close();
    return err;
}

TEST_F(PersistentStoreTest, SavesThatAreNotUsableFilesAreRefusedAndLeftAlone) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& main, const fs::path& backup)> arrange;
        std::string message;
    };
    const Case cases[] = {
        {"a folder in the save's place",
         [](const fs::path& main, const fs::path&) {
             // The file inside lets the snapshot notice if the folder were emptied or replaced.
             fs::create_directory(main);
             WriteBytes(main / "inside", "kept");
         },
         "store.dat is a folder, not a file"},
        {"a pipe in the save's place",
         [](const fs::path& main, const fs::path&) { ASSERT_EQ(mkfifo(main.c_str(), 0644), 0); },
         "store.dat is not a regular file"},
        {"a 20 MiB save",
         [](const fs::path& main, const fs::path&) {
             WriteBytes(main, "VALDRENNE-STORE 1\n");
             // The file is extended without writing 20 MiB of data: 20 << 20 is 20971520 bytes,
             // above the limit of 16 << 20, or 16777216. The header is valid, so size is the
             // reason for the refusal.
             fs::resize_file(main, 20u << 20);
         },
         "store.dat is 20971520 bytes, more than a save can be (16777216 bytes)"},
        {"a damaged save whose backup is a folder",
         [](const fs::path& main, const fs::path& backup) {
             // A damaged main file alone would be moved aside. As the backup cannot be used
             // either, the open must refuse before moving anything.
             WriteBytes(main, "damaged");
             fs::create_directory(backup);
         },
         "store.dat.bak is a folder, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir_ / "notes", "beside the save");
        c.arrange(main_, backup_);
        const auto before = Snapshot(dir_);

        const std::string err = OpenRefusedAndPlay(main_);
        EXPECT_EQ(CountLines(err), 1) << err;
        EXPECT_NE(err.find("cannot use save file " + main_.string()), std::string::npos) << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        EXPECT_NE(err.find("nothing was changed"), std::string::npos) << err;
        auto after = Snapshot(dir_);
        // The lock file is the one thing an open that refuses may leave behind.
        after.erase("store.dat.lock");
        EXPECT_EQ(after, before);

        PersistentStore::Reset();
        fs::remove_all(dir_);
        fs::create_directory(dir_);
    }
}

// Runs `check` where file permissions apply: as this user, or, when the tests run as root
// (which reads anything), in a child process that drops to an unprivileged user. The child
// reports through its exit status: 0 when every check held.
void WithoutPrivileges(const fs::path& dir, const std::function<bool()>& check) {
    // An ordinary user is already bound by file permissions, so the check can run in this process.
    if (geteuid() != 0) {
        EXPECT_TRUE(check());
        return;
    }
    fs::permissions(dir, fs::perms::all);  // the unprivileged user makes the lock file here
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: after setuid the process no longer has the right to change it.
        bool ok = setgid(65534) == 0 && setuid(65534) == 0 && check();
        // _exit ends the child without running the parent's exit handlers or the fixture's
        // TearDown, which would delete the folder the parent still needs.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the check failed in the child";
}

TEST_F(PersistentStoreTest, UnreadableSaveIsRefusedAndLeftAlone) {
    WriteTwoGenerations();
    // The check opens the save anew, possibly from another process, so this one lets go of it
    // first.
    PersistentStore::Reset();
    fs::permissions(main_, fs::perms::none);
    auto before = Snapshot(dir_);
    // The lock file is left out on both sides, since the refused open may touch it.
    before.erase("store.dat.lock");
    const std::string path = main_.string();

    WithoutPrivileges(dir_, [&path] {
        std::string err = OpenRefusedAndPlay(path);
        bool ok = CountLines(err) == 1 &&
                  err.find(path + " cannot be opened: Permission denied") != std::string::npos;
        if (!ok) std::fprintf(stderr, "got: %s", err.c_str());
        return ok;
    });
    auto after = Snapshot(dir_);
    after.erase("store.dat.lock");
    EXPECT_EQ(after, before);
    // An ordinary user's snapshots read the unreadable file as empty both times, so its content is
    // checked here, with the permissions back and the save opened normally.
    fs::permissions(main_, fs::perms::owner_read | fs::perms::owner_write);
    Restart();
    EXPECT_EQ(Store::GetInt("gold"), 2) << "the progress is still there";
}

TEST_F(PersistentStoreTest, SaveInAMissingFolderCreatesTheFolder) {
    // Two folder levels are missing, and Open has to make both.
    const fs::path deep = dir_ / "a" / "b" / "store.dat";
    ASSERT_TRUE(PersistentStore::Open(deep.string()));
    Store::SetInt("gold", 5);
    PersistentStore::Close();
    ASSERT_TRUE(PersistentStore::Open(deep.string()));
    EXPECT_EQ(Store::GetInt("gold"), 5);
    PersistentStore::Reset();

    WriteBytes(dir_ / "blocker", "a file where the folder should be");
    // A regular file stands where a folder is needed, so the folder cannot be made even by root.
    const fs::path blocked = dir_ / "blocker" / "sub" / "store.dat";
    const std::string err = OpenRefusedAndPlay(blocked);
    EXPECT_EQ(CountLines(err), 1) << err;
    EXPECT_NE(err.find(blocked.string() + ": its folder " + blocked.parent_path().string() +
                       " cannot be made"),
              std::string::npos)
        << err;
    EXPECT_EQ(ReadBytes(dir_ / "blocker"), "a file where the folder should be");
}

TEST_F(PersistentStoreTest, StoreTooBigForTheFileIsNotWritten) {
    WriteTwoGenerations();
    const std::string before = ReadBytes(main_);
    // Seventeen distinct keys of 1 MiB each make 17825792 bytes before any values, just over the
    // limit of 16777216.
    for (int i = 0; i < 17; ++i)
        Store::SetInt(std::string(1u << 20, static_cast<char>('a' + i)), i);
    testing::internal::CaptureStderr();
    PersistentStore::Flush();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("more than a save can be"), std::string::npos) << err;
    EXPECT_EQ(ReadBytes(main_), before) << "a file the next run would refuse is never written";
}

TEST_F(PersistentStoreTest, SecondGameOnTheSameSaveRefusesAndLeavesIt) {
    ASSERT_TRUE(PersistentStore::Open(main_.string()));
    Store::SetInt("gold", 1);
    PersistentStore::Flush();
    const std::string before = ReadBytes(main_);
    // The other game sets gold to 666, a value this test never stores, so its writes can be told
    // from ours.
    WriteBytes(dir_ / "script.jsonl", "{\"do\":\"set\",\"key\":\"gold\",\"int\":666}\n");
    // Runs the real game as a separate process, as the save has to be guarded between processes.
    // Its stderr goes to a file, and an abnormal end gives -1, which matches neither expected exit
    // code.
    auto runOther = [this] {
        std::string cmd = std::string("'") + VALDRENNE_BINARY + "' --headless --data '" +
                          VALDRENNE_DATA_DIR + "' --save '" + main_.string() + "' --script '" +
                          (dir_ / "script.jsonl").string() + "' 2>'" + (dir_ / "err").string() +
                          "'";
        int raw = std::system(cmd.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    };

    EXPECT_EQ(runOther(), 1);
    // The whole output is compared, so the refusal must be this one line and nothing else.
    EXPECT_EQ(ReadBytes(dir_ / "err"), "Valdrenne: save file " + main_.string() +
                                           " is in use by another running game; not touching it\n");
    EXPECT_EQ(ReadBytes(main_), before);
    Store::SetInt("gold", 2);  // the first game goes on saving
    // Close writes gold=2 and frees the save, which the second run then needs.
    PersistentStore::Close();

    EXPECT_EQ(runOther(), 0) << ReadBytes(dir_ / "err");
    Restart();
    EXPECT_EQ(Store::GetInt("gold"), 666) << "once the first game ends, the save is free";
}

TEST_F(PersistentStoreTest, KilledWriterNeverLeavesABrokenSaveOrLosesAFlush) {
    constexpr int kRounds = 30;
    // The fixed seed repeats the same waits on each run; where the kill falls inside a write still
    // varies.
    std::mt19937 random(8);
    // Carried from round to round, as each writer goes on from the counter the previous one left
    // in the file.
    int flushed = 0;  // the last value a writer said it flushed
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The parent still has the save open from the last round's Restart and must let go before
        // the child opens it.
        PersistentStore::Reset();
        // The pipe carries acknowledgements from the child, and what was sent stays readable after
        // the child is killed.
        int acks[2];
        ASSERT_EQ(pipe(acks), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(acks[0]);
            // A game that saves as fast as it can, saying after each flush what it flushed.
            if (!PersistentStore::Open(main_.string())) _exit(3);
            // A first round without a file starts at 0, so the first value written is 1.
            int start = Store::GetInt("counter");
            for (int k = start + 1; k < start + 100000; ++k) {
                Store::SetInt("counter", k);
                Store::SetFloat("half", static_cast<float>(k) / 2);
                Store::SetInt("key " + std::to_string(k % 7), k);
                PersistentStore::Flush();
                // Sent after Flush returns, so each number the parent reads stands for a finished
                // write. Sending it earlier would make the check for lost values fail wrongly.
                if (write(acks[1], &k, sizeof k) != sizeof k) _exit(4);
            }
            _exit(0);
        }
        ::close(acks[1]);
        // Some whole flushes first, so every round kills a writer that is busy writing.
        for (int wanted = std::uniform_int_distribution<int>(0, 2)(random), k;
             wanted > 0 && read(acks[0], &k, sizeof k) == sizeof k; --wanted)
            flushed = k;
        // A wait of up to 3 ms lets the kill land at different points of a write.
        usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The child must have died from the signal; exit codes 3 and 4 would mean that its open or
        // its pipe failed.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself, status " << status;
        // Reads the acknowledgements still in the pipe. The parent closed its own write end, so
        // the read returns 0 after the last one instead of blocking.
        for (int k; read(acks[0], &k, sizeof k) == sizeof k;) flushed = k;
        ::close(acks[0]);

        EXPECT_EQ(Restart(), "") << "no damaged or missing file to report";
        const int counter = Store::GetInt("counter");
        EXPECT_GE(counter, flushed) << "a flushed value was lost";
        // A kill between the flush and its acknowledgement leaves the file one ahead: with 41
        // acknowledged, it may hold 41 or 42 but nothing else.
        EXPECT_LE(counter, flushed + 1) << "only the flush under way may be ahead";
        flushed = counter;
        // Both values are set before the same flush, so a mismatch would mean a file mixed from
        // two writes. A counter of 0 means nothing was written yet.
        EXPECT_EQ(Store::GetFloat("half"), counter == 0 ? 0.0f : static_cast<float>(counter) / 2);
        EXPECT_TRUE(FilesStartingWith("store.dat.damaged").empty());
        EXPECT_TRUE(FilesStartingWith("store.dat.tmp").empty()) << "removed by the open";
    }
}

// ---- When writes happen -------------------------------------------------------------------

TEST_F(PersistentStoreTest, TickWritesOnlyAfterTheDelay) {
    ASSERT_TRUE(PersistentStore::Open(main_.string()));
    PersistentStore::Tick(100.0);
    PersistentStore::Tick(150.0);
    EXPECT_FALSE(fs::exists(main_)) << "nothing changed, nothing to write";

    Store::SetInt("gold", 1);
    PersistentStore::Tick(200.0);  // the change is first seen here
    // One hundredth short of the delay must not write, while reaching it exactly must. The delay
    // counts from the Tick that noticed the change, not from the set.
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
    // Counted from 300.0, when the first of the two changes was noticed. If each change restarted
    // the delay, steady play could put the write off without end.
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
        {"Open of another file",
         [this] { EXPECT_TRUE(PersistentStore::Open((dir_ / "other.dat").string())); }},
    };
    int gold = 0;
    for (const auto& [name, write] : writers) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(PersistentStore::Open(main_.string()));
        // The value rises with each writer, so one that wrote nothing would leave the previous
        // number and fail.
        Store::SetInt("gold", ++gold);
        write();
        Restart();
        EXPECT_EQ(Store::GetInt("gold"), gold);
    }
}

TEST_F(PersistentStoreTest, WriteFailureIsReportedOnceAndRetried) {
    const fs::path folder = dir_ / "saves";
    const fs::path path = folder / "store.dat";
    ASSERT_TRUE(PersistentStore::Open(path.string()));
    Store::SetInt("gold", 7);
    // The folder goes away while the game runs, and a file takes its name.
    fs::rename(folder, dir_ / "moved");
    WriteBytes(folder, "a file where the folder should be");

    testing::internal::CaptureStderr();
    // Two flushes and two ticks all meet the same failure, but just the first may report it. The
    // values stay in memory meanwhile.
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

    fs::remove(folder);
    fs::rename(dir_ / "moved", folder);
    // No value has changed since the failure, so this tick writes because the earlier change is
    // still pending.
    PersistentStore::Tick(20.0);
    ASSERT_TRUE(fs::exists(path));
    PersistentStore::Reset();
    ASSERT_TRUE(PersistentStore::Open(path.string()));
    EXPECT_EQ(Store::GetInt("gold"), 7);
    EXPECT_EQ(Store::GetFloat("speed"), 2.0f);
}

TEST_F(PersistentStoreTest, EmptyPathKeepsValuesInMemoryOnly) {
    ASSERT_TRUE(PersistentStore::Open(""));
    Store::SetInt("gold", 4);
    // Neither Flush nor Tick has a file to write to, so the folder must stay empty.
    PersistentStore::Flush();
    PersistentStore::Tick(100.0);
    EXPECT_EQ(PersistentStore::Path(), "");
    EXPECT_EQ(Store::GetInt("gold"), 4);
    EXPECT_TRUE(fs::is_empty(dir_));

    ASSERT_TRUE(PersistentStore::Open(main_.string()));
    EXPECT_EQ(PersistentStore::Path(), main_.string());
    EXPECT_FALSE(Store::HasKey("gold")) << "opening a file replaces what is in memory";
    PersistentStore::Close();
    EXPECT_EQ(PersistentStore::Path(), "");
}

// ---- Default location ---------------------------------------------------------------------

class ScopedEnv {
  public:
    // The old value is copied before the change, since setenv may overwrite the text getenv
    // pointed at. A nullopt value removes the variable, which differs from setting it empty.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        // A variable that was not set before is removed again rather than left empty.
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    // The pointer is kept, not the text, so the name must outlive the guard; a string literal
    // does.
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
    // An absolute XDG_DATA_HOME is used; unset, empty and relative ones fall back to the folder
    // under HOME.
    const Case cases[] = {
        {xdg, xdg + "/Valdrenne/store.dat"},
        {std::nullopt, home + "/.local/share/Valdrenne/store.dat"},
        {std::string(""), home + "/.local/share/Valdrenne/store.dat"},
        {std::string("relative/dir"), home + "/.local/share/Valdrenne/store.dat"},
    };
    ScopedEnv homeEnv("HOME", home);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xdgValue.value_or("(unset)"));
        // Ends with each pass and restores the variable, so no case sees the previous one's
        // setting; the HOME guard spans the whole loop.
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgValue);
        EXPECT_EQ(PersistentStore::DefaultPath(), c.expected);
        // Asking for the path also creates the folder it lies in.
        EXPECT_TRUE(fs::is_directory(fs::path(c.expected).parent_path()));
    }
}

}  // namespace
