// The window (or headless surface) and the frame drawing: every enabled camera draws the
// sprites and particles sorted by sortOrder into its viewport, then the canvases follow.
#include "engine/render/Renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/Screen.h"
#include "engine/render/ShapeBatch.h"
#include "engine/render/Sprite.h"

namespace eng {

namespace {
constexpr int kHeadlessWidth = 1920;
constexpr int kHeadlessHeight = 1080;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// One entry of the world's draw order: a sprite renderer or a world drawable (a whole
// particle effect).
struct DrawItem {
    int order;
    uint32_t seq;  // enable order; makes the sort stable without a scratch buffer
    const SpriteRenderer* sprite;
    const WorldDrawable* drawable;
    int hiddenFrom;  // headless: the viewport rows from here down that later items cover opaque
};

// World units to viewport pixels for one camera.
struct View {
    float cx, cy;    // camera position
    float ppu;       // pixels per world unit
    float halfW, halfH;
    float w, h;
    Vec2 toPixels(float x, float y) const { return {halfW + (x - cx) * ppu, halfH - (y - cy) * ppu}; }
};
}  // namespace

namespace {
// Copies of one shape into the camera being drawn, for the world drawables.
class ShapeCopies final : public WorldPainter {
public:
    ShapeCopies(render::ShapeBatch& batch, render::TextureCache& textures, const View& view)
        : batch_(batch), textures_(textures), view_(view) {}
    bool useShape(const SpriteShape& shape) override;
    void copy(Vec3 position, float degrees, Vec2 scale, Color color) override;

private:
    render::ShapeBatch& batch_;
    render::TextureCache& textures_;
    const View& view_;
    const SpriteShape* shape_ = nullptr;
    render::TexRef tex_{};
};
}  // namespace

struct Renderer::Impl {
    RendererOptions options;
    bool open = false;
    bool headless = false;
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // headless target
    render::ShapeBatch batch;
    render::TextureCache textures;
    std::unique_ptr<OverlayPass> overlay;
    std::vector<DrawItem> items;
    SDL_Rect clip{0, 0, 0, 0};  // a window's clip rectangle in the viewport (w 0: none)
    Engine* lastEngine = nullptr;
    bool drewFrame = false;

    bool createHeadlessTarget(int w, int h, std::string* error);
    void attachTarget();
    void destroyTarget();
    void updateScreenSize();
    void updatePixelRatio();
    void drawScene();
    void collectItems();
    void drawWorld(const Camera& cam, const SDL_Rect& rect, SDL_Color clear);
    void fillRows(SDL_Color clear, int vw, int rows);
    void clipRows(int top, int bottom, int vw, int vh);
    int clearAbove(const SpriteRenderer& sr, const View& v);
    void drawSprite(const SpriteRenderer& sr, const View& v);
    int opaqueCoverTop(const SpriteRenderer& sr, const View& v);
};

namespace {
const Renderer::Impl* gLastDrawn = nullptr;  // the renderer whose frame lastFrameDraws reports
}  // namespace

Renderer::Renderer() : impl_(std::make_unique<Impl>()) { impl_->items.reserve(2048); }
Renderer::~Renderer() { close(); }

Renderer::FrameDraws Renderer::lastFrameDraws() {
    FrameDraws f;
    if (!gLastDrawn) return f;
    SDL_GetRendererOutputSize(gLastDrawn->renderer, &f.width, &f.height);
    f.textures = &gLastDrawn->batch.textureDraws();
    return f;
}

void Renderer::setOverlay(std::unique_ptr<OverlayPass> overlay) {
    if (impl_->overlay) impl_->overlay->release();
    impl_->overlay = std::move(overlay);
}

void Renderer::setTexelByTexel(bool on) { impl_->batch.setTexelByTexel(on); }
void Renderer::setAntiAlias(bool on) { impl_->batch.setAntiAlias(on); }

bool Renderer::isOpen() const { return impl_->open; }
bool Renderer::isHeadless() const { return impl_->headless; }
SDL_Window* Renderer::window() const { return impl_->window; }
SDL_Renderer* Renderer::sdlRenderer() const { return impl_->renderer; }

bool Renderer::Impl::createHeadlessTarget(int w, int h, std::string* error) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        if (error) *error = std::string("cannot create the headless software renderer: ") + SDL_GetError();
        if (surface) SDL_FreeSurface(surface);
        surface = nullptr;
        return false;
    }
    return true;
}

// Headless frames are drawn straight into the surface; a window goes through SDL.
void Renderer::Impl::attachTarget() {
    textures.setRenderer(renderer, surface != nullptr);
    batch.setSoftTarget(surface);
}

void Renderer::Impl::destroyTarget() {
    batch.setSoftTarget(nullptr);
    if (overlay) overlay->release();
    textures.clear();
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    if (surface) SDL_FreeSurface(surface);
    surface = nullptr;
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
}

void Renderer::Impl::updateScreenSize() {
    int w = 0, h = 0;
    if (renderer && SDL_GetRendererOutputSize(renderer, &w, &h) == 0 && w > 0 && h > 0) Screen::setSize(w, h);
    updatePixelRatio();
}

void Renderer::Impl::updatePixelRatio() {
    if (options.pixelRatio > 0.0f || !window) {
        Screen::setPixelsPerCssPx(options.pixelRatio > 0.0f ? options.pixelRatio : 1.0f);
        return;
    }
    float ratio = 1.0f;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    if (ww > 0 && Screen::width() > ww) {
        // The system draws a point as several pixels: a browser's (or a WebView's) device
        // pixel ratio, a scaled desktop.
        ratio = static_cast<float>(Screen::width()) / static_cast<float>(ww);
    } else {
#ifndef __EMSCRIPTEN__
        float ddpi = 0.0f;
        const int display = SDL_GetWindowDisplayIndex(window);
        // A CSS pixel is 1/96 inch on a desktop; a display that reports nonsense counts as 96.
        if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi >= 48.0f && ddpi <= 600.0f)
            ratio = ddpi / 96.0f;
#endif
    }
    Screen::setPixelsPerCssPx(ratio);
}

void Renderer::refreshScreenSize() { impl_->updateScreenSize(); }

bool Renderer::open(const RendererOptions& options, std::string* error) {
    close();
    Impl& m = *impl_;
    m.options = options;
    m.headless = options.headless;

    // The overlay first: a missing font is the cheapest failure to report, before any window.
    if (m.overlay && !m.overlay->open(m.options, error)) {
        close();
        return false;
    }

    if (m.headless) {
        int w = options.width > 0 ? options.width : kHeadlessWidth;
        int h = options.height > 0 ? options.height : kHeadlessHeight;
        if (!m.createHeadlessTarget(w, h, error)) {
            close();
            return false;
        }
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            if (error)
                *error = std::string("cannot open a display (") + SDL_GetError() +
                         "); run with --headless to play without a window";
            close();
            return false;
        }
        m.videoStarted = true;
        // With no X server or Wayland, SDL quietly falls back to its offscreen or dummy
        // driver and a "window" nobody can see. Only accept those when asked for by name.
        const char* driver = SDL_GetCurrentVideoDriver();
        const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
        if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
            !(wanted && SDL_strcmp(wanted, driver) == 0)) {
            if (error) *error = "cannot open a display (no window system found); run with --headless to play without a window";
            close();
            return false;
        }
        int w = options.width, h = options.height;
        if (w <= 0 || h <= 0) {
            // A 16:9 window about two thirds as wide as the desktop.
            SDL_DisplayMode dm;
            int desktopW = SDL_GetDesktopDisplayMode(0, &dm) == 0 ? dm.w : 1920;
            w = desktopW * 2 / 3;
            h = w * 9 / 16;
        }
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        m.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
        if (!m.window) {
            if (error)
                *error = std::string("cannot open a window (") + SDL_GetError() +
                         "); run with --headless to play without a window";
            close();
            return false;
        }
        Uint32 rflags = SDL_RENDERER_ACCELERATED | (options.vsync ? static_cast<Uint32>(SDL_RENDERER_PRESENTVSYNC) : 0u);
        m.renderer = SDL_CreateRenderer(m.window, -1, rflags);
        if (!m.renderer) m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
        if (!m.renderer) {
            if (error)
                *error = std::string("cannot create a renderer for the window (") + SDL_GetError() +
                         "); run with --headless to play without a window";
            close();
            return false;
        }
    }
    SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
    m.attachTarget();
    m.updateScreenSize();
    m.open = true;
    return true;
}

int Renderer::displayPacedRate() const {
    const Impl& m = *impl_;
    if (!m.window || !m.renderer) return 0;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(m.renderer, &info) != 0 || !(info.flags & SDL_RENDERER_PRESENTVSYNC)) return 0;
    // A display that does not say its rate is not trusted to pace anything.
    SDL_DisplayMode mode;
    return SDL_GetWindowDisplayMode(m.window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

void Renderer::close() {
    Impl& m = *impl_;
    if (gLastDrawn == &m) gLastDrawn = nullptr;
    m.destroyTarget();
    if (m.videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m.videoStarted = false;
    m.open = false;
    m.lastEngine = nullptr;
    m.drewFrame = false;
}

void Renderer::deviceReset() {
    Impl& m = *impl_;
    // Lost first: the cache's clear then drops the dead textures without letting the
    // pictures go for good.
    TextureLibrary::loseReleased();
    m.textures.clear();
    if (m.overlay) m.overlay->dropTextures();
}

void Renderer::drawFrame(Engine& engine) {
    Impl& m = *impl_;
    if (!m.open) return;
    TextureLibrary::restoreLost();
    m.textures.dropLetGo();
    m.lastEngine = &engine;
    m.drawScene();
    SDL_RenderPresent(m.renderer);
    m.drewFrame = true;
    gLastDrawn = &m;
}

void Renderer::Impl::collectItems() {
    items.clear();
    uint32_t seq = 0;
    for (const SpriteRenderer* sr : SpriteRenderer::all()) {
        if (!sr || !sr->isActiveAndEnabled() || !sr->gameObject().activeInHierarchy()) continue;
        items.push_back({sr->sortOrder, seq++, sr, nullptr, INT_MAX});
    }
    for (const WorldDrawable* d : WorldDrawable::all()) {
        if (!d || !d->drawnNow()) continue;
        items.push_back({d->drawOrder(), seq++, nullptr, d, INT_MAX});
    }
    std::sort(items.begin(), items.end(),
              [](const DrawItem& a, const DrawItem& b) { return a.order != b.order ? a.order < b.order : a.seq < b.seq; });
}

namespace {
// A camera's viewport in target pixels (rows from the top); false when it covers nothing.
bool cameraRect(const Camera& cam, int W, int H, SDL_Rect& out) {
    const Rect& vp = cam.viewport;
    // Normalised, origin lower-left; SDL counts rows from the top.
    int x0 = static_cast<int>(std::lround(clamp01(vp.x) * static_cast<float>(W)));
    int x1 = static_cast<int>(std::lround(clamp01(vp.x + vp.w) * static_cast<float>(W)));
    int y0 = static_cast<int>(std::lround(clamp01(vp.y) * static_cast<float>(H)));
    int y1 = static_cast<int>(std::lround(clamp01(vp.y + vp.h) * static_cast<float>(H)));
    if (x1 <= x0 || y1 <= y0) return false;
    out = {x0, H - y1, x1 - x0, y1 - y0};
    return true;
}
}  // namespace

void Renderer::Impl::drawScene() {
    int W = 0, H = 0;
    SDL_GetRendererOutputSize(renderer, &W, &H);
    SDL_RenderSetViewport(renderer, nullptr);
    batch.begin(renderer);
    const bool soft = batch.soft();
    if (soft) {
        // The bars outside every viewport stay black. The first camera fills its whole
        // viewport with its opaque clear colour right after, so that part is skipped.
        SDL_Rect first{0, 0, 0, 0};
        for (const Camera* cam : Camera::all())
            if (cam && cam->isActiveAndEnabled() && cameraRect(*cam, W, H, first)) break;
        batch.softClearAround(first, SDL_Color{0, 0, 0, 255});
    } else {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);  // the bars outside every viewport stay black
        batch.sdlDrew();
    }

    collectItems();
    for (const Camera* cam : Camera::all()) {
        if (!cam || !cam->isActiveAndEnabled()) continue;
        SDL_Rect rect;
        if (!cameraRect(*cam, W, H, rect)) continue;
        SDL_RenderSetViewport(renderer, &rect);
        SDL_Color cc = render::drawColor(cam->clearColor);
        if (soft) {
            batch.softClearLater(rect, cc);  // an opaque background drawn first takes its place
        }
        batch.setViewport(rect);
        // Headless, a camera's layers are drawn band by band: the sky, the land and a
        // darkness each cover most of the view, and drawn one after another each would
        // pass the whole target through memory again.
        if (soft) batch.softBeginBands();
        drawWorld(*cam, rect, cc);
        if (soft) batch.softDrawBands();
        batch.settleSoftClear();
    }
    if (overlay) overlay->draw(renderer, batch, textures, W, H);
    SDL_RenderSetViewport(renderer, nullptr);
    batch.setViewport({0, 0, W, H});
}

void Renderer::Impl::drawWorld(const Camera& cam, const SDL_Rect& rect, SDL_Color clear) {
    if (!(cam.halfHeight > 0.0f)) {
        if (!batch.soft()) fillRows(clear, rect.w, rect.h);
        return;
    }
    const int vw = rect.w, vh = rect.h;
    Vec3 cp = cam.gameObject().position();
    View v;
    v.cx = cp.x;
    v.cy = cp.y;
    v.w = static_cast<float>(vw);
    v.h = static_cast<float>(vh);
    v.ppu = v.h / (2.0f * cam.halfHeight);
    v.halfW = v.w * 0.5f;
    v.halfH = v.h * 0.5f;
    ShapeCopies copies(batch, textures, v);
    const bool soft = batch.soft();
    // From the top of the list down: the rows an opaque picture drawn later covers to the
    // viewport's bottom (the land in front of the sky) are left alone before it, headless
    // by the rasteriser, in a window by a clip rectangle.
    int cover = INT_MAX;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        it->hiddenFrom = cover;
        if (it->sprite) cover = std::min(cover, opaqueCoverTop(*it->sprite, v));
    }
    if (!soft) fillRows(clear, vw, std::min(cover, vh));
    for (const DrawItem& it : items) {
        if (soft) {
            batch.softHideRowsFrom(it.hiddenFrom == INT_MAX ? INT_MAX : rect.y + it.hiddenFrom);
        } else {
            // A picture's clear rows at its top change nothing either.
            clipRows(it.sprite ? clearAbove(*it.sprite, v) : 0, it.hiddenFrom, vw, vh);
        }
        if (it.sprite)
            drawSprite(*it.sprite, v);
        else
            it.drawable->drawWorld(copies);
    }
    if (soft) batch.softHideRowsFrom(INT_MAX);
    batch.flush();
    if (!soft) clipRows(0, INT_MAX, vw, vh);
}

void Renderer::Impl::fillRows(SDL_Color clear, int vw, int rows) {
    // SDL_RenderClear ignores the viewport, so the clear colour is a fill, of the rows
    // nothing covers: opaque, so blended like everything else it is its colour alone, and
    // the GPU needs no state of its own for it (a software GL builds a pipeline for each
    // one it meets).
    if (rows <= 0) return;
    SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, 255);
    SDL_Rect local{0, 0, vw, rows};
    SDL_RenderFillRect(renderer, &local);
    batch.sdlDrew();
}

void Renderer::Impl::clipRows(int top, int bottom, int vw, int vh) {
    top = std::clamp(top, 0, vh);
    bottom = std::clamp(bottom, top, vh);
    const SDL_Rect want = top == 0 && bottom == vh ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{0, top, vw, bottom - top};
    if (want.x == clip.x && want.y == clip.y && want.w == clip.w && want.h == clip.h) return;
    batch.flush();  // what was batched is drawn under the clip it was meant for
    clip = want;
    // An empty rectangle in SDL means no clip at all: a picture hidden whole is clipped to
    // one row outside the viewport instead.
    const SDL_Rect none{0, vh, vw, 1};
    SDL_RenderSetClipRect(renderer, clip.w == 0 ? nullptr : clip.h == 0 ? &none : &clip);
}

int Renderer::Impl::clearAbove(const SpriteRenderer& sr, const View& v) {
    // An unturned picture drawn once down its height, in any colour: its clear texel rows
    // at the top blend as nothing.
    if (!sr.useMaterial || sr.material.tiling.y != 1.0f ||
        sr.material.textureOffset.y != std::floor(sr.material.textureOffset.y) || sr.gameObject().worldRotationZ() != 0.0f)
        return 0;
    const render::TexRef tex = textures.get(sr.material.mainTexture);
    if (!tex || tex.visibleFrom <= 0 || tex.h <= 0) return 0;
    const Vec3 scale = sr.gameObject().lossyScale();
    const float w = scale.x * sr.sprite.size.x, h = scale.y * sr.sprite.size.y;
    if (!(w > 0.0f) || !(h > 0.0f)) return 0;
    const Vec3 pos = sr.gameObject().position();
    const float bottom = pos.y - sr.sprite.pivot.y * h;
    const float top = v.toPixels(0.0f, bottom + h).y, height = v.toPixels(0.0f, bottom).y - top;
    // A pixel whose filtered sample reaches the first visible texel row is drawn: one
    // texel's height above that row, and a pixel more for the rounding.
    const float texel = height / static_cast<float>(tex.h);
    const float edge = top + texel * (static_cast<float>(tex.visibleFrom) - 1.0f) - 1.0f;
    if (!std::isfinite(edge)) return 0;
    return std::max(0, static_cast<int>(std::floor(edge)));
}

int Renderer::Impl::opaqueCoverTop(const SpriteRenderer& sr, const View& v) {
    // Only the simple case that backdrops are: an unturned, unmirrored repeating picture
    // in its own colours, its whole height once, as wide as the view and reaching below
    // it, whose bottom rows are opaque.
    if (!sr.useMaterial || !sr.gameObject().activeInHierarchy()) return INT_MAX;
    const SDL_Color color = render::drawColor(sr.color);
    if (color.r != 255 || color.g != 255 || color.b != 255 || color.a != 255) return INT_MAX;
    if (sr.material.tiling.y != 1.0f || sr.material.textureOffset.y != std::floor(sr.material.textureOffset.y))
        return INT_MAX;
    if (sr.gameObject().worldRotationZ() != 0.0f) return INT_MAX;
    const render::TexRef tex = textures.get(sr.material.mainTexture);
    if (!tex || tex.opaqueFrom >= tex.h) return INT_MAX;
    const Vec3 scale = sr.gameObject().lossyScale();
    const float w = scale.x * sr.sprite.size.x, h = scale.y * sr.sprite.size.y;
    if (!(w > 0.0f) || !(h > 0.0f)) return INT_MAX;
    const Vec3 pos = sr.gameObject().position();
    const float left = pos.x - sr.sprite.pivot.x * w, bottom = pos.y - sr.sprite.pivot.y * h;
    const Vec2 topLeft = v.toPixels(left, bottom + h), bottomRight = v.toPixels(left + w, bottom);
    if (topLeft.x > 0.0f || bottomRight.x < v.w || bottomRight.y < v.h + 1.0f) return INT_MAX;
    // The first row whose pixel centre samples an opaque texture row, with a pixel to
    // spare for the rounding of the texel positions.
    // A window's GPU filters: a pixel's sample reaches half a texel above its centre's row.
    const float reach = batch.soft() ? 0.0f : 0.5f;
    const float edge = topLeft.y + (bottomRight.y - topLeft.y) * (static_cast<float>(tex.opaqueFrom) + reach) /
                                       static_cast<float>(tex.h);
    if (!std::isfinite(edge)) return INT_MAX;
    return std::max(0, static_cast<int>(std::ceil(edge)) + 1);
}

namespace {
// The pixel map of a thing at world position `pos`, turned by `degrees`, whose local
// axes carry the signs of its scale (a mirrored sprite flips its axis).
render::PixelXform worldXform(const View& v, Vec3 pos, float degrees, float signX, float signY) {
    float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    render::PixelXform xf;
    xf.origin = v.toPixels(pos.x, pos.y);
    xf.ax = {v.ppu * c * signX, -v.ppu * s * signX};
    xf.ay = {-v.ppu * s * signY, -v.ppu * c * signY};
    return xf;
}

// A shape of w x h world units around its pivot is off the viewport (a loose circle test).
bool offView(const View& v, Vec2 centre, float w, float h) {
    float r = (w + h) * v.ppu;
    return centre.x + r < 0.0f || centre.x - r > v.w || centre.y + r < 0.0f || centre.y - r > v.h;
}
}  // namespace

void Renderer::Impl::drawSprite(const SpriteRenderer& sr, const View& v) {
    const GameObject& obj = sr.gameObject();
    const SpriteShape& shape = sr.sprite;
    Vec3 scale = obj.lossyScale();
    float sx = scale.x * shape.size.x, sy = scale.y * shape.size.y;
    float w = std::fabs(sx), h = std::fabs(sy);
    if (!(w > 0.0f) || !(h > 0.0f)) return;
    render::PixelXform xf = worldXform(v, obj.position(), obj.worldRotationZ(), sx < 0 ? -1.0f : 1.0f,
                                       sy < 0 ? -1.0f : 1.0f);
    if (offView(v, xf.origin, w, h)) return;
    SDL_Color color = render::drawColor(sr.color);
    float x0 = -shape.pivot.x * w, y0 = -shape.pivot.y * h, x1 = x0 + w, y1 = y0 + h;

    if (sr.useMaterial) {
        if (render::TexRef tex = textures.get(sr.material.mainTexture)) {
            batch.repeatingQuad(tex, x0, y0, x1, y1, sr.material.textureOffset, sr.material.tiling, xf, color);
            return;
        }
        // No texture yet: the sprite's own shape stands in.
    }
    if (shape.kind == ShapeKind::Texture) {
        if (render::TexRef tex = textures.get(shape.texture))
            batch.texturedQuad(tex, x0, y0, x1, y1, 0, 1, 1, 0, xf, color);
        return;
    }
    float unit = 0.5f * (std::fabs(scale.x) + std::fabs(scale.y));
    batch.addShape(shape, w, h, shape.outline * unit, shape.cornerRadius * unit, xf, color);
}

bool ShapeCopies::useShape(const SpriteShape& shape) {
    shape_ = &shape;
    tex_ = shape.kind == ShapeKind::Texture ? textures_.get(shape.texture) : render::TexRef{};
    return shape.kind != ShapeKind::Texture || tex_;
}

void ShapeCopies::copy(Vec3 position, float degrees, Vec2 scale, Color c) {
    const SpriteShape& shape = *shape_;
    float w = std::fabs(shape.size.x * scale.x), h = std::fabs(shape.size.y * scale.y);
    if (!(w > 0.0f) || !(h > 0.0f)) return;
    render::PixelXform xf = worldXform(view_, position, degrees, 1.0f, 1.0f);
    if (offView(view_, xf.origin, w, h)) return;
    SDL_Color color = render::drawColor(c);
    if (tex_) {
        float x0 = -shape.pivot.x * w, y0 = -shape.pivot.y * h;
        batch_.texturedQuad(tex_, x0, y0, x0 + w, y0 + h, 0, 1, 1, 0, xf, color);
    } else {
        float unit = 0.5f * (std::fabs(scale.x) + std::fabs(scale.y));
        batch_.addShape(shape, w, h, shape.outline * unit, shape.cornerRadius * unit, xf, color);
    }
}

bool Renderer::saveScreenshot(const std::string& path, std::string* error) {
    Impl& m = *impl_;
    if (!m.open) {
        if (error) *error = "no renderer is open";
        return false;
    }
    if (m.headless) {
        if (!m.drewFrame && m.lastEngine == nullptr) {
            // Nothing drawn yet: an empty (black) frame is still the truth.
            m.drawScene();
            SDL_RenderPresent(m.renderer);
        }
        SDL_RenderFlush(m.renderer);
        if (IMG_SavePNG(m.surface, path.c_str()) != 0) {
            if (error) *error = "cannot write " + path + ": " + IMG_GetError();
            return false;
        }
        return true;
    }
    // A presented back buffer is undefined on most drivers: draw the frame again, read it
    // back, then show it.
    if (m.lastEngine) m.drawScene();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(m.renderer, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = shot && SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0;
    if (ok) ok = IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok && error) *error = "cannot write " + path + ": " + SDL_GetError();
    if (shot) SDL_FreeSurface(shot);
    if (m.lastEngine) SDL_RenderPresent(m.renderer);
    return ok;
}

void Renderer::toggleFullscreen() {
    Impl& m = *impl_;
    if (!m.open || !m.window) return;
    bool full = (SDL_GetWindowFlags(m.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(m.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::warn(std::string("Renderer: cannot switch full screen: ") + SDL_GetError());
    m.updateScreenSize();
}

void Renderer::applyResolutionRequest() {
    Impl& m = *impl_;
    int w = 0, h = 0;
    bool fullscreen = false;
    if (!Screen::takeResolutionRequest(w, h, fullscreen)) return;
    if (!m.open || w <= 0 || h <= 0) return;
    if (m.headless) {
        // A new surface of the requested size; textures belong to the old renderer.
        Engine* last = m.lastEngine;
        if (m.overlay) m.overlay->release();
        m.textures.clear();
        SDL_DestroyRenderer(m.renderer);
        m.renderer = nullptr;
        SDL_FreeSurface(m.surface);
        m.surface = nullptr;
        std::string err;
        if (!m.createHeadlessTarget(w, h, &err)) {
            Log::error("Renderer: " + err);
            m.open = false;
            return;
        }
        SDL_SetRenderDrawBlendMode(m.renderer, SDL_BLENDMODE_BLEND);
        m.attachTarget();
        m.lastEngine = last;
        m.drewFrame = false;
        m.updateScreenSize();
        return;
    }
    // On the desktop the request becomes a window of that size; a full-screen window keeps
    // the desktop's size, which is what the player chose.
    if ((SDL_GetWindowFlags(m.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != SDL_WINDOW_FULLSCREEN_DESKTOP)
        SDL_SetWindowSize(m.window, w, h);
    m.updateScreenSize();
}

}  // namespace eng
