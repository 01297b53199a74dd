// A throw-away data folder that a test fills with small files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/engine.h"

namespace vd::test {

class DataFolder {
  public:
    DataFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vd_data_XXXXXX").string();
        if (mkdtemp(pattern.data())) root_ = pattern;
    }
    ~DataFolder() {
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }
    DataFolder(const DataFolder&) = delete;
    DataFolder& operator=(const DataFolder&) = delete;

    const std::string& dir() const { return root_; }

    // Writes `text` to `file` (relative to the folder), making folders as needed.
    void Write(const std::string& file, const std::string& text) const {
        std::filesystem::path p = std::filesystem::path(root_) / file;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out << text;
        ASSERT_TRUE(out.good()) << "cannot write " << p;
    }

  private:
    std::string root_;
};

// Builds a scene the way the engine does and returns its error ("" when it loads).
inline std::string BuildError(const std::string& name) {
    std::string error;
    const auto& source = runtime::Engine::Get().scenes().source();
    auto build = source ? source(name, error) : nullptr;
    if (!build) return error;
    while (build->Step()) {
    }
    return build->Take(error) ? std::string() : error;
}

}  // namespace vd::test
