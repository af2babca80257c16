// The headless rasteriser: convex polygons, rings, textured quads and label coverage
// drawn straight into an ARGB surface, with the same pixels on every run. SDL's software
// renderer fills triangles one barycentric pixel at a time, far too slow for a 1080p
// frame. ShapeBatch builds the geometry and hands it here when there is no window.
#pragma once

#include <SDL.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace eng::render {

// A stretch of one texture row for the headless rasteriser, so that only the texels that
// differ from their neighbours are drawn one by one: a long run of clear texels is
// skipped, a long run of one value is drawn like a flat shape.
struct TexRun {
    enum Kind : uint8_t {
        Clear,   // every texel has alpha 0
        Solid,   // every texel is `texel`
        Opaque,  // texels differ, every alpha is 255
        Mixed,   // anything else
    };
    int32_t end = 0;     // one past its last column; a run starts where the one before ended
    uint32_t texel = 0;  // Solid
    Kind kind = Mixed;
};

// Whether blends take eight pixels at a time (where the processor has the wider lanes;
// the pixels are those of four at a time). Off, the four-pixel paths run, so that tests
// can check both on one machine.
bool eightLanes();
void setEightLanes(bool on);

// The runs of every row of an ARGB texture: row y owns runs[rowStart[y] .. rowStart[y + 1]),
// which cover columns 0 .. w from left to right.
// Returns true when every texel is opaque.
bool buildTexRuns(const uint32_t* argb, int w, int h, std::vector<TexRun>& runs, std::vector<uint32_t>& rowStart);
// The first of the rows that are opaque in every texel down to the texture's bottom (h
// when the bottom row is not), from the runs buildTexRuns made.
int opaqueRowsFrom(const std::vector<TexRun>& runs, const std::vector<uint32_t>& rowStart, int h);

// A drawable texture: an SDL texture on a window, or its pixels (ARGB, rows top first)
// and their row runs for the headless rasteriser.
struct TexRef {
    TextureId id = 0;  // its library id, for the frame's record of draws
    SDL_Texture* gpu = nullptr;
    const uint32_t* argb = nullptr;
    const TexRun* runs = nullptr;
    const uint32_t* rowStart = nullptr;
    int w = 0;
    int h = 0;
    bool opaque = false;  // every texel has alpha 255
    int opaqueFrom = INT_MAX;  // the rows from here to the bottom are opaque in every texel (h or more: none)
    int visibleFrom = 0;       // the rows above this one are clear in every texel (known in a window only)
    explicit operator bool() const { return gpu || argb; }
};

// The headless target's pixels, drawn into directly.
struct SoftTarget {
    uint32_t* pixels = nullptr;  // ARGB8888
    int pitch = 0;               // in pixels
    int w = 0;
    int h = 0;
};

class SoftRaster {
public:
    // Draw straight into this surface (nullptr or another format: draw nothing).
    void setTarget(SDL_Surface* surface);
    bool active() const { return target_.pixels != nullptr; }
    // The SDL renderer of the same surface, whose pending work lands before direct pixels.
    void setRenderer(SDL_Renderer* r) { renderer_ = r; }
    // SDL drew something (a clear, a copy) that must land before the next direct pixel.
    void sdlDrew() { sdlPending_ = true; }
    // The viewport the coordinates are relative to (target pixels, rows from the top).
    void setViewport(SDL_Rect vp) { viewport_ = vp; }
    // Draw textures texel by texel, without their row runs or the four-pixel blends. The
    // pixels are the same either way; this is the plain rule the fast path is checked
    // against.
    void setTexelByTexel(bool on) { texelByTexel_ = on; }
    // Smooth edges on fills and rings: a pixel along an outline takes the shape's colour
    // at the share of it that lies within half a pixel of the inside, clamp(0.5 + d) for
    // its centre's distance d in pixels to the nearest edge line (the same ramp the window
    // draws with its feathered fringe). Off: a pixel is covered when its centre is.
    void setAntiAlias(bool on) { antiAlias_ = on; }
    bool antiAlias() const { return antiAlias_; }
    // The target rows from `y` to the viewport's bottom will be covered opaque by a drawing
    // still to come, so what is drawn until then leaves them alone (INT_MAX: no such rows).
    // The plain texel-by-texel rule draws them anyway, so the two paths check each other.
    void hideRowsFrom(int y) { hiddenFrom_ = y; }

    // Bands: from beginBands until drawBands, fills, rings and textured quads are kept in
    // their order instead of drawn; drawBands then draws them band of rows by band of
    // rows (a band small enough to stay in the cache, with each layer's pixels over the
    // last), and lands the put-off clear. A frame's layers cover the view several times
    // over (sky, land, a darkness), and drawn whole one after another each pass would
    // read and write the whole target from memory. Every pixel gets the same drawings in
    // the same order, so the pixels are those of drawing at once. The textures' pixels
    // must stay where they are until drawBands. The plain texel-by-texel rule draws at
    // once, so the two paths check each other. A drawing of another kind (a rectangle, a
    // label, a new clear) first draws what was kept.
    void beginBands();
    void drawBands();
    // Rows per band; 0 (the default) picks them from the target's width.
    void setBandRows(int rows) { bandRows_ = rows; }

    // An opaque colour over a rectangle of the target, and over the whole target except
    // `keep` (which is filled later anyway, so writing it twice is wasted).
    void fillRect(SDL_Rect r, SDL_Color color);
    void clearAround(SDL_Rect keep, SDL_Color color);
    // A camera's opaque clear of its viewport `r`, put off until the next drawing, so that
    // an opaque texture drawn first (a background) writes the rows it covers whole without
    // the clear under them. settleClear lands what is still owed.
    void clearLater(SDL_Rect r, SDL_Color color);
    void settleClear();

    // Convex polygons in viewport pixels, wound either way: filled, and the band between
    // an outline and its inset (`inner` has the same number of corners).
    void fill(const Vec2* p, int n, SDL_Color color);
    void ring(const Vec2* outer, const Vec2* inner, int n, SDL_Color color);
    // A quad (corners in viewport pixels) sampling the texture nearest, its corners at
    // texture coordinates (u0, v0), (u1, v0), (u1, v1), (u0, v1); `wrap` repeats it.
    void textured(const Vec2 corners[4], const TexRef& tex, float u0, float v0, float u1, float v1, bool wrap,
                  SDL_Color color);
    // An ARGB8888 coverage surface (white text) blended in `color` at a target position.
    void blitText(const SDL_Surface* text, int x, int y, SDL_Color color);

    // One edge of a polygon.
    struct Edge {
        float y0, y1, x0, slope;  // y0 < y1; x at y0 and dx/dy
    };
    // One edge as a line: a * x + b * y + c is a point's distance from it in pixels,
    // positive inside. The rows yLo .. yHi are those on which it may bound the shape's
    // coverage: its own span, widened by the reach of the corners' half-pixel mitres.
    struct Line {
        float a, b, c, yLo, yHi;
    };
    // Target pixels [x0, x1) x [y0, y1).
    struct Clip {
        int x0, y0, x1, y1;
    };

private:
    // The viewport inside the target, less the rows hidden by what is still to come, and
    // (`inBand`) outside the band being drawn.
    Clip clip(bool inBand = true) const;

private:
    static constexpr int kMaxPoints = 160;
    // One kept drawing: what it draws with the viewport and hidden rows it was given, and
    // the target rows it may touch (a band outside them passes it over).
    struct Command {
        enum Kind : uint8_t { Fill, Ring, Textured };
        Kind kind = Fill;
        bool wrap = false;
        bool antiAlias = true;
        SDL_Color color{};
        int n = 0;           // Fill and Ring: corners (a ring keeps its outline's, then its inset's)
        uint32_t first = 0;  // the first corner in points_
        SDL_Rect viewport{};
        int hiddenFrom = INT_MAX;
        int rowLo = 0, rowHi = 0;  // target rows [rowLo, rowHi)
        TexRef tex{};
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };
    void keep(Command::Kind kind, const Vec2* p, int n, SDL_Color color);
    void keepTextured(const Vec2 corners[4], const TexRef& tex, float u0, float v0, float u1, float v1, bool wrap,
                      SDL_Color color);
    void drawKept(const Command& c);
    // Draws what was kept, band by band, and keeps on keeping.
    void drawKeptBands();
    void syncSdl();
    // Before drawing: SDL's pending work and any put-off clear land.
    void begin();
    void fillArgb(SDL_Rect r, uint32_t argb);
    void texturedSpan(uint32_t* row, int x0, int x1, const TexRef& tex, int64_t fu, int64_t fv, int64_t dfu,
                      int64_t dfv, int64_t W, int64_t H, bool wrap, bool plain, SDL_Color color);
    // One row of an unturned quad from texture row `ty`; true when every pixel came out
    // opaque (the row then does not depend on what was under it).
    bool texturedRow(uint32_t* row, int x0, int x1, const TexRef& tex, int ty, int64_t fu, int64_t dfu, int64_t W,
                     bool wrap, bool plain, SDL_Color color);
    int prepareEdges(const Vec2* p, int n, Edge* out) const;
    // The lines of a convex outline (either winding) and the mitres' reach in pixels.
    static int prepareLines(const Vec2* p, int n, Line* out, float& reach);
    void coverFill(const Vec2* p, int n, SDL_Color color);
    void coverRing(const Vec2* outer, const Vec2* inner, int n, SDL_Color color);
    void blendSpan(uint32_t* row, int x0, int x1, SDL_Color c);

    SoftTarget target_;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Rect viewport_{0, 0, 0, 0};
    bool sdlPending_ = false;
    bool texelByTexel_ = false;
    bool antiAlias_ = true;
    bool clearPending_ = false;
    int hiddenFrom_ = INT_MAX;
    bool keeping_ = false;  // between beginBands and drawBands
    int bandRows_ = 0;
    int bandY0_ = 0, bandY1_ = INT_MAX;  // the target rows being drawn (all but while banding)
    std::vector<Command> kept_;
    std::vector<Vec2> points_;
    SDL_Rect clearRect_{0, 0, 0, 0};
    uint32_t clearArgb_ = 0;
    Edge edges_[kMaxPoints];
    Edge innerEdges_[kMaxPoints];
    int active_[kMaxPoints];  // the edges a row crosses (see EdgeSweep)
    int innerActive_[kMaxPoints];
    Line lines_[kMaxPoints];
    Line innerLines_[kMaxPoints];
};

}  // namespace eng::render
