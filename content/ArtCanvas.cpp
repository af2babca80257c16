// Painting primitives of the stages' art.
#include "content/ArtCanvas.h"

#include <algorithm>
#include <cmath>

#include "content/WorldLayout.h"
#include "engine/platform/Screen.h"

namespace content::art {

namespace {
inline float unpack(uint32_t p, int shift) { return static_cast<float>((p >> shift) & 255u) * (1.0f / 255.0f); }
}  // namespace

float pixelsPerUnit() {
    // The camera keeps a centred 16:9 view: its height is the screen's, or less on a
    // screen narrower than 16:9.
    const float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
    const float viewH = std::min(h, w * 9.0f / 16.0f);
    return std::max(16.0f, viewH / (2.0f * layout::kCameraHalfHeight));
}

int texelsFor(float worldUnits) { return static_cast<int>(std::ceil(worldUnits * pixelsPerUnit())); }

eng::Color mix(eng::Color a, eng::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
eng::Color scaled(eng::Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }

Canvas::Canvas(int width, int height, float alpha)
    : w_(std::max(1, width)), h_(std::max(1, height)),
      px_(static_cast<size_t>(w_) * static_cast<size_t>(h_), alpha > 0.0f ? 0x000000FFu : 0u) {}

void Canvas::blend(int x, int y, eng::Color c, float a) {
    if (y < 0 || y >= h_) return;
    a = std::clamp(a, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    x %= w_;
    if (x < 0) x += w_;
    uint32_t& p = px_[static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x)];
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

void Canvas::column(int x, float crest, int bottom, eng::Color top, eng::Color low, float alpha) {
    bottom = std::min(bottom, h_);
    const int first = std::max(0, static_cast<int>(std::floor(crest)));
    const float span = std::max(1.0f, static_cast<float>(bottom) - crest);
    for (int y = first; y < bottom; ++y) {
        const float cover = std::clamp(static_cast<float>(y + 1) - crest, 0.0f, 1.0f);
        blend(x, y, mix(top, low, std::clamp((static_cast<float>(y) - crest) / span, 0.0f, 1.0f)), cover * alpha);
    }
}

void Canvas::sun(float cx, float cy, float r, eng::Color c, float glow, float glowStrength) {
    // The glow reaches out until it is under a texel's step, so no edge of it shows.
    const float reach = r * (1.0f + glow * std::log(std::max(1.0f, glowStrength * 512.0f)));
    const int y0 = static_cast<int>(cy - reach), y1 = static_cast<int>(cy + reach);
    const int x0 = static_cast<int>(cx - reach), x1 = static_cast<int>(cx + reach);
    for (int y = y0; y <= y1; ++y) {
        if (y < 0 || y >= h_) continue;
        for (int x = x0; x <= x1; ++x) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy, d = std::sqrt(dx * dx + dy * dy);
            const float halo = glowStrength * std::exp(-std::max(0.0f, d - r) / (r * glow));
            const float body = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            blend(x, y, c, std::max(body, halo));
        }
    }
}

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
            blend(x, y, c, a * std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f));
        }
}

eng::TextureData Canvas::finish(std::string name) const {
    eng::TextureData d;
    d.name = std::move(name);
    d.width = w_;
    d.height = h_;
    d.pixels = px_;
    return d;
}

}  // namespace content::art
