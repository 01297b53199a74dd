// Controllers and skeletons for tests, written inline as JSON.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "runtime/animation/animator_controller_loader.h"
#include "runtime/animation/skeleton_data_loader.h"
#include "runtime/data/json_value.h"

namespace vd::test {

inline Value ParseOrFail(const std::string& json) {
    Value v;
    std::string error;
    EXPECT_TRUE(runtime::ParseJson(json, v, error)) << error;
    return v;
}

inline std::shared_ptr<AnimatorController> ControllerFrom(const std::string& json) {
    std::string error;
    auto c = runtime::LoadAnimatorController(ParseOrFail(json), "test", error);
    EXPECT_TRUE(c) << error;
    return c;
}

inline std::shared_ptr<SkeletonData> SkeletonFrom(const std::string& json) {
    std::string error;
    auto s = runtime::LoadSkeletonData(ParseOrFail(json), "test", error);
    EXPECT_TRUE(s) << error;
    return s;
}

// Calls `fn` with the name and parsed text of every JSON file in a folder of the data folder.
inline void ForEachDataFile(const char* folder,
                            const std::function<void(const std::string&, const Value&)>& fn) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(VALDRENNE_DATA_DIR) / folder;
    if (!fs::exists(dir)) return;
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        fn(entry.path().stem().string(), ParseOrFail(text.str()));
    }
}

}  // namespace vd::test
