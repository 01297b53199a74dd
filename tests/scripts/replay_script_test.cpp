// Recorded battles played back headless: the same trace, refused from another build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/run_game.h"

namespace vd {
namespace {

// Plays a replay headless with the trace on.
test::GameRun Replay(const test::TempDir& dir, const std::string& replay,
                     const std::string& dataDir = VALDRENNE_DATA_DIR) {
    // Paths are wrapped in single quotes for the shell, so none may contain one. Output goes to
    // files of its own, which leaves RunGame's out.txt and err.txt in the same folder untouched.
    std::string cmd = std::string("'") + VALDRENNE_BINARY + "' --headless --trace --data '" +
                      dataDir + "' --replay '" + replay + "' >'" + dir.file("replay.txt") +
                      "' 2>'" + dir.file("replay-err.txt") + "'";
    test::GameRun r;
    int raw = std::system(cmd.c_str());
    // std::system returns a wait status, not an exit code. A run killed by a signal becomes -1,
    // which matches neither the 0 nor the 1 the tests expect.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = test::slurp(dir.file("replay.txt"));
    r.err = test::slurp(dir.file("replay-err.txt"));
    return r;
}

// The trace events from the battle scene's start on: what a replay of it prints.
std::vector<std::string> BattleTrace(const test::GameRun& run, const std::string& scene) {
    std::vector<std::string> out;
    bool on = false;
    for (const std::string& l : run.lines()) {
        // Set before the line is tested, so the scene event itself is kept, and it stays set for
        // the rest of the run. The closing quote in the pattern keeps scene "3" from matching
        // "30".
        on = on || l.find(R"("ev":"scene","name":")" + scene + "\"") != std::string::npos;
        // Answers to script commands carry no "ev" and are dropped, since a replay runs no script
        // that would print them.
        if (on && l.find(R"("ev":)") != std::string::npos) out.push_back(l);
    }
    return out;
}

// A battle of level 3 steered by the player: a pause and its end by key, the speed button,
// taps on the battlefield; it starts from the home scene, which leaves its objects behind.
constexpr const char* kPlayed = R"({"do":"load","scene":"Menu"}
{"do":"frames","n":20}
{"do":"field","component":"GlobalValue","name":"levelPlaying","value":3}
{"do":"load","scene":"3"}
{"do":"until","ev":"spawn","timeout":30}
{"do":"key","name":"Space"}
{"do":"frames","n":30}
{"do":"key","name":"Space"}
{"do":"frames","n":2}
{"do":"click","object":"Canvas/UI/ButtonSpeed"}
{"do":"tap","x":4,"y":0,"space":"world"}
{"do":"seconds","s":6}
{"do":"tap","x":3,"y":1,"space":"world"}
{"do":"seconds","s":2}
)";

TEST(ReplayScript, RecordedBattlePlaysBackToTheSameTrace) {
    test::TempDir dir;
    test::GameRun played =
        test::RunGame(dir, kPlayed, "--trace --seed 7 --record '" + dir.file("b.replay") + "'");
    ASSERT_EQ(played.status, 0) << played.err;
    const std::vector<std::string> battle = BattleTrace(played, "3");
    // Guards the comparison below: two empty traces would also be equal.
    ASSERT_GT(battle.size(), 20u) << played.out;
    ASSERT_TRUE(played.has(R"("ev":"hit")")) << "the battle has begun";

    test::GameRun replayed = Replay(dir, dir.file("b.replay"));
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    // The replay's output is compared whole, not filtered through BattleTrace, so a single extra
    // line before or after the battle fails.
    EXPECT_EQ(replayed.lines(), battle);
}

TEST(ReplayScript, LastBattleIsKeptBesideTheSaveAndTheMenuIsNot) {
    test::TempDir dir;
    // No --record here: the recording must appear beside store.dat without being asked for.
    test::GameRun played = test::RunGame(dir, kPlayed, "");
    ASSERT_EQ(played.status, 0) << played.err;
    ASSERT_TRUE(std::filesystem::exists(dir.file("last_battle.replay")));
    EXPECT_NE(test::slurp(dir.file("last_battle.replay")).find(R"("scene":"3")"),
              std::string::npos);
    // Back on the home scene: the battle stays the last one.
    test::GameRun menu = test::RunGame(dir, R"({"do":"load","scene":"Menu"}
{"do":"frames","n":5}
)",
                                       "");
    ASSERT_EQ(menu.status, 0) << menu.err;
    EXPECT_NE(test::slurp(dir.file("last_battle.replay")).find(R"("scene":"3")"),
              std::string::npos);
}

TEST(ReplayScript, ReplayOfAnotherBuildOrDamagedIsRefusedClearly) {
    test::TempDir dir;
    test::GameRun played = test::RunGame(
        dir, R"({"do":"field","component":"GlobalValue","name":"levelPlaying","value":3}
{"do":"load","scene":"3"}
{"do":"seconds","s":2}
)",
        "");
    ASSERT_EQ(played.status, 0) << played.err;
    const std::string good = test::slurp(dir.file("last_battle.replay"));
    // The offset found here is where the version gets overwritten below; without this check, a
    // changed header would make replace() throw.
    const size_t build = good.find(R"("build":"valdrenne )");
    ASSERT_NE(build, std::string::npos) << good.substr(0, 200);

    // Other data: the same files with one byte more in one of them.
    const std::string otherData = dir.file("data");
    std::filesystem::copy(VALDRENNE_DATA_DIR, otherData, std::filesystem::copy_options::recursive);
    // A trailing space leaves the JSON's meaning unchanged, so this case passes only if the build
    // check notices a bare change of bytes. The temporary stream closes at the end of the
    // statement, before any run reads the file.
    std::ofstream(otherData + "/layers.json", std::ios::app) << " ";

    std::string oldVersion = good;
    // The 20 characters replaced are the 19 of the searched prefix plus the first of the version:
    // 1.2.3 would become 0.0.9.2.3. It only has to differ from the running build.
    oldVersion.replace(build, 20, R"("build":"valdrenne 0.0.9)");
    // Drops the last "end" record and what follows it, leaving the earlier lines whole.
    std::string cut = good.substr(0, good.rfind("{\"end\""));
    const struct {
        const char* name;
        std::string text;
        std::string data;
        const char* says;
    } kCases[] = {
        {"another version", oldVersion, VALDRENNE_DATA_DIR, "recorded by another build"},
        {"other data", good, otherData, "recorded by another build"},
        {"cut short", cut, VALDRENNE_DATA_DIR, "stops before its end"},
        {"not a replay", "{\"scene\":\"3\"}\n", VALDRENNE_DATA_DIR, "not a replay"},
        {"empty", "", VALDRENNE_DATA_DIR, "damaged"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.file("case.replay");
        std::ofstream(path, std::ios::trunc) << c.text;
        test::GameRun r = Replay(dir, path, c.data);
        // Exactly 1, so that a crash, reported as -1, does not pass for a refusal.
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(path), std::string::npos) << "names the file: " << r.err;
        EXPECT_EQ(r.out, "") << "nothing was played";
    }
    // The untouched recording still plays, so the refusals above come from the alterations and not
    // from the way Replay is called.
    test::GameRun ok = Replay(dir, dir.file("last_battle.replay"));
    EXPECT_EQ(ok.status, 0) << ok.err;
}

}  // namespace
}  // namespace vd
