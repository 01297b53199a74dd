#include "platform/render.h"

namespace vd {

// Out of line so that the type description is linked wherever the class is used.
BackgroundRenderer::~BackgroundRenderer() = default;

VD_REGISTER_COMPONENT(BackgroundRenderer, Renderer) {
    b.field("sprite", &BackgroundRenderer::sprite);
    b.field("textureOffset", &BackgroundRenderer::textureOffset);
    b.field("size", &BackgroundRenderer::size);
    b.field("color", &BackgroundRenderer::color);
}

}  // namespace vd
