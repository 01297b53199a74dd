// A clean runtime for each test.
#pragma once

#include <gtest/gtest.h>

#include "runtime/data/data_source.h"
#include "runtime/engine.h"
#include "runtime/persistent_store.h"
#include "runtime/physics/layer_table.h"

namespace vd::test {

class RuntimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A data folder or layer table an earlier test installed would change this one.
        runtime::UninstallDataSource();
        runtime::ResetLayerTable();
        runtime::Engine::Get().Reset();
        runtime::PersistentStore::Reset();
    }
    void TearDown() override { runtime::Engine::Get().Reset(); }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime::Engine::Get().Step();
    }
    // Runs frames until `seconds` of game time have passed at the current time scale.
    static void Seconds(double seconds) {
        auto& e = runtime::Engine::Get();
        int n = static_cast<int>(seconds * e.settings().fps + 0.5);
        Frames(n);
    }
};

}  // namespace vd::test
