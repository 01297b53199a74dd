#include "platform/render.h"
#include "runtime/render/sprite_loader.h"

namespace vd {

namespace {
// Here, because every renderer links this file in; nothing else names the sprite loader.
[[maybe_unused]] const bool kSpriteAssets = (runtime::RegisterSpriteAssets(), true);
}  // namespace

VD_REGISTER_COMPONENT(Renderer, Behaviour) {
    b.field("sortingLayerName", &Renderer::sortingLayerName);
    b.field("sortingOrder", &Renderer::sortingOrder);
}

}  // namespace vd
