/*
 * Checks that TutorialHold reports a hold as long as at least one living object has one, counting
 * each holder once however often it asks.
 */
#include "core/tutorial_hold.h"

#include <memory>

#include "tests/support/game_fixture.h"

namespace vd {
namespace {

using TutorialHoldTest = test::GameTest;

TEST_F(TutorialHoldTest, HeldWhileAnyLivingHolderRemains) {
    // On the heap so the test can destroy this holder partway through, while it still has a hold.
    auto hint = std::make_unique<Object>();
    Object boosters;
    EXPECT_FALSE(TutorialHold::Held());
    TutorialHold::Hold(hint.get());
    TutorialHold::Hold(hint.get());
    TutorialHold::Hold(&boosters);
    TutorialHold::Release(hint.get());
    EXPECT_TRUE(TutorialHold::Held()) << "one release ends that holder's hold, not the other's";
    TutorialHold::Release(&boosters);
    EXPECT_FALSE(TutorialHold::Held()) << "holding twice needs one release only";

    TutorialHold::Hold(hint.get());
    hint.reset();
    EXPECT_FALSE(TutorialHold::Held()) << "a destroyed tutorial holds nothing";
    // A null holder is accepted and ignored, so it cannot leave a hold that nobody could release.
    TutorialHold::Hold(nullptr);
    EXPECT_FALSE(TutorialHold::Held());
}

}  // namespace
}  // namespace vd
