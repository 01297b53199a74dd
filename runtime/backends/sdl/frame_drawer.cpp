/*
 * Draws a frame in layers: black over the whole output, the camera's background inside the
 * letterbox, the world, then the UI. World and UI passes share one DrawContext, whose caches live
 * from frame to frame while its counts and missing-art names start anew in each Draw. The
 * accessors read that same context, so they describe the latest Draw.
 */
#include "runtime/backends/sdl/frame_drawer.h"

#include "platform/render.h"
#include "runtime/backends/sdl/draw_context.h"
#include "runtime/backends/sdl/ui_drawer.h"
#include "runtime/backends/sdl/world_drawer.h"

namespace vd::runtime::sdl {

FrameDrawer::FrameDrawer(SDL_Renderer* renderer) : ctx_(std::make_unique<DrawContext>(renderer)) {}

// Defined here, where DrawContext is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
FrameDrawer::~FrameDrawer() = default;

void FrameDrawer::Draw() {
    DrawContext& ctx = *ctx_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(ctx.renderer, &w, &h);
    const Letterbox lb = Letterbox::Fit(w, h);
    // Rasters and glyphs are made at window pixels: a new scale makes them anew.
    if (lb.scale != ctx.letterbox.scale) {
        ctx.atlas.Clear();
        ctx.texts.Clear();
    }
    ctx.letterbox = lb;
    ctx.batch.ResetCounts();
    ctx.missingArt.clear();

    SDL_RenderSetClipRect(ctx.renderer, nullptr);
    SDL_SetRenderDrawColor(ctx.renderer, 0, 0, 0, 255);
    SDL_RenderClear(ctx.renderer);
    const SDL_Rect screen{static_cast<int>(lb.offsetX), static_cast<int>(lb.offsetY),
                          static_cast<int>(lb.logicalWidth * lb.scale + 0.5f),
                          static_cast<int>(lb.logicalHeight * lb.scale + 0.5f)};
    // Keeps art that reaches past the logical screen off the black bars.
    SDL_RenderSetClipRect(ctx.renderer, &screen);

    const Camera* camera = Camera::main();
    const SDL_Color bg = DrawContext::ToSdl(camera ? camera->backgroundColor : Color::black());
    // Without a main camera the background is black and the world is skipped, but the UI is still
    // drawn.
    SDL_SetRenderDrawColor(ctx.renderer, bg.r, bg.g, bg.b, 255);
    // An opaque fill needs no blending: the software renderer then fills like a memset.
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(ctx.renderer, &blend);
    SDL_SetRenderDrawBlendMode(ctx.renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(ctx.renderer, &screen);
    SDL_SetRenderDrawBlendMode(ctx.renderer, blend);
    if (camera) DrawWorld(ctx, *camera);
    DrawUi(ctx);
    // The remaining quads must go out while the clip rectangle is still set, or they could paint
    // over the bars.
    ctx.batch.Flush();
    SDL_RenderSetClipRect(ctx.renderer, nullptr);
    ctx.texts.EndFrame();
}

const Letterbox& FrameDrawer::letterbox() const {
    return ctx_->letterbox;
}
int FrameDrawer::drawCalls() const {
    return ctx_->batch.drawCalls();
}
const std::set<std::string>& FrameDrawer::missingArt() const {
    return ctx_->missingArt;
}
int FrameDrawer::quads() const {
    return ctx_->batch.quads();
}

}  // namespace vd::runtime::sdl
