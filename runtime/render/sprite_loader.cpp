/*
 * Turns a sprite name into a filled-in Sprite, from a JSON description or from a lone SVG file.
 * RegisterSpriteAssets hands LoadSpriteFile to the asset registry; that checks the name, picks the
 * source, and for JSON lets LoadSprite decode and validate the members. A missing size is then
 * worked out, from the bounds of the shapes in LoadSprite or from the SVG document in SizeFromSvg.
 * Failures return nullptr and leave the reason in `error`.
 */
#include "runtime/render/sprite_loader.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>

#include "runtime/data/assets.h"
#include "runtime/data/data_source.h"
#include "runtime/render/raster/svg_document.h"

namespace vd::runtime {

namespace {

// Sprite files refer to nothing else.
struct NoReferences final : LoadContext {
    GameObject* ResolvePath(const std::string&) const override { return nullptr; }
    GameObject* ResolveTemplate(const std::string& name, std::string& error) const override {
        error = "a sprite cannot refer to the template \"" + name + "\"";
        return nullptr;
    }
    std::shared_ptr<void> ResolveAsset(const std::string& kind, const std::string& name,
                                       std::string& error) const override {
        error = "a sprite cannot refer to the " + kind + " \"" + name + "\"";
        return nullptr;
    }
};

std::string CheckShape(const SpriteShape& s) {
    switch (s.type) {
        case SpriteShapeType::Polygon:
            if (s.points.size() < 3) return "a polygon needs at least 3 points";
            break;
        case SpriteShapeType::Circle:
            // Written as a negated comparison so that NaN is refused too; `radius <= 0` would let
            // it through. The rect check and those in LoadSprite do the same.
            if (!(s.radius > 0)) return "a circle needs a radius above 0";
            break;
        case SpriteShapeType::Rect:
            if (!(s.size.x > 0 && s.size.y > 0)) return "a rect needs a size above 0";
            break;
    }
    return {};
}

// Names become part of a path: they must stay inside the sprites folder.
bool ValidFileName(const std::string& name) {
    return !name.empty() && name.front() != '/' && name.find("..") == std::string::npos &&
           name.find('\\') == std::string::npos;
}

bool EndsWith(const std::string& s, const char* tail) {
    const std::string t = tail;
    if (s.size() < t.size()) return false;
    // Compares backwards from the last character. Only the file name's side is lowered, so `tail`
    // must be given in lower case: "Castle.SVG" ends with ".svg".
    return std::equal(t.rbegin(), t.rend(), s.rbegin(), [](char a, char b) {
        return a == std::tolower(static_cast<unsigned char>(b));
    });
}

bool InDataFolder(const std::string& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(DataDir()) / file, ec);
}

// An SVG without a given size takes its own: SVG pixels / pixelsPerUnit.
bool SizeFromSvg(Sprite& sprite, std::string& error) {
    // A zero size stands for "not given". PNG images pass through here with their size left as it
    // is.
    if (sprite.size != Vec2{} || !IsSvgImage(sprite.image)) return true;
    // The image path starts at the sprites folder, not at the sprite's own subfolder: sprite
    // "units/orc" with image "orc.svg" opens sprites/orc.svg.
    std::shared_ptr<const SvgDocument> svg = OpenSvg("sprites/" + sprite.image, error);
    if (!svg) return false;
    sprite.size = {static_cast<float>(svg->width / sprite.pixelsPerUnit),
                   static_cast<float>(svg->height / sprite.pixelsPerUnit)};
    return true;
}

std::shared_ptr<void> LoadSpriteFile(const std::string& name, std::string& error) {
    if (!ValidFileName(name)) {
        error = "bad sprite name \"" + name + "\"";
        return nullptr;
    }
    const std::string file = "sprites/" + name + ".json";
    const std::string svgFile = "sprites/" + name + ".svg";
    std::shared_ptr<Sprite> sprite;
    // Only a lone SVG takes this branch. When neither file exists the JSON path runs and fails,
    // and its error is replaced below by one that names both files.
    if (!InDataFolder(file) && InDataFolder(svgFile)) {
        sprite = std::make_shared<Sprite>();
        sprite->name = name;
        sprite->image = name + ".svg";
    } else {
        const Value* data = Assets::ReadJson(file, error);
        if (!data) {
            // A JSON file that exists but cannot be read keeps the more exact error from ReadJson.
            if (!InDataFolder(file))
                error = "no sprite \"" + name + "\" (" + file + " or " + svgFile + ")";
            return nullptr;
        }
        sprite = LoadSprite(name, *data, error);
        if (!sprite) {
            error = file + ": " + error;
            return nullptr;
        }
    }
    if (!SizeFromSvg(*sprite, error)) return nullptr;
    return sprite;
}

}  // namespace

bool IsSvgImage(const std::string& image) {
    return EndsWith(image, ".svg");
}

void ShapeExtent(const std::vector<SpriteShape>& shapes, Vec2& lo, Vec2& hi) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    // Starts as an inside-out box, so the first point sets both corners. With no points at all it
    // stays that way, and hi - lo is minus infinity; LoadSprite calls this only for a non-empty
    // list.
    lo = {kInf, kInf};
    hi = {-kInf, -kInf};
    auto grow = [&](Vec2 p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    };
    for (const SpriteShape& s : shapes) {
        switch (s.type) {
            case SpriteShapeType::Polygon:
                for (Vec2 p : s.points) grow(p);
                break;
            case SpriteShapeType::Circle:
                grow(s.center - Vec2{s.radius, s.radius});
                grow(s.center + Vec2{s.radius, s.radius});
                break;
            case SpriteShapeType::Rect:
                grow(s.center - s.size * 0.5f);
                grow(s.center + s.size * 0.5f);
                break;
        }
    }
}

void RegisterSpriteAssets() {
    Assets::RegisterKind(Sprite::kAssetKind, &LoadSpriteFile);
}

std::shared_ptr<Sprite> LoadSprite(const std::string& name, const Value& data, std::string& error) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    // Each check below runs only while `error` is empty, so the first fault found is the one
    // reported.
    error = Codec<Sprite>::load(*sprite, data, NoReferences{});
    if (error.empty() && !(sprite->pixelsPerUnit > 0)) error = "pixelsPerUnit must be above 0";
    if (error.empty() && !(sprite->border >= 0)) error = "border must not be negative";
    // Equal means both empty or both filled, and either is refused.
    if (error.empty() && sprite->image.empty() == sprite->shapes.empty())
        error = "a sprite needs either \"image\" or \"shapes\"";
    if (error.empty() && !sprite->image.empty() && !ValidFileName(sprite->image))
        error = "field \"image\": bad file name \"" + sprite->image + "\"";
    if (error.empty() && !sprite->image.empty() && !IsSvgImage(sprite->image) &&
        !EndsWith(sprite->image, ".png"))
        error = "field \"image\": \"" + sprite->image + "\" is neither an .svg nor a .png file";
    for (size_t i = 0; error.empty() && i < sprite->shapes.size(); ++i) {
        std::string why = CheckShape(sprite->shapes[i]);
        if (!why.empty()) error = "field \"shapes\": [" + std::to_string(i) + "]: " + why;
    }
    if (!error.empty()) return nullptr;
    if (!sprite->shapes.empty() && sprite->size == Vec2{}) {
        Vec2 lo, hi;
        ShapeExtent(sprite->shapes, lo, hi);
        // Only the extent is kept, not where the box lies: shapes reaching from (1, 0) to (3, 1)
        // give a size of 2 x 1.
        sprite->size = hi - lo;
    }
    return sprite;
}

}  // namespace vd::runtime
