// Packing many small images into a few fixed-size texture pages.
#pragma once

#include <string>
#include <vector>

namespace vd::runtime {

// Where one image sits: its page and its pixel rectangle there (padding not included).
struct AtlasRect {
    int page = 0;
    int x = 0, y = 0;
    int width = 0, height = 0;
};

// Places images on pages of one size in shelves (rows), leaving `padding` transparent pixels
// around each so that filtered sampling never reaches a neighbour.
class AtlasPacker {
  public:
    // Pages of `pageWidth` x `pageHeight` pixels; `padding` pixels on every side of an image.
    AtlasPacker(int pageWidth, int pageHeight, int padding = 1);

    // Places an image of `width` x `height` pixels, on a new page when no page has room; false
    // with `error` when it is empty or cannot fit even an empty page.
    bool Add(int width, int height, AtlasRect& out, std::string& error);

    // Places every size ({width, height} pairs), tallest first for tighter shelves; `out` follows
    // the order of `sizes`. False, with nothing placed, when one image is empty or too large.
    struct Size {
        int width = 0, height = 0;
    };
    bool AddAll(const std::vector<Size>& sizes, std::vector<AtlasRect>& out, std::string& error);

    // Pages used so far.
    int pageCount() const { return static_cast<int>(pages_.size()); }
    int pageWidth() const { return pageWidth_; }
    int pageHeight() const { return pageHeight_; }
    int padding() const { return padding_; }

  private:
    struct Shelf {
        int y = 0, height = 0;  // padded
        int usedWidth = 0;      // padded
    };
    struct Page {
        std::vector<Shelf> shelves;
        int usedHeight = 0;
    };
    bool Fits(int width, int height, std::string& error) const;
    bool PlaceOn(int page, int cellWidth, int cellHeight, AtlasRect& out);

    int pageWidth_, pageHeight_, padding_;
    std::vector<Page> pages_;
};

}  // namespace vd::runtime
