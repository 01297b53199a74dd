// The generated scenes in the data folder are what the scene tool writes today: the tutorial
// copies the battle scene, so a change there must be carried over.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/run_game.h"

namespace vd {
namespace {

TEST(MakeMetaScenesTest, DataHoldsTheScenesTheToolWrites) {
    test::TempDir dir;
    const std::string out = dir.file("check.txt");
    const std::string cmd = std::string("'") + VALDRENNE_PYTHON + "' '" + VALDRENNE_SOURCE_DIR +
                            "/tools/make_meta_scenes.py' --check >'" + out + "' 2>&1";
    const int raw = std::system(cmd.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0) << test::slurp(out);
}

}  // namespace
}  // namespace vd
