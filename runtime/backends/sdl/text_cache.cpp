/*
 * Keeps two caches: open fonts by name and size, and finished textures by everything that shapes a
 * text. Get answers from the textures, and on a miss opens the font, renders in white and uploads
 * the result. Each request marks its entry as used, and EndFrame drops the unmarked ones, while
 * fonts stay open until Clear. A returned pointer holds only until its entry is dropped.
 */
#include "runtime/backends/sdl/text_cache.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace vd::runtime::sdl {

std::string FontFolder() {
    // An empty variable counts as unset.
    if (const char* env = std::getenv("VALDRENNE_FONTS"); env && *env) return env;
    std::error_code ec;
    for (const char* dir :
         {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF"})
        if (std::filesystem::exists(std::filesystem::path(dir) / "DejaVuSans.ttf", ec)) return dir;
    // With no font found, this still gives Font a path to name in its error message.
    return "/usr/share/fonts/truetype/dejavu";
}

TextCache::TextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    // Counted by SDL2_ttf: every cache holds one reference to the library.
    ready_ = TTF_Init() == 0;
    if (!ready_) std::cerr << "valdrenne: no text can be drawn: " << TTF_GetError() << '\n';
}

TextCache::~TextCache() {
    // Fonts must be closed before TTF_Quit shuts the library down.
    Clear();
    if (ready_) TTF_Quit();
}

void TextCache::Clear() {
    for (auto& [key, e] : texts_) SDL_DestroyTexture(e.tex.texture);
    texts_.clear();
    for (auto& [key, f] : fonts_)
        if (f) TTF_CloseFont(f);
    fonts_.clear();
}

TTF_Font* TextCache::Font(const std::string& name, int pixelSize) {
    auto key = std::make_pair(name, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    const std::string path = (std::filesystem::path(FontFolder()) / (name + ".ttf")).string();
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    if (!f && reported_.insert(name).second)
        std::cerr << "valdrenne: cannot open the font " << path << ": " << TTF_GetError() << '\n';
    // A failed open is stored as null too, so the file is not tried again for this name and size
    // until Clear.
    return fonts_[key] = f;
}

const TextTexture* TextCache::Get(const std::string& font, int pixelSize, const std::string& text,
                                  int wrapWidth, LineAlign align) {
    if (!ready_ || text.empty() || pixelSize <= 0) return nullptr;
    Key key{font, pixelSize, text, wrapWidth, static_cast<int>(align)};
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.used = true;
        return it->second.tex.texture ? &it->second.tex : nullptr;
    }
    // The entry exists before anything can fail, so a text that cannot be rendered stays as a null
    // texture and is not retried while it keeps being requested.
    Entry& e = texts_[key];
    TTF_Font* f = Font(font, pixelSize);
    if (!f) return nullptr;
    // Alignment is state of the font, which texts of other alignments share, so it is set before
    // every render.
    TTF_SetFontWrappedAlign(f, align == LineAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                               : align == LineAlign::Center ? TTF_WRAPPED_ALIGN_CENTER
                                                            : TTF_WRAPPED_ALIGN_RIGHT);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white,
                                                                    static_cast<Uint32>(wrapWidth))
                                   : TTF_RenderUTF8_Blended(f, text.c_str(), white);
    if (!s) return nullptr;
    e.tex.texture = SDL_CreateTextureFromSurface(renderer_, s);
    e.tex.width = s->w;
    e.tex.height = s->h;
    SDL_FreeSurface(s);
    if (e.tex.texture) SDL_SetTextureBlendMode(e.tex.texture, SDL_BLENDMODE_BLEND);
    return e.tex.texture ? &e.tex : nullptr;
}

void TextCache::EndFrame() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        // A text last requested in frame 5 survives that frame's call with its mark cleared, and
        // is freed by the call in frame 6.
        if (it->second.used) {
            it->second.used = false;
            ++it;
        } else {
            SDL_DestroyTexture(it->second.tex.texture);
            it = texts_.erase(it);
        }
    }
}

}  // namespace vd::runtime::sdl
