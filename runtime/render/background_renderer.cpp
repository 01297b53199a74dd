/*
 * Registers BackgroundRenderer as a kind of Renderer and binds its four data fields by name.
 */
#include "platform/render.h"

namespace vd {

VD_REGISTER_COMPONENT(BackgroundRenderer, Renderer) {
    b.field("sprite", &BackgroundRenderer::sprite);
    b.field("textureOffset", &BackgroundRenderer::textureOffset);
    b.field("size", &BackgroundRenderer::size);
    b.field("color", &BackgroundRenderer::color);
}

}  // namespace vd
