#include "battle_ui/floating_text.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "battle_ui/floating_text_manager.h"
#include "core/spawn_system_helper.h"
#include "platform/render.h"
#include "tests/core/trace_recorder.h"
#include "tests/support/game_fixture.h"

namespace vd {
namespace {

class FloatingTextTest : public test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        Screen::setSize(1920, 1080);
    }

    // A pooled pop-up template, a battlefield camera at the origin and a canvas whose own
    // camera looks at (100, 0): canvas points are battlefield points shifted by 100 in x.
    // With `moving`, the pop-ups pop, rise and fade as the battle's template has them.
    FloatingTextManager* Battle(int defaultFontSize = 18, int copies = 2, bool moving = false) {
        battleCamera = GameObject::Create("Main Camera");
        battleCamera->setTag("MainCamera");
        battleCamera->transform().setPosition({0, 0, -10});
        battleCamera->AddComponent<Camera>();
        GameObject* uiCamera = GameObject::Create("UI Camera");
        uiCamera->transform().setPosition({100, 0, -10});
        auto* canvasCamera = uiCamera->AddComponent<Camera>();
        GameObject* canvas = GameObject::Create("Canvas");
        auto* c = canvas->AddComponent<Canvas>();
        c->renderMode = RenderMode::ScreenSpaceCamera;
        c->worldCamera = canvasCamera;
        c->planeDistance = 10;
        parent = GameObject::Create("FloatingTexts", &canvas->transform());

        GameObject* popup = GameObject::Create("FloatingText");
        popup->SetActive(false);
        auto* ft = popup->AddComponent<FloatingText>();
        ft->floatingText = popup->AddComponent<Text>();
        ft->defaultFontSize = defaultFontSize;
        if (moving) {
            ft->riseDistance = 0.9f;
            ft->popScale = 1.4f;
            ft->lifetime = 0.95f;
            ft->sizeByValue = true;
        }
        auto* pool = GameObject::Create("Pool")->AddComponent<SpawnSystemHelper>();
        pool->objectsToPreload = {popup};
        pool->objectsToPreloadTimes = {copies};

        auto* m = GameObject::Create("FloatingTextManager")->AddComponent<FloatingTextManager>();
        m->FloatingText = popup;
        m->myCanvas = c;
        m->FloatTextParent = parent;
        Frames(1);  // the pool fills at scene start
        return m;
    }
    std::vector<FloatingText*> AllShown() const {
        std::vector<FloatingText*> out;
        for (const auto& child : parent->children())
            if (child->activeSelf()) out.push_back(child->GetComponent<FloatingText>());
        return out;
    }
    FloatingText* Shown() const {
        for (const auto& child : parent->children())
            if (child->activeSelf()) return child->GetComponent<FloatingText>();
        return nullptr;
    }

    GameObject* battleCamera = nullptr;
    GameObject* parent = nullptr;
    test::TraceRecorder trace;
};

TEST_F(FloatingTextTest, FontSizeMinusOneTakesThePopupsDefault) {
    struct Case {
        int templateDefault, asked, expected;
    };
    for (const Case& c : {Case{18, -1, 18}, Case{24, -1, 24}, Case{18, 30, 30}}) {
        SCOPED_TRACE(testing::Message() << c.templateDefault << " " << c.asked);
        TearDown();
        SetUp();
        FloatingTextManager* m = Battle(c.templateDefault);
        m->ShowText("12", {0, 1}, Color::red(), {3, 2}, c.asked);
        FloatingText* ft = Shown();
        ASSERT_NE(ft, nullptr);
        EXPECT_EQ(ft->floatingText->fontSize, c.expected);
        EXPECT_EQ(ft->floatingText->text, "12");
        EXPECT_EQ(ft->floatingText->color, Color::red());
    }
}

TEST_F(FloatingTextTest, PopupStaysOverItsBattlefieldPoint) {
    FloatingTextManager* m = Battle();
    FloatingTextParameter para;
    para.message = "Poison";
    m->ShowText(para, {3, 2});
    FloatingText* ft = Shown();
    ASSERT_NE(ft, nullptr);
    EXPECT_EQ(ft->currentPos, (Vec2{3, 3})) << "the record's offset is (0, 1)";
    EXPECT_EQ(m->myCamera.get(), m->myCanvas->worldCamera.get());
    const Vec3 at = ft->transform().position();
    EXPECT_NEAR(at.x, 103, 1e-3);
    EXPECT_NEAR(at.y, 3, 1e-3);
    EXPECT_NEAR(at.z, 0, 1e-3) << "on the canvas plane";

    battleCamera->transform().setPosition({1, -2, -10});
    Frames(1);
    EXPECT_NEAR(ft->transform().position().x, 102, 1e-3);
    EXPECT_NEAR(ft->transform().position().y, 5, 1e-3);

    const std::vector<Value> texts = trace.Named("text");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].find("message")->asString(), "Poison");
    EXPECT_EQ(*texts[0].find("color"), Codec<Color>::save(para.textColor));
}

TEST_F(FloatingTextTest, BiggerNumbersDrawBigger) {
    EXPECT_EQ(FloatingText::SizeForMessage("100"), 1);
    EXPECT_EQ(FloatingText::SizeForMessage("Poison"), 1) << "no number: plain size";
    EXPECT_EQ(FloatingText::SizeForMessage(""), 1);
    EXPECT_EQ(FloatingText::SizeForMessage("-250"), FloatingText::SizeForMessage("250"));
    const char* rising[] = {"1", "9", "40", "100", "450", "2000", "99999999999999999999"};
    for (size_t i = 1; i < std::size(rising); ++i) {
        SCOPED_TRACE(rising[i]);
        EXPECT_GE(FloatingText::SizeForMessage(rising[i]),
                  FloatingText::SizeForMessage(rising[i - 1]));
        EXPECT_GE(FloatingText::SizeForMessage(rising[i]), 0.75f);
        EXPECT_LE(FloatingText::SizeForMessage(rising[i]), 1.6f);
    }
    EXPECT_GT(FloatingText::SizeForMessage("1000"), FloatingText::SizeForMessage("50") + 0.3f);
}

// With its motion set (as the battle's template has it) a pop-up pops, rises and fades out
// over its lifetime, following its battlefield point all the while.
TEST_F(FloatingTextTest, PopupPopsRisesAndFades) {
    FloatingTextManager* m = Battle();
    m->ShowText("100", {0, 0}, Color::white(), {3, 2}, -1);
    FloatingText* ft = Shown();
    ASSERT_NE(ft, nullptr);
    auto* group = ft->gameObject()->AddComponent<CanvasGroup>();
    ft->group = group;
    ft->riseDistance = 1;
    ft->popScale = 1.4f;
    ft->lifetime = 1;
    ft->SetText("100", Color::white(), {3, 2}, -1);
    float peak = 0, lastY = -1e9f;
    bool rose = true;
    for (int frame = 0; frame < 60; ++frame) {  // one second at 60 frames
        Frames(1);
        const Vec3 at = ft->transform().position();
        rose = rose && at.y >= lastY;
        lastY = at.y;
        peak = std::max(peak, ft->transform().localScale().x);
        if (frame == 20) {
            EXPECT_NEAR(group->alpha, 1, 1e-4) << "fully seen early on";
        }
    }
    EXPECT_TRUE(rose) << "it never sinks";
    EXPECT_NEAR(lastY, 2 + 1, 0.05) << "risen by riseDistance over its lifetime";
    EXPECT_NEAR(ft->transform().position().x, 103, 1e-3) << "still over its point";
    EXPECT_GT(peak, 1.25f) << "it pops";
    EXPECT_NEAR(ft->transform().localScale().x, 1, 1e-4) << "and settles";
    EXPECT_LT(group->alpha, 0.1f) << "faded out at the end";

    // Shown again from the pool: seen again, from the bottom.
    ft->SetText("7", Color::white(), {3, 2}, -1);
    EXPECT_EQ(group->alpha, 1);
    Frames(1);
    EXPECT_LT(ft->transform().position().y, 2.2f);
}

// The UI is drawn by its rectangles: a pop-up's rectangle sits over the screen point of its
// battlefield point, and follows it as the camera moves.
TEST_F(FloatingTextTest, PopupRectangleSitsOverItsPoint) {
    FloatingTextManager* m = Battle();
    m->ShowText("12", {0, 0}, Color::white(), {3, 2}, -1);
    FloatingText* ft = Shown();
    ASSERT_NE(ft, nullptr);
    auto* rt = ft->gameObject()->AddComponent<RectTransform>();
    for (Vec3 eye : {Vec3{0, 0, -10}, Vec3{2, -1, -10}}) {
        battleCamera->transform().setPosition(eye);
        Frames(1);
        const Vec3 screen = Camera::main()->WorldToScreenPoint({3, 2, 0});
        const Vec2 want = m->myCanvas->ScreenToCanvas({screen.x, screen.y});
        EXPECT_NEAR(rt->anchoredPosition.x, want.x, 1e-2);
        EXPECT_NEAR(rt->anchoredPosition.y, want.y, 1e-2);
    }
}

// The box a number draws in, centred on its pop-up, in battlefield units: DejaVu Sans Bold
// digits at the battle's 36 canvas pixels, 108 of them to a unit, with the 3-pixel outline.
struct Box {
    Vec2 centre, half;
};
Box DrawnBox(const FloatingText& ft, Vec2 canvasShift) {
    const float k = ft.transform().localScale().x;
    const float width = static_cast<float>(ft.floatingText->text.size()) * 0.232f + 0.055f;
    const Vec3 at = ft.transform().position();
    return {{at.x - canvasShift.x, at.y - canvasShift.y}, {width * k / 2, 0.3f * k / 2}};
}
bool Overlap(const Box& a, const Box& b) {
    return std::abs(a.centre.x - b.centre.x) < a.half.x + b.half.x &&
           std::abs(a.centre.y - b.centre.y) < a.half.y + b.half.y;
}

// Numbers of hits that land together on one enemy (a volley, a double arrow) must each stay
// readable: none drawn over another while they pop and rise, and all near the hit.
TEST_F(FloatingTextTest, NumbersOfHitsLandingTogetherDoNotOverlap) {
    const std::vector<std::vector<std::string>> volleys = {
        {"98", "72"},
        {"98", "62", "96", "72", "81"},
        {"1000", "48", "250", "7"},
        {"-12", "Poison", "30"},
    };
    for (const auto& volley : volleys) {
        SCOPED_TRACE(testing::Message() << volley.size() << " hits from " << volley[0]);
        TearDown();
        SetUp();
        FloatingTextManager* m = Battle(36, 8, true);
        // The enemy walks a little between the hits of one volley.
        float x = 3;
        for (const std::string& number : volley) {
            m->ShowText(number, {0, 1}, Color::white(), {x, 2}, -1);
            x -= 0.02f;
        }
        const std::vector<FloatingText*> shown = AllShown();
        ASSERT_EQ(shown.size(), volley.size());
        // Until the older numbers start to fade.
        for (int frame = 0; frame < 30; ++frame) {
            Frames(1);
            for (size_t i = 0; i < shown.size(); ++i)
                for (size_t j = i + 1; j < shown.size(); ++j)
                    ASSERT_FALSE(
                        Overlap(DrawnBox(*shown[i], {100, 0}), DrawnBox(*shown[j], {100, 0})))
                        << shown[i]->floatingText->text << " and " << shown[j]->floatingText->text
                        << " at frame " << frame;
        }
        for (const FloatingText* ft : shown) {
            EXPECT_LT(std::abs(ft->currentPos.x - 3), 2.0f) << ft->floatingText->text;
            EXPECT_LT(std::abs(ft->currentPos.y - 3), 1.5f) << ft->floatingText->text;
        }
    }
}

// The damage booster strikes every enemy at once: a crowd at the wall shows a thousand over
// each of its twelve, every one readable while they show.
TEST_F(FloatingTextTest, NumbersOverACrowdStruckAtOnceDoNotOverlap) {
    FloatingTextManager* m = Battle(36, 16, true);
    for (int i = 0; i < 12; ++i)
        m->ShowText("1000", {0, 1}, Color::white(), {2 + 0.18f * i, 2}, -1);
    const std::vector<FloatingText*> shown = AllShown();
    ASSERT_EQ(shown.size(), 12u);
    for (int frame = 0; frame < 30; ++frame) {
        Frames(1);
        for (size_t i = 0; i < shown.size(); ++i)
            for (size_t j = i + 1; j < shown.size(); ++j)
                ASSERT_FALSE(Overlap(DrawnBox(*shown[i], {100, 0}), DrawnBox(*shown[j], {100, 0})))
                    << "numbers " << i << " and " << j << " at frame " << frame;
    }
}

// Under a steady hail (a hit every tenth of a second on a boss), no number is drawn over
// another before it starts to fade.
TEST_F(FloatingTextTest, NumbersOfASteadyHailStayApartUntilTheyFade) {
    FloatingTextManager* m = Battle(36, 16, true);
    struct Shown {
        FloatingText* text;
        int frame;
    };
    std::vector<Shown> shown;
    const char* numbers[] = {"98", "112", "87", "350", "91", "7"};
    for (int frame = 0; frame < 90; ++frame) {
        if (frame % 6 == 0) {
            const std::vector<FloatingText*> before = AllShown();
            m->ShowText(numbers[frame / 6 % std::size(numbers)], {0, 1}, Color::white(),
                        {3 - frame * 0.01f, 2}, -1);
            for (FloatingText* ft : AllShown())
                if (std::find(before.begin(), before.end(), ft) == before.end())
                    shown.push_back({ft, frame});
        }
        Frames(1);
        // Seen in full until 0.55 of its 0.95 s: 31 frames.
        std::vector<const Shown*> opaque;
        for (const Shown& s : shown)
            if (frame - s.frame < 31 && s.text->gameObject()->activeSelf()) opaque.push_back(&s);
        for (size_t i = 0; i < opaque.size(); ++i)
            for (size_t j = i + 1; j < opaque.size(); ++j)
                ASSERT_FALSE(Overlap(DrawnBox(*opaque[i]->text, {100, 0}),
                                     DrawnBox(*opaque[j]->text, {100, 0})))
                    << "numbers shown at frames " << opaque[i]->frame << " and " << opaque[j]->frame
                    << ", at frame " << frame;
    }
    EXPECT_EQ(shown.size(), 15u);
}

// Spreading is for numbers that would meet: one hit alone, hits on enemies far apart, and a
// hit after the last number has risen clear all show right over their points.
TEST_F(FloatingTextTest, NumbersApartInPlaceOrTimeStayOverTheirHits) {
    FloatingTextManager* m = Battle(36, 8, true);
    m->ShowText("50", {0, 1}, Color::white(), {3, 2}, -1);
    m->ShowText("60", {0, 1}, Color::white(), {6, 2}, -1);
    m->ShowText("70", {0, 1}, Color::white(), {3, -2}, -1);
    std::vector<FloatingText*> shown = AllShown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0]->currentPos, (Vec2{3, 3}));
    EXPECT_EQ(shown[1]->currentPos, (Vec2{6, 3}));
    EXPECT_EQ(shown[2]->currentPos, (Vec2{3, -1}));

    m->ShowText("80", {0, 1}, Color::white(), {3, 2}, -1);
    EXPECT_NE(AllShown().back()->currentPos, (Vec2{3, 3})) << "a second hit at once moves aside";
    Frames(32);  // the numbers there start to fade
    m->ShowText("90", {0, 1}, Color::white(), {3, 2}, -1);
    FloatingText* last = nullptr;
    for (FloatingText* ft : AllShown())
        if (ft->floatingText->text == "90") last = ft;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->currentPos, (Vec2{3, 3}));
}

// A crowd struck at an edge of the screen: its numbers stay on the screen and below the HUD's
// top bar while they show in full, and still apart.
TEST_F(FloatingTextTest, NumbersAtTheScreensEdgesStayOnItAndBelowTheTopBar) {
    struct Case {
        const char* where;
        Vec2 first, step;
    };
    const Case cases[] = {
        {"right edge", {8.6f, -2}, {0.12f, 0}},
        {"left edge", {-8.7f, -2}, {-0.12f, 0}},
        {"under the top bar", {-1, 3.4f}, {0.15f, 0.02f}},
        {"bottom edge", {2, -5.3f}, {0.15f, 0}},
        {"past the corner", {12, 9}, {0, 0}},
    };
    // 1920 x 1080 pixels see 10 units of height: 108 pixels a unit. The bar is 140 of them.
    const float halfWidth = 960 / 108.0f, bottom = -5, barBottom = 5 - 140 / 108.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        TearDown();
        SetUp();
        FloatingTextManager* m = Battle(36, 16, true);
        m->topBarHeight = 140;
        for (int i = 0; i < 8; ++i)
            m->ShowText("1000", {0, 1}, Color::white(), c.first + c.step * static_cast<float>(i),
                        -1);
        const std::vector<FloatingText*> shown = AllShown();
        ASSERT_EQ(shown.size(), 8u);
        for (int frame = 0; frame < 31; ++frame) {  // until they start to fade
            Frames(1);
            for (size_t i = 0; i < shown.size(); ++i) {
                const Box b = DrawnBox(*shown[i], {100, 0});
                ASSERT_GE(b.centre.x - b.half.x, -halfWidth) << i << " at frame " << frame;
                ASSERT_LE(b.centre.x + b.half.x, halfWidth) << i << " at frame " << frame;
                ASSERT_GE(b.centre.y - b.half.y, bottom) << i << " at frame " << frame;
                ASSERT_LE(b.centre.y + b.half.y, barBottom) << i << " at frame " << frame;
                for (size_t j = i + 1; j < shown.size(); ++j)
                    ASSERT_FALSE(Overlap(b, DrawnBox(*shown[j], {100, 0})))
                        << "numbers " << i << " and " << j << " at frame " << frame;
            }
        }
    }
}

TEST_F(FloatingTextTest, NothingShowsWithoutAPooledTemplate) {
    FloatingTextManager* m = Battle();
    GameObject* stranger = GameObject::Create("NeverPooled");
    stranger->AddComponent<FloatingText>();
    for (GameObject* tmpl : {static_cast<GameObject*>(nullptr), stranger}) {
        m->FloatingText = tmpl;
        m->ShowText("1", {}, Color::white(), {}, -1);
    }
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_TRUE(trace.Named("text").empty());
}

}  // namespace
}  // namespace vd
