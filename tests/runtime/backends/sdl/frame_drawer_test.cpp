// The backend draws a small scene into a software surface that matches a kept reference image.
//
// After a deliberate change of the look, regenerate the reference with
//   VALDRENNE_UPDATE_REFERENCE=1 build/valdrenne_runtime_tests --gtest_filter='FrameDrawer*'
// and look at the new tests/runtime/backends/sdl/reference/small_scene.bmp before committing.
#include "runtime/backends/sdl/frame_drawer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/input.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "tests/support/runtime_fixture.h"

namespace vd::runtime::sdl {
namespace {

constexpr int kWidth = 480, kHeight = 270;

std::string ReferencePath() {
    return std::string(VALDRENNE_SOURCE_DIR) +
           "/tests/runtime/backends/sdl/reference/small_scene.bmp";
}

SpriteShape Shape(SpriteShapeType type, Color c) {
    SpriteShape s;
    s.type = type;
    s.color = c;
    return s;
}

// A house of three shapes, and an arrow that shows which way it points.
SpriteRef House() {
    auto s = std::make_shared<Sprite>();
    s->name = "house";
    SpriteShape wall = Shape(SpriteShapeType::Rect, {0.8f, 0.7f, 0.5f, 1});
    wall.center = {0, -0.25f};
    wall.size = {1, 0.5f};
    SpriteShape roof = Shape(SpriteShapeType::Polygon, {0.7f, 0.2f, 0.15f, 1});
    roof.points = {{-0.6f, 0}, {0.6f, 0}, {0, 0.5f}};
    SpriteShape sun = Shape(SpriteShapeType::Circle, {1, 0.85f, 0.2f, 1});
    sun.center = {0.45f, 0.45f};
    sun.radius = 0.15f;
    s->shapes = {wall, roof, sun};
    s->size = {1.2f, 1};
    return s;
}

SpriteRef Arrow() {
    auto s = std::make_shared<Sprite>();
    s->name = "arrow";
    SpriteShape a = Shape(SpriteShapeType::Polygon, {0.95f, 0.95f, 0.95f, 1});
    a.points = {{-0.5f, -0.1f}, {0.2f, -0.1f}, {0.2f, -0.25f}, {0.5f, 0},
                {0.2f, 0.25f},  {0.2f, 0.1f},  {-0.5f, 0.1f}};
    s->shapes = {a};
    s->size = {1, 0.5f};
    return s;
}

class FrameDrawerTest : public test::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Screen::setSize(1920, 1080);
        GameObject* cam = GameObject::Create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0, 0, -10});
        cam->AddComponent<Camera>()->backgroundColor = {0.2f, 0.3f, 0.45f, 1};

        auto* house = GameObject::Create("House")->AddComponent<SpriteRenderer>();
        house->sprite = House();
        house->transform().setPosition({-4, 0.5f, 0});
        house->transform().setLocalScale({3, 3, 1});

        // Turned 45 degrees clockwise and flipped: the arrow must point up and to the left.
        auto* arrow = GameObject::Create("Arrow")->AddComponent<SpriteRenderer>();
        arrow->sprite = Arrow();
        arrow->flipX = true;
        arrow->color = {1, 0.5f, 0.2f, 1};
        arrow->transform().setPosition({3, 1, 0});
        arrow->transform().setEulerAngles({0, 0, -45});
        arrow->transform().setLocalScale({3, 3, 1});

        GameObject* fx = GameObject::Create("Sparks");
        fx->SetActive(false);
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->burstCount = 8;
        ps->emissionRate = 0;
        ps->loop = false;
        ps->startLifetime = 2;
        ps->startSize = 0.6f;
        ps->startColor = {0.6f, 1, 0.4f, 1};
        fx->transform().setPosition({0, -2.5f, 0});
        fx->SetActive(true);

        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        auto* bar = GameObject::Create("Gauge", &canvas->transform());
        auto* rt = bar->AddComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 1};
        rt->anchoredPosition = {480, -90};
        rt->sizeDelta = {800, 100};
        auto* img = bar->AddComponent<Image>();
        img->imageType = ImageType::Filled;
        img->fillAmount = 0.5f;
        img->color = {0.3f, 0.8f, 0.3f, 1};
        auto* label = GameObject::Create("Label", &canvas->transform());
        auto* lrt = label->AddComponent<RectTransform>();
        lrt->anchorMin = lrt->anchorMax = {1, 1};
        lrt->anchoredPosition = {-400, -80};
        lrt->sizeDelta = {700, 120};
        auto* text = label->AddComponent<Text>();
        text->text = "Wave 3";
        text->fontSize = 90;
        text->color = {1, 0.9f, 0.3f, 1};
        Frames(30);  // the sparks spread out
    }

    // Draws the scene into a new software surface.
    static SDL_Surface* Draw() {
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
        {
            FrameDrawer drawer(r);
            drawer.Draw();
        }
        SDL_DestroyRenderer(r);
        return s;
    }
};

// Share of pixels that differ by more than `tolerance` in some channel.
double DifferingShare(SDL_Surface* a, SDL_Surface* b, int tolerance) {
    int differing = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            auto* pa = static_cast<Uint8*>(a->pixels) + y * a->pitch + x * 4;
            auto* pb = static_cast<Uint8*>(b->pixels) + y * b->pitch + x * 4;
            for (int c = 0; c < 3; ++c)
                if (std::abs(pa[c] - pb[c]) > tolerance) {
                    ++differing;
                    break;
                }
        }
    return static_cast<double>(differing) / (a->w * a->h);
}

TEST_F(FrameDrawerTest, SmallSceneMatchesTheReferenceImage) {
    SDL_Surface* drawn = Draw();
    ASSERT_TRUE(drawn);
    if (const char* update = std::getenv("VALDRENNE_UPDATE_REFERENCE"); update && *update) {
        std::filesystem::create_directories(std::filesystem::path(ReferencePath()).parent_path());
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGB24, 0);
        ASSERT_EQ(SDL_SaveBMP(rgb, ReferencePath().c_str()), 0) << SDL_GetError();
        SDL_FreeSurface(rgb);
    }
    SDL_Surface* loaded = SDL_LoadBMP(ReferencePath().c_str());
    ASSERT_TRUE(loaded) << "no reference image at " << ReferencePath() << ": " << SDL_GetError();
    SDL_Surface* ref = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(ref->w, kWidth);
    ASSERT_EQ(ref->h, kHeight);
    // Small differences in anti-aliasing and glyph edges between library versions pass; a
    // tenth more of the gauge filled, or the arrow unflipped, does not.
    const double share = DifferingShare(drawn, ref, 48);
    if (share > 0.0015) {
        const std::string out =
            (std::filesystem::temp_directory_path() / "valdrenne_small_scene_drawn.bmp").string();
        SDL_SaveBMP(drawn, out.c_str());
        ADD_FAILURE() << share * 100 << "% of the pixels differ from the reference; drawn: " << out;
    }
    SDL_FreeSurface(ref);
    SDL_FreeSurface(drawn);
}

// The colour of one pixel (at logical x, y, origin bottom-left) of a 480 x 270 frame.
SDL_Color PixelAt(SDL_Surface* s, float lx, float ly) {
    const int x = static_cast<int>(lx / 4), y = static_cast<int>((1080 - ly) / 4);
    const Uint32 p = static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x];
    return {static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8), static_cast<Uint8>(p), 255};
}

int Brightness(SDL_Color c) {
    return c.r + c.g + c.b;
}

class ButtonLookTest : public test::RuntimeTest {};

// A button is lighter under the pointer, darker while pressed, and dimmed when it cannot be
// pressed; the pointer elsewhere leaves it as it is.
TEST_F(ButtonLookTest, HoverPressedAndDisabledLooks) {
    Screen::setSize(1920, 1080);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* go = GameObject::Create("Button", &canvas->transform());
    go->AddComponent<RectTransform>()->sizeDelta = {400, 200};  // at the centre
    go->AddComponent<Image>()->color = {0.25f, 0.45f, 0.8f, 1};
    auto* button = go->AddComponent<Button>();
    const Vec2 on{960, 540}, off{100, 100};
    const struct {
        const char* name;
        Vec2 pointer;
        bool press, interactable;
        int sign;  // brighter (+1), darker (-1) or as drawn plainly (0)
    } kCases[] = {
        {"pointer elsewhere", off, false, true, 0},
        {"hovered", on, false, true, +1},
        {"pressed", on, true, true, -1},
        {"not interactable, hovered", on, false, false, -1},
    };
    int plain = -1;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        button->interactable = c.interactable;
        Input::QueuePointerMove(c.pointer);
        if (c.press) Input::QueuePointerDown(c.pointer);
        Frames(1);
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
        {
            FrameDrawer drawer(r);
            drawer.Draw();
        }
        SDL_DestroyRenderer(r);
        const int b = Brightness(PixelAt(s, 960 - 120, 540));
        SDL_FreeSurface(s);
        if (plain < 0) plain = b;
        const bool looksRight = c.sign == 0  ? b == plain
                                : c.sign > 0 ? b > plain + 20
                                             : b < plain - 20;
        EXPECT_TRUE(looksRight) << "brightness " << b << ", plainly drawn " << plain;
        if (c.press) {
            Input::QueuePointerUp(c.pointer);
            Frames(1);
        }
    }
}

class MirroredSpriteTest : public test::RuntimeTest {};

// A body turned 180 degrees about the vertical axis (how the archers face right) draws its
// sprites mirrored, turned parts included: the arrow's head lands where the mirror puts it.
TEST_F(MirroredSpriteTest, TurnAboutTheVerticalAxisMirrorsThePicture) {
    Screen::setSize(1920, 1080);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 0, -10});
    cam->AddComponent<Camera>()->backgroundColor = {0, 0, 0, 1};
    GameObject* body = GameObject::Create("Body");
    auto* part = GameObject::Create("Arm", &body->transform())->AddComponent<SpriteRenderer>();
    part->sprite = Arrow();
    part->transform().setLocalScale({3, 3, 1});
    const struct {
        float yaw, armDegrees;
    } kCases[] = {{0, 0}, {180, 0}, {0, 30}, {180, 30}, {180, -60}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.yaw << ", arm " << c.armDegrees);
        body->transform().setEulerAngles({0, c.yaw, 0});
        part->transform().setLocalEulerAngles({0, 0, c.armDegrees});
        Frames(1);
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
        {
            FrameDrawer drawer(r);
            drawer.Draw();
        }
        SDL_DestroyRenderer(r);
        // A point of the head (local 0.28, 0.14), and its image across the arrow's middle,
        // which lies beside the thin tail.
        const float rad = c.armDegrees * 3.14159265f / 180, cs = std::cos(rad), sn = std::sin(rad);
        const float mirror = c.yaw == 180 ? -1.0f : 1.0f;
        auto logical = [&](float lx, float ly) {
            const float wx = (lx * cs - ly * sn) * 3 * mirror, wy = (lx * sn + ly * cs) * 3;
            return Vec2{960 + wx * 108, 540 + wy * 108};
        };
        const Vec2 head = logical(0.28f, 0.14f), tail = logical(-0.28f, 0.14f);
        EXPECT_GT(Brightness(PixelAt(s, head.x, head.y)), 600) << "no head at the mirrored place";
        EXPECT_LT(Brightness(PixelAt(s, tail.x, tail.y)), 100) << "a head at the unmirrored place";
        SDL_FreeSurface(s);
    }
}

// A frame sprite of 100 x 100 image pixels: a 20-pixel red border around a blue middle.
SpriteRef Frame(float border) {
    auto s = std::make_shared<Sprite>();
    s->name = "frame";
    SpriteShape edge = Shape(SpriteShapeType::Rect, {1, 0, 0, 1});
    edge.size = {1, 1};
    SpriteShape middle = Shape(SpriteShapeType::Rect, {0, 0, 1, 1});
    middle.size = {0.6f, 0.6f};
    s->shapes = {edge, middle};
    s->size = {1, 1};
    s->border = border;
    return s;
}

SDL_Surface* DrawFrame() {
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    {
        FrameDrawer drawer(r);
        drawer.Draw();
    }
    SDL_DestroyRenderer(r);
    return s;
}

class UiPiecesTest : public test::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        Screen::setSize(1920, 1080);
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }
    // A 1200 x 400 element at the canvas's centre: x from 360 to 1560, y from 340 to 740.
    GameObject* Element(const char* name, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent ? parent : &canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->sizeDelta = {1200, 400};
        return go;
    }
    GameObject* canvas = nullptr;
};

// A sliced image keeps its border at one canvas unit per image pixel however far it is
// stretched; a simple one stretches the border with the rest.
TEST_F(UiPiecesTest, SlicedImagesKeepTheirBorderUnstretched) {
    auto* img = Element("Panel")->AddComponent<Image>();
    img->sprite = Frame(20);
    const struct {
        ImageType type;
        float border;
        bool blueAt60;  // 60 units in from the left edge: past a 20-unit border, inside a
                        // stretched one (20% of 1200)
    } kCases[] = {
        {ImageType::Sliced, 20, true},
        {ImageType::Simple, 20, false},
        {ImageType::Sliced, 0, false},  // no border: stretched whole
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message()
                     << "type " << static_cast<int>(c.type) << ", border " << c.border);
        img->imageType = c.type;
        img->sprite->border = c.border;
        SDL_Surface* s = DrawFrame();
        const SDL_Color edge = PixelAt(s, 372, 540), inner = PixelAt(s, 420, 540);
        const SDL_Color corner = PixelAt(s, 1548, 728), middle = PixelAt(s, 960, 540);
        SDL_FreeSurface(s);
        EXPECT_GT(edge.r, 200) << "the outer edge is the border's colour";
        EXPECT_GT(corner.r, 200);
        EXPECT_GT(middle.b, 200);
        EXPECT_EQ(inner.b > 200, c.blueAt60) << "r " << int(inner.r) << " b " << int(inner.b);
    }
}

// A gauge's fill child shows the slider's value as its share of the width; a slider without
// one keeps its plain fill.
TEST_F(UiPiecesTest, GaugeFillFollowsTheSliderValue) {
    GameObject* bar = Element("Gauge");
    auto* slider = bar->AddComponent<Slider>();
    GameObject* fill = Element("Fill", &bar->transform());
    fill->AddComponent<Image>()->color = {0, 1, 0, 1};
    slider->fillRect = fill->GetComponent<RectTransform>();
    const struct {
        float value;
        float x;  // a logical x that the fill reaches only above this value
    } kCases[] = {{0.25f, 360 + 1200 * 0.2f}, {0.25f, 360 + 1200 * 0.3f}, {1, 1550}, {0, 370}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value << " at x " << c.x);
        slider->setValue(c.value);
        SDL_Surface* s = DrawFrame();
        const bool green = PixelAt(s, c.x, 540).g > 200;
        SDL_FreeSurface(s);
        EXPECT_EQ(green, c.x < 360 + 1200 * c.value);
    }
}

}  // namespace
}  // namespace vd::runtime::sdl

namespace vd::runtime::sdl {
namespace {

class MissingArtReportTest : public test::RuntimeTest {};

// What a frame shows without art is named: a renderer without a sprite, a solid collider with
// nothing to draw it; a trigger zone is not drawn at all, and a drawn sprite is not named.
TEST_F(MissingArtReportTest, OutlinesAreNamedTriggerZonesAreNot) {
    Screen::setSize(1920, 1080);
    GameObject* cam = GameObject::Create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    GameObject::Create("Blank")->AddComponent<SpriteRenderer>();
    GameObject::Create("Crate")->AddComponent<BoxCollider2D>();
    GameObject::Create("FallOut")->AddComponent<BoxCollider2D>()->isTrigger = true;
    GameObject::Create("House")->AddComponent<SpriteRenderer>()->sprite = House();
    Frames(1);
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    std::set<std::string> missing;
    {
        FrameDrawer drawer(r);
        drawer.Draw();
        missing = drawer.missingArt();
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(s);
    EXPECT_EQ(missing, (std::set<std::string>{"Blank", "Crate"}));
}

}  // namespace
}  // namespace vd::runtime::sdl
