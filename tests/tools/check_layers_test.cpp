// The layering check on a copy of the tree: the copy passes as it is, and each kind of bad
// include planted in it fails, naming the file and the line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/run_game.h"

namespace vd {
namespace {

namespace fs = std::filesystem;

// Runs the layer checker as a separate process over a temporary copy of the source folders and
// judges it by exit status and printed text. The copy is made once for the suite and shared by
// both tests, so a planted file has to be gone again before the next check. Check() hands back
// status and text together: the untouched tree must give 0 and no text, while a forbidden include
// must give 1 and a report of where it stands.
struct CheckRun {
    // -1 stands for a run that did not exit normally, and so matches neither of the expected
    // values, 0 and 1.
    int status = -1;
    std::string out;
};

class CheckLayersTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        copy_ = new test::TempDir;
        for (const char* folder : {"platform", "runtime", "core", "enemies", "weapons", "battle_ui",
                                   "meta", "tests/runtime", "tests/support"}) {
            const fs::path from = fs::path(VALDRENNE_SOURCE_DIR) / folder;
            const fs::path to = fs::path(copy_->file(folder));
            // Makes the parent folders too, which nested names such as tests/runtime need. A
            // folder the source tree lacks is left empty in the copy instead of failing the
            // set-up.
            fs::create_directories(to);
            if (fs::exists(from)) fs::copy(from, to, fs::copy_options::recursive);
        }
    }
    static void TearDownTestSuite() {
        delete copy_;
        copy_ = nullptr;
    }

    // The shell writes stdout and stderr into one file in the root of the copy, and each run
    // overwrites the last one's text. The single quotes keep a path with spaces in one piece.
    static CheckRun Check() {
        const std::string out = copy_->file("check.txt");
        const std::string cmd = std::string("'") + VALDRENNE_PYTHON + "' '" + VALDRENNE_SOURCE_DIR +
                                "/tools/check_layers.py' '" + copy_->file("") + "' >'" + out +
                                "' 2>&1";
        // std::system returns a wait status, not the exit code, so the code must be unpacked, and
        // that is valid just when WIFEXITED holds.
        const int raw = std::system(cmd.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, test::slurp(out)};
    }

    static test::TempDir* copy_;
};
test::TempDir* CheckLayersTest::copy_ = nullptr;

TEST_F(CheckLayersTest, TheTreePasses) {
    const CheckRun r = Check();
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
}

TEST_F(CheckLayersTest, EachBadIncludeFailsNamingFileAndLine) {
    struct Case {
        const char* file;
        const char* line;
        const char* report;  // empty: the include is allowed
    };
    const std::vector<Case> cases = {
        {"core/planted.cpp", "#include \"battle_ui/menu_manager.h\"",
         "core/planted.cpp:3: includes battle_ui/menu_manager.h"},
        {"core/planted.h", "#include \"enemies/character.h\"",
         "core/planted.h:3: includes enemies/"},
        {"core/planted.cpp", "#include \"../runtime/engine.h\"",
         "core/planted.cpp:3: includes runtime/"},
        {"core/combat/planted.h", "#include \"core/game_manager.h\"",
         "core/combat/planted.h:3: includes core/game_manager.h"},
        {"enemies/planted.cpp", "#include \"runtime/engine.h\"",
         "enemies/planted.cpp:3: includes runtime/"},
        {"enemies/planted.cpp", "#include \"battle_ui/ui_ui.h\"",
         "enemies/planted.cpp:3: includes battle_ui/"},
        {"enemies/planted.h", "#include \"weapons/player_archer.h\"",
         "enemies/planted.h:3: includes weapons/"},
        {"battle_ui/planted.cpp", "#include <SDL2/SDL.h>",
         "battle_ui/planted.cpp:3: includes SDL2/SDL.h"},
        {"meta/planted.cpp", "#include <SDL_mixer.h>", "meta/planted.cpp:3: includes SDL_mixer.h"},
        {"meta/planted.cpp", "#include <box2d/box2d.h>",
         "meta/planted.cpp:3: includes box2d/box2d.h"},
        {"weapons/planted.cpp", "#include <nlohmann/json.hpp>",
         "weapons/planted.cpp:3: includes nlohmann/"},
        {"platform/planted.h", "#include <box2d/box2d.h>", "platform/planted.h:3: includes box2d/"},
        {"platform/planted.h", "#include \"core/global_value.h\"",
         "platform/planted.h:3: includes core/"},
        {"runtime/planted.cpp", "#include \"battle_ui/menu_manager.h\"",
         "runtime/planted.cpp:3: includes battle_ui/"},
        {"tests/runtime/planted_test.cpp", "#include \"core/global_value.h\"",
         "tests/runtime/planted_test.cpp:3: includes core/"},
        {"enemies/planted.cpp", "#include \"core/combat/weapon_effect.h\"", ""},
        {"weapons/planted.cpp", "#include \"core/the_fortrest.h\"", ""},
        {"weapons/planted.cpp", "#include \"enemies/smart_enemy_grounded.h\"", ""},
        {"runtime/planted.cpp", "#include <box2d/box2d.h>", ""},
        {"core/planted.cpp", "#include <vector>", ""},
        {"core/planted.cpp", "// #include \"battle_ui/menu_manager.h\"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.line);
        const fs::path planted = copy_->file(c.file);
        {
            // The inner block closes the stream, which flushes the file to disk before the checker
            // reads it.
            std::ofstream f(planted);
            // Two lines come first, so the case's own line is the third: that is the 3 in the
            // expected reports.
            f << "// Planted.\n#include \"platform/object.h\"\n" << c.line << "\n";
        }
        const CheckRun r = Check();
        // Removed before the results are judged, so the next case starts from the plain copy
        // again.
        fs::remove(planted);
        if (*c.report) {
            EXPECT_EQ(r.status, 1);
            // A substring search, because the table gives just the start of some reports, such as
            // "includes enemies/".
            EXPECT_NE(r.out.find(c.report), std::string::npos) << r.out;
        } else {
            EXPECT_EQ(r.status, 0) << r.out;
        }
    }
}

}  // namespace
}  // namespace vd
