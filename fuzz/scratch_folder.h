// A data folder of one fuzzing process, for the loaders' file reads; removed at exit.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

namespace vd::fuzz {

class ScratchFolder {
  public:
    explicit ScratchFolder(std::initializer_list<const char*> subfolders) {
        namespace fs = std::filesystem;
        std::string pattern = (fs::temp_directory_path() / "valdrenne-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        for (const char* sub : subfolders) fs::create_directories(fs::path(pattern) / sub);
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The process's one folder, made with `subfolders` on the first call.
    static const ScratchFolder& Shared(std::initializer_list<const char*> subfolders = {}) {
        static const ScratchFolder folder(subfolders);
        return folder;
    }

    const std::string& path() const { return path_; }

    // Replaces `file` (relative to the folder) with the fuzzer's bytes; returns its path.
    std::string Write(const std::string& file, const uint8_t* data, size_t size) const {
        const std::filesystem::path at = std::filesystem::path(path_) / file;
        std::ofstream out(at, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        return at.string();
    }

  private:
    std::string path_;
};

}  // namespace vd::fuzz
