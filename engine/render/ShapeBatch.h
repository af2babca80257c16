// Renderer internals: geometry of the flat shapes, the batch that sends runs of them to
// SDL_RenderGeometry in one call (or, headless, to the SoftRaster), and the cache of
// uploaded textures. Used by the world
// pass (Renderer.cpp) and by the canvas pass (engine/ui/UiPainter.cpp).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/SoftRaster.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace eng::render {

// Affine map from a shape's local units (origin at its pivot, y up) to target pixels:
// pixel = origin + ax * x + ay * y.
struct PixelXform {
    Vec2 origin;
    Vec2 ax{1, 0};
    Vec2 ay{0, -1};
    Vec2 apply(float x, float y) const { return {origin.x + ax.x * x + ay.x * y, origin.y + ax.y * x + ay.y * y}; }
};

// The colour as drawn: each channel clamped to 0..1 (mixed colours reach 2; they draw
// as full-bright, they are never refused).
SDL_Color drawColor(Color c);

// Channel-wise product (a pressed button's tint).
inline Color tinted(Color c, Color t) { return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a}; }

// RGBA8888 texels made ready, where they lie, for a filtering GPU: every clear texel next to
// a visible one takes the alpha-weighted colour of its visible neighbours (its alpha stays 0). Linear
// filtering mixes a texel with its neighbours' colours as well as their alphas, so a
// clear texel's own colour (black, mostly) would show as a dark fringe along every
// outline; with its neighbours' colour the fringe only fades.
void padClearTexels(uint32_t* rgba, int w, int h);
// The first row of RGBA8888 texels with a visible texel (h: none) and the first of the rows
// that are opaque in every texel down to the bottom (h: none).
void clearAndOpaqueRows(const uint32_t* rgba, int w, int h, int& visibleFrom, int& opaqueFrom);

// Uploads each library texture once and again whenever its version moves on.
class TextureCache {
public:
    // With `soft`, textures are kept as ARGB pixels for the headless rasteriser (and the
    // library keeps its pixels: tests and other renderers read them); a window's renderer
    // takes the pixels of each texture it uploads and the library lets them go.
    void setRenderer(SDL_Renderer* r, bool soft) {
        renderer_ = r;
        soft_ = soft;
    }
    // The texture for an id; empty for 0 or an unknown id.
    TexRef get(TextureId id);
    void clear();
    // Drops what it holds of every picture the library has let go since it last looked (a
    // look gone behind a fade is never drawn again under its id until painted anew).
    void dropLetGo();
    uint64_t uploadCount() const { return uploads_; }
    // Texels it holds pictures of (as ARGB copies headless, as textures in a window).
    size_t heldTexels() const;

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::vector<uint32_t> argb;
        std::vector<TexRun> runs;
        std::vector<uint32_t> rowStart;
        bool opaque = false;
        int opaqueFrom = 0;
        int visibleFrom = 0;
        const TextureData* data = nullptr;  // which library record it was made from
        uint32_t version = 0;
        int width = 0;
        int height = 0;
    };
    SDL_Renderer* renderer_ = nullptr;
    bool soft_ = false;
    std::vector<Entry> entries_;  // indexed by TextureId
    uint64_t uploads_ = 0;
    uint64_t letGoSeen_ = 0;
};

class ShapeBatch {
public:
    ShapeBatch();
    void begin(SDL_Renderer* r);
    // Headless: draw straight into this surface (nullptr: through SDL_RenderGeometry).
    void setSoftTarget(SDL_Surface* surface);
    bool soft() const { return raster_.active(); }
    // The viewport the coordinates are relative to (target pixels, rows from the top).
    void setViewport(SDL_Rect vp) {
        viewport_ = vp;
        raster_.setViewport(vp);
    }
    // SDL drew something (a clear, a copy) that must land before the next direct pixel.
    void sdlDrew() { raster_.sdlDrew(); }
    // Headless: draw textures texel by texel, without their row runs or the four-pixel
    // blends. The pixels are the same either way; this is the plain rule the fast path
    // is checked against.
    void setTexelByTexel(bool on) { raster_.setTexelByTexel(on); }
    // Smooth edges on filled shapes and outlines (on unless turned off): headless through
    // the rasteriser's coverage, on a window through a one-pixel fringe of triangles
    // that fades from the shape's colour half a pixel inside its outline to nothing half
    // a pixel outside, the same ramp.
    void setAntiAlias(bool on) { raster_.setAntiAlias(on); }
    bool antiAlias() const { return raster_.antiAlias(); }
    // Headless: an opaque colour over a rectangle of the target, and over the whole target
    // except `keep` (which is filled later anyway, so writing it twice is wasted).
    void softFillRect(SDL_Rect r, SDL_Color color) { raster_.fillRect(r, color); }
    // Headless: the viewport's rows from `y` down are covered opaque by a drawing still to
    // come, so what is drawn until then may leave them (INT_MAX: none).
    void softHideRowsFrom(int y) { raster_.hideRowsFrom(y); }
    void softClearAround(SDL_Rect keep, SDL_Color color) { raster_.clearAround(keep, color); }
    // Headless: the drawings from softBeginBands to softDrawBands are drawn band of rows by
    // band of rows, each band through all of them while it is in the cache (the same
    // pixels); softDrawBands lands the put-off clear too.
    void softBeginBands() { raster_.beginBands(); }
    void softDrawBands() { raster_.drawBands(); }
    // Headless: a camera's opaque clear of its viewport `r`, put off until the next drawing,
    // so that an opaque texture drawn first (a background) writes the rows it covers
    // whole without the clear under them. settleSoftClear lands what is still owed.
    void softClearLater(SDL_Rect r, SDL_Color color) { raster_.clearLater(r, color); }
    void settleSoftClear() { raster_.settleClear(); }
    // Headless labels: an ARGB8888 coverage surface (white text) blended in `color` at
    // a target pixel position.
    void blitText(const SDL_Surface* text, int x, int y, SDL_Color color) { raster_.blitText(text, x, y, color); }
    // A filled (outline == 0) or outlined flat shape of local size w x h (both >= 0) with
    // its pivot at the local origin. `outline` and `cornerRadius` are in local units.
    // Texture shapes are not handled here (see texturedQuad).
    void addShape(const SpriteShape& shape, float w, float h, float outline, float cornerRadius,
                  const PixelXform& xf, SDL_Color color);
    // One textured rectangle [x0,x1] x [y0,y1] in local units with texture coordinates
    // u0..u1 (left to right) and v0..v1 (bottom to top, SDL's v runs top-down). Breaks
    // the batch.
    void texturedQuad(const TexRef& tex, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                      float v1, const PixelXform& xf, SDL_Color color);
    // A rectangle filled with a repeating texture: the texture coordinates span
    // offset .. offset + tiling (in texture widths); split at the seams because SDL2 only
    // takes coordinates in 0..1.
    void repeatingQuad(const TexRef& tex, float x0, float y0, float x1, float y1, Vec2 offset, Vec2 tiling,
                       const PixelXform& xf, SDL_Color color);
    // Sends the pending untextured run.
    void flush();

    uint64_t geometryCalls() const { return calls_; }
    // The textures drawn since begin, one entry each in the order first drawn. The list
    // keeps its room from frame to frame.
    const std::vector<TextureDraw>& textureDraws() const { return draws_; }

private:
    static constexpr int kMaxPoints = 160;
    int buildOutline(const SpriteShape& shape, float w, float h, float cornerRadius, const PixelXform& xf);
    void fill(int n, float pixelSize, const PixelXform& xf, SDL_Color color);
    void ring(int n, float thickness, const PixelXform& xf, SDL_Color color);
    // The window's feathered fill and ring of the outlines in abs_ (and absInner_).
    void featheredFill(int n, float pixelSize, SDL_Color color);
    void featheredRing(int n, float pixelThickness, SDL_Color color);
    // Pushes the n points of `p` moved by `by` pixels along their inward mitres.
    void pushOffset(const Vec2* p, int n, float by, SDL_Color color);
    void pushBand(int from, int to, int n);  // the quads between two pushed rings

    // Notes a textured quad (corners in viewport pixels) spanning spanU x spanV texture
    // sizes in draws_.
    void noteDraw(const TexRef& tex, const Vec2 corners[4], float spanU, float spanV);

    SoftRaster raster_;
    SDL_Rect viewport_{0, 0, 0, 0};
    int targetW_ = 0, targetH_ = 0;
    std::vector<TextureDraw> draws_;
    Vec2 abs_[kMaxPoints];
    Vec2 absInner_[kMaxPoints];

    SDL_Renderer* renderer_ = nullptr;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;
    Vec2 pts_[kMaxPoints];
    Vec2 inner_[kMaxPoints];
    SDL_Vertex quad_[4];
    uint64_t calls_ = 0;
};

}  // namespace eng::render
