// Any bytes as a sprite file (JSON and SVG) and as the clips file: loading never crashes, a
// failure says why, and what loads is drawn into an atlas and synthesised into sound.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/scratch_folder.h"
#include "platform/audio.h"
#include "runtime/backends/sdl/audio/clip_synth.h"
#include "runtime/data/assets.h"
#include "runtime/data/data_source.h"
#include "runtime/render/raster/atlas.h"
#include "runtime/render/raster/sprite_raster.h"

namespace {

// Shared makes the subfolders on its first call only and Write does not create them, so all access
// goes through here.
const vd::fuzz::ScratchFolder& Scratch() {
    return vd::fuzz::ScratchFolder::Shared({"sprites", "audio"});
}

const std::string& Folder() {
    return Scratch().path();
}

void Write(const std::string& file, const uint8_t* data, size_t size) {
    Scratch().Write(file, data, size);
}

// Small pixels per unit keep big but valid sprites quick to draw.
constexpr float kPixelsPerUnit = 16;

// A refused sprite is a normal outcome as long as error says why; abort marks a broken promise of
// the loader, the rasteriser or the packer.
void DrawSprite(const std::string& name) {
    std::string error;
    auto sprite = vd::runtime::Assets::Get<vd::Sprite>(name, error);
    if (!sprite) {
        if (error.empty()) std::abort();
        return;
    }
    vd::runtime::RasterImage image;
    if (!vd::runtime::RasterizeSprite(*sprite, kPixelsPerUnit, image, error)) {
        if (error.empty()) std::abort();
        return;
    }
    // The cast makes the product a size_t one, so big dimensions do not overflow a narrower type.
    // A 40 by 20 image must hold 800 pixels.
    if (image.pixels.size() != static_cast<size_t>(image.width) * image.height) std::abort();
    vd::runtime::AtlasPacker packer(1024, 1024, 1);
    vd::runtime::AtlasRect rect;
    if (!packer.Add(image.width, image.height, rect, error) && error.empty()) std::abort();
}

void MakeClips() {
    std::string error;
    const vd::Value* file = vd::runtime::Assets::ReadJson("audio/clips.json", error);
    const vd::Value* clips = file && file->isObject() ? file->find("clips") : nullptr;
    if (!clips || !clips->isObject()) return;
    for (const auto& [name, entry] : clips->asObject()) {
        auto clip = vd::runtime::Assets::Get<vd::AudioClip>(name, error);
        if (!clip) {
            if (error.empty()) std::abort();
            continue;
        }
        if (!vd::runtime::sdl::ClipFile(*clip).empty()) continue;
        std::vector<float> samples;
        if (!vd::runtime::sdl::SynthesizeClip(*clip, 8000, samples, error)) {
            if (error.empty()) std::abort();
            continue;
        }
        // The test is a negated comparison so that NaN aborts too; asking whether NaN is greater
        // than 1 would give false and let it pass.
        for (float s : samples)
            if (!(std::abs(s) <= 1)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vd::runtime;
    // Runs once per process. scenes.json is written before InstallDataSource is called, and the
    // length 2 leaves out the terminating zero of the literal.
    static const bool installed = [] {
        const char kNoScenes[] = "{}";
        Write("scenes.json", reinterpret_cast<const uint8_t*>(kNoScenes), 2);
        std::string error;
        return InstallDataSource(Folder(), error);
    }();
    if (!installed) std::abort();
    Write("sprites/fuzz.json", data, size);
    Write("sprites/art.svg", data, size);
    Write("audio/clips.json", data, size);
    // Each run reuses the same names, so whatever the last input left loaded is dropped first;
    // otherwise old data could be tested in place of the new bytes.
    Assets::Clear();
    ForgetSvgDocuments();
    DrawSprite("fuzz");
    DrawSprite("art");
    MakeClips();
    Assets::Clear();
    return 0;
}
