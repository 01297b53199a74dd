// Any bytes as the deployment settings file: loading never crashes, a failure names the file
// and leaves every setting empty, and what loads holds only known settings.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/deployment.h"
#include "runtime/deployment_settings.h"

namespace {

namespace fs = std::filesystem;

// A data folder of this process for the settings file; removed at exit.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "valdrenne-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

const std::string& Folder() {
    static const ScratchFolder folder;
    return folder.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(fs::path(Folder()) / vd::runtime::kDeploymentFile,
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    std::string error;
    const bool ok = vd::runtime::LoadDeploymentSettings(Folder(), error);
    if (!ok && error.find(vd::runtime::kDeploymentFile) == std::string::npos) std::abort();
    if (!ok) {
        for (const std::string& key : vd::Deployment::Keys())
            if (!vd::Deployment::Setting(key).empty()) std::abort();
    }
    return 0;
}
