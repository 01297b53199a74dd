/*
 * Lists the templates and sprites of the data folder by file name, shows each one alone in a new
 * scene and collects the pictures in one grid image. For each item the order is fixed: make the
 * object, measure it, place a camera and a label from that measure, draw, copy into the grid. A
 * single cell surface, its software renderer and one FrameDrawer serve all items, so a cell has to
 * be copied to the sheet before the next item is drawn. The PNG is written at the end, when a path
 * was given.
 */
#include "runtime/backends/sdl/contact_sheet.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "runtime/backends/sdl/frame_drawer.h"
#include "runtime/data/assets.h"
#include "runtime/data/data_source.h"
#include "runtime/engine.h"
#include "runtime/render/raster/sprite_raster.h"

namespace vd::runtime::sdl {

namespace {

// A cell is a 16:9 frame, the game's own screen shape, so nothing is letterboxed.
constexpr int kCellW = 256, kCellH = 144, kGap = 4, kColumns = 10;
// Share of the cell's height above the label where the art is framed.
constexpr float kArtShare = 0.76f;

std::vector<std::string> NamesIn(const std::string& folder,
                                 std::initializer_list<const char*> ext) {
    namespace fs = std::filesystem;
    // Directory iteration has no defined order, so the set does the sorting, and it also merges
    // equal stems.
    std::set<std::string> names;
    // With an error code, a folder that cannot be opened gives an empty list instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(fs::path(DataDir()) / folder, ec)) {
        // The extension includes the dot and is compared with its case, so "a.JSON" does not match
        // ".json".
        const std::string e = entry.path().extension().string();
        if (std::find_if(ext.begin(), ext.end(), [&](const char* x) { return e == x; }) !=
            ext.end())
            names.insert(entry.path().stem().string());
    }
    return {names.begin(), names.end()};
}

// A rectangle that starts inside out (lo above hi), so the first Grow takes over its corners
// without a special case. Grow sets both axes together, which is why testing x alone is enough for
// empty().
struct Box {
    Vec2 lo{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    Vec2 hi{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
    bool empty() const { return lo.x > hi.x; }
    void Grow(Vec2 a, Vec2 b) {
        lo = {std::min({lo.x, a.x, b.x}), std::min({lo.y, a.y, b.y})};
        hi = {std::max({hi.x, a.x, b.x}), std::max({hi.y, a.y, b.y})};
    }
};

// What the copy draws, in world units: its sprites by their size and pivot, and colliders
// that have no sprite to show them.
Box BoundsOf(const GameObject* root) {
    Box box;
    for (const SpriteRenderer* r : root->GetComponentsInChildren<SpriteRenderer>()) {
        if (!r->enabled()) continue;
        const Vec3 p = r->transform().position();
        const Vec3 s = r->transform().lossyScale();
        // A renderer without a usable sprite size counts as one centred unit, multiplied by its
        // scale, so it still gets room in the cell.
        Vec2 size{1, 1}, pivot{0.5f, 0.5f};
        if (r->sprite && r->sprite->size.x > 0 && r->sprite->size.y > 0) {
            size = r->sprite->size;
            pivot = r->sprite->pivot;
        }
        // The position is where the pivot sits. With size 2, scale 1.5, pivot 0.25 and p.x = 10
        // the width is 3 and the box runs from 9.25 to 12.25.
        const Vec2 w{std::abs(s.x) * size.x, std::abs(s.y) * size.y};
        box.Grow({p.x - pivot.x * w.x, p.y - pivot.y * w.y},
                 {p.x + (1 - pivot.x) * w.x, p.y + (1 - pivot.y) * w.y});
    }
    // One enabled sprite renderer is enough to leave all colliders out. With neither, the box
    // stays empty and Stage frames a 2 by 2 area at the origin.
    if (box.empty())
        for (const Collider2D* c : root->GetComponentsInChildren<Collider2D>()) {
            const Bounds b = c->bounds();
            box.Grow(b.min(), b.max());
        }
    return box;
}

// A fresh scene with a camera framing `box` in the cell's art area and the cell's label.
Camera* Stage(const Box& box, const std::string& label, Text*& text) {
    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->setTag("MainCamera");
    auto* cam = camObject->AddComponent<Camera>();
    cam->backgroundColor = {0.36f, 0.42f, 0.5f, 1};
    const Vec2 size = box.empty() ? Vec2{2, 2} : box.hi - box.lo;
    const Vec2 centre = box.empty() ? Vec2{} : (box.lo + box.hi) * 0.5f;
    // The orthographic size is half the view's height, and the larger need of height and width
    // wins. A 2 by 2 box needs 2 / 1.52 * 1.1 = 1.447 for its height and only 0.63 for its width.
    // The view is then 2.89 high, and its art share is 2.2, the box plus ten percent. The lower
    // limit of 0.05 keeps a box without extent from giving a view of size zero.
    const float aspect = static_cast<float>(kCellW) / kCellH;
    // A small margin around the art.
    const float ortho =
        std::max({size.y / (2 * kArtShare) * 1.1f, size.x / (2 * aspect) * 1.12f, 0.05f});
    // The art area reaches from -0.52 to 1 times ortho around the camera, so its middle is 0.24 *
    // ortho up, and the camera goes that far below the box's centre: 0.347 for an ortho of 1.447.
    cam->orthographicSize = ortho;
    // The art area is the top kArtShare of the frame: its middle lies above the camera's.
    camObject->transform().setPosition({centre.x, centre.y - (1 - kArtShare) * ortho, -10});

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>()->sortingOrder = 100;
    GameObject* l = GameObject::Create("Label", &canvas->transform());
    auto* rt = l->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 0};
    rt->pivot = {0.5f, 0};
    // 1080 is the screen height set in DrawContactSheet. The strip is 259.2 high, the 0.24 of the
    // frame that the art leaves free; both follow kArtShare.
    rt->sizeDelta = {-40, 1080 * (1 - kArtShare)};
    text = l->AddComponent<Text>();
    text->text = label;
    text->fontSize = 100;
    text->font = "DejaVuSans-Bold";
    auto* o = l->AddComponent<Outline>();
    o->effectDistance = 8;
    return cam;
}

void Blit(SDL_Surface* cell, SDL_Surface* sheet, int index) {
    // Fills row by row from the top left: index 12 is column 2 of row 1, at x = 4 + 2 * 260 = 524
    // and y = 4 + 148 = 152.
    SDL_Rect to{kGap + (index % kColumns) * (kCellW + kGap),
                kGap + (index / kColumns) * (kCellH + kGap), kCellW, kCellH};
    SDL_BlitSurface(cell, nullptr, sheet, &to);
}

bool WriteSheet(SDL_Surface* sheet, const std::string& path, std::string& error) {
    RasterImage image;
    image.width = sheet->w;
    image.height = sheet->h;
    image.pixels.resize(static_cast<size_t>(sheet->w) * sheet->h);
    for (int y = 0; y < sheet->h; ++y) {
        // The pitch is in bytes and may be larger than four times the width, so each row's start
        // is computed from it.
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(sheet->pixels) + y * sheet->pitch);
        // Opaque pixels: premultiplied and straight colour are the same.
        for (int x = 0; x < sheet->w; ++x)
            image.pixels[static_cast<size_t>(y) * sheet->w + x] = row[x] | 0xff000000u;
    }
    return WritePng(image, path, error);
}

}  // namespace

std::vector<std::string> SpriteNames() {
    return NamesIn("sprites", {".json", ".svg"});
}

std::vector<std::string> TemplateNames() {
    return NamesIn("templates", {".json"});
}

// Templates come first, then sprites, and the place in this list is the place in the grid. The
// first item that fails to load ends the run and leaves `cells` untouched; a PNG that cannot be
// written is reported after `cells` was filled.
bool DrawContactSheet(const std::string& path, std::vector<ArtCell>& cells, std::string& error) {
    std::vector<ArtCell> todo;
    for (const std::string& t : TemplateNames()) todo.push_back({t, true, {}});
    for (const std::string& s : SpriteNames()) todo.push_back({s, false, {}});
    // Rounds up: 23 items give 32 / 10 = 3 rows. No items give 0, which the sheet's height raises
    // to one row.
    const int rows = (static_cast<int>(todo.size()) + kColumns - 1) / kColumns;
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> sheet(
        SDL_CreateRGBSurfaceWithFormat(0, kGap + kColumns * (kCellW + kGap),
                                       kGap + std::max(rows, 1) * (kCellH + kGap), 32,
                                       SDL_PIXELFORMAT_ARGB8888),
        SDL_FreeSurface);
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> cell(
        SDL_CreateRGBSurfaceWithFormat(0, kCellW, kCellH, 32, SDL_PIXELFORMAT_ARGB8888),
        SDL_FreeSurface);
    SDL_Renderer* renderer = cell ? SDL_CreateSoftwareRenderer(cell.get()) : nullptr;
    if (!sheet || !renderer) {
        error = std::string("cannot make the drawing surfaces: ") + SDL_GetError();
        return false;
    }
    SDL_FillRect(sheet.get(), nullptr, SDL_MapRGB(sheet->format, 0x1E, 0x1B, 0x24));
    const int oldW = Screen::width(), oldH = Screen::height();
    Screen::setSize(1920, 1080);
    bool ok = true;
    {
        // The inner block ends the drawer's life before the renderer is destroyed below, as
        // FrameDrawer requires.
        FrameDrawer drawer(renderer);
        for (size_t i = 0; i < todo.size() && ok; ++i) {
            ArtCell& c = todo[i];
            Engine::Get().SwitchTo(std::make_unique<Scene>("ContactSheet"));
            GameObject* subject = nullptr;
            if (c.isTemplate) {
                const GameObject* tmpl = Assets::Template(c.name, error);
                if (!tmpl) {
                    error = "template \"" + c.name + "\": " + error;
                    ok = false;
                    break;
                }
                subject = Instantiate(tmpl);
                subject->SetActive(true);
            } else {
                auto sprite = Assets::Get<Sprite>(c.name, error);
                if (!sprite) {
                    error = "sprite \"" + c.name + "\": " + error;
                    ok = false;
                    break;
                }
                subject = GameObject::Create(c.name);
                subject->AddComponent<SpriteRenderer>()->sprite = sprite;
            }
            Text* label = nullptr;
            Stage(BoundsOf(subject), c.name, label);
            drawer.Draw();
            // Copied at once, because the set belongs to the drawer and is cleared by the next
            // Draw, which includes the one that repaints the label.
            c.missingArt = drawer.missingArt();
            if (!c.missingArt.empty()) {
                // Marked for the reviewer: the name in red.
                label->color = {1, 0.35f, 0.3f, 1};
                drawer.Draw();
            }
            // SDL may hold back queued commands; they must have reached the cell's pixels before
            // these are copied.
            SDL_RenderFlush(renderer);
            Blit(cell.get(), sheet.get(), static_cast<int>(i));
        }
    }
    SDL_DestroyRenderer(renderer);
    // Reached after a failed load too, so the last item's scene and the 1920 by 1080 screen size
    // do not outlast the call.
    Engine::Get().SwitchTo(std::make_unique<Scene>("ContactSheet"));
    Screen::setSize(oldW, oldH);
    if (!ok) return false;
    cells = std::move(todo);
    if (path.empty()) return true;
    return WriteSheet(sheet.get(), path, error);
}

}  // namespace vd::runtime::sdl
