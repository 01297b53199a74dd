/*
 * Exposes four SpriteRenderer fields to data by name, on top of those of its Renderer base.
 */
#include "platform/render.h"

namespace vd {

VD_REGISTER_COMPONENT(SpriteRenderer, Renderer) {
    b.field("sprite", &SpriteRenderer::sprite);
    b.field("color", &SpriteRenderer::color);
    b.field("flipX", &SpriteRenderer::flipX);
    b.field("flipY", &SpriteRenderer::flipY);
}

}  // namespace vd
