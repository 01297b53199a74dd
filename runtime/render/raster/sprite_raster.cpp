/*
 * Turns sprites into packed premultiplied pixel images with Cairo, and writes such images as PNG
 * files. RasterizeSprite validates the scales and then chooses one of three paths: shapes drawn as
 * vector paths, an SVG rendered by librsvg, or a PNG decoded and resampled. The two image paths
 * share RasterizeScaled, which sizes the surface, runs their paint callback and places the origin
 * at the pivot. All paths check the sides before they make the target surface, and end in
 * CopyPixels, so the output is filled only once drawing has succeeded.
 */
#include "runtime/render/raster/sprite_raster.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "runtime/data/data_file.h"
#include "runtime/render/raster/svg_document.h"
#include "runtime/render/sprite_loader.h"

namespace vd::runtime {

namespace {

// These deleters let every early return below free its Cairo objects.
struct SurfaceRelease {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextRelease {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
using Context = std::unique_ptr<cairo_t, ContextRelease>;

std::string SpriteLabel(const Sprite& sprite) {
    return "sprite \"" + sprite.name + "\"";
}

// Room for the anti-aliased fringe of edges that fall on the box around the shapes.
constexpr int kShapeMargin = 1;

// Works on doubles so that it can run before the conversion to int, which is undefined for values
// out of range. NaN and infinity are refused as well.
bool CheckSide(double side, const std::string& what, std::string& error) {
    if (std::isfinite(side) && side >= 1 && side <= kMaxRasterSide) return true;
    error = what + ": a side of " + std::to_string(side) + " pixels is outside 1.." +
            std::to_string(kMaxRasterSide);
    return false;
}

Surface NewSurface(int width, int height, const std::string& what, std::string& error) {
    Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    // Cairo reports failure through an error surface rather than a null pointer, so the status has
    // to be asked for. A new image surface starts fully transparent.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        error = what + ": cannot make a " + std::to_string(width) + " x " + std::to_string(height) +
                " image (" + cairo_status_to_string(cairo_surface_status(surface.get())) + ")";
        return nullptr;
    }
    return surface;
}

// Cairo pads rows to its stride; the image keeps them packed.
void CopyPixels(cairo_surface_t* surface, RasterImage& out) {
    // Completes any pending drawing before the memory is read directly.
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    out.width = w;
    out.height = h;
    // Four bytes per pixel: an image 3 wide takes 12 bytes per row here, however long Cairo's
    // stride is.
    out.pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(&out.pixels[static_cast<size_t>(y) * w], data + static_cast<size_t>(y) * stride,
                    static_cast<size_t>(w) * 4);
}

// Takes straight alpha, which Cairo multiplies into the colour itself; values outside 0..1 are
// clamped.
void SetColor(cairo_t* cr, const Color& c) {
    auto unit = [](float v) { return std::clamp(static_cast<double>(v), 0.0, 1.0); };
    cairo_set_source_rgba(cr, unit(c.r), unit(c.g), unit(c.b), unit(c.a));
}

// The box is widened to whole pixels plus the margin. Shapes from -0.5 to 0.5 at 100 pixels per
// unit give left -51 and right 51, so the image is 102 wide with its origin at 51.
bool RasterizeShapes(const Sprite& sprite, float ppu, RasterImage& out, std::string& error) {
    Vec2 lo, hi;
    ShapeExtent(sprite.shapes, lo, hi);
    // Image rows run down while world y runs up.
    const double left = std::floor(lo.x * ppu) - kShapeMargin;
    const double right = std::ceil(hi.x * ppu) + kShapeMargin;
    // The highest world y becomes the top row, hence the swap of hi and lo along with the sign.
    const double top = std::floor(-hi.y * ppu) - kShapeMargin;
    const double bottom = std::ceil(-lo.y * ppu) + kShapeMargin;
    const std::string what = SpriteLabel(sprite);
    if (!CheckSide(right - left, what, error) || !CheckSide(bottom - top, what, error))
        return false;
    Surface surface =
        NewSurface(static_cast<int>(right - left), static_cast<int>(bottom - top), what, error);
    if (!surface) return false;
    Context cr(cairo_create(surface.get()));
    // The shift is in pixels, so it must come before the scale; the negative y factor then turns
    // world up into image up.
    cairo_translate(cr.get(), -left, -top);
    cairo_scale(cr.get(), ppu, -ppu);
    for (const SpriteShape& s : sprite.shapes) {
        switch (s.type) {
            case SpriteShapeType::Polygon:
                // Skips the fill too, and keeps points[0] from being read on an empty list.
                if (s.points.empty()) continue;
                cairo_move_to(cr.get(), s.points[0].x, s.points[0].y);
                for (size_t i = 1; i < s.points.size(); ++i)
                    cairo_line_to(cr.get(), s.points[i].x, s.points[i].y);
                cairo_close_path(cr.get());
                break;
            case SpriteShapeType::Circle:
                // Begins the circle without a line from an earlier current point.
                cairo_new_sub_path(cr.get());
                cairo_arc(cr.get(), s.center.x, s.center.y, s.radius, 0, 2 * M_PI);
                break;
            case SpriteShapeType::Rect:
                // Cairo wants a corner, while the shape stores its centre.
                cairo_rectangle(cr.get(), s.center.x - s.size.x * 0.5, s.center.y - s.size.y * 0.5,
                                s.size.x, s.size.y);
                break;
        }
        SetColor(cr.get(), s.color);
        // Filling also clears the path, so each shape starts afresh and later ones paint over
        // earlier ones.
        cairo_fill(cr.get());
    }
    // A Cairo context keeps its first error, so one check covers all the drawing above.
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
        error = what + ": drawing failed (" + cairo_status_to_string(cairo_status(cr.get())) + ")";
        return false;
    }
    CopyPixels(surface.get(), out);
    out.originX = static_cast<float>(-left);
    out.originY = static_cast<float>(-top);
    return true;
}

// Read position in a PNG held in memory. It refers to the string without owning it, so the string
// must outlive the decoding.
struct PngSource {
    const std::string& bytes;
    size_t at = 0;
};

cairo_status_t ReadPngBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* src = static_cast<PngSource*>(closure);
    // Cairo needs exactly `length` bytes, so a truncated file ends as a read error. The
    // subtraction cannot wrap, because `at` never passes the size.
    if (src->bytes.size() - src->at < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, src->bytes.data() + src->at, length);
    src->at += length;
    return CAIRO_STATUS_SUCCESS;
}

// Draws a decoded or parsed picture of `w` x `h` pixels scaled by `scale`, origin at the pivot.
template <class Paint>
bool RasterizeScaled(const Sprite& sprite, const std::string& what, double w, double h,
                     double scale, Paint paint, RasterImage& out, std::string& error) {
    // Rounds up so that no part is cut off; the small allowance keeps a product like
    // 110.00000000000001 at 110 instead of 111.
    const double width = std::ceil(w * scale - 1e-6);
    const double height = std::ceil(h * scale - 1e-6);
    if (!CheckSide(width, what, error) || !CheckSide(height, what, error)) return false;
    Surface surface = NewSurface(static_cast<int>(width), static_cast<int>(height), what, error);
    if (!surface) return false;
    Context cr(cairo_create(surface.get()));
    // The callback gets the rounded size and sets the error itself when it fails.
    if (!paint(cr.get(), width, height, error)) return false;
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) {
        error = what + ": drawing failed (" + cairo_status_to_string(cairo_status(cr.get())) + ")";
        return false;
    }
    CopyPixels(surface.get(), out);
    out.originX = static_cast<float>(sprite.pivot.x * width);
    // The pivot is a fraction measured from the bottom, while rows count from the top: a pivot y
    // of 0.25 at height 100 gives row 75.
    out.originY = static_cast<float>((1 - sprite.pivot.y) * height);
    return true;
}

bool RasterizeSvg(const Sprite& sprite, double scale, RasterImage& out, std::string& error) {
    const std::string file = "sprites/" + sprite.image;
    std::shared_ptr<const SvgDocument> svg = OpenSvg(file, error);
    if (!svg) return false;
    auto paint = [&](cairo_t* cr, double width, double height, std::string& err) {
        // The SVG is rendered straight at the target size, so enlarging it does not blur.
        const RsvgRectangle viewport{0, 0, width, height};
        GError* why = nullptr;
        if (rsvg_handle_render_document(svg->handle.get(), cr, &viewport, &why)) return true;
        // The message is copied before the GError that owns it is freed.
        err = file + ": cannot draw the SVG (" + (why ? why->message : "no reason given") + ")";
        if (why) g_error_free(why);
        return false;
    };
    return RasterizeScaled(sprite, file, svg->width, svg->height, scale, paint, out, error);
}

bool RasterizePng(const Sprite& sprite, double scale, RasterImage& out, std::string& error) {
    const std::string file = "sprites/" + sprite.image;
    std::string bytes;
    if (!ReadDataFile(file, bytes, error)) return false;
    // The header gives the size: a huge image is refused before it is decoded into memory.
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes reach to the end of the height field: 8 of signature, 8 of chunk length and type,
    // then 4 each for width and height. Anything else goes on to the decoder, which reports the
    // error.
    if (bytes.size() >= 24 && std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0) {
        auto be32 = [&](size_t at) {
            uint32_t v = 0;
            // Most significant byte first: 00 00 01 2C reads as 300. The cast stops bytes above 7F
            // from being sign-extended.
            for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
            return v;
        };
        const uint32_t w = be32(16), h = be32(20);
        if (w > kMaxRasterSide || h > kMaxRasterSide) {
            error = file + ": a PNG of " + std::to_string(w) + " x " + std::to_string(h) +
                    " pixels is larger than " + std::to_string(kMaxRasterSide) + " on a side";
            return false;
        }
    }
    PngSource source{bytes};
    Surface png(cairo_image_surface_create_from_png_stream(&ReadPngBytes, &source));
    if (cairo_surface_status(png.get()) != CAIRO_STATUS_SUCCESS) {
        error = file + ": not a readable PNG (" +
                cairo_status_to_string(cairo_surface_status(png.get())) + ")";
        return false;
    }
    const double w = cairo_image_surface_get_width(png.get());
    const double h = cairo_image_surface_get_height(png.get());
    auto paint = [&](cairo_t* cr, double width, double height, std::string&) {
        // Uses the rounded size, not `scale`, so the picture fills the last pixel: 33 pixels at
        // 0.5 become 17, a factor of 17/33. It must precede the source, whose placement is fixed
        // by the transform in force when it is set.
        cairo_scale(cr, width / w, height / h);
        cairo_set_source_surface(cr, png.get(), 0, 0);
        // Applies to the current source pattern, so it has to follow the call that sets it.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        return true;
    };
    return RasterizeScaled(sprite, file, w, h, scale, paint, out, error);
}

}  // namespace

bool RasterizeSprite(const Sprite& sprite, float pixelsPerUnit, RasterImage& out,
                     std::string& error) {
    // Written as a negated condition so that NaN is refused too.
    if (!(std::isfinite(pixelsPerUnit) && pixelsPerUnit > 0)) {
        error = SpriteLabel(sprite) + ": cannot draw at " + std::to_string(pixelsPerUnit) +
                " pixels per unit";
        return false;
    }
    // Shapes win when a sprite has both shapes and an image.
    if (!sprite.shapes.empty()) return RasterizeShapes(sprite, pixelsPerUnit, out, error);
    if (sprite.image.empty()) {
        error = SpriteLabel(sprite) + ": has neither shapes nor an image";
        return false;
    }
    if (!(std::isfinite(sprite.pixelsPerUnit) && sprite.pixelsPerUnit > 0)) {
        error = SpriteLabel(sprite) + ": pixelsPerUnit must be above 0";
        return false;
    }
    // An image made for 100 pixels per unit and drawn at 200 is scaled by 2.
    const double scale = static_cast<double>(pixelsPerUnit) / sprite.pixelsPerUnit;
    if (IsSvgImage(sprite.image)) return RasterizeSvg(sprite, scale, out, error);
    return RasterizePng(sprite, scale, out, error);
}

bool WritePng(const RasterImage& image, const std::string& path, std::string& error) {
    // The copy below trusts this size, so a mismatch would read past the end of the pixels.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
        error = path + ": the image to write is empty or its pixels do not match its size";
        return false;
    }
    Surface surface = NewSurface(image.width, image.height, path, error);
    if (!surface) return false;
    cairo_surface_flush(surface.get());
    unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    // Row by row, because Cairo's stride may be longer than a packed row.
    for (int y = 0; y < image.height; ++y)
        std::memcpy(data + static_cast<size_t>(y) * stride,
                    &image.pixels[static_cast<size_t>(y) * image.width],
                    static_cast<size_t>(image.width) * 4);
    // Tells Cairo that its memory was changed from outside, so that it does not use stale
    // contents.
    cairo_surface_mark_dirty(surface.get());
    const cairo_status_t status = cairo_surface_write_to_png(surface.get(), path.c_str());
    if (status != CAIRO_STATUS_SUCCESS) {
        error = path + ": cannot write the PNG (" + cairo_status_to_string(status) + ")";
        return false;
    }
    return true;
}

}  // namespace vd::runtime
