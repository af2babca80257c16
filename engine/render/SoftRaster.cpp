// The headless rasteriser: rows through pixel centres, flat spans, textures through their
// row runs, four pixels at a time where SSE2 is there.
#include "engine/render/SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// Eight pixels at a time where the processor has the wider lanes, chosen when the program
// runs: a build for every x86-64 cannot assume them. The integer sums are the four-lane
// ones, so the pixels are the same.
#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#define POLYRUN_EIGHT_LANES 1
#include <immintrin.h>
#define EIGHT_LANES __attribute__((target("avx2")))
#endif

namespace eng::render {

// ---- texture rows --------------------------------------------------------------------------

namespace {
// Shorter stretches of clear or equal texels stay with their neighbours: a run of its own
// costs a few divisions, worth it only when it spans several pixels.
constexpr int kMinRunTexels = 8;

// Whether the eight-pixel paths are taken: where the processor has them, unless turned off.
bool gEightLanes = false;
#if defined(POLYRUN_EIGHT_LANES)
const bool gEightLanesThere = [] {
    __builtin_cpu_init();
    gEightLanes = __builtin_cpu_supports("avx2");
    return gEightLanes;
}();
#endif
}  // namespace

bool eightLanes() { return gEightLanes; }
void setEightLanes(bool on) {
#if defined(POLYRUN_EIGHT_LANES)
    gEightLanes = on && gEightLanesThere;
#else
    (void)on;
#endif
}

bool buildTexRuns(const uint32_t* argb, int w, int h, std::vector<TexRun>& runs, std::vector<uint32_t>& rowStart) {
    bool allOpaque = true;
    runs.clear();
    rowStart.assign(static_cast<size_t>(h) + 1, 0);
    for (int y = 0; y < h; ++y) {
        rowStart[static_cast<size_t>(y)] = static_cast<uint32_t>(runs.size());
        const uint32_t* t = argb + static_cast<size_t>(y) * static_cast<size_t>(w);
        int mixedFrom = 0;  // where the pending stretch of texel-by-texel columns began
        auto closeMixed = [&](int upTo) {
            if (upTo <= mixedFrom) return;
            bool opaque = true;
            for (int i = mixedFrom; i < upTo; ++i) opaque = opaque && (t[i] >> 24) == 255;
            runs.push_back({upTo, 0, opaque ? TexRun::Opaque : TexRun::Mixed});
            allOpaque = allOpaque && opaque;
        };
        for (int x = 0; x < w;) {
            const bool clear = (t[x] >> 24) == 0;
            int e = x + 1;
            if (clear)
                while (e < w && (t[e] >> 24) == 0) ++e;
            else
                while (e < w && t[e] == t[x]) ++e;
            if (e - x >= kMinRunTexels) {
                closeMixed(x);
                runs.push_back({e, clear ? 0u : t[x], clear ? TexRun::Clear : TexRun::Solid});
                allOpaque = allOpaque && (t[x] >> 24) == 255;
                mixedFrom = e;
            }
            x = e;
        }
        closeMixed(w);
    }
    rowStart[static_cast<size_t>(h)] = static_cast<uint32_t>(runs.size());
    return allOpaque;
}

int opaqueRowsFrom(const std::vector<TexRun>& runs, const std::vector<uint32_t>& rowStart, int h) {
    int from = h;
    for (int y = h - 1; y >= 0; --y) {
        for (uint32_t i = rowStart[static_cast<size_t>(y)]; i < rowStart[static_cast<size_t>(y) + 1]; ++i) {
            const TexRun& r = runs[i];
            if (r.kind != TexRun::Opaque && !(r.kind == TexRun::Solid && (r.texel >> 24) == 255)) return from;
        }
        from = y;
    }
    return from;
}

// ---- target --------------------------------------------------------------------------------

void SoftRaster::setTarget(SDL_Surface* surface) {
    target_ = SoftTarget{};
    keeping_ = false;  // what was kept was for the old target
    kept_.clear();
    points_.clear();
    if (!surface || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return;
    target_.pixels = static_cast<uint32_t*>(surface->pixels);
    target_.pitch = surface->pitch / 4;
    target_.w = surface->w;
    target_.h = surface->h;
    viewport_ = {0, 0, surface->w, surface->h};
}

void SoftRaster::syncSdl() {
    if (sdlPending_ && renderer_) SDL_RenderFlush(renderer_);
    sdlPending_ = false;
}

// ---- bands ---------------------------------------------------------------------------------

namespace {
// A band's pixels, with room beside them in a core's cache for the texture rows read.
constexpr int kBandBytes = 256 * 1024;
constexpr int kMinBandRows = 8;
// Rows a drawing may reach past its corners: smooth edges' ramps and mitres.
constexpr int kKeptRowMargin = 6;
}  // namespace

void SoftRaster::beginBands() {
    if (!active() || texelByTexel_) return;
    keeping_ = true;
}

void SoftRaster::keep(Command::Kind kind, const Vec2* p, int n, SDL_Color color) {
    Command c;
    c.kind = kind;
    c.antiAlias = antiAlias_;
    c.color = color;
    c.n = n;
    c.first = static_cast<uint32_t>(points_.size());
    c.viewport = viewport_;
    c.hiddenFrom = hiddenFrom_;
    float ymin = 1e30f, ymax = -1e30f;
    bool finite = n > 0;
    for (int i = 0; i < n; ++i) {
        finite = finite && std::isfinite(p[i].x) && std::isfinite(p[i].y);
        ymin = std::min(ymin, p[i].y);
        ymax = std::max(ymax, p[i].y);
    }
    // Beyond any target row the drawing is clipped anyway, so out of range is all rows.
    const double oy = viewport_.y;
    const double lo = finite ? std::floor(ymin + oy) - kKeptRowMargin : -1e9;
    const double hi = finite ? std::ceil(ymax + oy) + kKeptRowMargin + 1 : 1e9;
    c.rowLo = static_cast<int>(std::clamp(lo, -1e9, 1e9));
    c.rowHi = static_cast<int>(std::clamp(hi, -1e9, 1e9));
    points_.insert(points_.end(), p, p + n);
    kept_.push_back(c);
}

void SoftRaster::keepTextured(const Vec2 corners[4], const TexRef& tex, float u0, float v0, float u1, float v1,
                              bool wrap, SDL_Color color) {
    keep(Command::Textured, corners, 4, color);
    Command& c = kept_.back();
    c.tex = tex;
    c.u0 = u0;
    c.v0 = v0;
    c.u1 = u1;
    c.v1 = v1;
    c.wrap = wrap;
}

void SoftRaster::drawKept(const Command& c) {
    viewport_ = c.viewport;
    hiddenFrom_ = c.hiddenFrom;
    antiAlias_ = c.antiAlias;
    const Vec2* p = points_.data() + c.first;
    switch (c.kind) {
        case Command::Fill:
            fill(p, c.n, c.color);
            break;
        case Command::Ring:
            ring(p, p + c.n, c.n, c.color);
            break;
        case Command::Textured:
            textured(p, c.tex, c.u0, c.v0, c.u1, c.v1, c.wrap, c.color);
            break;
    }
}

void SoftRaster::drawBands() {
    drawKeptBands();
    keeping_ = false;
}

void SoftRaster::drawKeptBands() {
    if (!keeping_) return;
    keeping_ = false;  // the kept drawings draw now
    const SDL_Rect viewport = viewport_;
    const int hiddenFrom = hiddenFrom_;
    const bool antiAlias = antiAlias_;
    const bool clearOwed = clearPending_;
    int lo = clearOwed ? clearRect_.y : INT_MAX, hi = clearOwed ? clearRect_.y + clearRect_.h : INT_MIN;
    for (const Command& c : kept_) {
        lo = std::min(lo, c.rowLo);
        hi = std::max(hi, c.rowHi);
    }
    lo = std::max(lo, 0);
    hi = std::min(hi, target_.h);
    const int rows = bandRows_ > 0 ? bandRows_ : std::max(kMinBandRows, kBandBytes / std::max(1, target_.pitch * 4));
    for (int y = lo; y < hi; y += rows) {
        bandY0_ = y;
        bandY1_ = std::min(hi, y + rows);
        // Each band starts from the frame's state as it was kept: the clear still owed.
        clearPending_ = clearOwed;
        for (const Command& c : kept_)
            if (c.rowHi > bandY0_ && c.rowLo < bandY1_) drawKept(c);
        settleClear();
    }
    bandY0_ = 0;
    bandY1_ = INT_MAX;
    clearPending_ = false;
    viewport_ = viewport;
    hiddenFrom_ = hiddenFrom;
    antiAlias_ = antiAlias;
    kept_.clear();
    points_.clear();
    keeping_ = true;
}

// ---- headless rasteriser -------------------------------------------------------------------
// Convex polygons filled by rows through pixel centres, so that the pieces of one shape
// never cover a pixel twice (translucent shapes would show their seams) and touching
// shapes share their edges without gaps.
//
// Every fast path below gives exactly the pixels of the plain per-pixel formula in
// blendPixel: screenshots are compared byte for byte, so speed may not cost a single bit.

namespace {
inline uint32_t blendPixel(uint32_t dst, uint32_t srcRgb, uint32_t a) {
    // a in 0..255; the target stays opaque.
    uint32_t ia = 256 - (a + (a >> 7));
    uint32_t sa = 256 - ia;
    uint32_t rb = (((srcRgb & 0xFF00FFu) * sa + (dst & 0xFF00FFu) * ia) >> 8) & 0xFF00FFu;
    uint32_t g = (((srcRgb & 0x00FF00u) * sa + (dst & 0x00FF00u) * ia) >> 8) & 0x00FF00u;
    return 0xFF000000u | rb | g;
}
inline uint32_t packRgb(SDL_Color c) {
    return (static_cast<uint32_t>(c.r) << 16) | (static_cast<uint32_t>(c.g) << 8) | c.b;
}

#if defined(POLYRUN_EIGHT_LANES)
// blendRun's lanes doubled: each 128-bit half is blendRun's four-pixel pass.
EIGHT_LANES int blendRunEights(uint32_t* p, int n, uint32_t ia, __m128i vS4) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i vIa = _mm256_set1_epi16(static_cast<short>(ia));
    const __m256i vS = _mm256_broadcastsi128_si256(vS4);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
        __m256i lo = _mm256_unpacklo_epi8(d, zero), hi = _mm256_unpackhi_epi8(d, zero);
        lo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(lo, vIa), vS), 8);
        hi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(hi, vIa), vS), 8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + i), _mm256_or_si256(_mm256_packus_epi16(lo, hi), opaque));
    }
    return i;
}
#endif

// One colour over a run of pixels at one alpha. The source side of the blend is the same
// for every pixel, so it is multiplied once; each channel's sum stays below 65536, which
// lets four pixels share one pass of 16-bit lanes.
void blendRun(uint32_t* p, int n, uint32_t rgb, uint32_t a) {
    const uint32_t ia = 256 - (a + (a >> 7)), sa = 256 - ia;
    const uint32_t srb = (rgb & 0xFF00FFu) * sa, sg = (rgb & 0x00FF00u) * sa;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i vIa = _mm_set1_epi16(static_cast<short>(ia));
    const short sb16 = static_cast<short>((rgb & 255u) * sa), sg16 = static_cast<short>(((rgb >> 8) & 255u) * sa),
                sr16 = static_cast<short>(((rgb >> 16) & 255u) * sa);
    const __m128i vS = _mm_setr_epi16(sb16, sg16, sr16, 0, sb16, sg16, sr16, 0);
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
#if defined(POLYRUN_EIGHT_LANES)
    if (gEightLanes) i = blendRunEights(p, n, ia, vS);
#endif
    for (; i + 4 <= n; i += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        __m128i lo = _mm_unpacklo_epi8(d, zero), hi = _mm_unpackhi_epi8(d, zero);
        lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(lo, vIa), vS), 8);
        hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(hi, vIa), vS), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
#endif
    for (; i < n; ++i) {
        const uint32_t d = p[i];
        const uint32_t rb = ((srb + (d & 0xFF00FFu) * ia) >> 8) & 0xFF00FFu;
        const uint32_t g = ((sg + (d & 0x00FF00u) * ia) >> 8) & 0x00FF00u;
        p[i] = 0xFF000000u | rb | g;
    }
}

// An opaque run: the colour stored four pixels at a time (the scalar loop was not
// widened by the compiler and spent most of a sprite's time here).
void fillRun(uint32_t* p, int n, uint32_t argb) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i v = _mm_set1_epi32(static_cast<int>(argb));
    for (; i + 4 <= n; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
#endif
    for (; i < n; ++i) p[i] = argb;
}

#if defined(__SSE2__)
// Four pixels over the target by blendPixel's rule, each at its own alpha (0..255 in the
// 32-bit lanes of `a`); the source channels come in 16-bit lanes, pixels 0-1 in `sLo` and
// 2-3 in `sHi`. A pixel at alpha 0 is left exactly as it was.
inline __m128i blendFour(__m128i d, __m128i sLo, __m128i sHi, __m128i a) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i none = _mm_cmpeq_epi32(a, zero);
    const __m128i ia32 = _mm_sub_epi32(_mm_set1_epi32(256), _mm_add_epi32(a, _mm_srli_epi32(a, 7)));
    // Each pixel's factor into the four 16-bit lanes of its channels.
    const __m128i t = _mm_shufflehi_epi16(_mm_shufflelo_epi16(ia32, _MM_SHUFFLE(2, 2, 0, 0)), _MM_SHUFFLE(2, 2, 0, 0));
    const __m128i iaLo = _mm_unpacklo_epi32(t, t), iaHi = _mm_unpackhi_epi32(t, t);
    const __m128i full = _mm_set1_epi16(256);
    const __m128i saLo = _mm_sub_epi16(full, iaLo), saHi = _mm_sub_epi16(full, iaHi);
    __m128i lo = _mm_unpacklo_epi8(d, zero), hi = _mm_unpackhi_epi8(d, zero);
    lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(lo, iaLo), _mm_mullo_epi16(sLo, saLo)), 8);
    hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(hi, iaHi), _mm_mullo_epi16(sHi, saHi)), 8);
    const __m128i blended = _mm_or_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
    return _mm_or_si128(_mm_and_si128(none, d), _mm_andnot_si128(none, blended));
}
#endif

#if defined(POLYRUN_EIGHT_LANES)
// blendFour over eight pixels: each 128-bit half is blendFour's, pixels 0-1 and 4-5 in
// `sLo`, 2-3 and 6-7 in `sHi`.
EIGHT_LANES inline __m256i blendEight(__m256i d, __m256i sLo, __m256i sHi, __m256i a) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i none = _mm256_cmpeq_epi32(a, zero);
    const __m256i ia32 = _mm256_sub_epi32(_mm256_set1_epi32(256), _mm256_add_epi32(a, _mm256_srli_epi32(a, 7)));
    const __m256i t =
        _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(ia32, _MM_SHUFFLE(2, 2, 0, 0)), _MM_SHUFFLE(2, 2, 0, 0));
    const __m256i iaLo = _mm256_unpacklo_epi32(t, t), iaHi = _mm256_unpackhi_epi32(t, t);
    const __m256i full = _mm256_set1_epi16(256);
    const __m256i saLo = _mm256_sub_epi16(full, iaLo), saHi = _mm256_sub_epi16(full, iaHi);
    __m256i lo = _mm256_unpacklo_epi8(d, zero), hi = _mm256_unpackhi_epi8(d, zero);
    lo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(lo, iaLo), _mm256_mullo_epi16(sLo, saLo)), 8);
    hi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(hi, iaHi), _mm256_mullo_epi16(sHi, saHi)), 8);
    const __m256i blended =
        _mm256_or_si256(_mm256_packus_epi16(lo, hi), _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
    return _mm256_or_si256(_mm256_and_si256(none, d), _mm256_andnot_si256(none, blended));
}
#endif

// Edges that a row centre at `yc` crosses, for rows visited top to bottom: instead of
// testing every edge of a 96-sided circle on each row, only the edges whose span has
// begun and not yet ended are looked at. The set is the same one the full test would
// find, and each crossing is computed with the same expression.
class EdgeSweep {
public:
    EdgeSweep(SoftRaster::Edge* edges, int m, int* active) : e_(edges), m_(m), active_(active) {
        std::sort(e_, e_ + m_, [](const SoftRaster::Edge& a, const SoftRaster::Edge& b) { return a.y0 < b.y0; });
    }
    bool span(float yc, float& xl, float& xr) {
        while (next_ < m_ && e_[next_].y0 <= yc) active_[count_++] = next_++;
        xl = 1e30f;
        xr = -1e30f;
        int kept = 0;
        for (int i = 0; i < count_; ++i) {
            const SoftRaster::Edge& e = e_[active_[i]];
            if (yc >= e.y1) continue;  // ended above this row, and for every row below
            active_[kept++] = active_[i];
            float x = e.x0 + (yc - e.y0) * e.slope;
            xl = std::min(xl, x);
            xr = std::max(xr, x);
        }
        count_ = kept;
        return xl <= xr;
    }

private:
    SoftRaster::Edge* e_;
    int m_;
    int* active_;
    int next_ = 0;
    int count_ = 0;
};
}  // namespace

int SoftRaster::prepareEdges(const Vec2* p, int n, Edge* out) const {
    int m = 0;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        Vec2 a = p[j], b = p[i];
        if (a.y == b.y) continue;  // a flat edge crosses no row centre
        // A point that is not finite gives crossings that are not numbers, and those never
        // won the row's minimum or maximum anyway; leaving them out keeps the sort sound.
        if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) continue;
        if (a.y > b.y) std::swap(a, b);
        out[m++] = Edge{a.y, b.y, a.x, (b.x - a.x) / (b.y - a.y)};
    }
    return m;
}

void SoftRaster::blendSpan(uint32_t* row, int x0, int x1, SDL_Color c) {
    if (x1 <= x0) return;
    if (c.a == 255) {
        fillRun(row + x0, x1 - x0, 0xFF000000u | packRgb(c));
        return;
    }
    blendRun(row + x0, x1 - x0, packRgb(c), c.a);
}

SoftRaster::Clip SoftRaster::clip(bool inBand) const {
    const SDL_Rect& vp = viewport_;
    Clip c{std::max(vp.x, 0), std::max(vp.y, 0), std::min(vp.x + vp.w, target_.w), std::min(vp.y + vp.h, target_.h)};
    if (!texelByTexel_) c.y1 = std::max(c.y0, std::min(c.y1, hiddenFrom_));
    if (!inBand) return c;
    c.y0 = std::max(c.y0, bandY0_);
    c.y1 = std::max(c.y0, std::min(c.y1, bandY1_));
    return c;
}

namespace {
using Clip = SoftRaster::Clip;
inline int firstCentre(float v) { return static_cast<int>(std::ceil(v - 0.5f)); }

// The pixel rows [y0, y1) whose centres an outline of n points covers, inside the clip;
// false when there are none.
inline bool coveredRows(const Vec2* p, int n, const Clip& c, float oy, int& y0, int& y1) {
    float ymin = 1e30f, ymax = -1e30f;
    for (int i = 0; i < n; ++i) {
        ymin = std::min(ymin, p[i].y);
        ymax = std::max(ymax, p[i].y);
    }
    y0 = std::max(c.y0, firstCentre(ymin + oy));
    y1 = std::min(c.y1, firstCentre(ymax + oy));
    return y1 > y0;
}
}  // namespace

void SoftRaster::fillArgb(SDL_Rect r, uint32_t argb) {
    const int x0 = std::max(r.x, 0), x1 = std::min(r.x + r.w, target_.w);
    const int y0 = std::max({r.y, 0, bandY0_}), y1 = std::min({r.y + r.h, target_.h, bandY1_});
    if (x1 <= x0) return;
    for (int y = y0; y < y1; ++y) fillRun(target_.pixels + static_cast<size_t>(y) * target_.pitch + x0, x1 - x0, argb);
}

void SoftRaster::begin() {
    syncSdl();
    settleClear();
}

void SoftRaster::fillRect(SDL_Rect r, SDL_Color color) {
    if (!active()) return;
    drawKeptBands();  // what was kept lies under it
    begin();
    fillArgb(r, 0xFF000000u | packRgb(color));
}

void SoftRaster::clearLater(SDL_Rect r, SDL_Color color) {
    if (!active()) return;
    drawKeptBands();
    begin();
    clearRect_ = r;
    clearArgb_ = 0xFF000000u | packRgb(color);
    clearPending_ = true;
    if (texelByTexel_) settleClear();  // the plain rule clears at once
}

void SoftRaster::settleClear() {
    if (keeping_) {
        drawKeptBands();  // lands the clear with what was kept
        return;
    }
    if (!clearPending_) return;
    clearPending_ = false;
    fillArgb(clearRect_, clearArgb_);
}

void SoftRaster::clearAround(SDL_Rect keep, SDL_Color color) {
    if (!active()) return;
    const int kx0 = std::clamp(keep.x, 0, target_.w), kx1 = std::clamp(keep.x + keep.w, kx0, target_.w);
    const int ky0 = std::clamp(keep.y, 0, target_.h), ky1 = std::clamp(keep.y + keep.h, ky0, target_.h);
    fillRect({0, 0, target_.w, ky0}, color);
    fillRect({0, ky1, target_.w, target_.h - ky1}, color);
    fillRect({0, ky0, kx0, ky1 - ky0}, color);
    fillRect({kx1, ky0, target_.w - kx1, ky1 - ky0}, color);
}

void SoftRaster::fill(const Vec2* p, int n, SDL_Color color) {
    if (keeping_) {
        keep(Command::Fill, p, n, color);
        return;
    }
    if (antiAlias_) {
        coverFill(p, n, color);
        return;
    }
    begin();
    const Clip c = clip();
    const float ox = static_cast<float>(viewport_.x), oy = static_cast<float>(viewport_.y);
    int y0, y1;
    if (!coveredRows(p, n, c, oy, y0, y1)) return;
    EdgeSweep sweep(edges_, prepareEdges(p, n, edges_), active_);
    for (int y = y0; y < y1; ++y) {
        float xl, xr;
        if (!sweep.span(static_cast<float>(y) + 0.5f - oy, xl, xr)) continue;
        int x0 = std::max(c.x0, firstCentre(xl + ox)), x1 = std::min(c.x1, firstCentre(xr + ox));
        blendSpan(target_.pixels + static_cast<size_t>(y) * target_.pitch, x0, x1, color);
    }
}

void SoftRaster::ring(const Vec2* outer, const Vec2* inner, int n, SDL_Color color) {
    if (keeping_) {
        keep(Command::Ring, outer, n, color);  // the inset lies inside the outline's rows
        points_.insert(points_.end(), inner, inner + n);
        return;
    }
    if (antiAlias_) {
        coverRing(outer, inner, n, color);
        return;
    }
    begin();
    const Clip c = clip();
    const float ox = static_cast<float>(viewport_.x), oy = static_cast<float>(viewport_.y);
    int y0, y1;
    if (!coveredRows(outer, n, c, oy, y0, y1)) return;
    EdgeSweep outerSweep(edges_, prepareEdges(outer, n, edges_), active_);
    EdgeSweep innerSweep(innerEdges_, prepareEdges(inner, n, innerEdges_), innerActive_);
    for (int y = y0; y < y1; ++y) {
        float yc = static_cast<float>(y) + 0.5f - oy;
        float xl, xr;
        if (!outerSweep.span(yc, xl, xr)) continue;
        int a0 = std::max(c.x0, firstCentre(xl + ox)), a1 = std::min(c.x1, firstCentre(xr + ox));
        uint32_t* row = target_.pixels + static_cast<size_t>(y) * target_.pitch;
        float il, ir;
        if (innerSweep.span(yc, il, ir)) {
            int b0 = firstCentre(il + ox), b1 = firstCentre(ir + ox);
            blendSpan(row, a0, std::min(a1, b0), color);
            blendSpan(row, std::max(a0, b1), a1, color);
        } else {
            blendSpan(row, a0, a1, color);
        }
    }
}

// ---- smooth edges ----
// A pixel's coverage is clamp(0.5 + d) for the least distance d of its centre to the
// outline's edge lines (inside positive): a one-pixel ramp across each edge, the ramp the
// window's feathered fringe draws. On a row, the pixels whose centres lie at least half a
// pixel inside every line are covered whole and go through the flat span; only those
// between that range and the one where coverage ends are weighed one by one, so a
// shape's inside costs what it cost before. A pixel-aligned rectangle gets exactly its
// pixels, as without smoothing.

namespace {
// The most a corner's half-pixel mitre may reach past the corner; a sharper corner is
// cut there (its tip's coverage is a guess within a few pixels anyway).
constexpr float kMaxReach = 4.0f;

// The active lines of a row, found as EdgeSweep finds edges.
class LineSweep {
public:
    LineSweep(SoftRaster::Line* lines, int m, int* active) : l_(lines), m_(m), active_(active) {
        std::sort(l_, l_ + m_, [](const SoftRaster::Line& a, const SoftRaster::Line& b) { return a.yLo < b.yLo; });
    }
    // The row's lines into `lines` with their offset `k` = b * yc + c; returns their count.
    int row(float yc, const SoftRaster::Line** lines, float* k) {
        while (next_ < m_ && l_[next_].yLo <= yc) active_[count_++] = next_++;
        int kept = 0;
        for (int i = 0; i < count_; ++i) {
            const SoftRaster::Line& l = l_[active_[i]];
            if (yc > l.yHi) continue;  // past it, and so is every row below
            active_[kept] = active_[i];
            lines[kept] = &l;
            k[kept] = l.b * yc + l.c;
            ++kept;
        }
        count_ = kept;
        return kept;
    }

private:
    SoftRaster::Line* l_;
    int m_;
    int* active_;
    int next_ = 0;
    int count_ = 0;
};

// Where a row's coverage ends and where it is whole, in pixel columns [from, to): the
// centres strictly inside every line moved out by half a pixel, and those at least half
// a pixel inside every line. With `foldLevel`, the level lines (a flat top or bottom
// crossing the row) are left out of the whole range and give it a coverage of its own,
// `level`: a row along a flat edge is then one span at that share, not a row of pixels
// weighed one by one.
struct RowRanges {
    int any0, any1, full0, full1;
    uint32_t level;  // 0..255
};

inline int toColumn(float v) { return static_cast<int>(std::clamp(v, -1.0e6f, 1.0e6f)); }

RowRanges rowRanges(const SoftRaster::Line* const* lines, const float* k, int m, float ox, bool foldLevel) {
    float anyL = -1e30f, anyR = 1e30f, fullL = -1e30f, fullR = 1e30f, level = 1.0f;
    bool any = true, full = true;
    for (int i = 0; i < m; ++i) {
        const float a = lines[i]->a;
        if (a > 0.0f) {
            anyL = std::max(anyL, (-0.5f - k[i]) / a);
            fullL = std::max(fullL, (0.5f - k[i]) / a);
        } else if (a < 0.0f) {
            anyR = std::min(anyR, (-0.5f - k[i]) / a);
            fullR = std::min(fullR, (0.5f - k[i]) / a);
        } else {
            any = any && k[i] > -0.5f;
            if (foldLevel)
                level = std::min(level, 0.5f + k[i]);
            else
                full = full && k[i] >= 0.5f;
        }
    }
    RowRanges r{0, 0, 0, 0, 255};
    if (any && anyL < anyR) {
        // centre x + 0.5 - ox > anyL, and < anyR
        r.any0 = toColumn(std::floor(anyL + ox - 0.5f)) + 1;
        r.any1 = toColumn(std::ceil(anyR + ox - 0.5f));
    }
    r.level = level <= 0.0f ? 0u : static_cast<uint32_t>(std::min(level, 1.0f) * 255.0f + 0.5f);
    if (full && fullL <= fullR && r.level > 0) {
        r.full0 = toColumn(std::ceil(fullL + ox - 0.5f));
        r.full1 = toColumn(std::floor(fullR + ox - 0.5f)) + 1;
    }
    if (r.full1 <= r.full0) r.full0 = r.full1 = r.any1;
    return r;
}

// The rows [y0, y1) whose centres lie within the mitres' reach of an outline, inside the
// clip: every line that bounds such a row is active on it.
inline void reachedRows(const Vec2* p, int n, float reach, const Clip& c, float oy, int& y0, int& y1) {
    float ymin = 1e30f, ymax = -1e30f;
    for (int i = 0; i < n; ++i) {
        ymin = std::min(ymin, p[i].y);
        ymax = std::max(ymax, p[i].y);
    }
    y0 = std::max(c.y0, toColumn(std::ceil(ymin - reach + oy - 0.5f)));
    y1 = std::min(c.y1, toColumn(std::floor(ymax + reach + oy - 0.5f)) + 1);
}

// The coverage of a pixel centre, 0..255.
inline uint32_t coverage(const SoftRaster::Line* const* lines, const float* k, int m, float xc) {
    float d = 1.0f;
    for (int i = 0; i < m; ++i) d = std::min(d, 0.5f + lines[i]->a * xc + k[i]);
    return d <= 0.0f ? 0u : static_cast<uint32_t>(std::min(d, 1.0f) * 255.0f + 0.5f);
}

// Orders a row's lines: those facing right (a > 0) first, then the level ones, then those
// facing left; returns how many face right.
inline int sortBySide(const SoftRaster::Line** lines, float* k, int m) {
    auto gather = [&](int from, auto pick) {
        for (int i = from; i < m; ++i)
            if (pick(lines[i]->a)) {
                std::swap(lines[i], lines[from]);
                std::swap(k[i], k[from]);
                ++from;
            }
        return from;
    };
    const int facingRight = gather(0, [](float a) { return a > 0.0f; });
    gather(facingRight, [](float a) { return a == 0.0f; });
    return facingRight;
}

// A pixel at `cover` 0..255 of the colour.
inline void coverPixel(uint32_t& dst, uint32_t rgb, uint32_t alpha, uint32_t cover) {
    const uint32_t a = (alpha * cover + 127) / 255;
    if (a == 255)
        dst = 0xFF000000u | rgb;
    else if (a != 0)
        dst = blendPixel(dst, rgb, a);
}
}  // namespace

int SoftRaster::prepareLines(const Vec2* p, int n, Line* out, float& reach) {
    // The corners' average lies inside a convex outline: it decides which side is in.
    Vec2 mid{0, 0};
    for (int i = 0; i < n; ++i) {
        if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y)) return 0;
        mid = mid + p[i];
    }
    mid = mid * (1.0f / static_cast<float>(n));
    // A corner of inside angle phi moves its half-pixel offset 0.5 / sin(phi / 2) away.
    float leastSin = 1.0f;
    int m = 0;
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const Vec2 e = p[i] - p[j];
        const float len = e.length();
        if (!(len > 1e-6f)) continue;
        Line l{-e.y / len, e.x / len, 0, std::min(p[i].y, p[j].y), std::max(p[i].y, p[j].y)};
        l.c = -(l.a * p[j].x + l.b * p[j].y);
        if (l.a * mid.x + l.b * mid.y + l.c < 0.0f) {
            l.a = -l.a;
            l.b = -l.b;
            l.c = -l.c;
        }
        const Vec2 f = p[(i + 1) % n] - p[i];
        const float flen = f.length();
        if (flen > 1e-6f) {
            // cos of the inside angle between this edge reversed and the next one
            const float cosPhi = -(e.x * f.x + e.y * f.y) / (len * flen);
            leastSin = std::min(leastSin, std::sqrt(std::max(0.0f, 0.5f * (1.0f - cosPhi))));
        }
        out[m++] = l;
    }
    reach = std::min(kMaxReach, 0.5f / std::max(leastSin, 0.125f));
    for (int i = 0; i < m; ++i) {
        out[i].yLo -= reach;
        out[i].yHi += reach;
    }
    return m;
}

void SoftRaster::coverFill(const Vec2* p, int n, SDL_Color color) {
    begin();
    const Clip c = clip();
    const float ox = static_cast<float>(viewport_.x), oy = static_cast<float>(viewport_.y);
    float reach = 0;
    const int m = prepareLines(p, n, lines_, reach);
    if (m < 3) return;
    int y0, y1;
    reachedRows(p, n, reach, c, oy, y0, y1);
    LineSweep sweep(lines_, m, active_);
    const Line* rowLines[kMaxPoints];
    float k[kMaxPoints];
    const uint32_t rgb = packRgb(color);
    for (int y = y0; y < y1; ++y) {
        const int a = sweep.row(static_cast<float>(y) + 0.5f - oy, rowLines, k);
        RowRanges r = rowRanges(rowLines, k, a, ox, true);
        const int s0 = std::max(c.x0, r.any0), s1 = std::min(c.x1, r.any1);
        if (s1 <= s0) continue;
        // Where some pixels are covered whole but for the level lines, every sloping line
        // is at least half a pixel away from them: left of them only the lines facing
        // right (and the level ones) can be nearer, right of them only those facing left
        // (and the level ones). Elsewhere (a sliver, a row through a pointed end) all count.
        int left1 = a, right0 = 0;
        if (r.full0 < r.full1) {
            right0 = sortBySide(rowLines, k, a);
            left1 = right0;
            while (left1 < a && rowLines[left1]->a == 0.0f) ++left1;
        }
        const int f0 = std::clamp(r.full0, s0, s1), f1 = std::clamp(r.full1, f0, s1);
        uint32_t* row = target_.pixels + static_cast<size_t>(y) * target_.pitch;
        for (int x = s0; x < f0; ++x)
            coverPixel(row[x], rgb, color.a, coverage(rowLines, k, left1, static_cast<float>(x) + 0.5f - ox));
        SDL_Color spanColor = color;
        spanColor.a = static_cast<Uint8>((color.a * r.level + 127) / 255);
        if (spanColor.a != 0) blendSpan(row, f0, f1, spanColor);
        for (int x = f1; x < s1; ++x)
            coverPixel(row[x], rgb, color.a,
                       coverage(rowLines + right0, k + right0, a - right0, static_cast<float>(x) + 0.5f - ox));
    }
}

void SoftRaster::coverRing(const Vec2* outer, const Vec2* inner, int n, SDL_Color color) {
    begin();
    const Clip c = clip();
    const float ox = static_cast<float>(viewport_.x), oy = static_cast<float>(viewport_.y);
    float reach = 0, innerReach = 0;
    const int m = prepareLines(outer, n, lines_, reach);
    if (m < 3) return;
    const int mi = prepareLines(inner, n, innerLines_, innerReach);
    int y0, y1;
    reachedRows(outer, n, reach, c, oy, y0, y1);
    LineSweep outerSweep(lines_, m, active_);
    LineSweep innerSweep(innerLines_, mi, innerActive_);
    const Line* rowLines[kMaxPoints];
    const Line* innerRowLines[kMaxPoints];
    float k[kMaxPoints], innerK[kMaxPoints];
    const uint32_t rgb = packRgb(color);
    for (int y = y0; y < y1; ++y) {
        const float yc = static_cast<float>(y) + 0.5f - oy;
        const int a = outerSweep.row(yc, rowLines, k);
        const int ai = mi >= 3 ? innerSweep.row(yc, innerRowLines, innerK) : 0;
        const RowRanges o = rowRanges(rowLines, k, a, ox, false);
        RowRanges h = ai > 0 ? rowRanges(innerRowLines, innerK, ai, ox, false) : RowRanges{0, 0, 0, 0, 255};
        if (h.any1 <= h.any0) h.any0 = h.any1 = o.any1;
        // The hole's whole range is left alone; with none, the cut falls inside its ramp.
        if (h.full1 <= h.full0) h.full0 = h.full1 = h.any0;
        uint32_t* row = target_.pixels + static_cast<size_t>(y) * target_.pitch;
        auto part = [&](int s0, int s1, int f0, int f1) {
            s0 = std::max(s0, c.x0);
            s1 = std::min(s1, c.x1);
            if (s1 <= s0) return;
            f0 = std::clamp(f0, s0, s1);
            f1 = std::clamp(f1, f0, s1);
            auto weigh = [&](int from, int to) {
                for (int x = from; x < to; ++x) {
                    const float xc = static_cast<float>(x) + 0.5f - ox;
                    const uint32_t out = coverage(rowLines, k, a, xc);
                    const uint32_t in = ai > 0 ? coverage(innerRowLines, innerK, ai, xc) : 0u;
                    if (out > in) coverPixel(row[x], rgb, color.a, out - in);
                }
            };
            weigh(s0, f0);
            blendSpan(row, f0, f1, color);
            weigh(f1, s1);
        };
        part(o.any0, h.full0, o.full0, std::min(o.full1, h.any0));
        part(h.full1, o.any1, std::max(o.full0, h.any1), o.full1);
    }
}

namespace {
// Art drawn at about one texel a pixel reads its texture's rows one after another, and a
// row's runs jump over the clear and flat stretches, so the memory's own read-ahead loses
// the thread: the next row is asked for while this one is drawn. Only a hint; the pixels
// do not depend on it.
void prefetchRow(const uint32_t* trow, int w) {
    constexpr int kLine = 64 / sizeof(uint32_t);  // texels a cache line
    for (int x = 0; x < w; x += kLine) __builtin_prefetch(trow + x);
}
}  // namespace

void SoftRaster::textured(const Vec2 p[4], const TexRef& tex, float u0, float v0, float u1, float v1, bool wrap,
                              SDL_Color color) {
    if (!tex.argb || tex.w <= 0 || tex.h <= 0) return;
    if (keeping_) {
        keepTextured(p, tex, u0, v0, u1, v1, wrap, color);
        return;
    }
    syncSdl();
    const Clip c = clip();
    // Over a put-off clear of this viewport, an opaque texture at full alpha writes every
    // pixel it covers opaque, whatever lay under them: only the rows it does not cover
    // whole need the clear.
    const bool overClear = clearPending_ && tex.opaque && color.a == 255 && SDL_RectEquals(&clearRect_, &viewport_);
    if (!overClear) settleClear();
    auto clearRow = [&](int y) {
        if (overClear) fillRun(target_.pixels + static_cast<size_t>(y) * target_.pitch + c.x0, c.x1 - c.x0, clearArgb_);
    };
    const float ox = static_cast<float>(viewport_.x), oy = static_cast<float>(viewport_.y);
    // Pixel to (s, t) in the quad's own 0..1 frame: invert the edge basis.
    const Vec2 e1 = p[1] - p[0], e2 = p[3] - p[0];
    const float det = e1.x * e2.y - e1.y * e2.x;
    if (std::fabs(det) < 1e-6f) return;
    const float inv = 1.0f / det;
    // d(s)/dx, d(s)/dy, d(t)/dx, d(t)/dy
    const float sdx = e2.y * inv, sdy = -e2.x * inv, tdx = -e1.y * inv, tdy = e1.x * inv;
    const float tw = static_cast<float>(tex.w), th = static_cast<float>(tex.h);
    const float du = (u1 - u0) * tw, dv = (v1 - v0) * th;  // texels across the quad
    const int64_t W = static_cast<int64_t>(tex.w) << 16, H = static_cast<int64_t>(tex.h) << 16;
    const bool plain = color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;

    int y0, y1;
    if (!coveredRows(p, 4, c, oy, y0, y1)) {
        // Nothing drawn in this band. Where the picture covers other rows of the view it
        // takes the clear there, and this band's rows (those it leaves unhidden) are
        // cleared as rows it does not cover; else the clear stays owed.
        int vy0, vy1;
        if (overClear && bandY1_ != INT_MAX && coveredRows(p, 4, clip(false), oy, vy0, vy1)) {
            clearPending_ = false;
            if (c.x1 > c.x0)
                for (int y = c.y0; y < c.y1; ++y) clearRow(y);
        }
        return;
    }
    if (overClear) {
        clearPending_ = false;
        if (c.x1 <= c.x0) return;
        for (int y = c.y0; y < y0; ++y) clearRow(y);
        for (int y = y1; y < c.y1; ++y) clearRow(y);
    }
    EdgeSweep sweep(edges_, prepareEdges(p, 4, edges_), active_);
    // A stretched texture repeats each of its rows over several target rows. When a row
    // samples exactly what the row above sampled and that row came out fully opaque (so
    // it did not depend on what lay under it), it is the same pixels: copy them.
    struct {
        int y = -2, ty = 0, x0 = 0, x1 = 0;
        int64_t fu = 0, dfu = 0;
        bool opaque = false;
    } last;
    for (int y = y0; y < y1; ++y) {
        float yc = static_cast<float>(y) + 0.5f - oy;
        float xl, xr;
        if (!sweep.span(yc, xl, xr)) {
            clearRow(y);
            continue;
        }
        int x0 = std::max(c.x0, firstCentre(xl + ox)), x1 = std::min(c.x1, firstCentre(xr + ox));
        if (x0 > c.x0 || x1 < c.x1) clearRow(y);
        if (x1 <= x0) continue;
        float qx = static_cast<float>(x0) + 0.5f - ox - p[0].x, qy = yc - p[0].y;
        float s = qx * sdx + qy * sdy, t = qx * tdx + qy * tdy;
        // Texel position in 16.16 fixed point, stepped along the row.
        int64_t fu = static_cast<int64_t>((u0 * tw + s * du) * 65536.0f);
        int64_t fv = static_cast<int64_t>((v0 * th + t * dv) * 65536.0f);
        int64_t dfu = static_cast<int64_t>(sdx * du * 65536.0f), dfv = static_cast<int64_t>(tdx * dv * 65536.0f);
        if (wrap) {
            fu %= W;
            if (fu < 0) fu += W;
            fv %= H;
            if (fv < 0) fv += H;
            dfu %= W;  // a step of more than one repeat lands on the same texel anyway
            dfv %= H;
        }
        uint32_t* row = target_.pixels + static_cast<size_t>(y) * target_.pitch;
        if (dfv != 0) {
            texturedSpan(row, x0, x1, tex, fu, fv, dfu, dfv, W, H, wrap, plain, color);
            last.y = -2;
            continue;
        }
        int ty = static_cast<int>(fv >> 16);
        if (!wrap) ty = std::clamp(ty, 0, tex.h - 1);
        if (!texelByTexel_ && ty + 1 < tex.h && y + 1 < y1)
            prefetchRow(tex.argb + static_cast<size_t>(ty + 1) * static_cast<size_t>(tex.w), tex.w);
        if (last.opaque && last.y == y - 1 && last.ty == ty && last.fu == fu && last.dfu == dfu && last.x0 == x0 &&
            last.x1 == x1) {
            std::copy(row - target_.pitch + x0, row - target_.pitch + x1, row + x0);
        } else {
            last.opaque = texturedRow(row, x0, x1, tex, ty, fu, dfu, W, wrap, plain, color);
            last.ty = ty;
            last.fu = fu;
            last.dfu = dfu;
            last.x0 = x0;
            last.x1 = x1;
        }
        last.y = y;
    }
}

namespace {
// A texel as drawn: tinted unless the colour is plain white, then over the target.
// `opaque` loses its bit as soon as one pixel was blended or left alone.
template <bool Plain>
inline void putTexel(uint32_t& dst, uint32_t texel, uint32_t cr, uint32_t cg, uint32_t cb, uint32_t ca,
                     uint32_t& opaque) {
    uint32_t a = texel >> 24;
    uint32_t rgb = texel & 0xFFFFFFu;
    if constexpr (!Plain) {
        uint32_t r = (((rgb >> 16) & 255) * cr) >> 8, g = (((rgb >> 8) & 255) * cg) >> 8, b = ((rgb & 255) * cb) >> 8;
        rgb = (r << 16) | (g << 8) | b;
        a = (a * ca) >> 8;
    }
    opaque &= a;
    if (a == 255)
        dst = 0xFF000000u | rgb;
    else if (a != 0)
        dst = blendPixel(dst, rgb, a);
}

template <bool Plain>
bool rowOf(uint32_t* row, int x0, int x1, const uint32_t* trow, int tw, int64_t fu, int64_t dfu, int64_t W, bool wrap,
           uint32_t cr, uint32_t cg, uint32_t cb, uint32_t ca) {
    uint32_t opaque = 255;
    if (wrap) {
        // fu in [0, W) and |dfu| < W: one correction per step at most.
        if (dfu >= 0) {
            for (int x = x0; x < x1; ++x) {
                putTexel<Plain>(row[x], trow[fu >> 16], cr, cg, cb, ca, opaque);
                fu += dfu;
                if (fu >= W) fu -= W;
            }
        } else {
            for (int x = x0; x < x1; ++x) {
                putTexel<Plain>(row[x], trow[fu >> 16], cr, cg, cb, ca, opaque);
                fu += dfu;
                if (fu < 0) fu += W;
            }
        }
    } else {
        for (int x = x0; x < x1; ++x) {
            putTexel<Plain>(row[x], trow[std::clamp(static_cast<int>(fu >> 16), 0, tw - 1)], cr, cg, cb, ca, opaque);
            fu += dfu;
        }
    }
    return opaque == 255;
}

// ---- rows through their runs ----
// The same pixels as rowOf, found with less work: a clear run is skipped, a solid run is
// one flat span, an opaque run under a plain colour is a copy of its texels, and the rest
// blends four pixels at a time with each pixel's own alpha.

struct Tint {
    uint32_t r, g, b, a;  // channel + 1, so that 255 keeps a texel as it is
};

// How a run of pixels steps through its texture row: every position already inside the
// row, positions clamped to the row's ends, or positions wrapped round it.
enum class Step { Free, Clamp, Wrap };

template <Step S>
inline int columnOf(int64_t fu, int tw) {
    if constexpr (S == Step::Clamp)
        return std::clamp(static_cast<int>(fu >> 16), 0, tw - 1);
    else
        return static_cast<int>(fu >> 16);  // the caller keeps fu in [0, W)
}

// The texel under the next pixel, stepping along the row as rowOf does.
template <Step S>
inline uint32_t stepTexel(const uint32_t* trow, int tw, int64_t& fu, int64_t dfu, int64_t W) {
    const uint32_t t = trow[columnOf<S>(fu, tw)];
    fu += dfu;
    if constexpr (S == Step::Wrap) {
        if (fu >= W)
            fu -= W;
        else if (fu < 0)
            fu += W;
    }
    return t;
}

#if defined(POLYRUN_EIGHT_LANES)
// The first pixels of mixedRun for positions inside the row and a forward step of less
// than two texels, eight at a time; returns how many it drew, fu moved on past them and
// the alphas drawn ANDed into `opaque`.
template <bool Plain>
EIGHT_LANES int mixedEights(uint32_t* dst, int n, const uint32_t* trow, int64_t& fu, int64_t dfu, Tint c,
                            uint32_t& opaque) {
    const __m256i zero = _mm256_setzero_si256();
    const short b = static_cast<short>(c.b), g = static_cast<short>(c.g), r = static_cast<short>(c.r),
                a = static_cast<short>(c.a);
    const __m256i tint = _mm256_setr_epi16(b, g, r, a, b, g, r, a, b, g, r, a, b, g, r, a);
    const __m256i full = _mm256_set1_epi32(255);
    __m256i alphas = full;
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s;
        // Each step moves on by the same whole texels give or take one, so seven steps of
        // seven texels read eight neighbours.
        if (((fu + 7 * dfu) >> 16) - (fu >> 16) == 7) {
            s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(trow + (fu >> 16)));
            fu += 8 * dfu;
        } else {
            alignas(32) uint32_t t[8];
            for (uint32_t& texel : t) {
                texel = trow[fu >> 16];
                fu += dfu;
            }
            s = _mm256_load_si256(reinterpret_cast<const __m256i*>(t));
        }
        __m256i sLo = _mm256_unpacklo_epi8(s, zero), sHi = _mm256_unpackhi_epi8(s, zero);
        if constexpr (!Plain) {
            sLo = _mm256_srli_epi16(_mm256_mullo_epi16(sLo, tint), 8);
            sHi = _mm256_srli_epi16(_mm256_mullo_epi16(sHi, tint), 8);
            s = _mm256_packus_epi16(sLo, sHi);
        }
        const __m256i alpha = _mm256_srli_epi32(s, 24);
        alphas = _mm256_and_si256(alphas, alpha);
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero)) == -1) continue;  // eight clear texels
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, full)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), blendEight(d, sLo, sHi, alpha));
    }
    alignas(32) uint32_t lanes[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), alphas);
    for (uint32_t l : lanes) opaque &= l;
    return i;
}
#endif

// n pixels of any texels; returns the AND of the alphas drawn (255: all came out opaque).
template <bool Plain, Step S>
uint32_t mixedRun(uint32_t* dst, int n, const uint32_t* trow, int tw, int64_t fu, int64_t dfu, int64_t W, Tint c) {
    uint32_t opaque = 255;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // Lanes in memory order of an ARGB pixel: blue, green, red, alpha.
    const __m128i tint = _mm_setr_epi16(static_cast<short>(c.b), static_cast<short>(c.g), static_cast<short>(c.r),
                                        static_cast<short>(c.a), static_cast<short>(c.b), static_cast<short>(c.g),
                                        static_cast<short>(c.r), static_cast<short>(c.a));
    __m128i alphas = _mm_set1_epi32(255);
    // A step of less than two texels that moves four pixels on by exactly four texels
    // read four neighbours: one load instead of four.
    const bool mayRunOn = S == Step::Free && dfu > 0 && dfu < (int64_t{2} << 16);
    const __m128i full = _mm_set1_epi32(255);
#if defined(POLYRUN_EIGHT_LANES)
    if (mayRunOn && gEightLanes) i = mixedEights<Plain>(dst, n, trow, fu, dfu, c, opaque);
#endif
    for (; i + 4 <= n; i += 4) {
        __m128i s;
        if (mayRunOn && ((fu + 3 * dfu) >> 16) - (fu >> 16) == 3) {
            s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(trow + (fu >> 16)));
            fu += 4 * dfu;
        } else {
            const uint32_t t0 = stepTexel<S>(trow, tw, fu, dfu, W), t1 = stepTexel<S>(trow, tw, fu, dfu, W);
            const uint32_t t2 = stepTexel<S>(trow, tw, fu, dfu, W), t3 = stepTexel<S>(trow, tw, fu, dfu, W);
            s = _mm_setr_epi32(static_cast<int>(t0), static_cast<int>(t1), static_cast<int>(t2), static_cast<int>(t3));
        }
        __m128i sLo = _mm_unpacklo_epi8(s, zero), sHi = _mm_unpackhi_epi8(s, zero);
        if constexpr (!Plain) {
            // channel * (tint + 1) >> 8, alpha included, as putTexel tints
            sLo = _mm_srli_epi16(_mm_mullo_epi16(sLo, tint), 8);
            sHi = _mm_srli_epi16(_mm_mullo_epi16(sHi, tint), 8);
            s = _mm_packus_epi16(sLo, sHi);
        }
        const __m128i a = _mm_srli_epi32(s, 24);
        alphas = _mm_and_si128(alphas, a);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) continue;  // four clear texels
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, full)) == 0xFFFF) {
            // Four opaque texels replace what was there: the blend at 255 gives them as
            // they are.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), blendFour(d, sLo, sHi, a));
    }
    alignas(16) uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), alphas);
    opaque &= lanes[0] & lanes[1] & lanes[2] & lanes[3];
#endif
    for (; i < n; ++i) putTexel<Plain>(dst[i], stepTexel<S>(trow, tw, fu, dfu, W), c.r, c.g, c.b, c.a, opaque);
    return opaque;
}

// n opaque texels copied as they are, from texel position fu stepping by dfu, every
// position inside the row. Where the step is one texel give or take a little (art painted
// at the view's size, drawn a hair larger or smaller), the pixels come in long stretches
// of neighbouring texels: each stretch is one copy.
void copyTexels(uint32_t* dst, int n, const uint32_t* trow, int64_t fu, int64_t dfu) {
    constexpr int64_t kOne = int64_t{1} << 16;
    const int64_t off = dfu - kOne, dev = off < 0 ? -off : off;
    if (dev * 16 > kOne) {
        // Stretches shorter than about 16 pixels: texel by texel is quicker.
        for (int i = 0; i < n; ++i, fu += dfu) dst[i] = trow[fu >> 16];
        return;
    }
    for (int i = 0; i < n;) {
        const int64_t frac = fu & (kOne - 1);
        // The pixels whose texel stays the next one along: while the fraction neither
        // passes one texel (a longer step) nor falls below zero (a shorter one).
        int64_t stretch = n - i;
        if (off > 0)
            stretch = std::min(stretch, (kOne - 1 - frac) / off + 1);
        else if (off < 0)
            stretch = std::min(stretch, frac / dev + 1);
        const int m = static_cast<int>(stretch);
        std::memcpy(dst + i, trow + (fu >> 16), static_cast<size_t>(m) * sizeof(uint32_t));
        i += m;
        fu += m * dfu;
    }
}

// A row of an opaque texture under a plain colour: its texels as they are, copied in
// stretches between the row's ends (a wrapped row starts again at its first texel, a
// clamped one repeats its end texels beyond them). dfu > 0.
void opaqueRow(uint32_t* dst, int n, const uint32_t* trow, int tw, int64_t fu, int64_t dfu, int64_t W, bool wrap) {
    int i = 0;
    if (!wrap && fu < 0) {
        const int lead = static_cast<int>(std::min<int64_t>(n, (-fu + dfu - 1) / dfu));
        fillRun(dst, lead, trow[0]);
        i = lead;
        fu += lead * dfu;
    }
    while (i < n) {
        if (fu >= W) {
            if (!wrap) {
                fillRun(dst + i, n - i, trow[tw - 1]);
                return;
            }
            fu -= W;  // the caller keeps dfu < W
        }
        const int m = static_cast<int>(std::min<int64_t>(n - i, (W - fu + dfu - 1) / dfu));
        copyTexels(dst + i, m, trow, fu, dfu);
        i += m;
        fu += m * dfu;
    }
}

// ceil(num / den) for num > 0 and den > 0, through a multiplication by 1 / den made once
// per row and corrected to the exact quotient (a division per run was a fifth of a
// backdrop's time).
inline int64_t ceilDiv(int64_t num, int64_t den, double invDen) {
    int64_t q = static_cast<int64_t>(static_cast<double>(num) * invDen);
    while (q * den < num) ++q;
    while (q > 1 && (q - 1) * den >= num) --q;
    return q;
}

template <bool Plain, bool Wrap>
bool runRow(uint32_t* row, int x0, int x1, const TexRef& tex, int ty, int64_t fu, int64_t dfu, int64_t W, Tint c) {
    const int tw = tex.w;
    const uint32_t* trow = tex.argb + static_cast<size_t>(ty) * static_cast<size_t>(tw);
    const TexRun* runs = tex.runs + tex.rowStart[ty];
    const TexRun* runsEnd = tex.runs + tex.rowStart[ty + 1];
    // Squeezed so far that a short run covers a pixel or two: its divisions cost more
    // than they save, so the whole row goes texel by texel.
    const int64_t step = dfu < 0 ? -dfu : dfu;
    const bool squeezed = step > (static_cast<int64_t>(kMinRunTexels / 2) << 16);
    const double invStep = step > 0 ? 1.0 / static_cast<double>(step) : 0.0;
    uint32_t opaque = 255;
    // The run under the pixel: searched for once, then walked to, since the next pixel's
    // texel lies in a neighbouring run unless the row wrapped round.
    const TexRun* run = nullptr;
    for (int x = x0; x < x1;) {
        const int rest = x1 - x;
        int n = rest;
        TexRun::Kind kind = TexRun::Mixed;
        uint32_t solid = 0;
        if (!squeezed) {
            const int col = columnOf<Wrap ? Step::Wrap : Step::Clamp>(fu, tw);
            if (!run) {
                run = std::upper_bound(runs, runsEnd, col, [](int c, const TexRun& r) { return c < r.end; });
            } else {
                while (run->end <= col) ++run;  // the last run ends at tw, past every column
                while (run != runs && run[-1].end > col) --run;
            }
            const int begin = run == runs ? 0 : run[-1].end;
            // The pixels whose texel still lies in this run; a clamped row's first and last
            // runs reach on past its ends.
            int64_t inRun = rest;
            if (dfu > 0 && (Wrap || run->end < tw))
                inRun = ceilDiv((static_cast<int64_t>(run->end) << 16) - fu, dfu, invStep);
            else if (dfu < 0 && (Wrap || begin > 0))
                inRun = ceilDiv(fu - (static_cast<int64_t>(begin) << 16) + 1, step, invStep);
            n = static_cast<int>(std::min<int64_t>(inRun, rest));
            kind = run->kind;
            solid = run->texel;
        }
        uint32_t* dst = row + x;
        switch (kind) {
            case TexRun::Clear:
                opaque = 0;
                break;
            case TexRun::Solid: {
                uint32_t a = solid >> 24, rgb = solid & 0xFFFFFFu;
                if constexpr (!Plain) {
                    rgb = (((((rgb >> 16) & 255) * c.r) >> 8) << 16) | (((((rgb >> 8) & 255) * c.g) >> 8) << 8) |
                          (((rgb & 255) * c.b) >> 8);
                    a = (a * c.a) >> 8;
                }
                opaque &= a;
                if (a == 255)
                    fillRun(dst, n, 0xFF000000u | rgb);
                else if (a != 0)
                    blendRun(dst, n, rgb, a);
                break;
            }
            case TexRun::Opaque:
            case TexRun::Mixed: {
                // Inside a run no step wraps (a run ends at the row's end at the latest), and
                // only a clamped row's first and last runs reach past its ends.
                const int64_t lastFu = fu + static_cast<int64_t>(n - 1) * dfu;
                const bool inside = !squeezed && (Wrap || (fu >= 0 && fu < W && lastFu >= 0 && lastFu < W));
                if (Plain && kind == TexRun::Opaque && inside && dfu > 0) {
                    copyTexels(dst, n, trow, fu, dfu);
                } else if (Plain && kind == TexRun::Opaque && inside) {
                    int64_t f = fu;
                    for (int i = 0; i < n; ++i) dst[i] = stepTexel<Step::Free>(trow, tw, f, dfu, W);
                } else if (inside) {
                    opaque &= mixedRun<Plain, Step::Free>(dst, n, trow, tw, fu, dfu, W, c);
                } else {
                    opaque &= mixedRun<Plain, Wrap ? Step::Wrap : Step::Clamp>(dst, n, trow, tw, fu, dfu, W, c);
                }
                break;
            }
        }
        x += n;
        if (x < x1) {
            fu += static_cast<int64_t>(n) * dfu;
            if constexpr (Wrap) {
                // Inside a run no step wraps (a run ends at the row's end at the latest), so
                // the n steps wrap once at most, on the last.
                if (fu >= W) {
                    fu -= W;
                    run = nullptr;
                } else if (fu < 0) {
                    fu += W;
                    run = nullptr;
                }
            }
        }
    }
    return opaque == 255;
}
}  // namespace

bool SoftRaster::texturedRow(uint32_t* row, int x0, int x1, const TexRef& tex, int ty, int64_t fu, int64_t dfu,
                             int64_t W, bool wrap, bool plain, SDL_Color color) {
    const uint32_t cr = color.r + 1u, cg = color.g + 1u, cb = color.b + 1u, ca = color.a + 1u;
    if (texelByTexel_ || !tex.runs) {
        const uint32_t* trow = tex.argb + static_cast<size_t>(ty) * static_cast<size_t>(tex.w);
        return plain ? rowOf<true>(row, x0, x1, trow, tex.w, fu, dfu, W, wrap, cr, cg, cb, ca)
                     : rowOf<false>(row, x0, x1, trow, tex.w, fu, dfu, W, wrap, cr, cg, cb, ca);
    }
    // A row opaque in every texel (all of an opaque texture's, the land's rows below its
    // crest) is its texels copied, without walking its runs.
    if (plain && (tex.opaque || ty >= tex.opaqueFrom) && dfu > 0) {
        opaqueRow(row + x0, x1 - x0, tex.argb + static_cast<size_t>(ty) * static_cast<size_t>(tex.w), tex.w, fu,
                  dfu, W, wrap);
        return true;
    }
    const Tint c{cr, cg, cb, ca};
    if (plain)
        return wrap ? runRow<true, true>(row, x0, x1, tex, ty, fu, dfu, W, c)
                    : runRow<true, false>(row, x0, x1, tex, ty, fu, dfu, W, c);
    return wrap ? runRow<false, true>(row, x0, x1, tex, ty, fu, dfu, W, c)
                : runRow<false, false>(row, x0, x1, tex, ty, fu, dfu, W, c);
}

namespace {
// Turned quads: both texture coordinates move along the row.
template <bool Plain, bool Wrap>
void turnedRow(uint32_t* row, int x0, int x1, const TexRef& tex, int64_t fu, int64_t fv, int64_t dfu, int64_t dfv,
               int64_t W, int64_t H, uint32_t cr, uint32_t cg, uint32_t cb, uint32_t ca) {
    uint32_t opaque = 255;
    const size_t tw = static_cast<size_t>(tex.w);
    for (int x = x0; x < x1; ++x) {
        int tx, ty;
        if constexpr (Wrap) {
            tx = static_cast<int>(fu >> 16);
            ty = static_cast<int>(fv >> 16);
        } else {
            tx = std::clamp(static_cast<int>(fu >> 16), 0, tex.w - 1);
            ty = std::clamp(static_cast<int>(fv >> 16), 0, tex.h - 1);
        }
        putTexel<Plain>(row[x], tex.argb[static_cast<size_t>(ty) * tw + static_cast<size_t>(tx)], cr, cg, cb, ca,
                        opaque);
        fu += dfu;
        fv += dfv;
        if constexpr (Wrap) {
            if (fu >= W) fu -= W;
            if (fu < 0) fu += W;
            if (fv >= H) fv -= H;
            if (fv < 0) fv += H;
        }
    }
}
}  // namespace

void SoftRaster::texturedSpan(uint32_t* row, int x0, int x1, const TexRef& tex, int64_t fu, int64_t fv, int64_t dfu,
                              int64_t dfv, int64_t W, int64_t H, bool wrap, bool plain, SDL_Color color) {
    const uint32_t cr = color.r + 1u, cg = color.g + 1u, cb = color.b + 1u, ca = color.a + 1u;
    if (plain) {
        if (wrap)
            turnedRow<true, true>(row, x0, x1, tex, fu, fv, dfu, dfv, W, H, cr, cg, cb, ca);
        else
            turnedRow<true, false>(row, x0, x1, tex, fu, fv, dfu, dfv, W, H, cr, cg, cb, ca);
    } else {
        if (wrap)
            turnedRow<false, true>(row, x0, x1, tex, fu, fv, dfu, dfv, W, H, cr, cg, cb, ca);
        else
            turnedRow<false, false>(row, x0, x1, tex, fu, fv, dfu, dfv, W, H, cr, cg, cb, ca);
    }
}

void SoftRaster::blitText(const SDL_Surface* text, int x, int y, SDL_Color color) {
    if (!active() || !text || text->format->format != SDL_PIXELFORMAT_ARGB8888 || color.a == 0) return;
    drawKeptBands();
    begin();
    const int sx0 = std::max(0, -x), sy0 = std::max(0, -y);
    const int sx1 = std::min(text->w, target_.w - x), sy1 = std::min(text->h, target_.h - y);
    if (sx1 <= sx0 || sy1 <= sy0) return;
    const uint32_t rgb = packRgb(color);
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i colourA = _mm_set1_epi32(color.a);
    const __m128i one = _mm_set1_epi32(1);
    const __m128i src16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(rgb)), zero);
#endif
    for (int sy = sy0; sy < sy1; ++sy) {
        const uint32_t* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(text->pixels) + sy * text->pitch);
        uint32_t* row = target_.pixels + static_cast<size_t>(y + sy) * target_.pitch + x;
        int sx = sx0;
#if defined(__SSE2__)
        // Four pixels at a time, each with its own alpha.
        for (; sx + 4 <= sx1; sx += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + sx));
            __m128i a = _mm_srli_epi32(s, 24);
            const __m128i clear = _mm_cmpeq_epi32(a, zero);
            if (_mm_movemask_epi8(clear) == 0xFFFF) continue;  // most of a label's box is empty
            // coverage * colour alpha / 255, exactly, as (p + 1 + (p >> 8)) >> 8
            __m128i prod = _mm_mullo_epi16(a, colourA);
            a = _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(prod, one), _mm_srli_epi32(prod, 8)), 8);
            // Faint coverage can round to nothing; such pixels are left as they were.
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + sx));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + sx), blendFour(d, src16, src16, a));
        }
#endif
        for (; sx < sx1; ++sx) {
            uint32_t a = (src[sx] >> 24) * color.a / 255;
            if (a == 255)
                row[sx] = 0xFF000000u | rgb;
            else if (a != 0)
                row[sx] = blendPixel(row[sx], rgb, a);
        }
    }
}

}  // namespace eng::render
