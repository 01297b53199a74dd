// Whole runs of the executable on input a careless or hostile user could give it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/run_game.h"

namespace vd {
namespace {

// Bad input is tried at two stages, and the exit status tells them apart: 2 for a refused option,
// 1 for a script line that fails during the run. The save file shows how far each run got: it must
// not exist after a bad option, but must hold the work done before a bad line.
TEST(HostileInput, OutOfRangeOptionsStopBeforeTheGameStarts) {
    struct Case {
        const char* options;
        const char* error;  // the first line of standard error
    };
    const Case cases[] = {
        {"--fps 0",
         "valdrenne: --fps needs a number of frames per second from 1 to 1000, not \"0\""},
        {"--fps -1",
         "valdrenne: --fps needs a number of frames per second from 1 to 1000, not \"-1\""},
        {"--fps 1e-300",
         "valdrenne: --fps needs a number of frames per second from 1 to 1000, not \"1e-300\""},
        {"--max-seconds 1e300",
         "valdrenne: --max-seconds 1e+300 is more than 1000000000 frames at 60 fps"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        test::TempDir dir;
        test::GameRun r = test::RunGame(dir, R"({"do":"set","key":"Coins","int":1})", c.options);
        EXPECT_EQ(r.status, 2);
        // Only the first line is compared, so more text may follow the error.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.error);
        EXPECT_FALSE(std::filesystem::exists(dir.file("store.dat"))) << "the save is untouched";
    }
}

TEST(HostileInput, ScriptLinesOutOfRangeOrTooDeepNameTheLine) {
    struct Case {
        std::string line;
        const char* error;
    };
    // In the last case 512 open brackets are accepted and the next one, at column 513, is refused,
    // long before the 200000 are read.
    const Case cases[] = {
        {R"({"do":"frames","n":1e300})",
         "script line 2: \"n\" must be at most 1000000000 frames\n"},
        {R"({"do":"get","key":"c","default":1e300})",
         "script line 2: \"default\" must be within the range of an int\n"},
        {std::string(200000, '['),
         "script line 2: bad line: not JSON (line 1, column 513: nested deeper than 512 levels)\n"},
    };
    for (const Case& c : cases) {
        // The cut keeps the 200000 brackets out of a failure message.
        SCOPED_TRACE(c.line.substr(0, 100));
        test::TempDir dir;
        test::GameRun r =
            test::RunGame(dir, "{\"do\":\"set\",\"key\":\"Coins\",\"int\":7}\n" + c.line, "");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.error);
        EXPECT_NE(test::slurp(dir.file("store.dat")).find("Coins"), std::string::npos)
            << "what ran before the bad line is saved";
    }
}

}  // namespace
}  // namespace vd
