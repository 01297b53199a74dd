// Sprites rasterised once per drawn scale and packed into texture pages.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/render.h"
#include "runtime/render/raster/atlas.h"

namespace vd::runtime::sdl {

// One rasterised sprite on a page.
struct AtlasSprite {
    SDL_Texture* texture = nullptr;
    SDL_FPoint uv[4];                // top-left, top-right, bottom-right, bottom-left
    float width = 0, height = 0;     // pixels of the raster
    float originX = 0, originY = 0;  // pixel of the sprite's origin, from the top-left
    float pixelsPerUnit = 1;         // raster pixels per world unit
    bool exact = false;              // made at the very scale it was asked for
};

class SpriteAtlas {
  public:
    explicit SpriteAtlas(SDL_Renderer* renderer, int pageSize = 2048);
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    // The sprite rasterised near `pixelsPerUnit` (scales are bucketed so that small changes
    // reuse a raster), made on first use; nullptr when it cannot be drawn, reported once.
    const AtlasSprite* Get(const Sprite& sprite, float pixelsPerUnit);
    // The same, rasterised at the very scale asked for while the sprite has few such scales,
    // so that an upright sprite is drawn pixel for pixel (the software renderer then copies
    // instead of resampling); a sprite seen at many scales gets the bucketed rasters.
    const AtlasSprite* GetExact(const Sprite& sprite, float pixelsPerUnit);
    // A white spot for plain colour fills, on the first page so that fills batch with sprites.
    const AtlasSprite& White();
    // Drops every raster (the display scale changed).
    void Clear();

    int pageCount() const { return static_cast<int>(pages_.size()); }

  private:
    bool Place(int width, int height, AtlasRect& rect);
    std::unique_ptr<AtlasSprite> Make(const Sprite& sprite, float pixelsPerUnit);
    SDL_Texture* Page(int index);

    SDL_Renderer* renderer_;
    int pageSize_;
    std::unique_ptr<AtlasPacker> packer_;
    std::vector<SDL_Texture*> pages_;
    AtlasSprite white_;
    bool haveWhite_ = false;
    // Sprites are keyed by address: assets live as long as the data that names them.
    std::map<std::pair<const Sprite*, int>, std::unique_ptr<AtlasSprite>> sprites_;
    std::map<std::pair<const Sprite*, int>, std::unique_ptr<AtlasSprite>> exact_;
    std::map<const Sprite*, int> exactCount_;
    std::set<std::string> reported_;
};

}  // namespace vd::runtime::sdl
