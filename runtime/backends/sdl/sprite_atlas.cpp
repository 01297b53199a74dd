#include "runtime/backends/sdl/sprite_atlas.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "runtime/render/raster/sprite_raster.h"

namespace vd::runtime::sdl {

namespace {

// Half-octave buckets: a raster is at most 19% off the drawn size, which linear filtering
// hides, and a sprite that pulses in size does not rasterise every frame.
int BucketOf(float pixelsPerUnit) {
    return static_cast<int>(std::lround(std::log2(std::max(pixelsPerUnit, 0.5f)) * 2));
}
float PixelsPerUnitOf(int bucket) {
    return std::exp2(static_cast<float>(bucket) * 0.5f);
}

// Cairo keeps colour premultiplied; the SDL renderers (the software one included) blend
// straight alpha.
uint32_t Unpremultiply(uint32_t p) {
    const uint32_t a = p >> 24;
    if (a == 0) return 0;
    if (a == 255) return p;
    auto channel = [&](int shift) {
        uint32_t c = (p >> shift) & 0xff;
        return std::min<uint32_t>(255, (c * 255 + a / 2) / a) << shift;
    };
    return (a << 24) | channel(16) | channel(8) | channel(0);
}

void SetUv(AtlasSprite& s, const AtlasRect& r, int pageSize) {
    const float n = static_cast<float>(pageSize);
    const float u0 = r.x / n, v0 = r.y / n, u1 = (r.x + r.width) / n, v1 = (r.y + r.height) / n;
    s.uv[0] = {u0, v0};
    s.uv[1] = {u1, v0};
    s.uv[2] = {u1, v1};
    s.uv[3] = {u0, v1};
}

}  // namespace

SpriteAtlas::SpriteAtlas(SDL_Renderer* renderer, int pageSize)
    : renderer_(renderer), pageSize_(pageSize) {
    Clear();
}

SpriteAtlas::~SpriteAtlas() {
    for (SDL_Texture* t : pages_) SDL_DestroyTexture(t);
}

void SpriteAtlas::Clear() {
    for (SDL_Texture* t : pages_) SDL_DestroyTexture(t);
    pages_.clear();
    sprites_.clear();
    exact_.clear();
    exactCount_.clear();
    haveWhite_ = false;
    packer_ = std::make_unique<AtlasPacker>(pageSize_, pageSize_, 1);
}

SDL_Texture* SpriteAtlas::Page(int index) {
    while (static_cast<int>(pages_.size()) <= index) {
        SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STATIC, pageSize_, pageSize_);
        if (!t) return nullptr;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        // A fresh texture's pixels are undefined; the padding around rasters must be clear.
        std::vector<uint32_t> clear(static_cast<size_t>(pageSize_) * pageSize_, 0);
        SDL_UpdateTexture(t, nullptr, clear.data(), pageSize_ * 4);
        pages_.push_back(t);
    }
    return pages_[index];
}

bool SpriteAtlas::Place(int width, int height, AtlasRect& rect) {
    std::string error;
    return packer_->Add(width, height, rect, error);
}

const AtlasSprite& SpriteAtlas::White() {
    if (haveWhite_) return white_;
    haveWhite_ = true;
    AtlasRect r;
    if (!Place(4, 4, r)) return white_;
    white_.texture = Page(r.page);
    std::vector<uint32_t> px(16, 0xffffffffu);
    SDL_Rect dst{r.x, r.y, 4, 4};
    if (white_.texture) SDL_UpdateTexture(white_.texture, &dst, px.data(), 16);
    // The inner texel centres only, so that filtering never reaches the clear padding.
    const float n = static_cast<float>(pageSize_);
    const float u0 = (r.x + 1.5f) / n, v0 = (r.y + 1.5f) / n, u1 = (r.x + 2.5f) / n,
                v1 = (r.y + 2.5f) / n;
    white_.uv[0] = {u0, v0};
    white_.uv[1] = {u1, v0};
    white_.uv[2] = {u1, v1};
    white_.uv[3] = {u0, v1};
    white_.width = white_.height = 4;
    return white_;
}

const AtlasSprite* SpriteAtlas::Get(const Sprite& sprite, float pixelsPerUnit) {
    const int bucket = BucketOf(pixelsPerUnit);
    auto key = std::make_pair(&sprite, bucket);
    auto it = sprites_.find(key);
    if (it != sprites_.end()) return it->second.get();
    return (sprites_[key] = Make(sprite, PixelsPerUnitOf(bucket))).get();
}

const AtlasSprite* SpriteAtlas::GetExact(const Sprite& sprite, float pixelsPerUnit) {
    // Sixteenths of a pixel per unit: a raster of a few hundred pixels is then drawn within a
    // small fraction of a pixel of its size.
    constexpr int kMaxExactScales = 4;
    const int step = static_cast<int>(std::lround(std::clamp(pixelsPerUnit, 0.5f, 1e5f) * 16));
    auto key = std::make_pair(&sprite, step);
    auto it = exact_.find(key);
    if (it != exact_.end()) return it->second.get();
    if (exactCount_[&sprite] >= kMaxExactScales) return Get(sprite, pixelsPerUnit);
    ++exactCount_[&sprite];
    auto made = Make(sprite, static_cast<float>(step) / 16);
    if (made) made->exact = made->pixelsPerUnit == static_cast<float>(step) / 16;
    return (exact_[key] = std::move(made)).get();
}

std::unique_ptr<AtlasSprite> SpriteAtlas::Make(const Sprite& sprite, float ppu) {
    White();  // the first page starts with it
    RasterImage image;
    std::string error;
    bool ok = RasterizeSprite(sprite, ppu, image, error);
    // Too large for a page: a smaller raster drawn stretched beats no sprite at all. The
    // raster's margins do not shrink with the scale, so aim below the limit and retry.
    const int limit = pageSize_ - 2;
    for (int tries = 0; ok && tries < 4 && (image.width > limit || image.height > limit); ++tries) {
        ppu *= static_cast<float>(limit - 16) /
               static_cast<float>(std::max(image.width, image.height));
        ok = RasterizeSprite(sprite, ppu, image, error);
    }
    std::unique_ptr<AtlasSprite> entry;
    AtlasRect r;
    if (ok && image.width > 0 && image.height > 0 && Place(image.width, image.height, r)) {
        entry = std::make_unique<AtlasSprite>();
        entry->texture = Page(r.page);
        std::vector<uint32_t> px(image.pixels.size());
        std::transform(image.pixels.begin(), image.pixels.end(), px.begin(), Unpremultiply);
        SDL_Rect dst{r.x, r.y, r.width, r.height};
        if (entry->texture) SDL_UpdateTexture(entry->texture, &dst, px.data(), image.width * 4);
        SetUv(*entry, r, pageSize_);
        entry->width = static_cast<float>(image.width);
        entry->height = static_cast<float>(image.height);
        entry->originX = image.originX;
        entry->originY = image.originY;
        entry->pixelsPerUnit = ppu;
    } else if (ok) {
        error = "it rasterises to no pixels or does not fit a texture page";
    }
    if (!entry && reported_.insert(sprite.name).second)
        std::cerr << "valdrenne: cannot draw sprite \"" << sprite.name << "\": " << error
                  << "; it is drawn as an outline\n";
    return entry;
}

}  // namespace vd::runtime::sdl
