#include "runtime/build_id.h"

#include <gtest/gtest.h>

#include <cctype>

namespace vd::runtime {
namespace {

// Replays refuse another build by this id: it must exist and be stable within a run.
TEST(BuildIdTest, TheExecutableCarriesAStableHexId) {
    const std::string id = ExecutableBuildId();
    ASSERT_GE(id.size(), 16u) << "link with -Wl,--build-id";
    for (char c : id) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c))) << id;
    EXPECT_EQ(ExecutableBuildId(), id);
}

}  // namespace
}  // namespace vd::runtime
