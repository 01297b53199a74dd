// Start-up cost of turning sprites into atlas pages: every sprite of the game's data, and a
// scene's worth of character-sized SVG art, at the 1080p display scale.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/data/assets.h"
#include "runtime/data/data_source.h"
#include "runtime/render/raster/atlas.h"
#include "runtime/render/raster/sprite_raster.h"

namespace vd::runtime {
namespace {

// 1080 pixels over a camera 10 world units high.
constexpr float kPixelsPerUnit = 108;

std::vector<std::string> SpriteNames(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir + "/sprites")) {
        const auto ext = entry.path().extension();
        const std::string stem = entry.path().stem().string();
        if ((ext == ".json" || ext == ".svg") &&
            std::find(names.begin(), names.end(), stem) == names.end())
            names.push_back(stem);
    }
    return names;
}

// Loads, rasterises and packs every named sprite, as the window does before its first frame.
void LoadAll(benchmark::State& state, const std::string& dir) {
    std::string error;
    if (!InstallDataSource(dir, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::vector<std::string> names = SpriteNames(dir);
    long long pixels = 0;
    for (auto _ : state) {
        // Cold, as at launch: nothing loaded or parsed yet.
        Assets::Clear();
        ForgetSvgDocuments();
        AtlasPacker packer(2048, 2048, 1);
        for (const std::string& name : names) {
            auto sprite = Assets::Get<Sprite>(name, error);
            RasterImage image;
            AtlasRect rect;
            if (!sprite || !RasterizeSprite(*sprite, kPixelsPerUnit, image, error) ||
                !packer.Add(image.width, image.height, rect, error)) {
                state.SkipWithError(error.c_str());
                return;
            }
            pixels += image.width * image.height;
            benchmark::DoNotOptimize(image.pixels.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(names.size()));
    state.counters["sprites"] = static_cast<double>(names.size());
    state.counters["pixels/sprite"] =
        static_cast<double>(pixels) / std::max<double>(1, state.iterations() * names.size());
    Assets::Clear();
}

void BM_RasterizeGameSprites(benchmark::State& state) {
    LoadAll(state, VALDRENNE_DATA_DIR);
}
BENCHMARK(BM_RasterizeGameSprites)->Unit(benchmark::kMillisecond);

// Art in the house style: `shapes` outlined curved shapes, `width` SVG pixels wide and 1.2
// times as high (a whole character has about 30 shapes, a skeleton part a few).
std::string ArtSvg(int seed, int shapes, int width) {
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" + std::to_string(width) +
                      "\" height=\"" + std::to_string(width * 6 / 5) +
                      R"(" viewBox="0 0 200 240">)";
    for (int i = 0; i < shapes; ++i) {
        const int x = 20 + (seed * 31 + i * 47) % 150, y = 20 + (seed * 17 + i * 29) % 190;
        const int r = 10 + (i * 13) % 30;
        svg += "<path d=\"M" + std::to_string(x) + " " + std::to_string(y) + " c " +
               std::to_string(r) + " -" + std::to_string(r) + " " + std::to_string(2 * r) + " " +
               std::to_string(r) + " " + std::to_string(r) + " " + std::to_string(2 * r) + " s -" +
               std::to_string(2 * r) + " -" + std::to_string(r) + " -" + std::to_string(r) + " -" +
               std::to_string(2 * r) + " z\" fill=\"#" + (i % 2 ? "7a5230" : "c89b5a") +
               "\" stroke=\"#2a1a10\" stroke-width=\"4\" stroke-linejoin=\"round\"/>";
    }
    return svg + "</svg>";
}

void BM_RasterizeSceneOfSvgArt(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int shapes = static_cast<int>(state.range(1));
    const int width = static_cast<int>(state.range(2));
    std::string dir = (std::filesystem::temp_directory_path() / "vd_raster_XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    std::filesystem::create_directories(dir + "/sprites");
    std::ofstream(dir + "/scenes.json") << "{}";
    for (int i = 0; i < count; ++i)
        std::ofstream(dir + "/sprites/art" + std::to_string(i) + ".svg")
            << ArtSvg(i, shapes, width);
    LoadAll(state, dir);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
// 60 whole characters 2 units wide, or a battle's skeletons as 200 parts of 4 shapes.
BENCHMARK(BM_RasterizeSceneOfSvgArt)
    ->ArgNames({"sprites", "shapes", "width"})
    ->Args({60, 30, 200})
    ->Args({200, 4, 80})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vd::runtime
