#include "platform/render.h"

namespace vd {

void SpriteShape::Declare(TypeBuilder<SpriteShape>& b) {
    b.field("type", &SpriteShape::type);
    b.field("points", &SpriteShape::points);
    b.field("center", &SpriteShape::center);
    b.field("radius", &SpriteShape::radius);
    b.field("size", &SpriteShape::size);
    b.field("color", &SpriteShape::color);
}

// The name comes from the file name, so data does not repeat it.
void Sprite::Declare(TypeBuilder<Sprite>& b) {
    b.field("pixelsPerUnit", &Sprite::pixelsPerUnit);
    b.field("size", &Sprite::size);
    b.field("pivot", &Sprite::pivot);
    b.field("image", &Sprite::image);
    b.field("shapes", &Sprite::shapes);
    b.field("border", &Sprite::border);
}

}  // namespace vd
