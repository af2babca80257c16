// Screen fitting: the camera's 16:9 viewport with bars, the safe-area anchors, the
// canvas scaler and the lower rendering resolution.
#include <gtest/gtest.h>

#include "MenuFixture.h"
#include "content/Scenes.h"
#include "engine/platform/Application.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Ui.h"
#include "game/screen/CameraResolution.h"
#include "game/screen/RectSetting.h"

using namespace menu_test;

namespace {
// Compares with a tolerance, because the viewports are results of float divisions and seldom equal
// the written fractions bit for bit.
void expectRect(eng::Rect got, eng::Rect want) {
    EXPECT_NEAR(got.x, want.x, 1e-6f);
    EXPECT_NEAR(got.y, want.y, 1e-6f);
    EXPECT_NEAR(got.w, want.w, 1e-6f);
    EXPECT_NEAR(got.h, want.h, 1e-6f);
}
}  // namespace

TEST(CameraResolution, FitsTheViewportToACentred16By9Rectangle) {
    ScreenGuard guard;
    struct Case {
        int w, h;
        eng::Rect start;
        eng::Rect want;
    } cases[] = {
        {2400, 1080, {0, 0, 1, 1}, {0.1f, 0, 0.8f, 1}},                       // wider: bars left and right
        {1920, 1440, {0, 0, 1, 1}, {0, 0.125f, 1, 0.75f}},                    // 4:3: bars top and bottom
        {1920, 1080, {0, 0, 1, 1}, {0, 0, 1, 1}},                             // exactly 16:9: no bars
        {2400, 1080, {0.2f, 0.3f, 0.5f, 0.6f}, {0.1f, 0.3f, 0.8f, 0.6f}},     // y and height stay
        {1920, 1440, {0.2f, 0.3f, 0.5f, 0.6f}, {0.2f, 0.125f, 0.5f, 0.75f}},  // x and width stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        eng::Screen::setSize(c.w, c.h);
        eng::Engine e;
        eng::GameObject& o = e.createObject("Camera");
        // Added to an inactive object, the component does not run yet, so the camera can be given
        // its starting values first. The clear colour and flag start at values the fitting has to
        // change.
        o.setActive(false);
        auto& cam = o.addComponent<eng::Camera>();
        cam.viewport = c.start;
        cam.clearColor = eng::Color(0.3f, 0.4f, 0.5f, 1);
        cam.clearWholeTarget = false;
        o.addComponent<game::CameraResolution>();
        o.setActive(true);  // creation: the fitting happens now
        expectRect(cam.viewport, c.want);
        EXPECT_EQ(cam.clearColor, eng::Color(0, 0, 0, 1));
        EXPECT_TRUE(cam.clearWholeTarget) << "the bars are cleared to black";
        // Computed once: a later screen change is not followed.
        eng::Screen::setSize(1000, 1000);
        e.frame(kDt);
        expectRect(cam.viewport, c.want);
    }
}

// Anchors are the edges of the safe area divided by the screen size. With {120, 0, 2160, 1040} on
// 2400x1080 the left edge is 120/2400 = 0.05, the right one (120 + 2160)/2400 = 0.95 and the top
// 1040/1080.
TEST(RectSetting, AnchorsToTheSafeAreaAndSetsTheScaler) {
    ScreenGuard guard;
    struct Case {
        int w, h;
        eng::Rect safe;
        eng::Vec2 min, max;
    } cases[] = {
        {1920, 1080, {0, 0, 1920, 1080}, {0, 0}, {1, 1}},
        {2400, 1080, {120, 0, 2160, 1040}, {0.05f, 0}, {0.95f, 1040.0f / 1080.0f}},
        {2340, 1080, {0, 60, 2250, 1020}, {0, 60.0f / 1080}, {2250.0f / 2340, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        eng::Screen::setSize(c.w, c.h);
        eng::Screen::setSafeArea(c.safe);
        eng::Engine e;
        eng::GameObject& root = e.createObject("Canvas");
        auto& canvas = root.addComponent<eng::Canvas>();
        // Starts from other values than the expected ones, so the checks prove that the component
        // wrote them.
        canvas.referenceResolution = {800, 600};
        canvas.matchWidthOrHeight = 0.0f;
        auto& r = root.addComponent<eng::UiRect>();
        root.addComponent<game::RectSetting>();
        e.frame(kDt);
        EXPECT_NEAR(r.anchorMin.x, c.min.x, 1e-6f);
        EXPECT_NEAR(r.anchorMin.y, c.min.y, 1e-6f);
        EXPECT_NEAR(r.anchorMax.x, c.max.x, 1e-6f);
        EXPECT_NEAR(r.anchorMax.y, c.max.y, 1e-6f);
        EXPECT_EQ(canvas.referenceResolution, eng::Vec2(1920, 1080));
        EXPECT_EQ(canvas.matchWidthOrHeight, 1.0f);
    }
}

// The requested height keeps the screen's own shape at width 1920: 1920 * 1080 / 2400 = 864, and
// for 2340 the result of 886.15 becomes 886. The bars are left to the viewport.
TEST(RectSetting, SetResolutionRequestsWidth1920AndBarsTheMainCamera) {
    ScreenGuard guard;
    struct Case {
        int w, h;
        int wantH;
        eng::Rect viewport;
    } cases[] = {
        {2400, 1080, 864, {0.1f, 0, 0.8f, 1}},
        {1920, 1440, 1440, {0, 0.125f, 1, 0.75f}},
        {1920, 1080, 1080, {0, 0, 1, 1}},
        {2340, 1080, 886, {(1 - (16.0f / 9) / (2340.0f / 1080)) * 0.5f, 0, (16.0f / 9) / (2340.0f / 1080), 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        eng::Screen::setSize(c.w, c.h);
        eng::Engine e;
        auto& cam = e.createObject("Camera").addComponent<eng::Camera>();
        // A box that fits no case: unlike CameraResolution, which keeps the axis without bars,
        // SetResolution() has to replace all four values.
        cam.viewport = {0.3f, 0.3f, 0.3f, 0.3f};
        eng::GameObject& root = e.createObject("Canvas");
        root.addComponent<eng::Canvas>();
        root.addComponent<eng::UiRect>();
        auto& rs = root.addComponent<game::RectSetting>();
        e.frame(kDt);
        int w = 0, h = 0;
        bool full = false;
        // Requests are held outside the engine, so any left by start-up or an earlier case are
        // taken out first. The one read afterwards must then come from SetResolution().
        while (eng::Screen::takeResolutionRequest(w, h, full)) {
        }
        rs.SetResolution();
        ASSERT_TRUE(eng::Screen::takeResolutionRequest(w, h, full));
        EXPECT_EQ(w, 1920);
        EXPECT_EQ(h, c.wantH);
        EXPECT_TRUE(full);
        expectRect(cam.viewport, c.viewport);
    }
}

namespace {
// The menu's fitted state: the main camera's viewport and each interface layer's anchors.
struct Fitted {
    eng::Rect viewport;
    std::vector<std::pair<eng::Vec2, eng::Vec2>> anchors;
};
// Anchors are listed in the order the engine finds the layers. Comparing two menus index by index
// relies on the same scene giving the same order each time.
Fitted fittedMenu(eng::Engine& e) {
    Fitted f;
    f.viewport = eng::Camera::main()->viewport;
    for (game::RectSetting* rs : e.findComponents<game::RectSetting>()) {
        const auto* r = rs->gameObject().getComponent<eng::UiRect>();
        f.anchors.emplace_back(r->anchorMin, r->anchorMax);
    }
    return f;
}
}  // namespace

// A page opened upright and turned, or a window resized: the new screen is fitted as if the
// menu had started on it, not kept in the old screen's box.
TEST(ScreenFit, ANewScreenIsFittedAsTheFirstOneWas) {
    ScreenGuard guard;
    const eng::Rect safe{90, 0, 2222, 1082};
    auto menuAt = [](eng::Engine& e) {
        content::registerScenes(e);
        e.loadScene(0);
        e.applyPendingLoad();
        step(e, 2);
    };
    TempDataDir dir;
    eng::Screen::setSize(2402, 1082);
    eng::Screen::setSafeArea(safe);
    Fitted want;
    {
        // The reference menu lives in its own block, so its engine and main camera are gone before
        // the second menu is built.
        eng::Engine e;
        menuAt(e);
        want = fittedMenu(e);
    }

    eng::Screen::setSize(1082, 2402);  // upright
    eng::Engine e;
    menuAt(e);
    // 1082/2402 is about 0.45, and divided by 16/9 it gives a height of about 0.25. This confirms
    // that the menu really was fitted upright before the turn.
    ASSERT_LT(eng::Camera::main()->viewport.h, 0.3f) << "upright, the 16:9 view is a small box";
    eng::Screen::setSize(2402, 1082);  // turned
    eng::Screen::setSafeArea(safe);
    // Raised after both the size and the safe area are set, so whoever handles the event finds the
    // complete new screen.
    eng::Application::raise(eng::AppEvent::ScreenChanged);
    step(e, 1);
    const Fitted got = fittedMenu(e);
    expectRect(got.viewport, want.viewport);
    ASSERT_EQ(got.anchors.size(), want.anchors.size());
    ASSERT_FALSE(got.anchors.empty());
    for (size_t i = 0; i < got.anchors.size(); ++i) {
        EXPECT_EQ(got.anchors[i], want.anchors[i]) << "layer " << i;
        // Equal anchors alone would also pass if both menus had ignored the safe area, so the left
        // edge is checked against its own number too.
        EXPECT_NEAR(got.anchors[i].first.x, 90.0f / 2402, 1e-6f) << "the safe area of the new screen";
    }
}
