// The headless renderer: viewports and bars, shapes, sort order, clamped colours,
// repeating materials, texture re-uploads, labels and their cache, screenshots.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiPainter.h"

using namespace eng;

namespace {

// Draws small scenes with the real Renderer and checks single pixels against expected colours. The
// base fixture opens the renderer, makes a camera and offers helpers that place a sprite and turn
// world points into pixels. draw() renders a frame and reads one pixel, while read() looks at
// further pixels of that same frame, so a changed scene needs draw() or drawFrame() before the
// next read(). The canvas fixture adds a UI root, and the window fixture repeats the setup without
// headless mode. Screenshot tests check the saved image instead of the live target.
struct Rgb {
    int r, g, b;
};

// 640 x 360 headless target, a camera showing 10 world units from bottom to top
// (36 pixels per unit) over a dark blue clear colour.
class HeadlessRenderer : public ::testing::Test {
protected:
    static constexpr int kW = 640, kH = 360;
    static constexpr Rgb kClear{20, 30, 80};

    // The window path (SDL_RenderGeometry) is checked on SDL's dummy video driver.
    virtual bool windowed() const { return false; }

    void SetUp() override {
        RendererOptions o;
        o.headless = !windowed();
        o.width = kW;
        o.height = kH;
        o.vsync = false;
        std::string err;
        renderer.setOverlay(std::make_unique<UiPainter>());
        if (windowed() && !renderer.open(o, &err)) {
            GTEST_SKIP() << "no window here: " << err;
        }
        if (!windowed()) {
            ASSERT_TRUE(renderer.open(o, &err)) << err;
        }
        GameObject& camObj = engine.createObject("Camera");
        camObj.setPosition({0, 0, -10});
        cam = &camObj.addComponent<Camera>();
        cam->halfHeight = 5;
        cam->clearColor = {kClear.r / 255.0f, kClear.g / 255.0f, kClear.b / 255.0f, 1};
    }
    void TearDown() override {
        renderer.close();
        Screen::setSize(1920, 1080);
    }

    // Returns the renderer component so that a test can go on to change its shape, material or
    // transform; the object itself stays in the engine's scene.
    SpriteRenderer& sprite(Vec3 pos, ShapeKind kind, Color c, Vec2 size = {2, 2}, int order = 0) {
        GameObject& o = engine.createObject("sprite");
        o.setPosition(pos);
        auto& sr = o.addComponent<SpriteRenderer>();
        sr.sprite.kind = kind;
        sr.sprite.size = size;
        sr.color = c;
        sr.sortOrder = order;
        return sr;
    }
    // World point to the target's pixel (rows counted from the top), full-screen camera.
    static SDL_Point px(float x, float y) {
        // The origin is the centre pixel (320, 180) and y is flipped: (1.5, 1) becomes (374, 144).
        // Valid only while the camera stands at the origin with its full-screen viewport; tests
        // that change either give pixels directly.
        return {static_cast<int>(kW / 2 + x * 36), static_cast<int>(kH / 2 - y * 36)};
    }
    // Draws a frame and reads back one pixel.
    Rgb draw(SDL_Point p) {
        renderer.drawFrame(engine);
        return read(p);
    }
    // Does not draw, so it sees whatever the last frame left. The pixel comes back packed as ARGB,
    // 8 bits each: red is in bits 16 to 23, green in 8 to 15, blue in 0 to 7, and alpha is
    // dropped.
    Rgb read(SDL_Point p) {
        Uint32 pixel = 0;
        SDL_Rect r{p.x, p.y, 1, 1};
        EXPECT_EQ(SDL_RenderReadPixels(renderer.sdlRenderer(), &r, SDL_PIXELFORMAT_ARGB8888, &pixel, 4), 0);
        return {static_cast<int>((pixel >> 16) & 255), static_cast<int>((pixel >> 8) & 255),
                static_cast<int>(pixel & 255)};
    }
    // Compares channel by channel; the small default tolerance absorbs rounding, and the texture
    // tests pass a wider one for blended texels.
    static void expectNear(Rgb got, Rgb want, int tol = 3) {
        EXPECT_NEAR(got.r, want.r, tol);
        EXPECT_NEAR(got.g, want.g, tol);
        EXPECT_NEAR(got.b, want.b, tol);
    }

    // Declared before the renderer and therefore destroyed after it. `cam` points into one of this
    // engine's objects and owns nothing.
    Engine engine;
    Renderer renderer;
    Camera* cam = nullptr;
};

TEST_F(HeadlessRenderer, OpenSetsTheScreenToTheTargetSize) {
    EXPECT_TRUE(renderer.isHeadless());
    EXPECT_EQ(Screen::width(), kW);
    EXPECT_EQ(Screen::height(), kH);
}

TEST_F(HeadlessRenderer, ShapesCoverTheirInsideAndLeaveTheirCornersClear) {
    // Each shape 4 x 4 units at the origin: a point that must be painted and one inside
    // the bounding box that must not.
    struct Case {
        // The points follow from the 4 x 4 box. The circle's (1.8, 1.8) is about 2.55 from the
        // centre, beyond its radius of 2. An outline of 0.3 covers 1.7 to 2, so 1.85 is the middle
        // of the band and the centre must stay clear.
        const char* name;
        ShapeKind kind;
        float outline;
        Vec2 inside, outside;
    } cases[] = {
        {"rect", ShapeKind::Rect, 0, {1.9f, 1.9f}, {2.1f, 0}},
        {"circle", ShapeKind::Circle, 0, {1.8f, 0}, {1.8f, 1.8f}},
        {"triangleUp", ShapeKind::Triangle, 0, {0, 1.7f}, {-1.8f, 1.8f}},
        {"roundedRect", ShapeKind::RoundedRect, 0, {1.9f, 0}, {1.98f, 1.98f}},
        {"hexagon", ShapeKind::Polygon, 0, {0, 1.9f}, {1.9f, 1.9f}},
        {"rectOutline", ShapeKind::Rect, 0.3f, {1.85f, 0}, {0, 0}},
        {"circleOutline", ShapeKind::Circle, 0.3f, {0, -1.85f}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteRenderer& sr = sprite({0, 0, 0}, c.kind, {1, 0, 0, 1}, {4, 4});
        sr.sprite.outline = c.outline;
        // With radius 1 the corner arc is centred on (1, 1), and (1.98, 1.98) lies about 1.39 from
        // there, so it is cut away.
        sr.sprite.cornerRadius = 1.0f;
        expectNear(draw(px(c.inside.x, c.inside.y)), {255, 0, 0});
        expectNear(read(px(c.outside.x, c.outside.y)), kClear);
        // Each shape must be gone before the next is drawn: a leftover rect would paint the
        // circle's corner point, which has to be clear.
        engine.destroy(&sr.gameObject());
        engine.flush();
    }
}

TEST_F(HeadlessRenderer, PivotScaleAndRotationPlaceTheSprite) {
    // A 2 x 1 bar pivoted at its left end, scaled twice as long and turned to point up.
    SpriteRenderer& sr = sprite({1, -2, 0}, ShapeKind::Rect, {0, 1, 0, 1}, {2, 1});
    // Pivot (0, 0.5) is the middle of the left edge. Scaled to 4 units and turned 90 degrees about
    // that point, the bar runs from y = -2 to y = 2 around x = 1; without the scale it would stop
    // at y = 0, short of the first point checked.
    sr.sprite.pivot = {0, 0.5f};
    sr.gameObject().setLocalScale({2, 1, 1});
    sr.gameObject().setLocalEuler({0, 0, 90});
    expectNear(draw(px(1, 1.5f)), {0, 255, 0});  // 3.5 of its 4 units up
    expectNear(read(px(1, -2.5f)), kClear);      // nothing below the pivot
    expectNear(read(px(3, -2)), kClear);         // nor where it pointed before turning
}

TEST_F(HeadlessRenderer, HigherSortOrderDrawsOnTopAndEqualOrdersKeepEnableOrder) {
    sprite({0, 0, 0}, ShapeKind::Rect, {0, 0, 1, 1}, {2, 2}, 3);  // made first, drawn last
    sprite({0, 0, 0}, ShapeKind::Rect, {1, 0, 0, 1}, {2, 2}, 1);
    sprite({0.5f, 0, 0}, ShapeKind::Rect, {0, 1, 0, 1}, {3, 1}, 1);  // same order, enabled later
    // All three sprites cover the centre, so the highest order decides.
    expectNear(draw(px(0, 0)), {0, 0, 255});
    // The green bar spans x from -1 to 2 while the two squares stop at 1, so it alone is seen
    // here.
    expectNear(read(px(1.5f, 0)), {0, 255, 0});
    // The bar is only 1 unit high and does not reach y = 0.8; blue lies over red here.
    expectNear(read(px(-0.8f, 0.8f)), {0, 0, 255});
}

TEST_F(HeadlessRenderer, ColoursAboveOneDrawClampedNotRefused) {
    // Each channel is limited on its own: 2.0 and 1.6 become 255, and 0.5 stays at 128.
    SpriteRenderer& sr = sprite({0, 0, 0}, ShapeKind::Rect, {2.0f, 0.5f, 1.6f, 1});
    expectNear(draw(px(0, 0)), {255, 128, 255});
    // Covers the lower limit as well, and an alpha above one, which must draw as opaque.
    sr.color = {-1, 1.2f, 0, 3};
    expectNear(draw(px(0, 0)), {0, 255, 0});
}

TEST_F(HeadlessRenderer, DisabledAndInactiveSpritesAreNotDrawn) {
    // Both sprites sit on the same spot, so either one showing by mistake would change the centre
    // pixel.
    SpriteRenderer& a = sprite({0, 0, 0}, ShapeKind::Rect, {1, 0, 0, 1});
    a.setEnabled(false);
    GameObject& parent = engine.createObject("parent");
    SpriteRenderer& b = sprite({0, 0, 0}, ShapeKind::Rect, {0, 1, 0, 1});
    b.gameObject().setParent(&parent);
    // The child is never switched off itself; being under an inactive parent must be enough to
    // hide it.
    parent.setActive(false);
    expectNear(draw(px(0, 0)), kClear);
    parent.setActive(true);
    // Green returns with its parent, while red stays hidden because its own component is still
    // disabled.
    expectNear(draw(px(0, 0)), {0, 255, 0});
}

TEST_F(HeadlessRenderer, RepeatingMaterialScrollsLeftAsItsOffsetGrows) {
    // Four bands red, green, blue, white; the quad shows the texture once across 8 units.
    TextureData t;
    t.name = "test.columns";
    t.width = 64;
    t.height = 1;
    const Color cols[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    // 64 columns over 4 colours give bands of 16: x = 0 to 15 is red, 16 to 31 green, and so on.
    for (int x = 0; x < t.width; ++x) t.pixels.push_back(TextureLibrary::pack(cols[x / 16]));
    TextureId id = TextureLibrary::add(t);
    SpriteRenderer& sr = sprite({0, 0, 0}, ShapeKind::Rect, Color::white(), {8, 2});
    sr.useMaterial = true;
    sr.material.mainTexture = id;
    // Column centres of the quad sit at x = -3, -1, 1, 3.
    const Rgb want[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    // Offsets above one must wrap, so 1.75 has to look like 0.75, and 40.5 like 0.5.
    for (float offset : {0.0f, 0.25f, 0.5f, 1.75f, 40.5f}) {
        SCOPED_TRACE(testing::Message() << "offset " << offset);
        sr.material.textureOffset = {offset, 0};
        renderer.drawFrame(engine);
        // One band is a quarter of the texture, so offset * 4 counts the bands moved, with 0.5
        // added to round. Offset 1.75 gives 7, and column 0 then shows want[7 % 4], which is
        // white.
        int shift = static_cast<int>(offset * 4 + 0.5f);
        for (int col = 0; col < 4; ++col) expectNear(read(px(-3.0f + 2.0f * col, 0)), want[(col + shift) % 4], 40);
    }
    // Tiling twice shows every column twice.
    sr.material.textureOffset = {0, 0};
    // Eight bands now share the 8 units, one unit each from x = -4. The point 0.5 falls in band 4,
    // red again, and 2.5 in band 6, blue.
    sr.material.tiling = {2, 1};
    renderer.drawFrame(engine);
    expectNear(read(px(-3.5f, 0)), want[0], 40);
    expectNear(read(px(0.5f, 0)), want[0], 40);
    expectNear(read(px(2.5f, 0)), want[2], 40);
}

TEST_F(HeadlessRenderer, TextureIsUploadedAgainWhenItsVersionMoves) {
    TextureData t;
    t.name = "test.swatch";
    t.width = t.height = 2;
    t.pixels.assign(4, TextureLibrary::pack({1, 0, 0, 1}));
    TextureId id = TextureLibrary::add(t);
    SpriteRenderer& sr = sprite({0, 0, 0}, ShapeKind::Texture, Color::white());
    sr.sprite.texture = id;
    expectNear(draw(px(0, 0)), {255, 0, 0});
    // Edits go through the library's entry for the id, not through the local `t`.
    TextureData* data = TextureLibrary::getMutable(id);
    data->pixels.assign(4, TextureLibrary::pack({0, 0, 1, 1}));
    expectNear(draw(px(0, 0)), {255, 0, 0});  // same version: the upload is kept
    // The version is the only sign of changed pixels the renderer acts on, so code that edits a
    // texture must raise it or the old picture stays on screen.
    ++data->version;
    expectNear(draw(px(0, 0)), {0, 0, 255});
}

TEST_F(HeadlessRenderer, TheLastFrameNamesEachDrawnTextureOnceWithWhatItCovered) {
    TextureData t;
    t.name = "test.dots";
    t.width = 8;
    t.height = 4;
    t.pixels.assign(32, TextureLibrary::pack({1, 1, 1, 1}));
    const TextureId dots = TextureLibrary::add(t);
    t.name = "test.stripes";
    const TextureId stripes = TextureLibrary::add(t);
    // Two sprites of one texture, 2 x 1 units (72 x 36 pixels) each.
    for (float x : {-6.0f, -2.0f}) {
        SpriteRenderer& sr = sprite({x, 2, 0}, ShapeKind::Texture, Color::white(), {2, 1});
        sr.sprite.texture = dots;
    }
    // A repeating material, 10 x 2 units, its texture twice across it.
    SpriteRenderer& band = sprite({0, -3, 0}, ShapeKind::Rect, Color::white(), {10, 2});
    band.useMaterial = true;
    band.material.mainTexture = stripes;
    band.material.tiling = {2, 1};
    // Off the view: not listed.
    sprite({40, 0, 0}, ShapeKind::Texture, Color::white()).sprite.texture = stripes;
    renderer.drawFrame(engine);

    const Renderer::FrameDraws drawn = Renderer::lastFrameDraws();
    ASSERT_NE(drawn.textures, nullptr);
    EXPECT_EQ(drawn.width, kW);
    EXPECT_EQ(drawn.height, kH);
    ASSERT_EQ(drawn.textures->size(), 2u);
    const TextureDraw& a = (*drawn.textures)[0];
    const TextureDraw& b = (*drawn.textures)[1];
    EXPECT_EQ(a.texture, dots);
    EXPECT_EQ(a.quads, 2);
    EXPECT_EQ(a.texelsW, 8);
    EXPECT_EQ(a.texelsH, 4);
    // From the left end of the first to the right end of the second.
    SDL_Point lo = px(-7, 2.5f), hi = px(-1, 1.5f);
    EXPECT_EQ(a.x0, lo.x);
    EXPECT_EQ(a.y0, lo.y);
    EXPECT_EQ(a.x1, hi.x);
    EXPECT_EQ(a.y1, hi.y);
    EXPECT_NEAR(a.quadW, 72, 0.01);
    EXPECT_NEAR(a.quadH, 36, 0.01);
    EXPECT_NEAR(a.spanU, 1, 1e-6);
    EXPECT_EQ(b.texture, stripes);
    EXPECT_EQ(b.quads, 1);
    EXPECT_NEAR(b.quadW, 360, 0.01);
    EXPECT_NEAR(b.spanU, 2, 1e-6);
    EXPECT_NEAR(b.spanV, 1, 1e-6);

    // The next frame starts its own list; a closed renderer reports none.
    band.setEnabled(false);
    renderer.drawFrame(engine);
    EXPECT_EQ(Renderer::lastFrameDraws().textures->size(), 1u);
    renderer.close();
    EXPECT_EQ(Renderer::lastFrameDraws().textures, nullptr);
}

TEST_F(HeadlessRenderer, ViewportLeavesBlackBarsAndCentresTheCamera) {
    cam->viewport = {0.1f, 0.0f, 0.8f, 1.0f};  // pillarbox: 64 black pixels each side
    // Camera and square move together, so the square must appear in the middle of the viewport.
    // px() assumes a camera at the origin, hence the plain pixel positions below.
    cam->gameObject().setPosition({3, 0, -10});
    sprite({3, 0, 0}, ShapeKind::Rect, {1, 1, 0, 1}, {1, 1});
    expectNear(draw({kW / 2, kH / 2}), {255, 255, 0});
    expectNear(read({30, kH / 2}), {0, 0, 0});
    expectNear(read({kW - 30, kH / 2}), {0, 0, 0});
    // Six pixels past the 64-pixel bar, so this is already the camera's own background.
    expectNear(read({70, 10}), kClear);
    // Letterbox with the viewport in the upper part: its rows start from the top.
    cam->viewport = {0.0f, 0.5f, 1.0f, 0.5f};
    // The viewport's y is measured from the bottom, so 0.5 to 1 is rows 0 to 179 of the target,
    // with the camera's centre at row 90. Row 270 lies below it and stays black.
    expectNear(draw({kW / 2, kH / 4}), {255, 255, 0});
    expectNear(read({kW / 2, kH * 3 / 4}), {0, 0, 0});
}

TEST_F(HeadlessRenderer, ParticlesDrawWithTheirColourAndSizeInTheirSortOrder) {
    sprite({0, 0, 0}, ShapeKind::Rect, {1, 0, 0, 1}, {6, 6}, 2);
    GameObject& fxObj = engine.createObject("fx");
    fxObj.setPosition({1, 1, 0});
    auto& fx = fxObj.addComponent<ParticleEffect>();
    fx.shape = {ShapeKind::Rect, {1, 1}};
    fx.startSize = 2;  // 2 x 2 units
    fx.burstCount = 5;
    // With no speed the five particles stay stacked on the emitter and cover 0 to 2 on both axes,
    // so the point (1.8, 1.8) near their corner also checks the size.
    fx.speed = 0;
    fx.lifetime = 10;
    fx.startAlpha = 1;
    fx.setStartColor({0, 1, 1, 1});
    fx.sortOrder = 3;
    fx.play();
    // The burst must be alive as soon as play() returns, since no engine frame runs before the
    // drawing.
    ASSERT_EQ(fx.liveCount(), 5u);
    expectNear(draw(px(1.8f, 1.8f)), {0, 255, 255});
    expectNear(read(px(-0.5f, -0.5f)), {255, 0, 0});  // outside the particles
    fx.sortOrder = 1;                                  // now under the sprite
    expectNear(draw(px(1.8f, 1.8f)), {255, 0, 0});
}

// ---- canvases ---------------------------------------------------------------------------

class HeadlessCanvas : public HeadlessRenderer {
protected:
    void SetUp() override {
        // The base setup comes first, because it opens the target and creates the camera the
        // canvas is drawn over.
        HeadlessRenderer::SetUp();
        GameObject& root = engine.createObject("Canvas");
        root.addComponent<Canvas>();
        canvas = &root;
    }
    GameObject& uiObject(Rect at) {  // anchored at the lower left, in canvas units
        GameObject& o = engine.createObject("ui", canvas);
        auto& r = o.addComponent<UiRect>();
        // Equal anchors make a single point, so `size` is the full size of the rect and does not
        // depend on the canvas.
        r.anchorMin = r.anchorMax = {0, 0};
        r.pivot = {0, 0};
        r.anchoredPosition = {at.x, at.y};
        r.size = {at.w, at.h};
        return o;
    }
    // Canvas units (1080 tall) to target pixels, rows from the top.
    static SDL_Point cpx(float x, float y) {
        // One canvas unit is a third of a pixel here: (350, 350) becomes pixel (116, 243), counted
        // from the top.
        float s = kH / 1080.0f;
        return {static_cast<int>(x * s), static_cast<int>(kH - y * s)};
    }
    GameObject* canvas = nullptr;
};

TEST_F(HeadlessCanvas, ImagesDrawOverTheWorldInTreeOrderAndPressedButtonsTint) {
    // Larger than the camera's view, so red shows wherever no UI image covers it.
    sprite({0, 0, 0}, ShapeKind::Rect, {1, 0, 0, 1}, {20, 20});
    GameObject& a = uiObject({300, 300, 400, 300});
    a.addComponent<UiImage>().color = {0, 1, 0, 1};
    GameObject& b = uiObject({500, 400, 400, 300});  // later sibling: on top of `a`
    auto& img = b.addComponent<UiImage>();
    img.color = {1, 1, 1, 1};
    auto& button = b.addComponent<UiButton>();
    button.pressedTint = {0.5f, 0.5f, 0.5f, 1};
    expectNear(draw(cpx(350, 350)), {0, 255, 0});
    // Both images cover this point, `a` reaching to (700, 600) and `b` starting at (500, 400), so
    // white shows that the later sibling wins.
    expectNear(read(cpx(600, 500)), {255, 255, 255});
    expectNear(read(cpx(1200, 900)), {255, 0, 0});
    button.setPressed(true);
    // The tint multiplies the image's colour: white times 0.5 is about 128.
    expectNear(draw(cpx(600, 500)), {128, 128, 128});
    a.setActive(false);
    expectNear(draw(cpx(350, 350)), {255, 0, 0});
}

TEST_F(HeadlessCanvas, SliderFillsItsShareFromTheLeft) {
    GameObject& o = uiObject({200, 200, 1000, 100});
    auto& s = o.addComponent<UiSlider>();
    s.backColor = {0, 0, 1, 1};
    s.fillColor = {1, 1, 0, 1};
    // The slider runs from x = 200 to 1200, so 0.3 fills it up to 500: the point at 400 is filled
    // and the one at 600 is not.
    s.setValue(0.3f);
    expectNear(draw(cpx(400, 250)), {255, 255, 0});
    expectNear(read(cpx(600, 250)), {0, 0, 255});
    s.setValue(5);  // clamped to 1: all filled
    expectNear(draw(cpx(1100, 250)), {255, 255, 0});
}

TEST_F(HeadlessCanvas, LabelIsRenderedOnlyWhenItChanges) {
    GameObject& o = uiObject({100, 100, 800, 200});
    auto& label = o.addComponent<UiLabel>();
    label.setText("Score 120");
    renderer.drawFrame(engine);
    const uint64_t first = UiPainter::labelRenderCount();
    for (int i = 0; i < 3; ++i) renderer.drawFrame(engine);
    label.setText("Score 120");  // the same text
    renderer.drawFrame(engine);
    EXPECT_EQ(UiPainter::labelRenderCount(), first);
    label.setText("Score 121");
    renderer.drawFrame(engine);
    EXPECT_EQ(UiPainter::labelRenderCount(), first + 1);
    // The text is rendered once in white and coloured as it is drawn: a new colour (a
    // caption that pulses every frame) shows without rendering the text again.
    auto redTextPixels = [&] {
        int n = 0;
        for (float x = 100; x < 900; x += 4)
            for (float y = 100; y < 300; y += 4) {
                const Rgb c = read(cpx(x, y));
                n += c.r > 150 && c.g < 60 && c.b < 60 ? 1 : 0;
            }
        return n;
    };
    EXPECT_EQ(redTextPixels(), 0);
    label.setColor({1, 0, 0, 1});
    renderer.drawFrame(engine);
    renderer.drawFrame(engine);
    EXPECT_EQ(UiPainter::labelRenderCount(), first + 1);
    EXPECT_GT(redTextPixels(), 10);
    // A new screen size is a new pixel size for the text.
    label.fontSize = 96;
    renderer.drawFrame(engine);
    EXPECT_EQ(UiPainter::labelRenderCount(), first + 2);
}

// The ink of each line of white text on the dark clear colour: its first and last column.
std::vector<std::pair<int, int>> inkLines(SDL_Renderer* r, int w, int h) {
    std::vector<Uint32> px(static_cast<size_t>(w) * static_cast<size_t>(h));
    SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4);
    std::vector<std::pair<int, int>> lines;
    bool inLine = false;
    for (int y = 0; y < h; ++y) {
        int x0 = w, x1 = -1;
        for (int x = 0; x < w; ++x)
            if (((px[static_cast<size_t>(y * w + x)] >> 8) & 255u) > 160u) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
            }
        if (x1 < 0) {
            inLine = false;
            continue;
        }
        if (!inLine) lines.push_back({x0, x1});
        lines.back() = {std::min(lines.back().first, x0), std::max(lines.back().second, x1)};
        inLine = true;
    }
    return lines;
}

TEST_F(HeadlessCanvas, ABalancedLabelWrapsToEvenLinesWithNoWordLeftAlone) {
    GameObject& o = uiObject({20, 200, 1000, 600});
    auto& label = o.addComponent<UiLabel>();
    label.setText("Press the key to jump over the shapes, the other to dash through them.");
    label.fontSize = 48;
    label.shadow = false;
    auto widthOf = [](const std::pair<int, int>& l) { return l.second - l.first + 1; };
    bool aloneSeen = false;
    for (float width = 600.0f; width <= 1860.0f; width += 40.0f) {
        o.getComponent<UiRect>()->size.x = width;
        label.balanced = false;
        renderer.drawFrame(engine);
        const auto plain = inkLines(renderer.sdlRenderer(), kW, kH);
        label.balanced = true;
        label.setText(label.text() + " ");  // a new text: rendered again
        renderer.drawFrame(engine);
        const auto even = inkLines(renderer.sdlRenderer(), kW, kH);
        label.setText(label.text().substr(0, label.text().size() - 1));
        ASSERT_EQ(even.size(), plain.size()) << "width " << width << ": as many lines";
        if (plain.size() != 2) continue;
        aloneSeen = aloneSeen || widthOf(plain[1]) * 4 < widthOf(plain[0]);
        EXPECT_GE(widthOf(even[1]) * 3, widthOf(even[0]) * 2)
            << "width " << width << ": lines of " << widthOf(even[0]) << " and " << widthOf(even[1]) << " pixels";
    }
    EXPECT_TRUE(aloneSeen) << "the widths tried include one where the plain wrap leaves a word alone";
}

TEST_F(HeadlessCanvas, ScreenshotShowsBarsShapeAndLabel) {
    // An eighth of 640 leaves a bar of 80 pixels on each side.
    cam->viewport = {0.125f, 0.0f, 0.75f, 1.0f};
    sprite({0, 0, 0}, ShapeKind::Rect, {1, 0.5f, 0, 1}, {2, 2});
    GameObject& o = uiObject({0, 780, 1440, 300});  // a band across the top
    // Anchoring from 0 to 1 across stretches the rect over the canvas width. Its size is then
    // added to that span, so a width of 0 means exactly as wide as the canvas.
    o.getComponent<UiRect>()->anchorMax = {1, 0};
    o.getComponent<UiRect>()->size = {0, 300};
    auto& label = o.addComponent<UiLabel>();
    label.fontSize = 150;
    label.bold = true;
    label.setText("POLYRUN");
    label.setColor({0.2f, 1.0f, 1.0f, 1});
    renderer.drawFrame(engine);

    auto dir = std::filesystem::temp_directory_path() / "polyrun_render_test";
    std::filesystem::create_directories(dir);
    std::string path = (dir / "scene.png").string();
    std::string err;
    ASSERT_TRUE(renderer.saveScreenshot(path, &err)) << err;

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // Converted to a known 32-bit layout, because the loader may return another pixel format and
    // the lookup below reads whole Uint32 values.
    SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(img, nullptr);
    ASSERT_EQ(img->w, kW);
    ASSERT_EQ(img->h, kH);
    auto at = [&](int x, int y) {
        // The pitch is in bytes and may include padding, so the row step is pitch / 4 and not the
        // width.
        Uint32 p = static_cast<const Uint32*>(img->pixels)[y * (img->pitch / 4) + x];
        return Rgb{static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
    };
    expectNear(at(kW / 2, kH / 2), {255, 128, 0});  // the square
    expectNear(at(20, kH / 2), {0, 0, 0});         // a bar
    expectNear(at(kW / 2, kH - 20), kClear);        // the camera's own background
    // The label's band: some pixels are the text's colour, the band is not all text.
    int textPixels = 0, bandPixels = 0;
    // The top 72 rows lie within the label's band, which is 300 canvas units or 100 pixels tall.
    for (int y = 0; y < kH / 5; ++y)
        for (int x = 0; x < kW; ++x, ++bandPixels) {
            Rgb c = at(x, y);
            // The text is about (51, 255, 255), far from the background (20, 30, 80) and the black
            // bars. Edge pixels blended with either may fall below the limits, so only a rough
            // count is checked.
            if (c.g > 200 && c.b > 200 && c.r < 120) ++textPixels;
        }
    EXPECT_GT(textPixels, 200);
    EXPECT_LT(textPixels, bandPixels / 2);
    SDL_FreeSurface(img);
}

// The same drawing through SDL's renderer on a window.
class WindowRenderer : public HeadlessRenderer {
protected:
    // The base SetUp() asks this through a virtual call. That works because the test framework
    // calls SetUp() after the object is fully built; from the base constructor the override would
    // not be reached.
    bool windowed() const override { return true; }
};

TEST_F(WindowRenderer, ShapesOutlinesAndClampedColoursMatchTheHeadlessDrawing) {
    EXPECT_FALSE(renderer.isHeadless());
    SpriteRenderer& a = sprite({-4, 0, 0}, ShapeKind::Circle, {2, 0.5f, 0, 1}, {3, 3});
    SpriteRenderer& b = sprite({2, 0, 0}, ShapeKind::Triangle, {0, 1, 0, 1}, {4, 4});
    SpriteRenderer& c = sprite({6, 2, 0}, ShapeKind::Rect, {0, 0, 1, 1}, {2, 2});
    c.sprite.outline = 0.3f;
    (void)a;
    (void)b;
    renderer.drawFrame(engine);
    std::string err;
    auto path = (std::filesystem::temp_directory_path() / "polyrun_window_shot.png").string();
    // The result is checked through the saved picture, so the drawing and the way back from the
    // window are tested together.
    ASSERT_TRUE(renderer.saveScreenshot(path, &err)) << err;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    auto at = [&](SDL_Point p) {
        Uint32 v = static_cast<const Uint32*>(img->pixels)[p.y * (img->pitch / 4) + p.x];
        return Rgb{static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255)};
    };
    expectNear(at(px(-4, 0)), {255, 128, 0});
    // 1.4 to the right of and above the centre is about 1.98 away, beyond the radius of 1.5.
    expectNear(at(px(-2.6f, 1.4f)), kClear);  // outside the circle, inside its box
    expectNear(at(px(2, 1.5f)), {0, 255, 0});
    expectNear(at(px(0.2f, 1.8f)), kClear);
    // The right edge is at x = 7 and the outline 0.3 thick, so 6.85 is the middle of its band.
    expectNear(at(px(6.85f, 2)), {0, 0, 255});
    expectNear(at(px(6, 2)), kClear);  // the outline's hollow middle
    SDL_FreeSurface(img);
}

TEST_F(WindowRenderer, RepeatingMaterialIsSplitAtItsSeam) {
    TextureData t;
    t.name = "test.halves";
    t.width = 64;
    t.height = 1;
    for (int x = 0; x < t.width; ++x) t.pixels.push_back(TextureLibrary::pack(x < 32 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1}));
    SpriteRenderer& sr = sprite({0, 0, 0}, ShapeKind::Rect, Color::white(), {8, 2});
    sr.useMaterial = true;
    sr.material.mainTexture = TextureLibrary::add(t);
    // The texture's end falls at the quad's centre. At x = 2 the lookup is 6 / 8 + 0.5 = 1.25,
    // which must wrap to 0.25, in the red half.
    sr.material.textureOffset = {0.5f, 0};  // the blue half now on the left
    expectNear(draw(px(-2, 0)), {0, 0, 255}, 40);
    expectNear(read(px(2, 0)), {255, 0, 0}, 40);
}

namespace {
// A drawn frame read back as ARGB pixels (a window's through a screenshot, whose back
// buffer is only defined while drawing).
std::vector<uint32_t> shotOf(Renderer& r, const std::string& name) {
    std::string err;
    const std::string path = (std::filesystem::temp_directory_path() / name).string();
    EXPECT_TRUE(r.saveScreenshot(path, &err)) << err;
    std::vector<uint32_t> px;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return px;
    SDL_Surface* img = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    for (int y = 0; y < img->h; ++y)
        for (int x = 0; x < img->w; ++x) px.push_back(static_cast<const Uint32*>(img->pixels)[y * (img->pitch / 4) + x]);
    SDL_FreeSurface(img);
    return px;
}
int channelGap(uint32_t a, uint32_t b) {
    int d = 0;
    for (int sh = 0; sh <= 16; sh += 8)
        d = std::max(d, std::abs(static_cast<int>((a >> sh) & 255u) - static_cast<int>((b >> sh) & 255u)));
    return d;
}
}  // namespace

TEST_F(WindowRenderer, SmoothEdgesStayCloseToTheHeadlessPicture) {
    // A circle, a turned square, a hexagon and an outline: every kind of edge, over the clear colour.
    sprite({-5, 0, 0}, ShapeKind::Circle, {1, 0.8f, 0.2f, 1}, {3.3f, 3.3f});
    sprite({-0.7f, 1.2f, 0}, ShapeKind::Rect, {0.2f, 1, 0.4f, 1}, {2.4f, 2.4f}).gameObject().setLocalEuler({0, 0, 23});
    sprite({3, -1.5f, 0}, ShapeKind::Polygon, {1, 1, 1, 0.7f}, {3, 2.2f});
    SpriteRenderer& ring = sprite({6, 2, 0}, ShapeKind::RoundedRect, {0.3f, 0.6f, 1, 1}, {3.1f, 2.3f});
    ring.sprite.outline = 0.25f;
    ring.sprite.cornerRadius = 0.6f;
    renderer.drawFrame(engine);
    const std::vector<uint32_t> window = shotOf(renderer, "polyrun_window_edges.png");

    Renderer headless;
    RendererOptions o;
    o.headless = true;
    o.width = kW;
    o.height = kH;
    std::string err;
    headless.setOverlay(std::make_unique<UiPainter>());
    ASSERT_TRUE(headless.open(o, &err)) << err;
    headless.drawFrame(engine);
    const std::vector<uint32_t> soft = shotOf(headless, "polyrun_headless_edges.png");
    ASSERT_EQ(window.size(), soft.size());

    const uint32_t clear = 0xFF000000u | kClear.r << 16 | kClear.g << 8 | kClear.b;
    int edge = 0, blendedWindow = 0, blendedSoft = 0, outside = 0;
    double gapSum = 0;
    for (int y = 1; y + 1 < kH; ++y)
        for (int x = 1; x + 1 < kW; ++x) {
            const size_t i = static_cast<size_t>(y * kW + x);
            // SDL's own triangle filler (the dummy driver's) puts corners on half pixels, so
            // a window pixel may show its headless neighbour's share of an edge: it lies
            // within the values the headless picture has within one pixel of it.
            for (int sh = 0; sh <= 16; sh += 8) {
                int lo = 255, hi = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int v = static_cast<int>((soft[i + static_cast<size_t>(dy * kW + dx)] >> sh) & 255u);
                        lo = std::min(lo, v);
                        hi = std::max(hi, v);
                    }
                const int w = static_cast<int>((window[i] >> sh) & 255u);
                if (w < lo - 8 || w > hi + 8) ++outside;
            }
            // An edge pixel of the headless picture: a neighbour differs from it.
            const uint32_t c = soft[i];
            if (channelGap(soft[i - 1], c) < 24 && channelGap(soft[i + 1], c) < 24 &&
                channelGap(soft[i - kW], c) < 24 && channelGap(soft[i + kW], c) < 24)
                continue;
            ++edge;
            gapSum += channelGap(window[i], c);
            // Neither the clear colour nor a shape's full colour: partly covered.
            auto blended = [&](uint32_t p) {
                return channelGap(p, clear) > 6 && channelGap(p, soft[i - 3]) > 6 && channelGap(p, soft[i + 3]) > 6;
            };
            blendedSoft += blended(c);
            blendedWindow += blended(window[i]);
        }
    ASSERT_GT(edge, 400);
    EXPECT_GT(blendedSoft, edge / 4) << "headless edges are smooth";
    EXPECT_GT(blendedWindow, edge / 4) << "window edges are smooth";
    EXPECT_EQ(outside, 0) << "window pixels unlike any headless one beside them";
    EXPECT_LT(gapSum / edge, 48.0) << "the two pictures' edges agree within half a pixel's shift on average";
}

TEST(RendererOpen, MissingFontFailsWithThePathAndThePackage) {
    Renderer r;
    RendererOptions o;
    o.headless = true;
    o.fontPath = "/nonexistent/fonts/NoSuchFace.ttf";
    std::string err;
    r.setOverlay(std::make_unique<UiPainter>());
    EXPECT_FALSE(r.open(o, &err));
    EXPECT_FALSE(r.isOpen());
    EXPECT_NE(err.find("/nonexistent/fonts/NoSuchFace.ttf"), std::string::npos) << err;
    EXPECT_NE(err.find("fonts-dejavu-core"), std::string::npos) << err;
}

}  // namespace
