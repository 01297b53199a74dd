#include "runtime/render/raster/svg_document.h"

#include <cmath>

#include "runtime/data/data_file.h"

namespace vd::runtime {

bool OpenSvg(const std::string& file, SvgDocument& out, std::string& error) {
    std::string bytes;
    if (!ReadDataFile(file, bytes, error)) return false;
    // From memory, without a base file: an SVG of ours never pulls in other files.
    GError* why = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()),
                                                   bytes.size(), &why);
    if (!handle) {
        error = file + ": not a readable SVG (" + (why ? why->message : "no reason given") + ")";
        if (why) g_error_free(why);
        return false;
    }
    out.handle.reset(handle);
    double w = 0, h = 0;
    bool sized = rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h);
    if (!sized) {
        // Without absolute width and height (100% is the default), the viewBox is the size.
        gboolean hasViewBox = false;
        RsvgRectangle viewBox{};
        rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr,
                                             &hasViewBox, &viewBox);
        sized = hasViewBox;
        w = viewBox.width;
        h = viewBox.height;
    }
    if (!sized) {
        error = file + ": the SVG has no size (give the svg element a viewBox or width and height)";
        return false;
    }
    if (!(std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0)) {
        error = file + ": the SVG size " + std::to_string(w) + " x " + std::to_string(h) +
                " is not above 0";
        return false;
    }
    out.width = w;
    out.height = h;
    return true;
}

}  // namespace vd::runtime
