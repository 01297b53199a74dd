/*
 * Draws sprites into pixel images and compares them with coverage worked out independently, with
 * hand-picked pixels, or with an image written and read back. Sprites made of shapes are built in
 * memory; those made of files come from a data folder that the fixture fills before installing it
 * as data source. World y goes up while pixel rows go down, and the image's origin ties the two
 * together. Pixels hold alpha, red, green and blue from the top byte down, with the colours
 * already multiplied by alpha.
 */
#include "runtime/render/raster/sprite_raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "runtime/data/assets.h"
#include "runtime/data/data_source.h"
#include "tests/runtime/data/data_folder.h"
#include "tests/support/runtime_fixture.h"

namespace vd::runtime {
namespace {

// Half-transparent blue is about 0x80000080: alpha 128 and blue 128, not 255, because of the
// multiplied colours.
uint32_t Alpha(uint32_t argb) {
    return argb >> 24;
}
uint32_t Red(uint32_t argb) {
    return (argb >> 16) & 0xff;
}
uint32_t Green(uint32_t argb) {
    return (argb >> 8) & 0xff;
}
uint32_t Blue(uint32_t argb) {
    return argb & 0xff;
}
// Rows follow one another from the top, so pixel (10, 2) of a 50 wide image is at index 110.
// Nothing checks the range: x and y must lie inside the image.
uint32_t At(const RasterImage& im, int x, int y) {
    return im.pixels[static_cast<size_t>(y) * im.width + x];
}

// The reference the drawn pixels are held against. It decides from the geometry alone and shares
// no code with the rasteriser.
bool Inside(const SpriteShape& s, Vec2 p) {
    switch (s.type) {
        case SpriteShapeType::Circle:
            return (p.x - s.center.x) * (p.x - s.center.x) +
                       (p.y - s.center.y) * (p.y - s.center.y) <=
                   s.radius * s.radius;
        case SpriteShapeType::Rect:
            return std::abs(p.x - s.center.x) <= s.size.x / 2 &&
                   std::abs(p.y - s.center.y) <= s.size.y / 2;
        case SpriteShapeType::Polygon: {
            bool in = false;
            // j trails i by one and starts at the last point, so the edge that closes the polygon
            // is tested too.
            for (size_t i = 0, j = s.points.size() - 1; i < s.points.size(); j = i++) {
                Vec2 a = s.points[i], b = s.points[j];
                // Counts the edges crossed by a ray going right from p; an odd number means
                // inside. For the triangle below and p = (0, 0), two edges pass the height of p,
                // at x -0.32 and 0.525, and only the second lies to the right, so p is inside. An
                // edge with both ends at one height fails the first test, which also keeps the
                // division from being by zero.
                if ((a.y > p.y) != (b.y > p.y) &&
                    p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
                    in = !in;
            }
            return in;
        }
    }
    return false;
}

// Share of a pixel that a shape covers, by 8 x 8 samples through the image's own origin.
float Coverage(const SpriteShape& s, const RasterImage& im, float ppu, int px, int py) {
    int hits = 0;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j) {
            // Samples sit at the middle of their cells, at 1/16, 3/16 and so on. With the origin
            // at (25, 12.5) and 50 pixels per unit, the first sample of pixel (0, 0) is world
            // (-0.49875, 0.24875): rows are subtracted because y points up.
            Vec2 world{(px + (i + 0.5f) / 8 - im.originX) / ppu,
                       (im.originY - (py + (j + 0.5f) / 8)) / ppu};
            hits += Inside(s, world);
        }
    return hits / 64.0f;
}

SpriteShape Circle(Vec2 c, float r, Color col) {
    SpriteShape s;
    s.type = SpriteShapeType::Circle;
    s.center = c;
    s.radius = r;
    s.color = col;
    return s;
}
SpriteShape Rect(Vec2 c, Vec2 size, Color col) {
    SpriteShape s;
    s.type = SpriteShapeType::Rect;
    s.center = c;
    s.size = size;
    s.color = col;
    return s;
}
// Leaves the type as SpriteShape sets it, which has to be Polygon for the points to count.
SpriteShape Polygon(std::vector<Vec2> points, Color col) {
    SpriteShape s;
    s.points = std::move(points);
    s.color = col;
    return s;
}

// Every pixel of a one-shape sprite against the share of it the shape covers: the origin,
// the y flip, the scale and anti-aliased edges all show here.
TEST(SpriteRasterTest, ShapesCoverTheirPixelsWithSmoothEdges) {
    struct Case {
        const char* name;
        SpriteShape shape;
        // At 20 pixels per unit, the rect of width 1.05 is 21 pixels wide, 10.5 to each side of
        // the origin, which puts its side edges in the middle of a pixel.
        float ppu;
    } cases[] = {
        {"off-centre circle", Circle({0.3f, -0.2f}, 0.4f, {1, 0, 0, 1}), 25},
        {"translucent circle", Circle({0, 0}, 0.5f, {0, 0, 1, 0.5f}), 20},
        // Edges fall on half pixels: a column of half coverage on each side.
        {"rect on half pixels", Rect({0, 0.5f}, {1.05f, 0.3f}, {0, 1, 0, 1}), 20},
        {"triangle", Polygon({{-0.5f, -0.4f}, {0.6f, -0.1f}, {0, 0.7f}}, {1, 0.5f, 0, 1}), 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite sprite;
        sprite.name = c.name;
        sprite.shapes = {c.shape};
        RasterImage im;
        std::string error;
        ASSERT_TRUE(RasterizeSprite(sprite, c.ppu, im, error)) << error;
        ASSERT_EQ(im.pixels.size(), static_cast<size_t>(im.width) * im.height);
        int partial = 0;
        for (int y = 0; y < im.height; ++y)
            for (int x = 0; x < im.width; ++x) {
                // Alpha is the covered share times the shape's own alpha, and each colour is that
                // again times its channel. Inside the translucent circle both alpha and blue come
                // to 0.5.
                const float expected = Coverage(c.shape, im, c.ppu, x, y) * c.shape.color.a;
                const uint32_t p = At(im, x, y);
                // The tolerance of 0.1 leaves room for the gap between 64 samples and the
                // rasteriser's own way of smoothing an edge.
                ASSERT_NEAR(Alpha(p) / 255.0f, expected, 0.1f) << "pixel " << x << ", " << y;
                ASSERT_NEAR(Red(p) / 255.0f, expected * c.shape.color.r, 0.1f);
                ASSERT_NEAR(Green(p) / 255.0f, expected * c.shape.color.g, 0.1f);
                ASSERT_NEAR(Blue(p) / 255.0f, expected * c.shape.color.b, 0.1f);
                const uint32_t a = Alpha(p);
                // Counts pixels that both the image and the samples call partly covered. The upper
                // bound scales with the shape's alpha: inside the translucent circle alpha is
                // about 128, within 40 to 215, but the expected 0.5 is above 0.85 x 0.5 = 0.425,
                // so its interior is not taken for an edge.
                if (a > 40 && a < 215 && expected > 0.15f && expected < 0.85f * c.shape.color.a)
                    ++partial;
            }
        EXPECT_GT(partial, 4) << "edges are anti-aliased";
        // The frame keeps the fringe: nothing drawn on the outermost pixels.
        for (int x = 0; x < im.width; ++x) EXPECT_EQ(At(im, x, 0), 0u) << "top row, x " << x;
    }
}

TEST(SpriteRasterTest, LaterShapesDrawOnTop) {
    Sprite sprite;
    sprite.name = "stack";
    // At 40 pixels per unit the rect reaches 20 pixels from the origin and the circle 10.
    sprite.shapes = {Rect({0, 0}, {1, 1}, {1, 0, 0, 1}), Circle({0, 0}, 0.25f, {0, 0, 1, 1})};
    RasterImage im;
    std::string error;
    ASSERT_TRUE(RasterizeSprite(sprite, 40, im, error)) << error;
    const int ox = static_cast<int>(im.originX), oy = static_cast<int>(im.originY);
    EXPECT_EQ(At(im, ox, oy), 0xff0000ffu) << "the circle covers the rect at the origin";
    // 15 pixels right and 15 up is about 21 from the origin, beyond the circle yet within the
    // rect. Up means a smaller row.
    EXPECT_EQ(At(im, ox + 15, oy - 15), 0xffff0000u) << "the rect shows outside the circle";
}

class SpriteFileRasterTest : public test::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        data_.Write("scenes.json", "{}");
        // 100 x 50: red on the left half, half-transparent blue circle on the right.
        data_.Write("sprites/flag.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"
            width="100" height="50" viewBox="0 0 100 50">
          <rect x="0" y="0" width="50" height="50" fill="#ff0000"/>
          <circle cx="75" cy="25" r="20" fill="#0000ff" fill-opacity="0.5"/></svg>)");
        // Has no width or height, so its size must come from the viewBox.
        data_.Write("sprites/banner.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"
            viewBox="0 0 100 50"><rect width="100" height="50" fill="#00ff00"/></svg>)");
        // Shares its name with the SVG beside it. Its scale and pivot show up in the loaded
        // sprite, so the JSON is preferred when both exist.
        data_.Write("sprites/banner.json",
                    R"({"image": "banner.svg", "pixelsPerUnit": 50, "pivot": [0, 0]})");
        data_.Write("sprites/broken.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect)");
        data_.Write(
            "sprites/sizeless.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="9" height="9"/></svg>)");
        data_.Write("sprites/text.png", "not a png at all");
        // A PNG header claiming 100000 x 16 pixels, and nothing after it.
        data_.Write("sprites/wide.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR"
                                                    "\0\x01\x86\xa0\0\0\0\x10\x08\x06\0\0\0",
                                                    29));
        std::string error;
        ASSERT_TRUE(InstallDataSource(data_.dir(), error)) << error;
    }
    void TearDown() override {
        // Clears the scene source before the base class tears down, since installing the data
        // folder is part of this fixture's SetUp.
        Engine::Get().setSceneSource(nullptr);
        RuntimeTest::TearDown();
    }

    // A member, so that the folder object exists before SetUp and outlasts TearDown.
    test::DataFolder data_;
};

TEST_F(SpriteFileRasterTest, SvgSpritesTakeSizeAndPivotFromTheFileOrTheirJson) {
    std::string error;
    auto flag = Assets::Get<Sprite>("flag", error);
    ASSERT_TRUE(flag) << error;
    EXPECT_EQ(flag->image, "flag.svg");
    EXPECT_EQ(flag->size, (Vec2{1, 0.5f})) << "100 x 50 SVG pixels at 100 per unit";

    // Half the sprite's own pixels per unit: half the SVG's pixels.
    RasterImage im;
    ASSERT_TRUE(RasterizeSprite(*flag, 50, im, error)) << error;
    ASSERT_EQ(im.width, 50);
    ASSERT_EQ(im.height, 25);
    EXPECT_FLOAT_EQ(im.originX, 25);
    EXPECT_FLOAT_EQ(im.originY, 12.5f);
    EXPECT_EQ(At(im, 10, 10), 0xffff0000u);
    // At half size the circle's centre is (37.5, 12.5) and its radius 10, so this pixel is the
    // middle one. On row 2, half cover times half opacity gives about 64.
    EXPECT_NEAR(Alpha(At(im, 37, 12)), 128, 2);
    EXPECT_NEAR(Blue(At(im, 37, 12)), 128, 2) << "premultiplied";
    EXPECT_EQ(Red(At(im, 37, 12)), 0u);
    EXPECT_EQ(At(im, 48, 1), 0u) << "outside the circle";
    // The circle's top edge lies on the middle of pixel row 2.
    EXPECT_NEAR(Alpha(At(im, 37, 2)), 64, 16) << "anti-aliased edge";

    auto banner = Assets::Get<Sprite>("banner", error);
    ASSERT_TRUE(banner) << error;
    // 100 x 50 SVG pixels at 50 per unit.
    EXPECT_EQ(banner->size, (Vec2{2, 1})) << "the JSON's pixelsPerUnit";
    ASSERT_TRUE(RasterizeSprite(*banner, 50, im, error)) << error;
    EXPECT_EQ(im.width, 100);
    EXPECT_EQ(im.height, 50);
    EXPECT_FLOAT_EQ(im.originX, 0) << "pivot bottom-left";
    // The bottom edge lies below the last row, 49, so the origin is one row past the image.
    EXPECT_FLOAT_EQ(im.originY, 50);
    EXPECT_EQ(At(im, 99, 49), 0xff00ff00u);
}

// The name stays the same while the file changes between draws, so contents remembered by name
// alone would give the width before. The sprite's default of 100 pixels per unit equals the
// drawing scale, which makes an SVG pixel one image pixel.
TEST_F(SpriteFileRasterTest, AnEditedSvgIsReadAgain) {
    Sprite sprite;
    sprite.name = "edited";
    sprite.image = "edited.svg";
    RasterImage im;
    std::string error;
    for (int width : {40, 640, 8}) {
        data_.Write("sprites/edited.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width=")" +
                                              std::to_string(width) + R"(" height="10"/>)");
        ASSERT_TRUE(RasterizeSprite(sprite, 100, im, error)) << error;
        EXPECT_EQ(im.width, width);
    }
}

TEST_F(SpriteFileRasterTest, PngSpritesRoundTripAndScale) {
    Sprite ball;
    ball.name = "ball";
    ball.shapes = {Circle({0, 0}, 0.5f, {1, 1, 0, 1})};
    RasterImage drawn;
    std::string error;
    ASSERT_TRUE(RasterizeSprite(ball, 20, drawn, error)) << error;
    ASSERT_TRUE(WritePng(drawn, data_.dir() + "/sprites/ball.png", error)) << error;

    Sprite image;
    image.name = "ball_image";
    image.image = "ball.png";
    // Matches the scale the ball was drawn at, so at 20 the file comes back pixel for pixel and at
    // 40 it doubles.
    image.pixelsPerUnit = 20;
    RasterImage same, twice;
    ASSERT_TRUE(RasterizeSprite(image, 20, same, error)) << error;
    ASSERT_EQ(same.width, drawn.width);
    ASSERT_EQ(same.height, drawn.height);
    for (size_t i = 0; i < same.pixels.size(); ++i)
        ASSERT_NEAR(Alpha(same.pixels[i]), Alpha(drawn.pixels[i]), 1) << "pixel " << i;
    EXPECT_FLOAT_EQ(same.originX, drawn.width / 2.0f);

    ASSERT_TRUE(RasterizeSprite(image, 40, twice, error)) << error;
    EXPECT_EQ(twice.width, drawn.width * 2);
    EXPECT_EQ(At(twice, twice.width / 2, twice.height / 2), 0xffffff00u);
}

// Faults in a file must name its path under the data folder, and faults of the drawing itself must
// name the sprite.
TEST_F(SpriteFileRasterTest, BadFilesAndValuesAreErrorsNamingThem) {
    struct Case {
        const char* image;  // empty: a circle drawn at `ppu`
        // At 1e6 the flag, 1 unit wide, would need a million pixels across; at 1e5 the circle, 2
        // units wide, would need 200000. Both must be refused for their size.
        float ppu;
        const char* error;
    } cases[] = {
        {"broken.svg", 100, "sprites/broken.svg: not a readable SVG"},
        {"sizeless.svg", 100, "sprites/sizeless.svg: the SVG has no size"},
        {"gone.svg", 100, "sprites/gone.svg: cannot open"},
        {"gone.png", 100, "sprites/gone.png: cannot open"},
        {"text.png", 100, "sprites/text.png: not a readable PNG"},
        {"wide.png", 100, "sprites/wide.png: a PNG of 100000 x 16 pixels is larger than 4096"},
        {"flag.svg", 1e6f, "sprites/flag.svg: a side of"},
        {"", 0, "sprite \"odd\": cannot draw at"},
        {"", NAN, "sprite \"odd\": cannot draw at"},
        {"", 1e5f, "sprite \"odd\": a side of"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        Sprite sprite;
        sprite.name = "odd";
        sprite.image = c.image;
        if (sprite.image.empty()) sprite.shapes = {Circle({0, 0}, 1, Color::white())};
        RasterImage im;
        std::string error;
        EXPECT_FALSE(RasterizeSprite(sprite, c.ppu, im, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }

    // Loading by name already reads the SVG, so a broken one fails there too.
    std::string error;
    EXPECT_EQ(Assets::Get<Sprite>("broken", error), nullptr);
    EXPECT_NE(error.find("sprites/broken.svg"), std::string::npos) << error;
}

}  // namespace
}  // namespace vd::runtime
