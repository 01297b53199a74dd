// SVG files of the data folder, parsed by librsvg (runtime-internal).
#pragma once

#include <librsvg/rsvg.h>

#include <memory>
#include <string>

namespace vd::runtime {

struct SvgHandleRelease {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};
using SvgHandle = std::unique_ptr<RsvgHandle, SvgHandleRelease>;

// A parsed SVG file with its size in SVG pixels (user units).
struct SvgDocument {
    SvgHandle handle;
    double width = 0;
    double height = 0;
};

// The parsed `file` (relative to the data folder); on failure nullptr, and `error` names the
// file and says what is wrong. Recent parses are kept while their file is unchanged, so that
// loading a sprite and drawing it parse it once.
std::shared_ptr<const SvgDocument> OpenSvg(const std::string& file, std::string& error);

}  // namespace vd::runtime
