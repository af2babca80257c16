// Canvas layout at several screen shapes, button hit-testing and presses, slider values.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Controls.h"
#include "engine/render/Screen.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiPointer.h"

using namespace eng;

namespace {

struct ScreenCase {
    int w, h;
};

// A button anchored somewhere on the canvas, and where its rectangle must land.
struct AnchorCase {
    const char* name;
    Vec2 anchor;  // anchorMin = anchorMax
    Vec2 pivot;
    Vec2 pos;
};

const AnchorCase kAnchors[] = {
    {"bottomLeft", {0, 0}, {0, 0}, {30, 40}},
    {"topLeft", {0, 1}, {0, 1}, {30, -40}},
    {"topRight", {1, 1}, {1, 1}, {-30, -40}},
    {"bottomRight", {1, 0}, {1, 0}, {-30, 40}},
    {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}},
};
constexpr Vec2 kButtonSize{200, 120};

class CanvasLayout : public ::testing::TestWithParam<ScreenCase> {
protected:
    void SetUp() override { Screen::setSize(GetParam().w, GetParam().h); }
    void TearDown() override { Screen::setSize(1920, 1080); }

    GameObject& makeCanvas(int sortOrder = 0) {
        GameObject& root = engine.createObject("Canvas");
        root.addComponent<Canvas>().sortOrder = sortOrder;
        return root;
    }
    UiButton& makeButton(GameObject& parent, const AnchorCase& c, int* presses) {
        GameObject& obj = engine.createObject(c.name, &parent);
        auto& r = obj.addComponent<UiRect>();
        r.anchorMin = r.anchorMax = c.anchor;
        r.pivot = c.pivot;
        r.size = kButtonSize;
        r.anchoredPosition = c.pos;
        obj.addComponent<UiImage>();
        auto& b = obj.addComponent<UiButton>();
        b.onPress = [presses] { ++*presses; };
        return b;
    }
    // Canvas units to screen pixels (the canvas matches height: 1080 units tall).
    Vec2 toScreen(Vec2 canvasPoint) const {
        float s = static_cast<float>(GetParam().h) / 1080.0f;
        return {canvasPoint.x * s, canvasPoint.y * s};
    }

    Engine engine;
};

TEST_P(CanvasLayout, AnchoredRectanglesFollowTheScreenShape) {
    GameObject& canvas = makeCanvas();
    // The canvas is 1080 units tall; its width follows the screen's aspect.
    const float cw = 1080.0f * static_cast<float>(GetParam().w) / static_cast<float>(GetParam().h);
    for (const AnchorCase& c : kAnchors) {
        SCOPED_TRACE(c.name);
        int presses = 0;
        UiButton& b = makeButton(canvas, c, &presses);
        Rect r = b.gameObject().getComponent<UiRect>()->rect();
        float ax = c.anchor.x * cw + c.pos.x, ay = c.anchor.y * 1080.0f + c.pos.y;
        EXPECT_NEAR(r.x, ax - c.pivot.x * kButtonSize.x, 0.01f);
        EXPECT_NEAR(r.y, ay - c.pivot.y * kButtonSize.y, 0.01f);
        EXPECT_NEAR(r.w, kButtonSize.x, 0.01f);
        EXPECT_NEAR(r.h, kButtonSize.y, 0.01f);
        engine.destroy(&b.gameObject());
        engine.flush();
    }
}

TEST_P(CanvasLayout, TouchInsideAButtonHitsItAndJustOutsideMisses) {
    GameObject& canvas = makeCanvas();
    int presses[5] = {};
    std::vector<UiButton*> buttons;
    for (int i = 0; i < 5; ++i) buttons.push_back(&makeButton(canvas, kAnchors[i], &presses[i]));
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(kAnchors[i].name);
        Rect r = buttons[i]->gameObject().getComponent<UiRect>()->rect();
        EXPECT_EQ(uiButtonAt(toScreen({r.x + r.w * 0.5f, r.y + r.h * 0.5f})), buttons[i]);
        EXPECT_EQ(uiButtonAt(toScreen({r.x + 2, r.y + r.h - 2})), buttons[i]);  // near its upper-left corner
        EXPECT_EQ(uiButtonAt(toScreen({r.x - 3, r.y + r.h * 0.5f})), nullptr);
        EXPECT_EQ(uiButtonAt(toScreen({r.x + r.w * 0.5f, r.y + r.h + 3})), nullptr);
    }
}

TEST_P(CanvasLayout, StretchedPanelLaysItsChildrenOutInsideIt) {
    GameObject& canvas = makeCanvas();
    GameObject& panel = engine.createObject("panel", &canvas);
    auto& pr = panel.addComponent<UiRect>();
    pr.anchorMin = {0.25f, 0.25f};
    pr.anchorMax = {0.75f, 0.75f};
    pr.size = {0, 0};
    int presses = 0;
    UiButton& b = makeButton(panel, kAnchors[2], &presses);  // top-right of the panel
    const float cw = 1080.0f * static_cast<float>(GetParam().w) / static_cast<float>(GetParam().h);
    Rect r = b.gameObject().getComponent<UiRect>()->rect();
    EXPECT_NEAR(r.x + r.w, 0.75f * cw - 30.0f, 0.01f);
    EXPECT_NEAR(r.y + r.h, 0.75f * 1080.0f - 40.0f, 0.01f);
    EXPECT_EQ(uiButtonAt(toScreen({r.x + 5, r.y + 5})), &b);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasLayout,
                         ::testing::Values(ScreenCase{1920, 1080}, ScreenCase{2400, 1080}, ScreenCase{1920, 1440}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

// ---- stacking and presses -----------------------------------------------------------------

class ButtonPresses : public ::testing::Test {
protected:
    void SetUp() override { Screen::setSize(1920, 1080); }
    GameObject& canvas(int sortOrder) {
        GameObject& root = engine.createObject("Canvas");
        root.addComponent<Canvas>().sortOrder = sortOrder;
        return root;
    }
    // A full-size centred button that records its presses under `name`.
    UiButton& button(GameObject& parent, std::string name) {
        GameObject& obj = engine.createObject(name, &parent);
        obj.addComponent<UiRect>().size = {400, 300};
        auto& b = obj.addComponent<UiButton>();
        b.onPress = [this, name] { log.push_back(name); };
        return b;
    }
    Engine engine;
    std::vector<std::string> log;
    const Vec2 centre{960, 540};
};

TEST_F(ButtonPresses, TopMostButtonTakesThePressAndBlocksThoseBelow) {
    GameObject& low = canvas(0);
    GameObject& high = canvas(5);
    // Made first but on the higher canvas: it lies on top.
    UiButton& top = button(high, "top");
    UiButton& under = button(low, "under");
    UiButton& underLater = button(low, "underLater");  // later sibling: above "under"
    UiPointers pointers;
    EXPECT_EQ(pointers.down(1, centre), &top);
    EXPECT_EQ(log, (std::vector<std::string>{"top"}));

    // Each way a button stops taking touches lets the one beneath it have them.
    top.interactable = false;
    EXPECT_EQ(uiButtonAt(centre), &underLater);
    underLater.gameObject().setActive(false);
    EXPECT_EQ(uiButtonAt(centre), &under);
    under.setEnabled(false);
    EXPECT_EQ(uiButtonAt(centre), nullptr);
    low.setActive(false);
    under.setEnabled(true);
    EXPECT_EQ(uiButtonAt(centre), nullptr);  // its canvas is off
}

TEST_F(ButtonPresses, ChildButtonOverItsParentButtonWins) {
    GameObject& c = canvas(0);
    UiButton& parent = button(c, "parent");
    UiButton& child = button(parent.gameObject(), "child");
    child.gameObject().getComponent<UiRect>()->size = {100, 100};  // a smaller one inside
    EXPECT_EQ(uiButtonAt(centre), &child);
    EXPECT_EQ(uiButtonAt(centre + Vec2{180, 0}), &parent);
}

TEST_F(ButtonPresses, PanelThatBlocksTouchesShieldsButtonsBelowItOnly) {
    GameObject& low = canvas(0);
    GameObject& high = canvas(5);
    button(low, "under").gameObject().getComponent<UiRect>()->size = {1200, 300};  // wider than the panel
    // A modal panel on the higher canvas with a button of its own in one corner.
    GameObject& panel = engine.createObject("Panel", &high);
    panel.addComponent<UiRect>().size = {800, 600};
    UiImage& img = panel.addComponent<UiImage>();
    UiButton& onPanel = button(panel, "onPanel");
    onPanel.gameObject().getComponent<UiRect>()->size = {100, 100};
    onPanel.gameObject().getComponent<UiRect>()->anchoredPosition = {300, 200};

    EXPECT_EQ(uiButtonAt(centre)->gameObject().name, "under");  // a plain image lets touches through
    img.blocksTouches = true;
    EXPECT_EQ(uiButtonAt(centre), nullptr);
    EXPECT_EQ(uiButtonAt(centre + Vec2{300, 200}), &onPanel);
    EXPECT_EQ(uiButtonAt(centre + Vec2{450, 0})->gameObject().name, "under");  // beside the panel
    panel.setActive(false);
    EXPECT_EQ(uiButtonAt(centre)->gameObject().name, "under");
}

TEST_F(ButtonPresses, PressActsOnTouchDownAndLooksPressedUntilRelease) {
    GameObject& c = canvas(0);
    UiButton& b = button(c, "jump");
    UiPointers pointers;
    pointers.down(7, centre);
    EXPECT_EQ(log.size(), 1u);  // acted on the way down
    EXPECT_TRUE(b.isPressed());
    pointers.down(8, centre);  // a second finger on the same button
    EXPECT_EQ(log.size(), 2u);
    pointers.up(7);
    EXPECT_TRUE(b.isPressed()) << "still held by the second finger";
    pointers.up(8);
    EXPECT_FALSE(b.isPressed());
    EXPECT_EQ(log.size(), 2u);  // a release never presses

    pointers.down(UiPointers::kMouse, {5, 5});  // nothing there
    EXPECT_EQ(log.size(), 2u);
    pointers.down(UiPointers::kMouse, centre);
    pointers.releaseAll();
    EXPECT_FALSE(b.isPressed());
}

// A touch that finds no button presses the field control (a stage's jump); one on a
// button, or on a panel that swallows touches, never does.
TEST_F(ButtonPresses, TouchOnTheOpenFieldPressesTheFieldControlOnly) {
    GameObject& c = canvas(0);
    button(c, "pause");
    GameObject& panelHost = canvas(5);
    GameObject& panel = engine.createObject("Panel", &panelHost);
    UiRect& pr = panel.addComponent<UiRect>();
    pr.size = {300, 300};
    pr.anchoredPosition = {-700, 0};
    panel.addComponent<UiImage>().blocksTouches = true;
    GameObject& owner = engine.createObject("Field");
    engine.controls().add(kFieldTapControl, &owner, [this] { log.push_back("field"); });

    UiPointers pointers(&engine.controls());
    const Vec2 field{1700, 900}, onPanel{960 - 700, 540};
    struct Touch {
        Vec2 at;
        const char* expect;  // what the log gains, or nullptr
    };
    for (const Touch& t : {Touch{centre, "pause"}, Touch{field, "field"}, Touch{onPanel, nullptr}}) {
        log.clear();
        pointers.down(1, t.at);
        pointers.up(1);
        if (t.expect)
            EXPECT_EQ(log, (std::vector<std::string>{t.expect})) << t.at.x << "," << t.at.y;
        else
            EXPECT_TRUE(log.empty()) << t.at.x << "," << t.at.y;
    }
    // Without the control (the menu), or without controls at all, a field touch does nothing.
    owner.setActive(false);
    log.clear();
    pointers.down(1, field);
    UiPointers bare;
    owner.setActive(true);
    bare.down(2, field);
    EXPECT_TRUE(log.empty());
}

TEST_F(ButtonPresses, ButtonDestroyedByItsOwnPressIsNotTouchedAgain) {
    GameObject& c = canvas(0);
    UiButton& b = button(c, "close");
    GameObject* obj = &b.gameObject();
    b.onPress = [this, obj] { engine.destroy(obj); };
    UiPointers pointers;
    EXPECT_NE(pointers.down(1, centre), nullptr);
    engine.flush();
    pointers.up(1);  // the button is gone: the release must not reach it
    EXPECT_EQ(uiButtonAt(centre), nullptr);
}

// A handler that hands its button a new operation runs to its end on the old one (its
// captures stay alive), and the next press runs the new one.
TEST_F(ButtonPresses, HandlerThatReplacesItsOwnOperationFinishesAndTheNextPressRunsTheNew) {
    GameObject& c = canvas(0);
    UiButton& b = button(c, "swap");
    std::string first = "first operation, long enough to live on the heap";
    b.onPress = [this, &b, first] {
        b.onPress = [this] { log.push_back("second"); };
        log.push_back(first);  // read after the replacement: the capture must still be there
    };
    EXPECT_TRUE(b.press());
    EXPECT_TRUE(b.press());
    EXPECT_EQ(log, (std::vector<std::string>{first, "second"}));
    b.onPress = nullptr;
    EXPECT_FALSE(b.press()) << "an emptied operation still ran";
}

// ---- sliders ---------------------------------------------------------------------------------

TEST(UiSliderValue, StoresValuesClampedToItsRange) {
    struct Case {
        float min, max, set, value, normalized;
    } cases[] = {
        {0, 1, 0.25f, 0.25f, 0.25f},  {0, 1, -3, 0, 0},       {0, 1, 7, 1, 1},
        {0, 5, 2.5f, 2.5f, 0.5f},     {2, 4, 10, 4, 1},       {2, 4, 1, 2, 0},
        {-1, 1, 0, 0, 0.5f},          {3, 3, 9, 3, 0},  // an empty range holds its one value
    };
    Engine engine;
    auto& s = engine.createObject("slider").addComponent<UiSlider>();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " set " << c.set);
        s.minValue = c.min;
        s.maxValue = c.max;
        s.setValue(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.value);
        EXPECT_FLOAT_EQ(s.normalized(), c.normalized);
    }
}

}  // namespace

// A kept canvas rectangle must follow every input it is laid out from: after each change
// the cached answer is the one worked out afresh.
TEST(RootRectCache, FollowsTheScreenTheScalerAndTheRectanglesOwnLayout) {
    Engine engine;
    GameObject& root = engine.createObject("Canvas");
    Canvas& canvas = root.addComponent<Canvas>();
    UiRect& r = root.addComponent<UiRect>();
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.size = {0, 0};
    UiRect& child = engine.createObject("Child", &root).addComponent<UiRect>();
    child.anchorMin = child.anchorMax = {1, 1};
    child.pivot = {1, 1};
    RootRectCache rootCache, childCache;

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"as built", [] {}},
        {"phone screen", [] { Screen::setSize(2532, 1170); }},
        {"scaler matches width", [&] { canvas.matchWidthOrHeight = 0.0f; }},
        {"scaler reference", [&] { canvas.referenceResolution = {1280, 720}; }},
        {"own size", [&] { r.size = {-200, -100}; }},
        {"own position", [&] { r.anchoredPosition = {40, 10}; }},
        {"own anchors", [&] { r.anchorMax = {0.5f, 1}; }},
        {"own pivot", [&] { r.pivot = {0, 0}; }},
        {"floor in CSS px", [&] { r.minCssSize = {3000, 0}; }},
        {"denser screen", [] { Screen::setPixelsPerCssPx(3.0f); }},
        {"child moves", [&] { child.anchoredPosition = {-15, -25}; }},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.change();
        EXPECT_EQ(rootCache.get(r), r.rect());
        EXPECT_EQ(childCache.get(child), child.rect());
    }
    Screen::setSize(1920, 1080);
    Screen::setPixelsPerCssPx(1.0f);
}
