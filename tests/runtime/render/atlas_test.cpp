/*
 * Packs lists of image sizes into atlas pages and checks the result by the rules it must keep, not
 * by exact positions, so a different placement passes as long as it is valid. A packer is built
 * with a page size and a padding, then filled in one AddAll or by single calls of Add, and both
 * ways go through the same validity check. The batch way must also stay within a page budget, and
 * images that cannot be placed must be refused with a telling message.
 */
#include "runtime/render/raster/atlas.h"

#include <gtest/gtest.h>

#include <climits>

namespace vd::runtime {
namespace {

using Size = AtlasPacker::Size;

// Every rect is where its image fits, inside its page, and padded rects never overlap.
void ExpectValidPacking(const AtlasPacker& packer, const std::vector<Size>& sizes,
                        const std::vector<AtlasRect>& rects) {
    // A failed ASSERT leaves this function only. It stands first because sizes is indexed below by
    // the positions of rects.
    ASSERT_EQ(rects.size(), sizes.size());
    const int pad = packer.padding();
    for (size_t i = 0; i < rects.size(); ++i) {
        const AtlasRect& r = rects[i];
        SCOPED_TRACE("image " + std::to_string(i));
        EXPECT_EQ(r.width, sizes[i].width);
        EXPECT_EQ(r.height, sizes[i].height);
        EXPECT_TRUE(r.page >= 0 && r.page < packer.pageCount());
        EXPECT_GE(r.x, pad);
        EXPECT_GE(r.y, pad);
        EXPECT_LE(r.x + r.width + pad, packer.pageWidth());
        EXPECT_LE(r.y + r.height + pad, packer.pageHeight());
        for (size_t j = 0; j < i; ++j) {
            const AtlasRect& o = rects[j];
            if (o.page != r.page) continue;
            // Padding belongs to both neighbours, so two images need twice the padding between
            // them. With 30 pixel images and a padding of 1, one at x 1 and the next at x 33 just
            // pass: 1 + 30 + 2 <= 33.
            const bool apart = r.x + r.width + 2 * pad <= o.x || o.x + o.width + 2 * pad <= r.x ||
                               r.y + r.height + 2 * pad <= o.y || o.y + o.height + 2 * pad <= r.y;
            EXPECT_TRUE(apart) << "overlaps image " << j << " (padding included)";
        }
    }
}

TEST(AtlasPackerTest, PacksWithoutOverlapAndWithPadding) {
    std::vector<Size> mixed;
    // Both steps share no factor with their ranges, so the 60 widths (5 to 94) all differ, and so
    // do the 60 heights (3 to 72).
    for (int i = 0; i < 60; ++i) mixed.push_back({5 + (i * 37) % 90, 3 + (i * 53) % 70});
    struct Case {
        const char* name;
        int pageWidth, pageHeight, padding;
        std::vector<Size> sizes;
        int maxPages;
    } cases[] = {
        {"one image", 64, 64, 1, {{10, 10}}, 1},
        {"exact grid: 16 cells of 32 fill one page", 128, 128, 1, std::vector<Size>(16, {30, 30}),
         1},
        {"a 17th cell opens a page", 128, 128, 1, std::vector<Size>(17, {30, 30}), 2},
        {"image as large as the page", 64, 32, 2, {{60, 28}, {60, 28}}, 2},
        {"no padding", 100, 100, 0, {{50, 50}, {50, 50}, {50, 50}, {50, 50}}, 1},
        {"thin and tall", 256, 256, 1, {{1, 200}, {200, 1}, {3, 3}, {254, 50}, {1, 1}}, 1},
        {"mixed sizes over pages", 256, 256, 2, mixed, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AtlasPacker packer(c.pageWidth, c.pageHeight, c.padding);
        std::vector<AtlasRect> rects;
        std::string error;
        ASSERT_TRUE(packer.AddAll(c.sizes, rects, error)) << error;
        ExpectValidPacking(packer, c.sizes, rects);
        EXPECT_LE(packer.pageCount(), c.maxPages);

        // One by one, in the given order, the same rules hold.
        AtlasPacker single(c.pageWidth, c.pageHeight, c.padding);
        // Sized beforehand, as Add fills the rect it is handed.
        std::vector<AtlasRect> one(c.sizes.size());
        for (size_t i = 0; i < c.sizes.size(); ++i)
            ASSERT_TRUE(single.Add(c.sizes[i].width, c.sizes[i].height, one[i], error)) << error;
        ExpectValidPacking(single, c.sizes, one);
    }
}

// On a page of 64 with 1 pixel of padding on both sides, 62 is the largest side that fits, so 63
// is the first to fail. INT_MAX leaves no room to add the padding in an int.
TEST(AtlasPackerTest, RefusesEmptyAndOversizeImages) {
    struct Case {
        Size size;
        const char* error;
    } cases[] = {
        {{63, 10}, "does not fit an atlas page of 64 x 64 with 1 pixels of padding"},
        {{10, 63}, "does not fit"},
        {{INT_MAX, 1}, "does not fit"},
        {{0, 10}, "is empty"},
        {{10, -1}, "is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        AtlasPacker packer(64, 64, 1);
        AtlasRect rect;
        std::string error;
        EXPECT_FALSE(packer.Add(c.size.width, c.size.height, rect, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;

        std::vector<AtlasRect> rects;
        // The good 8 x 8 image comes first, yet the page count stays 0: one bad image refuses the
        // whole batch. The message counts images from 0.
        EXPECT_FALSE(packer.AddAll({{8, 8}, c.size}, rects, error));
        EXPECT_NE(error.find("image 1: "), std::string::npos) << error;
        EXPECT_EQ(packer.pageCount(), 0) << "nothing placed";
    }
}

}  // namespace
}  // namespace vd::runtime
