/*
 * Checks layout, clicks and sliders by driving the UI through the input queue. Tap queues a press
 * and a release and runs frames; if the topmost graphic at that point belongs to a button that can
 * be clicked, the button's onClick bindings call ClickProbe's methods by name. Those append to the
 * shared vector calls, which the tests compare or count. SetUp empties calls and fixes the screen
 * size, on which the tap coordinates depend.
 */
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "runtime/ops.h"
#include "tests/support/runtime_fixture.h"

namespace vd {
namespace {

std::vector<std::string> calls;

// Receives click bindings.
class ClickProbe : public Behaviour {
    VD_COMPONENT(ClickProbe)
  public:
    void Ping() { calls.push_back("Ping"); }
    void Open(bool open) { calls.push_back(open ? "Open(true)" : "Open(false)"); }
    void Count(int n) { calls.push_back("Count(" + std::to_string(n) + ")"); }
    void Named(std::string s) { calls.push_back("Named(" + s + ")"); }
    // A target that was not found would show as "null" in the log rather than crash the probe.
    void Target(GameObject* g) { calls.push_back("Target(" + (g ? g->name() : "null") + ")"); }
};
// Bindings find a method by the string given here, so these names have to match the ones used in
// onClick.
VD_REGISTER_COMPONENT(ClickProbe, Behaviour) {
    b.op("Ping", &ClickProbe::Ping);
    b.op("Open", &ClickProbe::Open);
    b.op("Count", &ClickProbe::Count);
    b.op("Named", &ClickProbe::Named);
    b.op("Target", &ClickProbe::Target);
}

class UiTest : public test::RuntimeTest {
  protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        calls.clear();
        // At this size one canvas unit is one pixel, so the canvas centre is at screen point 960,
        // 540 and positions can be added to it directly.
        Screen::setSize(1920, 1080);
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        probe = GameObject::Create("Probe")->AddComponent<ClickProbe>();
    }

    // A button of 200 x 100 canvas units centred at `pos` (canvas centre is 960, 540).
    Button* MakeButton(const std::string& name, Vec2 pos, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent ? parent : &canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = {200, 100};
        // The graphic a press can land on; the Button beside it handles the click.
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        // Buttons start with the same Ping binding, so the size of calls counts clicks whichever
        // button took them.
        b->onClick.push_back({Ref<GameObject>(probe->gameObject()), "ClickProbe", "Ping", {}});
        return b;
    }

    static void Tap(Vec2 screen) {
        // Press and release are both queued before a frame runs.
        Input::QueuePointerDown(screen);
        Input::QueuePointerUp(screen);
        Frames(2);
    }

    GameObject* canvas = nullptr;
    ClickProbe* probe = nullptr;
};

TEST_F(UiTest, AnchorsPivotsAndCanvasScaling) {
    GameObject* panel = GameObject::Create("Panel", &canvas->transform());
    auto* rt = panel->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {-100, -100};  // 50 in from every edge
    GameObject* corner = GameObject::Create("Corner", &panel->transform());
    auto* c = corner->AddComponent<RectTransform>();
    c->anchorMin = c->anchorMax = {1, 1};
    c->pivot = {1, 1};
    c->sizeDelta = {40, 20};
    // The panel spans 50 to 1870 across and 50 to 1030 up. The corner's pivot sits on the panel's
    // far corner, so its rect starts at 1870 - 40 = 1830 and 1030 - 20 = 1010.
    Rect r = c->rect();
    EXPECT_FLOAT_EQ(r.x, 1920 - 50 - 40);
    EXPECT_FLOAT_EQ(r.y, 1080 - 50 - 20);
    EXPECT_FLOAT_EQ(r.width, 40);

    Screen::setSize(960, 540);  // half the reference size: every canvas unit is half a pixel
    auto* cv = canvas->GetComponent<Canvas>();
    EXPECT_FLOAT_EQ(cv->scaleFactor(), 0.5f);
    Rect screen;
    ASSERT_TRUE(EventSystem::ScreenRectOf(corner, screen));
    // rect() is in canvas units, ScreenRectOf in pixels: 1830 units at a scale of 0.5 are 915
    // pixels.
    EXPECT_FLOAT_EQ(screen.x, (1920 - 90) * 0.5f);
}

TEST_F(UiTest, ClickIsPressAndReleaseOnTheSameInteractableButton) {
    Button* a = MakeButton("A", {0, 0});
    MakeButton("B", {400, 0});
    // A spans 860 to 1060 across and B 1260 to 1460, so each point lies well inside its button and
    // the last one outside both.
    Vec2 onA{960, 540}, onB{1360, 540}, nowhere{50, 50};
    // Shows that the button works, so that an unchanged count further down means the click was
    // refused.
    Tap(onA);
    EXPECT_EQ(calls.size(), 1u);
    Input::QueuePointerDown(onA);
    Input::QueuePointerUp(onB);  // released elsewhere: no click
    Frames(2);
    Tap(nowhere);
    EXPECT_EQ(calls.size(), 1u);
    a->interactable = false;
    Tap(onA);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(UiTest, TopmostGraphicTakesThePressAndGroupsCanBlockIt) {
    MakeButton("Under", {0, 0});
    GameObject* cover = GameObject::Create("Cover", &canvas->transform());
    auto* rt = cover->AddComponent<RectTransform>();
    rt->sizeDelta = {400, 400};
    cover->AddComponent<Image>();  // drawn later, so on top; it has no button
    Tap({960, 540});
    EXPECT_TRUE(calls.empty()) << "a panel over a button takes the press";

    auto* group = cover->AddComponent<CanvasGroup>();
    // The cover is still drawn on top, but presses now pass through it to the button below.
    group->blocksRaycasts = false;
    Tap({960, 540});
    EXPECT_EQ(calls.size(), 1u) << "a group that lets input through";

    GameObject* box = GameObject::Create("Box", &canvas->transform());
    box->AddComponent<RectTransform>()->sizeDelta = {1000, 1000};
    box->AddComponent<CanvasGroup>()->interactable = false;
    // Inside is now on top and its graphic still takes the press. It does not fall through to
    // Under either, whose Ping would have raised the count to 2.
    MakeButton("Inside", {0, 0}, &box->transform());
    Tap({960, 540});
    EXPECT_EQ(calls.size(), 1u) << "a button in a non-interactable group takes no click";
}

TEST_F(UiTest, ALaterCanvasOfTheSameOrderIsOnTop) {
    // The first canvas holds more graphics than the second, so counting draw order per canvas
    // would put its button above the second canvas's cover.
    for (const char* name : {"X", "Y", "Z"}) MakeButton(name, {-600, 300});
    MakeButton("Under", {0, 0});
    GameObject* top = GameObject::Create("Top");
    top->AddComponent<Canvas>();
    GameObject* cover = GameObject::Create("Cover", &top->transform());
    cover->AddComponent<RectTransform>()->sizeDelta = {400, 400};
    cover->AddComponent<Image>();
    Tap({960, 540});
    EXPECT_TRUE(calls.empty()) << "the later canvas covers the button";

    // Changed after the first tap, so the order has to be read again for the next press.
    top->GetComponent<Canvas>()->sortingOrder = -1;
    Tap({960, 540});
    EXPECT_EQ(calls.size(), 1u) << "a lower sorting order goes below";
}

TEST_F(UiTest, BindingsPassTheirArgument) {
    Button* b = MakeButton("A", {0, 0});
    GameObject* probeObj = probe->gameObject();
    // Replaces the Ping binding made by MakeButton, so a "Ping" in the log could come just from
    // the last entry. The bindings run in list order, and the Target argument names its object by
    // path.
    b->onClick = {
        {Ref<GameObject>(probeObj), "ClickProbe", "Open", Value(true)},
        {Ref<GameObject>(probeObj), "ClickProbe", "Count", Value(3)},
        {Ref<GameObject>(probeObj), "ClickProbe", "Named", Value("x")},
        {Ref<GameObject>(probeObj), "ClickProbe", "Target",
         Value::Object().set("object", "Canvas/A")},
        {Ref<GameObject>(probeObj), "ClickProbe", "Missing", {}},  // skipped quietly
        {Ref<GameObject>(), "ClickProbe", "Ping", {}},             // empty target: skipped
    };
    int extra = 0;
    // A listener added from code runs as well as the bindings set as data.
    b->AddListener([&] { ++extra; });
    Tap({960, 540});
    EXPECT_EQ(calls, (std::vector<std::string>{"Open(true)", "Count(3)", "Named(x)", "Target(A)"}));
    EXPECT_EQ(extra, 1);
}

TEST_F(UiTest, SliderClampsAndRounds) {
    auto* s = GameObject::Create("S")->AddComponent<Slider>();
    s->setValue(1.7f);
    EXPECT_FLOAT_EQ(s->value(), 1.0f);
    // The range has to be widened before the next setValue, which would otherwise clamp 4.6 to 1.
    // Rounding then gives 5, half of the range from 0 to 10.
    s->maxValue = 10;
    s->wholeNumbers = true;
    s->setValue(4.6f);
    EXPECT_FLOAT_EQ(s->value(), 5.0f);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.5f);
}

TEST_F(UiTest, SliderFieldsFromDataDoNotDependOnTheirOrder) {
    struct Case {
        std::vector<std::pair<const char*, Value>> fields;  // in the order a file lists them
        float value;
    };
    // A value may arrive before the limits that allow it. In the first case 50 comes while the
    // maximum is still 1, and must not stay clamped to 1 once maxValue is 100. In the third, 2.6
    // turns into 3 although wholeNumbers comes last.
    const Case cases[] = {
        {{{"value", Value(50)}, {"maxValue", Value(100)}}, 50},
        {{{"maxValue", Value(100)}, {"value", Value(50)}}, 50},
        {{{"value", Value(2.6)}, {"maxValue", Value(5)}, {"wholeNumbers", Value(true)}}, 3},
        {{{"value", Value(-4)}, {"minValue", Value(-10)}}, -4},
    };
    runtime::SceneContext ctx;
    for (const Case& c : cases) {
        auto* s = GameObject::Create("S")->AddComponent<Slider>();
        for (const auto& [name, v] : c.fields) {
            void* self = s;
            const FieldInfo* f = Slider::StaticType().FindField(name, self);
            // f is used on the next line, so a field that is not found has to stop the test here.
            ASSERT_NE(f, nullptr) << name;
            // set returns the text of an error, and an empty string means that the value was
            // taken.
            ASSERT_EQ(f->set(self, v, ctx), "") << name;
        }
        EXPECT_FLOAT_EQ(s->value(), c.value) << c.fields.front().first;
    }
}

}  // namespace
}  // namespace vd
