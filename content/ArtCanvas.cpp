// Painting primitives of the stages' art.
#include "content/ArtCanvas.h"

#include <algorithm>
#include <cmath>

#include "content/WorldLayout.h"
#include "engine/render/Screen.h"

namespace content::art {

namespace {
// Texels hold red in the top byte, then green, blue and alpha, so shifts 24, 16, 8 and 0 pick them
// in that order; the result runs from 0 to 1.
inline float unpack(uint32_t p, int shift) { return static_cast<float>((p >> shift) & 255u) * (1.0f / 255.0f); }
}  // namespace

float pixelsPerUnit() {
    // The camera keeps a centred 16:9 view: its height is the screen's, or less on a
    // screen narrower than 16:9.
    const float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
    // 3200 x 1440 keeps 1440, as its width would allow 1800; 1000 x 1000 gives 562.5.
    const float viewH = std::min(h, w * 9.0f / 16.0f);
    // The floor of 16 keeps the scale usable when the screen is tiny or has no size.
    return std::max(16.0f, viewH / (2.0f * layout::kCameraHalfHeight));
}

// Rounded up, so the texels are never a fraction short of the world length.
int texelsFor(float worldUnits) { return static_cast<int>(std::ceil(worldUnits * pixelsPerUnit())); }

// Alpha is mixed too, and t is not clamped here: outside 0 to 1 it runs past the two colours.
eng::Color mix(eng::Color a, eng::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
eng::Color scaled(eng::Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }

// Alpha is only a switch: anything above 0 starts the canvas opaque black, else fully transparent.
// Both sides are at least 1, so wrapping by w_ never divides by zero.
Canvas::Canvas(int width, int height, float alpha)
    : w_(std::max(1, width)), h_(std::max(1, height)),
      px_(static_cast<size_t>(w_) * static_cast<size_t>(h_), alpha > 0.0f ? 0x000000FFu : 0u) {}

// Columns wrap, so a shape crossing one side comes in at the other and the picture tiles across;
// rows outside the canvas are dropped.
void Canvas::blend(int x, int y, eng::Color c, float a) {
    if (y < 0 || y >= h_) return;
    x %= w_;
    // The remainder of a negative x is negative: -1 on a width of 1920 becomes 1919.
    if (x < 0) x += w_;
    blendTexel(px_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)], c, a);
}

void Canvas::blendTexel(uint32_t& p, eng::Color c, float a) {
    a = std::clamp(a, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    if (a >= 1.0f) {
        p = eng::TextureLibrary::pack({c.r, c.g, c.b, 1.0f});
        return;
    }
    const float da = unpack(p, 0), keep = da * (1.0f - a), out = a + keep;
    if (out <= 0.0f) return;
    const float inv = 1.0f / out;
    p = eng::TextureLibrary::pack({(c.r * a + unpack(p, 24) * keep) * inv, (c.g * a + unpack(p, 16) * keep) * inv,
                                   (c.b * a + unpack(p, 8) * keep) * inv, out});
}

void Canvas::fillRow(int y, eng::Color c) {
    if (y < 0 || y >= h_) return;
    const uint32_t v = eng::TextureLibrary::pack({c.r, c.g, c.b, 1.0f});
    std::fill_n(px_.begin() + static_cast<long>(y) * w_, w_, v);
}

// Strength per row, eased up from `from` to `peak` and down again to `to`. With 0, 100, 200 and
// strength 0.8, row 25 has t 0.25 and gets 0.125, row 100 the full 0.8.
Haze hazeBand(int height, float from, float peak, float to, eng::Color colour, float strength) {
    Haze h{colour, std::vector<float>(static_cast<size_t>(std::max(0, height)), 0.0f)};
    for (int y = std::max(0, static_cast<int>(from)); y < std::min(height, static_cast<int>(to)); ++y) {
        const float t = std::clamp(y < peak ? (y - from) / (peak - from) : 1.0f - (y - peak) / (to - peak), 0.0f, 1.0f);
        h.rows[static_cast<size_t>(y)] = strength * t * t * (3.0f - 2.0f * t);
    }
    return h;
}

void Canvas::column(int x, float crest, int bottom, eng::Color top, eng::Color low, float alpha, const Haze* haze) {
    bottom = std::min(bottom, h_);
    const int first = std::max(0, static_cast<int>(std::floor(crest)));
    // At least 1, so a crest at or below the bottom does not divide by zero.
    const float span = std::max(1.0f, static_cast<float>(bottom) - crest);
    // One column: wrapped once, then straight down it.
    x %= w_;
    if (x < 0) x += w_;
    uint32_t* texel = px_.data() + static_cast<size_t>(x);
    for (int y = first; y < bottom; ++y) {
        // The crest's own texel is covered in part, which smooths the skyline: a crest of 10.25
        // gives row 10 a cover of 0.75 and row 11 full cover.
        const float cover = std::clamp(static_cast<float>(y + 1) - crest, 0.0f, 1.0f);
        eng::Color c = mix(top, low, std::clamp((static_cast<float>(y) - crest) / span, 0.0f, 1.0f));
        if (haze) c = mix(c, haze->colour, haze->at(y));
        blendTexel(texel[static_cast<size_t>(y) * static_cast<size_t>(w_)], c, cover * alpha);
    }
}

void Canvas::veil(const Haze& haze) {
    for (int y = 0; y < h_; ++y)
        if (const float a = haze.at(y); a > 0.0f) {
            uint32_t* row = px_.data() + static_cast<size_t>(y) * static_cast<size_t>(w_);
            for (int x = 0; x < w_; ++x) blendTexel(row[x], haze.colour, a);
        }
}

void Canvas::sun(float cx, float cy, float r, eng::Color c, float glowRadii, float glowStrength) {
    // The glow has its full strength inside the radius as well, so the disc is painted after it to
    // lie on top.
    glow(cx, cy, r, c, glowRadii, glowStrength);
    disc(cx, cy, r, c);
}

void Canvas::glow(float cx, float cy, float r, eng::Color c, float glowRadii, float glowStrength) {
    // The glow reaches out until it is under a texel's step, so no edge of it shows.
    const float reach = r * (1.0f + glowRadii * std::log(std::max(1.0f, glowStrength * 512.0f)));
    // At this reach the falloff has brought the strength down to 1/512, less than half of one
    // 8-bit step.
    const int y0 = static_cast<int>(cy - reach), y1 = static_cast<int>(cy + reach);
    const int x0 = static_cast<int>(cx - reach), x1 = static_cast<int>(cx + reach);
    for (int y = std::max(0, y0); y <= std::min(h_ - 1, y1); ++y)
        for (int x = x0; x <= x1; ++x) {
            // Distances are taken from the texel's centre, hence the half.
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy, d = std::sqrt(dx * dx + dy * dy);
            blend(x, y, c, glowStrength * std::exp(-std::max(0.0f, d - r) / (r * glowRadii)));
        }
}

// Bilinear enlargement that replaces the whole canvas: it wraps across, so the result still tiles,
// but holds the edge rows at top and bottom. The small picture's alpha is dropped and every texel
// comes out opaque.
void Canvas::enlarge(const Canvas& small) {
    const int sw = small.w_, sh = small.h_;
    std::vector<float> row(static_cast<size_t>(sw) * 3);
    const float fx = static_cast<float>(sw) / w_, fy = static_cast<float>(sh) / h_;
    // Every row samples the same columns: the two coarse texels and the weight of each
    // column are found once for the whole picture.
    struct Sample {
        // Offsets into the mixed row, which has three floats per coarse texel.
        int c0, c1;
        float s;
    };
    std::vector<Sample> columns(static_cast<size_t>(w_));
    for (int x = 0; x < w_; ++x) {
        // Lines up texel centres. From 4 columns to 8, x 0 gives -0.25, wrapped to 3.75: columns 3
        // and 0, with weight 0.75 on column 0.
        float u = (x + 0.5f) * fx - 0.5f;
        if (u < 0) u += sw;
        // The remainder also catches a tiny negative u that rounds to exactly sw when wrapped.
        const int c0 = static_cast<int>(u) % sw;
        columns[static_cast<size_t>(x)] = {c0 * 3, ((c0 + 1) % sw) * 3, u - std::floor(u)};
    }
    for (int y = 0; y < h_; ++y) {
        // The two coarse rows around this one, mixed once for the whole row.
        const float v = std::clamp((y + 0.5f) * fy - 0.5f, 0.0f, static_cast<float>(sh - 1));
        const int r0 = static_cast<int>(v), r1 = std::min(sh - 1, r0 + 1);
        const float t = v - r0;
        for (int x = 0; x < sw; ++x) {
            const uint32_t a = small.px_[static_cast<size_t>(r0) * sw + x], b = small.px_[static_cast<size_t>(r1) * sw + x];
            for (int k = 0; k < 3; ++k)
                row[static_cast<size_t>(x) * 3 + k] = unpack(a, 24 - 8 * k) * (1.0f - t) + unpack(b, 24 - 8 * k) * t;
        }
        uint32_t* out = &px_[static_cast<size_t>(y) * w_];
        for (int x = 0; x < w_; ++x) {
            const Sample& c = columns[static_cast<size_t>(x)];
            const float* p0 = &row[static_cast<size_t>(c.c0)];
            const float* p1 = &row[static_cast<size_t>(c.c1)];
            const float s = c.s;
            // Adding 0.5 rounds to the nearest step instead of cutting down.
            auto ch = [&](int k) { return static_cast<uint32_t>((p0[k] + (p1[k] - p0[k]) * s) * 255.0f + 0.5f); };
            out[x] = ch(0) << 24 | ch(1) << 16 | ch(2) << 8 | 255u;
        }
    }
}

// Each texel is weighted by the area the block covers. From x 2.25 to 4.5, columns 2, 3 and 4 get
// 0.75, 1 and 0.5, multiplied by the row's share.
void Canvas::block(float x0, float y0, float x1, float y1, eng::Color c, float a) {
    for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y) {
        const float cy = std::min(y1, y + 1.0f) - std::max(y0, static_cast<float>(y));
        for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x) {
            const float cx = std::min(x1, x + 1.0f) - std::max(x0, static_cast<float>(x));
            blend(x, y, c, a * cx * cy);
        }
    }
}

void Canvas::disc(float cx, float cy, float r, eng::Color c, float a) {
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
        for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            // The edge fades over one texel: half cover at distance r, none from r + 0.5 outwards.
            blend(x, y, c, a * std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f));
        }
}

// Callable only on an rvalue, because the pixels are moved out and the canvas is spent afterwards.
eng::TextureData Canvas::finish(std::string name) && {
    eng::TextureData d;
    d.name = std::move(name);
    d.width = w_;
    d.height = h_;
    d.pixels = std::move(px_);
    return d;
}

}  // namespace content::art
