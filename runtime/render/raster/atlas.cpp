/*
 * Packs images into pages made of horizontal shelves, each filled from left to right and stacked
 * from the top of the page down. Add checks the size, offers the padded cell to the existing pages
 * in order and opens a new page when none takes it. AddAll checks every size first and then feeds
 * them to Add from the tallest down. Placed images never move.
 */
#include "runtime/render/raster/atlas.h"

#include <algorithm>
#include <numeric>

namespace vd::runtime {

// Negative values become 0; a page without area then refuses every image in Fits.
AtlasPacker::AtlasPacker(int pageWidth, int pageHeight, int padding)
    : pageWidth_(std::max(pageWidth, 0)),
      pageHeight_(std::max(pageHeight, 0)),
      padding_(std::max(padding, 0)) {}

bool AtlasPacker::Fits(int width, int height, std::string& error) const {
    if (width <= 0 || height <= 0) {
        error = "an image of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels is empty";
        return false;
    }
    // 64-bit: sizes near INT_MAX must not wrap into something that fits.
    const long long cellWidth = static_cast<long long>(width) + 2LL * padding_;
    const long long cellHeight = static_cast<long long>(height) + 2LL * padding_;
    if (cellWidth > pageWidth_ || cellHeight > pageHeight_) {
        error = "an image of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels does not fit an atlas page of " + std::to_string(pageWidth_) + " x " +
                std::to_string(pageHeight_) + " with " + std::to_string(padding_) +
                " pixels of padding";
        return false;
    }
    return true;
}

// Best-fitting shelf first: the lowest one tall enough, so short images do not waste tall rows.
bool AtlasPacker::PlaceOn(int page, int cellWidth, int cellHeight, AtlasRect& out) {
    Page& p = pages_[page];
    Shelf* best = nullptr;
    for (Shelf& s : p.shelves) {
        if (s.height < cellHeight || pageWidth_ - s.usedWidth < cellWidth) continue;
        // The strict comparison keeps the earliest of equally high shelves.
        if (!best || s.height < best->height) best = &s;
    }
    // A new shelf beats a much taller existing one.
    const bool roomBelow = pageHeight_ - p.usedHeight >= cellHeight;
    // For a cell 10 high, a shelf of 20 is reused but one of 21 makes way for a new shelf,
    // provided there is room below. Without that room the tall shelf is used after all.
    if (roomBelow && (!best || best->height > cellHeight * 2)) {
        p.shelves.push_back({p.usedHeight, cellHeight, 0});
        p.usedHeight += cellHeight;
        // Taken after the push_back, which may move the shelves and leave older pointers dangling.
        best = &p.shelves.back();
    }
    if (!best) return false;
    out.page = page;
    out.x = best->usedWidth + padding_;
    out.y = best->y + padding_;
    out.width = cellWidth - 2 * padding_;
    out.height = cellHeight - 2 * padding_;
    best->usedWidth += cellWidth;
    return true;
}

bool AtlasPacker::Add(int width, int height, AtlasRect& out, std::string& error) {
    if (!Fits(width, height, error)) return false;
    // Cannot overflow, since Fits has shown that the cell is no larger than a page.
    const int cellWidth = width + 2 * padding_;
    const int cellHeight = height + 2 * padding_;
    for (int page = 0; page < pageCount(); ++page)
        if (PlaceOn(page, cellWidth, cellHeight, out)) return true;
    pages_.emplace_back();
    // Succeeds on the empty page, because Fits has already compared the cell with the page size.
    return PlaceOn(pageCount() - 1, cellWidth, cellHeight, out);
}

bool AtlasPacker::AddAll(const std::vector<Size>& sizes, std::vector<AtlasRect>& out,
                         std::string& error) {
    for (size_t i = 0; i < sizes.size(); ++i) {
        if (!Fits(sizes[i].width, sizes[i].height, error)) {
            error = "image " + std::to_string(i) + ": " + error;
            return false;
        }
    }
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Stable, so images of equal height keep their input order and the same input gives the same
    // layout.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return sizes[a].height > sizes[b].height; });
    out.assign(sizes.size(), AtlasRect{});
    for (size_t i : order)
        if (!Add(sizes[i].width, sizes[i].height, out[i], error)) return false;
    return true;
}

}  // namespace vd::runtime
