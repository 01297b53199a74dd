// A game test that plays the shipped data folder's scenes, and leaves the scene source as it was.
#pragma once

#include <string>

#include "runtime/data/data_source.h"
#include "runtime/engine.h"
#include "tests/support/game_fixture.h"

namespace vd::test {

class ShippedDataTest : public GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        savedSource_ = runtime::Engine::Get().scenes().source();
        std::string error;
        ASSERT_TRUE(runtime::InstallDataSource(VALDRENNE_DATA_DIR, error)) << error;
    }
    void TearDown() override {
        GameTest::TearDown();
        runtime::Engine::Get().setSceneSource(savedSource_);
    }

  private:
    runtime::SceneSource savedSource_;
};

}  // namespace vd::test
