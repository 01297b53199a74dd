// Any bytes as a sprite file (JSON and SVG) and as the clips file: loading never crashes, a
// failure says why, and what loads is drawn into an atlas and synthesised into sound.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "runtime/backends/sdl/audio/clip_synth.h"
#include "runtime/data/assets.h"
#include "runtime/data/data_source.h"
#include "runtime/render/raster/atlas.h"
#include "runtime/render/raster/sprite_raster.h"

namespace {

namespace fs = std::filesystem;

// A data folder of this process, for the loaders' file reads; removed at exit.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "valdrenne-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        fs::create_directories(fs::path(pattern) / "sprites");
        fs::create_directories(fs::path(pattern) / "audio");
        std::ofstream(fs::path(pattern) / "scenes.json") << "{}";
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

void Write(const std::string& file, const uint8_t* data, size_t size) {
    std::ofstream out(fs::path(Folder()) / file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Small pixels per unit keep big but valid sprites quick to draw.
constexpr float kPixelsPerUnit = 16;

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
        for (float s : samples)
            if (!(std::abs(s) <= 1)) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vd::runtime;
    static const bool installed = [] {
        std::string error;
        return InstallDataSource(Folder(), error);
    }();
    if (!installed) std::abort();
    Write("sprites/fuzz.json", data, size);
    Write("sprites/art.svg", data, size);
    Write("audio/clips.json", data, size);
    Assets::Clear();
    ForgetSvgDocuments();
    DrawSprite("fuzz");
    DrawSprite("art");
    MakeClips();
    Assets::Clear();
    return 0;
}
