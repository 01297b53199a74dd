// Texts rendered by SDL2_ttf in the DejaVu fonts, one texture per string, size and wrap width.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

namespace vd::runtime::sdl {

// Horizontal alignment of the lines of a wrapped text.
enum class LineAlign { Left, Center, Right };

struct TextTexture {
    SDL_Texture* texture = nullptr;  // white glyphs; tinted when drawn
    int width = 0, height = 0;
};

class TextCache {
  public:
    explicit TextCache(SDL_Renderer* renderer);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The texture of `text` in font `font` ("DejaVuSans", "DejaVuSans-Bold", ...) at
    // `pixelSize`, wrapped at `wrapWidth` pixels (0: no wrapping); nullptr for an empty text
    // or a font that cannot be found (reported once).
    const TextTexture* Get(const std::string& font, int pixelSize, const std::string& text,
                           int wrapWidth, LineAlign align);
    // Frees textures not asked for since the previous call, so changing numbers (coins,
    // floating damage) do not pile up; call once per drawn frame.
    void EndFrame();
    // Frees every texture and font (the display scale changed).
    void Clear();

    size_t size() const { return texts_.size(); }

  private:
    TTF_Font* Font(const std::string& name, int pixelSize);

    using Key = std::tuple<std::string, int, std::string, int, int>;
    struct Entry {
        TextTexture tex;
        bool used = true;
    };
    SDL_Renderer* renderer_;
    bool ready_ = false;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<Key, Entry> texts_;
    std::set<std::string> reported_;
};

// The folder of the DejaVu fonts: $VALDRENNE_FONTS when set, else where Debian installs them.
std::string FontFolder();

}  // namespace vd::runtime::sdl
