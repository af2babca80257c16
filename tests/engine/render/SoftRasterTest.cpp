// The headless rasteriser's fast paths (four-pixel blends, opaque runs, skipped clear
// text, rows of a stretched texture copied from the row above, textures drawn through
// their row runs, a clear put off under an opaque background, the edge sweep) against
// the plain per-pixel rules they stand in for: every pixel must match exactly, since
// screenshots are compared byte for byte.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/ShapeBatch.h"

using namespace eng;
using namespace eng::render;

namespace {

// The blend every path must reproduce: a in 0..255 over an opaque target.
uint32_t refBlend(uint32_t dst, uint32_t rgb, uint32_t a) {
    uint32_t ia = 256 - (a + (a >> 7)), sa = 256 - ia;
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t s = (rgb >> shift) & 255, d = (dst >> shift) & 255;
        out |= ((s * sa + d * ia) >> 8) << shift;
    }
    return out;
}

class SoftRaster : public ::testing::Test {
protected:
    static constexpr int kW = 96, kH = 64;
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        batch.begin(nullptr);
        batch.setSoftTarget(surface);
        ASSERT_TRUE(batch.soft());
        // A background that differs in every pixel and every channel.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                at(x, y) = 0xFF000000u | static_cast<uint32_t>((x * 37 + y * 11) & 255) << 16 |
                           static_cast<uint32_t>((x * 5 + y * 29) & 255) << 8 | static_cast<uint32_t>((x * y + 3) & 255);
        before.assign(pixels(), pixels() + kW * kH);
        hadEightLanes = eightLanes();
    }
    void TearDown() override {
        setEightLanes(hadEightLanes);
        batch.setSoftTarget(nullptr);
        if (surface) SDL_FreeSurface(surface);
    }
    uint32_t* pixels() { return static_cast<uint32_t*>(surface->pixels); }
    uint32_t& at(int x, int y) { return pixels()[y * (surface->pitch / 4) + x]; }
    uint32_t old(int x, int y) const { return before[static_cast<size_t>(y * kW + x)]; }

    // A rectangle in target pixels: pivot at its lower left corner, y up.
    static PixelXform rectAt(float left, float bottom) {
        PixelXform xf;
        xf.origin = {left, bottom};
        return xf;
    }

    SDL_Surface* surface = nullptr;
    ShapeBatch batch;
    std::vector<uint32_t> before;
    bool hadEightLanes = false;
};

TEST_F(SoftRaster, TranslucentRunsOfEveryLengthBlendLikeTheSinglePixelRule) {
    SpriteShape rect{ShapeKind::Rect};
    rect.pivot = {0, 0};
    // Rows 0..62, one run per row: widths 1..9 (the four- and eight-pixel lanes and their
    // tails), at odd starts, with alphas spread over 1..254; eight pixels at a time where
    // the processor can, and four.
    for (const bool eight : {true, false}) {
        setEightLanes(eight);
        std::copy(before.begin(), before.end(), pixels());
        for (int row = 0; row < 63; ++row) {
            const int width = 1 + row % 9, left = 1 + (row * 7) % 50;
            const Uint8 alpha = static_cast<Uint8>(1 + (row * 37) % 254);
            const SDL_Color c{static_cast<Uint8>(row * 4), static_cast<Uint8>(255 - row), static_cast<Uint8>(row * 9), alpha};
            batch.addShape(rect, static_cast<float>(width), 1, 0, 0, rectAt(static_cast<float>(left), row + 1.0f), c);
            // And a longer run on the right, mostly through the lanes.
            const int longLeft = 61 + row % 3, longWidth = 12 + row % 23;
            batch.addShape(rect, static_cast<float>(longWidth), 1, 0, 0, rectAt(static_cast<float>(longLeft), row + 1.0f), c);
            const uint32_t rgb = static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
            for (int x = 0; x < kW; ++x) {
                const bool inside = (x >= left && x < left + width) || (x >= longLeft && x < longLeft + longWidth);
                ASSERT_EQ(at(x, row), inside ? refBlend(old(x, row), rgb, alpha) : old(x, row))
                    << "row " << row << " x " << x << " alpha " << int(alpha) << (eight ? ", eight lanes" : "");
            }
        }
    }
}

TEST_F(SoftRaster, OpaqueRunsWriteTheColourAndNothingBeside) {
    SpriteShape rect{ShapeKind::Rect};
    rect.pivot = {0, 0};
    for (int row = 0; row < 20; ++row) {
        const int width = 1 + row, left = 3 + row;
        batch.addShape(rect, static_cast<float>(width), 1, 0, 0, rectAt(static_cast<float>(left), row + 1.0f),
                       SDL_Color{10, static_cast<Uint8>(row), 200, 255});
        for (int x = 0; x < kW; ++x) {
            const bool inside = x >= left && x < left + width;
            ASSERT_EQ(at(x, row), inside ? 0xFF0A00C8u | static_cast<uint32_t>(row) << 8 : old(x, row))
                << "row " << row << " x " << x;
        }
    }
}

TEST_F(SoftRaster, TextBlendsEachCoverageAndLeavesClearPixelsUntouched) {
    // Coverage surface: every alpha 0..255 somewhere, with clear runs longer than four
    // pixels and single clear pixels between covered ones.
    SDL_Surface* text = SDL_CreateRGBSurfaceWithFormat(0, 61, 9, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(text, nullptr);
    auto* tp = static_cast<uint32_t*>(text->pixels);
    const int tpitch = text->pitch / 4;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 61; ++x) {
            const int i = y * 61 + x;
            const uint32_t a = (x % 13 < 5 || x % 3 == 0) ? 0u : static_cast<uint32_t>(i % 256);
            tp[y * tpitch + x] = a << 24 | 0xFFFFFFu;
        }
    tp[5 * tpitch + 40] = 0xFFFFFFFFu;
    tp[6 * tpitch + 41] = 0x01FFFFFFu;
    // Target pixels whose alpha byte is not opaque must survive, bit for bit, a clear text
    // pixel next to covered ones and a faint one that the colour's alpha rounds to nothing.
    at(9, 20) = 0x12345678u;
    at(10, 17) = 0x00345678u;

    for (Uint8 alpha : {Uint8{3}, Uint8{127}, Uint8{255}}) {
        std::vector<uint32_t> start(pixels(), pixels() + kW * kH);
        const SDL_Color c{250, 20, 90, alpha};
        const int ox = 5, oy = 17;
        batch.blitText(text, ox, oy, c);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const uint32_t was = start[static_cast<size_t>(y * kW + x)];
                uint32_t want = was;
                const int tx = x - ox, ty = y - oy;
                if (tx >= 0 && tx < 61 && ty >= 0 && ty < 9) {
                    const uint32_t a = (tp[ty * tpitch + tx] >> 24) * alpha / 255;
                    if (a == 255)
                        want = 0xFFFA145Au;
                    else if (a != 0)
                        want = refBlend(was, 0xFA145Au, a);
                }
                ASSERT_EQ(at(x, y), want) << "x " << x << " y " << y << " alpha " << int(alpha);
            }
    }
    // Clipped at the target's edges on every side without touching anything else.
    std::vector<uint32_t> start(pixels(), pixels() + kW * kH);
    batch.blitText(text, -30, -4, SDL_Color{0, 0, 0, 255});
    batch.blitText(text, kW - 20, kH - 3, SDL_Color{0, 0, 0, 255});
    int changed = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool inA = x < 31 && y < 5, inB = x >= kW - 20 && y >= kH - 3;
            if (at(x, y) != start[static_cast<size_t>(y * kW + x)]) {
                ++changed;
                EXPECT_TRUE(inA || inB) << "x " << x << " y " << y;
            }
        }
    EXPECT_GT(changed, 0);
    SDL_FreeSurface(text);
}

TEST_F(SoftRaster, StretchedTextureRowsMatchTheirTexelsOpaqueOrTranslucent) {
    // 3 x 2 texels stretched over 48 x 40 pixels: twenty target rows per texture row.
    // The top texture row is opaque (its rows may be copied from the row above); the
    // bottom one is half transparent, so each of its rows shows its own background.
    const uint32_t texels[6] = {0xFF102030u, 0xFF405060u, 0xFF708090u, 0x80FF0000u, 0x8000FF00u, 0x000000FFu};
    TexRef tex;
    tex.argb = texels;
    tex.w = 3;
    tex.h = 2;
    const int left = 10, top = 8;
    PixelXform xf = rectAt(static_cast<float>(left), static_cast<float>(top + 40));
    batch.texturedQuad(tex, 0, 0, 48, 40, 0, 1, 1, 0, xf, SDL_Color{255, 255, 255, 255});
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint32_t want = old(x, y);
            if (x >= left && x < left + 48 && y >= top && y < top + 40) {
                const uint32_t t = texels[((y - top) / 20) * 3 + (x - left) / 16];
                const uint32_t a = t >> 24;
                if (a == 255)
                    want = t;
                else if (a != 0)
                    want = refBlend(want, t & 0xFFFFFFu, a);
            }
            ASSERT_EQ(at(x, y), want) << "x " << x << " y " << y;
        }
}

// Textures like the game's: a darkness with a lit hole (one translucent value all round),
// a strip of silhouettes that is mostly clear, an opaque picture with flat stretches, and
// noise with every alpha (clear texels of any colour among them).
struct TestTexture {
    const char* name;
    int w, h;
    std::vector<uint32_t> argb;
    std::vector<TexRun> runs;
    std::vector<uint32_t> rowStart;
    bool opaque = false;
    TexRef ref() const {
        TexRef t;
        t.opaque = opaque;
        t.opaqueFrom = opaqueRowsFrom(runs, rowStart, h);
        t.argb = argb.data();
        t.runs = runs.data();
        t.rowStart = rowStart.data();
        t.w = w;
        t.h = h;
        return t;
    }
};

std::vector<TestTexture> testTextures() {
    std::vector<TestTexture> out;
    auto add = [&](const char* name, int w, int h, auto texel) {
        TestTexture t{name, w, h, {}, {}, {}};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) t.argb.push_back(texel(x, y));
        t.opaque = buildTexRuns(t.argb.data(), w, h, t.runs, t.rowStart);
        out.push_back(std::move(t));
    };
    add("darkness", 64, 64, [](int x, int y) {
        const float d = std::hypot(x + 0.5f - 32.0f, y + 0.5f - 32.0f);
        const float u = std::clamp((d - 7.0f) / 5.0f, 0.0f, 1.0f);
        const uint32_t a = static_cast<uint32_t>(u * u * (3 - 2 * u) * 247.0f + 0.5f);
        return a << 24 | 0x05050Fu;
    });
    add("silhouettes", 80, 16, [](int x, int y) -> uint32_t {
        const int top = 4 + (x * 7 % 23) / 3;  // a ragged skyline, clear above it
        if (x >= 30 && x < 34) return 0x00FF00FFu;  // a short clear gap of another colour
        if (y < top || (x >= 50 && x < 62)) return 0x00000000u;
        if (y == top) return 0x80E0E0F0u;  // a soft crest
        return (x / 9) % 2 ? 0xFF203040u : 0xFF302010u + static_cast<uint32_t>(x % 3);
    });
    add("picture", 48, 24, [](int x, int y) -> uint32_t {
        if (y < 8) return 0xFF000000u | static_cast<uint32_t>(y * 20) << 8 | 0x40u;  // sky rows, flat
        if (y < 16 && x % 11 == 0) return 0xFFFFFFFFu;                              // a star now and then
        if (y < 16) return 0xFF101830u;
        return 0xFF000000u | static_cast<uint32_t>(x * 5 + y * 3) << 8;  // no two alike
    });
    add("land", 40, 20, [](int x, int y) -> uint32_t {
        const int crest = 6 + (x * 5 % 17) / 4;  // clear sky above a ragged crest
        if (y < crest) return x % 3 ? 0u : 0x00FFFFFFu;
        if (y == crest) return 0x90406020u;  // its soft edge
        if (y < 13) return 0xFF305020u;       // flat ground
        return 0xFF000000u | static_cast<uint32_t>(x * 7 + y * 13) << 4;  // opaque, no two alike
    });
    add("noise", 37, 11, [](int x, int y) -> uint32_t {
        const uint32_t h = (static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u) * 2654435761u;
        const uint32_t a = (x % 13 < 3) ? 0u : (x % 13 < 6) ? 255u : (h >> 24);
        return a << 24 | (h & 0xFFFFFFu);
    });
    return out;
}

TEST(TexRuns, RowsSplitIntoClearSolidOpaqueAndMixedStretchesCoveringEveryColumn) {
    // One row: 3 opaque different, 10 clear (of two colours), 5 equal (too short to stand
    // alone), 9 equal and translucent, 4 different and translucent, 8 equal and opaque.
    std::vector<uint32_t> row;
    for (int i = 0; i < 3; ++i) row.push_back(0xFF000000u | static_cast<uint32_t>(i));
    for (int i = 0; i < 10; ++i) row.push_back(i % 2 ? 0x00FFFFFFu : 0u);
    for (int i = 0; i < 5; ++i) row.push_back(0xFF123456u);
    for (int i = 0; i < 9; ++i) row.push_back(0x80654321u);
    for (int i = 0; i < 4; ++i) row.push_back(0x40000000u | static_cast<uint32_t>(i));
    for (int i = 0; i < 8; ++i) row.push_back(0xFFABCDEFu);
    const int w = static_cast<int>(row.size());
    std::vector<uint32_t> twoRows = row;
    twoRows.insert(twoRows.end(), row.rbegin(), row.rend());
    std::vector<TexRun> runs;
    std::vector<uint32_t> rowStart;
    buildTexRuns(twoRows.data(), w, 2, runs, rowStart);
    ASSERT_EQ(rowStart.size(), 3u);
    struct Want {
        int end;
        TexRun::Kind kind;
        uint32_t texel;
    };
    const std::vector<Want> first = {{3, TexRun::Opaque, 0},       {13, TexRun::Clear, 0},
                                     {18, TexRun::Opaque, 0},      {27, TexRun::Solid, 0x80654321u},
                                     {31, TexRun::Mixed, 0},       {39, TexRun::Solid, 0xFFABCDEFu}};
    const std::vector<Want> second = {{8, TexRun::Solid, 0xFFABCDEFu}, {12, TexRun::Mixed, 0},
                                      {21, TexRun::Solid, 0x80654321u}, {26, TexRun::Opaque, 0},
                                      {36, TexRun::Clear, 0},           {39, TexRun::Opaque, 0}};
    for (int y = 0; y < 2; ++y) {
        const std::vector<Want>& want = y == 0 ? first : second;
        ASSERT_EQ(rowStart[y + 1] - rowStart[y], want.size()) << "row " << y;
        for (size_t i = 0; i < want.size(); ++i) {
            const TexRun& r = runs[rowStart[y] + i];
            EXPECT_EQ(r.end, want[i].end) << "row " << y << " run " << i;
            EXPECT_EQ(r.kind, want[i].kind) << "row " << y << " run " << i;
            if (r.kind == TexRun::Solid) {
                EXPECT_EQ(r.texel, want[i].texel) << "row " << y << " run " << i;
            }
        }
    }
}

TEST_F(SoftRaster, TexturesDrawnThroughTheirRunsMatchTheTexelByTexelRule) {
    struct Placement {
        const char* name;
        float left, bottom, w, h;  // target pixels, or with `perTexel` pixels per texel
        bool mirrored;
        bool repeating;
        Vec2 offset, tiling;  // repeating only
        bool perTexel = false;
    };
    const Placement placements[] = {
        {"stretched over the target", -3.3f, 66.2f, 101.7f, 70.4f, false, false, {}, {}},
        {"mirrored", 90.6f, 60.1f, 83.2f, 50.0f, true, false, {}, {}},
        {"squeezed", 7.25f, 30.5f, 9.5f, 20.0f, false, false, {}, {}},
        {"hanging off the left and top", -40.0f, 20.0f, 70.0f, 35.0f, false, false, {}, {}},
        {"repeating and scrolled", -1.0f, 64.0f, 98.0f, 40.0f, false, true, {0.37f, 0.1f}, {2.3f, 1.0f}},
        {"repeating, scrolled back", 0.0f, 50.0f, 96.0f, 30.0f, false, true, {-5.81f, 0.0f}, {1.6f, 1.4f}},
        {"repeating mirrored", 95.0f, 64.0f, 90.0f, 64.0f, true, true, {0.9f, 0.0f}, {3.1f, 1.0f}},
        // Art painted at the view's size and drawn at one texel a pixel, or a hair more or
        // less: its texels come in long stretches of neighbours, and where a stretch ends
        // one texel is skipped or shown twice.
        {"one texel a pixel", 3.4f, 50.3f, 1.0f, 1.0f, false, false, {}, {}, true},
        {"a hair enlarged", 1.6f, 58.0f, 1.021f, 1.0f, false, false, {}, {}, true},
        {"a hair shrunk", 0.3f, 40.7f, 0.981f, 1.0f, false, false, {}, {}, true},
        {"one texel a pixel, repeating and scrolled", 0.0f, 60.0f, 1.0f, 1.0f, false, true, {0.61f, 0.0f},
         {96.0f, 1.0f}, true},
    };
    const SDL_Color colours[] = {{255, 255, 255, 255}, {200, 90, 40, 255}, {255, 255, 255, 128}, {30, 250, 160, 26}};
    const std::vector<TestTexture> textures = testTextures();
    // Some target pixels are not opaque: a clear texel must leave them exactly as they are.
    std::vector<uint32_t> start = before;
    for (size_t i = 0; i < start.size(); i += 7) start[i] &= 0x40FFFFFFu;
    for (const bool eight : {true, false})
        for (const TestTexture& tex : textures)
            for (const Placement& pl : placements)
                for (const SDL_Color& colour : colours) {
                    setEightLanes(eight);  // the runs' blends eight pixels at a time, or four
                    std::vector<uint32_t> drawn[2];
                    for (int path = 0; path < 2; ++path) {
                        std::copy(start.begin(), start.end(), pixels());
                        batch.setTexelByTexel(path == 0);
                        PixelXform xf = rectAt(pl.left, pl.bottom);
                        if (pl.mirrored) xf.ax = {-1, 0};
                        const float tw = static_cast<float>(tex.w), th = static_cast<float>(tex.h);
                        // A repeating one-texel-a-pixel quad spans the target, its tiling in repeats.
                        const float w = !pl.perTexel ? pl.w : pl.repeating ? pl.tiling.x : pl.w * tw;
                        const float h = pl.perTexel ? pl.h * th : pl.h;
                        const Vec2 tiling = pl.perTexel ? Vec2{pl.tiling.x / tw, pl.tiling.y} : pl.tiling;
                        if (pl.repeating)
                            batch.repeatingQuad(tex.ref(), 0, 0, w, h, pl.offset, tiling, xf, colour);
                        else
                            batch.texturedQuad(tex.ref(), 0, 0, w, h, 0, 1, 1, 0, xf, colour);
                        drawn[path].assign(pixels(), pixels() + kW * kH);
                    }
                    batch.setTexelByTexel(false);
                    const std::string what = std::string(tex.name) + ", " + pl.name +
                                             (eight ? ", eight lanes" : "") + ", colour " + std::to_string(colour.r) +
                                             "," + std::to_string(colour.g) + "," + std::to_string(colour.b) + "," +
                                             std::to_string(colour.a);
                    ASSERT_TRUE(drawn[0] != start) << what << ": nothing was drawn";
                    for (int y = 0; y < kH; ++y)
                        for (int x = 0; x < kW; ++x) {
                            const size_t i = static_cast<size_t>(y * kW + x);
                            ASSERT_EQ(drawn[1][i], drawn[0][i]) << what << ": x " << x << " y " << y;
                        }
                }
}

TEST_F(SoftRaster, APutOffClearLeavesThePixelsOfClearingFirstWhateverIsDrawnFirst) {
    std::vector<uint32_t> opaqueTexels(12 * 6);
    for (size_t i = 0; i < opaqueTexels.size(); ++i) opaqueTexels[i] = 0xFF000000u | static_cast<uint32_t>(i * 40503u);
    std::vector<uint32_t> clearCorner = opaqueTexels;
    clearCorner[0] = 0x00FFFFFFu;
    struct Tex {
        std::vector<uint32_t>* texels;
        std::vector<TexRun> runs;
        std::vector<uint32_t> rowStart;
        bool opaque;
    } opaque{&opaqueTexels, {}, {}, false}, notOpaque{&clearCorner, {}, {}, false};
    for (Tex* t : {&opaque, &notOpaque}) t->opaque = buildTexRuns(t->texels->data(), 12, 6, t->runs, t->rowStart);
    ASSERT_TRUE(opaque.opaque);
    ASSERT_FALSE(notOpaque.opaque);
    auto ref = [](const Tex& t) {
        TexRef r;
        r.argb = t.texels->data();
        r.runs = t.runs.data();
        r.rowStart = t.rowStart.data();
        r.w = 12;
        r.h = 6;
        r.opaque = t.opaque;
        return r;
    };
    enum class First { Nothing, Texture, Shape };
    struct Case {
        const char* name;
        First first;
        const Tex* tex;
        float left, bottom, w, h;  // in viewport pixels
        float degrees;
        Uint8 alpha;
    };
    const Case cases[] = {
        {"nothing", First::Nothing, nullptr, 0, 0, 0, 0, 0, 255},
        {"an opaque texture over the whole view", First::Texture, &opaque, -2.5f, 52.0f, 75.0f, 55.0f, 0, 255},
        {"an opaque texture over part of the view", First::Texture, &opaque, 10.3f, 40.6f, 30.2f, 25.1f, 0, 255},
        {"an opaque texture through the left edge", First::Texture, &opaque, -20.0f, 49.5f, 60.0f, 49.0f, 0, 255},
        {"an opaque texture, turned", First::Texture, &opaque, 5.0f, 45.0f, 60.0f, 40.0f, 20, 255},
        {"an opaque texture, translucent", First::Texture, &opaque, -2.5f, 52.0f, 75.0f, 55.0f, 0, 200},
        {"a texture with a clear texel", First::Texture, &notOpaque, -2.5f, 52.0f, 75.0f, 55.0f, 0, 255},
        {"a flat shape", First::Shape, nullptr, 4.0f, 30.0f, 20.0f, 15.0f, 0, 255},
    };
    const SDL_Rect view{8, 5, 70, 50};
    const SDL_Color clearColour{12, 34, 56, 255};
    for (const Case& c : cases) {
        std::vector<uint32_t> drawn[2];
        for (int path = 0; path < 2; ++path) {
            std::copy(before.begin(), before.end(), pixels());
            batch.setTexelByTexel(path == 0);  // the plain rule clears at once
            batch.setViewport(view);
            batch.softClearLater(view, clearColour);
            const float r = c.degrees * 3.14159265f / 180.0f;
            PixelXform xf = rectAt(c.left, c.bottom);
            xf.ax = {std::cos(r), -std::sin(r)};
            xf.ay = {-std::sin(r), -std::cos(r)};
            if (c.first == First::Texture)
                batch.texturedQuad(ref(*c.tex), 0, 0, c.w, c.h, 0, 1, 1, 0, xf, SDL_Color{255, 255, 255, c.alpha});
            if (c.first == First::Shape) {
                SpriteShape rect{ShapeKind::Rect};
                rect.pivot = {0, 0};
                batch.addShape(rect, c.w, c.h, 0, 0, xf, SDL_Color{200, 0, 0, 255});
            }
            batch.settleSoftClear();
            drawn[path].assign(pixels(), pixels() + kW * kH);
        }
        batch.setTexelByTexel(false);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const size_t i = static_cast<size_t>(y * kW + x);
                ASSERT_EQ(drawn[1][i], drawn[0][i]) << c.name << ": x " << x << " y " << y;
            }
    }
}

TEST_F(SoftRaster, DrawingsKeptAndDrawnBandByBandGiveThePixelsOfDrawingAtOnce) {
    // A frame's layers as the renderer hands them over: a put-off clear, an opaque picture
    // over the top of the view (the clear only under the rest), translucent smooth shapes
    // and a ring across the bands' edges, a turned texture, and a picture that covers the
    // bottom rows, which everything before it leaves alone. Bands of one row, of a few, and of more than the
    // target.
    std::vector<uint32_t> texels(12 * 6);
    for (size_t i = 0; i < texels.size(); ++i) texels[i] = 0xFF000000u | static_cast<uint32_t>(i * 40503u);
    std::vector<uint32_t> translucent = texels;
    for (size_t i = 0; i < translucent.size(); i += 3) translucent[i] = 0x60A0B0C0u;
    struct Tex {
        std::vector<uint32_t>* texels;
        std::vector<TexRun> runs;
        std::vector<uint32_t> rowStart;
        TexRef ref;
    } opaque{&texels, {}, {}, {}}, partly{&translucent, {}, {}, {}};
    for (Tex* t : {&opaque, &partly}) {
        t->ref.opaque = buildTexRuns(t->texels->data(), 12, 6, t->runs, t->rowStart);
        t->ref.opaqueFrom = opaqueRowsFrom(t->runs, t->rowStart, 6);
        t->ref.argb = t->texels->data();
        t->ref.runs = t->runs.data();
        t->ref.rowStart = t->rowStart.data();
        t->ref.w = 12;
        t->ref.h = 6;
    }
    const SDL_Rect view{8, 5, 70, 50};
    auto drawFrame = [&](eng::render::SoftRaster& r) {
        r.setViewport(view);
        r.clearLater(view, SDL_Color{12, 34, 56, 255});
        // The ground drawn last covers the rows from 40 down: what comes before leaves them.
        r.hideRowsFrom(view.y + 40);
        const Vec2 sky[4] = {{-3, -2}, {75, -2}, {75, 20.4f}, {-3, 20.4f}};
        r.textured(sky, opaque.ref, 0, 0, 1, 1, false, SDL_Color{255, 255, 255, 255});
        const Vec2 slab[4] = {{10.3f, 35.5f}, {60.2f, 31.0f}, {62.0f, 47.7f}, {12.5f, 49.0f}};
        r.fill(slab, 4, SDL_Color{200, 40, 90, 255});
        r.hideRowsFrom(INT_MAX);
        Vec2 outer[24], inner[24];
        for (int i = 0; i < 24; ++i) {
            const float a = static_cast<float>(i) * 6.2831853f / 24.0f;
            outer[i] = {30.0f + 14.3f * std::cos(a), 22.0f + 14.3f * std::sin(a)};
            inner[i] = {30.0f + 9.1f * std::cos(a), 22.0f + 9.1f * std::sin(a)};
        }
        r.ring(outer, inner, 24, SDL_Color{250, 230, 20, 170});
        const Vec2 pane[4] = {{40.2f, 3.7f}, {66.9f, 9.1f}, {61.3f, 30.4f}, {34.6f, 25.0f}};
        r.fill(pane, 4, SDL_Color{30, 250, 160, 90});
        const Vec2 turned[4] = {{20.0f, 10.0f}, {45.0f, 18.0f}, {38.0f, 40.0f}, {13.0f, 32.0f}};
        r.textured(turned, partly.ref, 0, 0, 1, 1, false, SDL_Color{255, 200, 255, 220});
        const Vec2 ground[4] = {{-1, 40}, {71, 40}, {71, 51}, {-1, 51}};
        r.textured(ground, opaque.ref, 0, 0, 2.5f, 1, true, SDL_Color{255, 255, 255, 255});
    };
    std::copy(before.begin(), before.end(), pixels());
    {
        eng::render::SoftRaster atOnce;
        atOnce.setTarget(surface);
        drawFrame(atOnce);
        atOnce.settleClear();
    }
    const std::vector<uint32_t> want(pixels(), pixels() + kW * kH);
    ASSERT_TRUE(want != before);
    for (int rows : {1, 5, 200}) {
        std::copy(before.begin(), before.end(), pixels());
        eng::render::SoftRaster banded;
        banded.setTarget(surface);
        banded.setBandRows(rows);
        banded.beginBands();
        drawFrame(banded);
        banded.drawBands();
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                ASSERT_EQ(at(x, y), want[static_cast<size_t>(y * kW + x)]) << rows << " rows a band: x " << x << " y " << y;
    }
}

// Reference rows for a convex outline: every edge tested on every row, the rule the
// edge sweep shortens.
void refFill(std::vector<uint32_t>& img, int w, int h, const std::vector<Vec2>& p, uint32_t argb) {
    for (int y = 0; y < h; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        float xl = 1e30f, xr = -1e30f;
        for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
            Vec2 a = p[j], b = p[i];
            if (a.y == b.y) continue;
            if (a.y > b.y) std::swap(a, b);
            if (yc < a.y || yc >= b.y) continue;
            const float x = a.x + (yc - a.y) * ((b.x - a.x) / (b.y - a.y));
            xl = std::min(xl, x);
            xr = std::max(xr, x);
        }
        if (!(xl <= xr)) continue;
        const int x0 = std::max(0, static_cast<int>(std::ceil(xl - 0.5f)));
        const int x1 = std::min(w, static_cast<int>(std::ceil(xr - 0.5f)));
        for (int x = x0; x < x1; ++x) img[static_cast<size_t>(y * w + x)] = argb;
    }
}

TEST_F(SoftRaster, ManySidedShapesCoverExactlyTheRowsOfEveryEdgeTest) {
    // The hard-edged rule (a pixel is covered when its centre is), which the benchmarks
    // keep beside the smooth one.
    batch.setAntiAlias(false);
    // A turned 40-gon partly off the top and left of the target, so the sweep starts on
    // clipped rows, plus a turned triangle.
    struct Case {
        int sides;
        float size, degrees;
        Vec2 centre;
    } cases[] = {{40, 70, 17, {20, 10}}, {40, 50, 0, {48, 32}}, {3, 60, 33, {60, 40}}, {7, 30, 101, {80, 50}}};
    for (const Case& c : cases) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) at(x, y) = old(x, y);
        SpriteShape shape{ShapeKind::Polygon};
        shape.sides = c.sides;
        const float r = c.degrees * 3.14159265f / 180.0f;
        PixelXform xf;
        xf.origin = c.centre;
        xf.ax = {std::cos(r), -std::sin(r)};
        xf.ay = {-std::sin(r), -std::cos(r)};
        batch.addShape(shape, c.size, c.size, 0, 0, xf, SDL_Color{1, 2, 3, 255});
        // The same corners the batch builds: the first one points up.
        std::vector<Vec2> pts;
        for (int i = 0; i < c.sides; ++i) {
            float a = 3.14159265358979f * 0.5f + 2.0f * 3.14159265358979f * static_cast<float>(i) / static_cast<float>(c.sides);
            pts.push_back(xf.apply((0.5f + 0.5f * std::cos(a) - 0.5f) * c.size, (0.5f + 0.5f * std::sin(a) - 0.5f) * c.size));
        }
        std::vector<uint32_t> want = before;
        refFill(want, kW, kH, pts, 0xFF010203u);
        int covered = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                ASSERT_EQ(at(x, y), want[static_cast<size_t>(y * kW + x)])
                    << c.sides << " sides, x " << x << " y " << y;
                covered += at(x, y) == 0xFF010203u;
            }
        EXPECT_GT(covered, 100) << c.sides << " sides";
    }
    // Corners exactly on row centres: the row through the bottom corners is outside (an
    // edge covers the rows from its top end up to, not including, its bottom end).
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) at(x, y) = old(x, y);
    SpriteShape rect{ShapeKind::Rect};
    rect.pivot = {0, 0};
    batch.addShape(rect, 20, 15, 0, 0, rectAt(10.0f, 40.5f), SDL_Color{9, 9, 9, 255});
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const bool inside = x >= 10 && x < 30 && y >= 25 && y < 40;
            ASSERT_EQ(at(x, y), inside ? 0xFF090909u : old(x, y)) << "x " << x << " y " << y;
        }
}

// ---- smooth edges ----
// The plain rule the coverage fast path stands in for: every pixel of the target against
// every edge line, clamp(0.5 + d) for the least distance d of its centre (inside
// positive), in 255ths; a ring is its outline's coverage less its hole's.
uint32_t refCoverage(const std::vector<Vec2>& p, double x, double y) {
    double mx = 0, my = 0;
    for (const Vec2& q : p) {
        mx += q.x;
        my += q.y;
    }
    mx /= static_cast<double>(p.size());
    my /= static_cast<double>(p.size());
    double d = 1.0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        const double ex = p[i].x - p[j].x, ey = p[i].y - p[j].y, len = std::sqrt(ex * ex + ey * ey);
        double a = -ey / len, b = ex / len, c = -(a * p[j].x + b * p[j].y);
        if (a * mx + b * my + c < 0) {
            a = -a;
            b = -b;
            c = -c;
        }
        d = std::min(d, 0.5 + a * x + b * y + c);
    }
    return d <= 0 ? 0u : static_cast<uint32_t>(std::min(d, 1.0) * 255.0 + 0.5);
}

std::vector<Vec2> turnedRect(Vec2 centre, float w, float h, float degrees) {
    const float r = degrees * 3.14159265f / 180.0f, c = std::cos(r), s = std::sin(r);
    std::vector<Vec2> p;
    for (Vec2 q : {Vec2{-w / 2, -h / 2}, Vec2{w / 2, -h / 2}, Vec2{w / 2, h / 2}, Vec2{-w / 2, h / 2}})
        p.push_back({centre.x + q.x * c - q.y * s, centre.y + q.x * s + q.y * c});
    return p;
}
std::vector<Vec2> regular(Vec2 centre, float radius, int sides, float degrees, float squash = 1.0f) {
    std::vector<Vec2> p;
    for (int i = 0; i < sides; ++i) {
        const float a = (degrees + 360.0f * static_cast<float>(i) / static_cast<float>(sides)) * 3.14159265f / 180.0f;
        p.push_back({centre.x + radius * std::cos(a), centre.y + radius * squash * std::sin(a)});
    }
    return p;
}

TEST_F(SoftRaster, SmoothEdgesWeighEveryPixelByItsDistanceToTheOutline) {
    struct Case {
        const char* name;
        std::vector<Vec2> outline, hole;  // a hole makes it a ring
        SDL_Color colour;
        bool thin;  // no pixel is covered whole
    } cases[] = {
        {"turned rectangle", turnedRect({40, 30}, 50, 21, 17), {}, {250, 40, 10, 255}, false},
        {"translucent rectangle off the pixel grid", turnedRect({40.3f, 31.6f}, 61.2f, 23.45f, 0), {}, {30, 60, 200, 170},
         false},
        {"band thinner than a pixel, level", turnedRect({48, 20.2f}, 80, 0.7f, 0), {}, {255, 120, 0, 255}, true},
        {"translucent 48-gon partly off the top and left", regular({8, 6}, 30, 48, 3), {}, {20, 200, 90, 140}, false},
        {"sharp triangle", {{10, 60}, {80, 50}, {30, 5}}, {}, {255, 255, 255, 255}, false},
        {"sliver thinner than a pixel", turnedRect({48, 32}, 70, 0.6f, 8), {}, {0, 0, 0, 255}, true},
        {"squashed polygon, either winding", regular({60, 40}, 25, 7, 200, 0.4f), {}, {90, 90, 250, 200}, false},
        {"rectangle ring", turnedRect({48, 32}, 60, 40, 5), turnedRect({48, 32}, 54.4f, 34.4f, 5), {240, 240, 0, 255},
         false},
        {"thin circle ring", regular({48, 32}, 25, 64, 0), regular({48, 32}, 24.2f, 64, 0), {255, 0, 255, 255}, true},
    };
    std::reverse(cases[4].outline.begin(), cases[4].outline.end());
    eng::render::SoftRaster raster;
    raster.setTarget(surface);
    for (const Case& c : cases) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) at(x, y) = old(x, y);
        if (c.hole.empty())
            raster.fill(c.outline.data(), static_cast<int>(c.outline.size()), c.colour);
        else
            raster.ring(c.outline.data(), c.hole.data(), static_cast<int>(c.outline.size()), c.colour);
        const uint32_t rgb = static_cast<uint32_t>(c.colour.r) << 16 | static_cast<uint32_t>(c.colour.g) << 8 | c.colour.b;
        int partial = 0, whole = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const double cx = x + 0.5, cy = y + 0.5;
                uint32_t cover = refCoverage(c.outline, cx, cy);
                if (!c.hole.empty()) {
                    const uint32_t in = refCoverage(c.hole, cx, cy);
                    cover = cover > in ? cover - in : 0u;
                }
                const uint32_t a = (c.colour.a * cover + 127) / 255;
                const uint32_t want = a == 0 ? old(x, y) : a == 255 ? 0xFF000000u | rgb : refBlend(old(x, y), rgb, a);
                partial += cover > 0 && cover < 255;
                whole += cover == 255;
                // The reference works in doubles: a coverage on a rounding boundary may
                // land one 255th away, which moves a channel by two at most (the blend's
                // weight steps by two at alpha 128).
                for (int sh = 0; sh <= 16; sh += 8)
                    ASSERT_NEAR(static_cast<int>((at(x, y) >> sh) & 255u), static_cast<int>((want >> sh) & 255u), 2)
                        << c.name << ": x " << x << " y " << y << " coverage " << cover;
            }
        EXPECT_GT(partial, 40) << c.name;  // the edges are there to weigh
        if (!c.thin) EXPECT_GT(whole, 40) << c.name;
    }
}

}  // namespace
