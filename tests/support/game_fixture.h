// A clean runtime and clean process-wide game values for each test of game code.
#pragma once

#include "core/back_key.h"
#include "core/global_value.h"
#include "tests/support/runtime_fixture.h"

namespace vd::test {

class GameTest : public RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        ResetGameValues();
    }
    void TearDown() override {
        RuntimeTest::TearDown();
        ResetGameValues();
    }

    // The game's process-wide values; class-wide Instance references need nothing, since
    // they test false once the reset has destroyed their objects.
    static void ResetGameValues() {
        GlobalValue::levelPlaying = 1;
        GlobalValue::finishGameAtLevel = 70;
        GlobalValue::isFirstOpenMainMenu = true;
        BackKey::Reset();
    }
};

}  // namespace vd::test
