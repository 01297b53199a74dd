#include "battle_ui/floating_text.h"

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
