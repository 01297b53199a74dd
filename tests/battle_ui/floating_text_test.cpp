#include "battle_ui/floating_text.h"

#include <algorithm>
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
    FloatingTextManager* Battle(int defaultFontSize = 18) {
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
        auto* pool = GameObject::Create("Pool")->AddComponent<SpawnSystemHelper>();
        pool->objectsToPreload = {popup};
        pool->objectsToPreloadTimes = {2};

        auto* m = GameObject::Create("FloatingTextManager")->AddComponent<FloatingTextManager>();
        m->FloatingText = popup;
        m->myCanvas = c;
        m->FloatTextParent = parent;
        Frames(1);  // the pool fills at scene start
        return m;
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
