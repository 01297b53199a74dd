// Any bytes as a scene file and as a template file: loading never crashes, a failure says
// why, and a scene that loads becomes active and runs a frame.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "runtime/data/scene_builder.h"
#include "runtime/data/tree_builder.h"
#include "runtime/engine.h"
#include "runtime/persistent_store.h"

namespace {

namespace fs = std::filesystem;

// A data folder of this process, for the loader's file reads; removed at exit.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "valdrenne-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        fs::create_directories(fs::path(pattern) / "scenes");
        fs::create_directories(fs::path(pattern) / "templates");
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

const std::string& DataDir() {
    static const ScratchFolder folder;
    return folder.path();
}

void Write(const std::string& file, const uint8_t* data, size_t size) {
    std::ofstream out(fs::path(DataDir()) / file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vd::runtime;
    Write("scenes/fuzz.json", data, size);
    Write("templates/Fuzz.json", data, size);

    TreeBuilder asTemplate(DataDir(), "templates/Fuzz.json", TreeBuilder::Shape::Template);
    asTemplate.Finish();
    if (asTemplate.Failed() && asTemplate.error().empty()) std::abort();
    asTemplate.TakeRoots();

    SceneBuilder scene("Fuzz", DataDir(), "scenes/fuzz.json");
    while (scene.Step()) {
    }
    std::string error;
    std::unique_ptr<vd::Scene> built = scene.Take(error);
    if (!built) {
        if (error.empty()) std::abort();
        return 0;
    }
    Engine& engine = Engine::Get();
    engine.SwitchTo(std::move(built));
    engine.Step();
    engine.Reset();
    PersistentStore::Reset();
    return 0;
}
