// Tests of the meta game on the real home scene of the data folder.
#pragma once

#include <string>

#include "platform/input.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "runtime/data/data_source.h"
#include "runtime/engine.h"
#include "tests/core/trace_recorder.h"
#include "tests/support/game_fixture.h"

namespace vd::test {

class MetaSceneTest : public GameTest {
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
    // Loads a scene at once and runs its first frame.
    static void Load(const std::string& name) {
        SceneManager::LoadScene(name);
        Frames(1);
    }
    static GameObject* Object(const std::string& path) { return GameObject::Find(path); }
    static bool Shown(const std::string& path) {
        GameObject* g = GameObject::Find(path);
        return g && g->activeInHierarchy();
    }
    static void BackKey() {
        Input::QueueKeyDown("Escape");
        Frames(1);
    }

    TraceRecorder trace;

  private:
    runtime::SceneSource savedSource_;
};

}  // namespace vd::test
