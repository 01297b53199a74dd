// Any bytes as a scene file and as a template file: loading never crashes, a failure says
// why, and a scene that loads becomes active and runs a frame.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/scratch_folder.h"
#include "runtime/data/scene_builder.h"
#include "runtime/data/tree_builder.h"
#include "runtime/engine.h"
#include "runtime/persistent_store.h"

namespace {

const vd::fuzz::ScratchFolder& Scratch() {
    return vd::fuzz::ScratchFolder::Shared({"scenes", "templates"});
}

const std::string& DataDir() {
    return Scratch().path();
}

void Write(const std::string& file, const uint8_t* data, size_t size) {
    Scratch().Write(file, data, size);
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
