// Background painting: gradients, hills, stars, bands and a horizon grid, all tileable
// sideways so a scrolling material shows no seam.
#include "content/StageLooks.h"
#include "game/run/Stages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace content {

namespace {

constexpr int kW = 384;  // 16:9, enough detail for a soft backdrop behind the play field
constexpr int kH = 216;
constexpr float kTau = 6.2831853f;

const StagePalette kPalettes[8] = {
    // 0: unused (menu); kept so the table is indexed by scene index
    {{0.08f, 0.09f, 0.16f}, {0.20f, 0.22f, 0.35f}, {0.9f, 0.8f, 0.5f}, {0.2f, 0.25f, 0.4f}, {0.12f, 0.15f, 0.25f}, {0.15f, 0.16f, 0.22f}, {0.4f, 0.45f, 0.6f}},
    // 1: dawn meadow
    {{0.22f, 0.40f, 0.72f}, {0.98f, 0.74f, 0.52f}, {1.00f, 0.93f, 0.62f}, {0.42f, 0.62f, 0.60f}, {0.20f, 0.45f, 0.38f}, {0.16f, 0.30f, 0.26f}, {0.55f, 0.85f, 0.60f}},
    // 2: quarry, desert evening
    {{0.36f, 0.18f, 0.45f}, {1.00f, 0.62f, 0.30f}, {1.00f, 0.86f, 0.40f}, {0.78f, 0.45f, 0.32f}, {0.55f, 0.28f, 0.24f}, {0.42f, 0.22f, 0.18f}, {0.98f, 0.72f, 0.40f}},
    // 3: neon city
    {{0.05f, 0.02f, 0.14f}, {0.45f, 0.10f, 0.45f}, {0.30f, 1.00f, 0.95f}, {0.25f, 0.08f, 0.35f}, {0.12f, 0.04f, 0.20f}, {0.10f, 0.05f, 0.18f}, {0.95f, 0.40f, 0.95f}},
    // 4: factory under a furnace sky
    {{0.10f, 0.04f, 0.06f}, {0.70f, 0.18f, 0.08f}, {1.00f, 0.55f, 0.15f}, {0.30f, 0.10f, 0.10f}, {0.14f, 0.05f, 0.06f}, {0.18f, 0.07f, 0.07f}, {1.00f, 0.45f, 0.20f}},
    // 5: frost, glacier
    {{0.30f, 0.52f, 0.80f}, {0.86f, 0.95f, 1.00f}, {1.00f, 1.00f, 1.00f}, {0.66f, 0.80f, 0.92f}, {0.46f, 0.64f, 0.82f}, {0.36f, 0.50f, 0.68f}, {0.88f, 0.97f, 1.00f}},
    // 6: starry night
    {{0.04f, 0.08f, 0.14f}, {0.20f, 0.36f, 0.36f}, {0.80f, 0.95f, 0.80f}, {0.12f, 0.28f, 0.24f}, {0.05f, 0.16f, 0.12f}, {0.06f, 0.14f, 0.10f}, {0.45f, 0.80f, 0.50f}},
    // 7: random stage, ocean dusk
    {{0.07f, 0.16f, 0.38f}, {0.42f, 0.76f, 0.86f}, {0.98f, 0.86f, 0.70f}, {0.18f, 0.40f, 0.58f}, {0.08f, 0.26f, 0.42f}, {0.08f, 0.20f, 0.32f}, {0.45f, 0.85f, 0.95f}},
};

// RGBA, painted back to front with "over" blending; a layer that starts transparent
// keeps its alpha where nothing was painted.
struct Canvas {
    std::vector<float> px;
    explicit Canvas(float alpha = 0.0f) : px(static_cast<size_t>(kW) * kH * 4, 0.0f) {
        for (size_t i = 3; i < px.size(); i += 4) px[i] = alpha;
    }
    void blend(int x, int y, eng::Color c, float a) {
        if (y < 0 || y >= kH) return;
        x = ((x % kW) + kW) % kW;  // wrap sideways: the texture tiles
        float* p = &px[(static_cast<size_t>(y) * kW + static_cast<size_t>(x)) * 4];
        a = std::clamp(a, 0.0f, 1.0f);
        const float out = a + p[3] * (1.0f - a);
        if (out <= 0.0f) return;
        const float keep = p[3] * (1.0f - a);
        p[0] = (c.r * a + p[0] * keep) / out;
        p[1] = (c.g * a + p[1] * keep) / out;
        p[2] = (c.b * a + p[2] * keep) / out;
        p[3] = out;
    }
};

eng::Color lerp(eng::Color a, eng::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f};
}
eng::Color scale(eng::Color c, float s) { return {c.r * s, c.g * s, c.b * s, 1.0f}; }

// A small fixed generator: the looks are the same at every launch and the game's own
// seeded random sequence is left untouched.
struct Lcg {
    uint32_t s;
    float next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
};

void gradient(Canvas& c, eng::Color top, eng::Color bottom) {
    for (int y = 0; y < kH; ++y) {
        float t = static_cast<float>(y) / (kH - 1);
        t = t * t * (3 - 2 * t);
        eng::Color col = lerp(top, bottom, t);
        for (int x = 0; x < kW; ++x) c.blend(x, y, col, 1.0f);
    }
}

void disc(Canvas& c, float cx, float cy, float r, eng::Color col) {
    // A soft glow, then the disc.
    int R = static_cast<int>(r * 3);
    for (int y = static_cast<int>(cy) - R; y <= static_cast<int>(cy) + R; ++y)
        for (int x = static_cast<int>(cx) - R; x <= static_cast<int>(cx) + R; ++x) {
            float d = std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
            if (d < r)
                c.blend(x, y, col, std::min(1.0f, (r - d) * 1.5f));
            else
                c.blend(x, y, col, 0.35f * std::exp(-(d - r) / (r * 0.6f)));
        }
}

// A band of hills whose crest is a sum of sines with whole periods across the width.
void hills(Canvas& c, float base, float amp, int p1, int p2, float phase, eng::Color col, eng::Color rim) {
    for (int x = 0; x < kW; ++x) {
        float u = static_cast<float>(x) / kW;
        float crest = base - amp * (0.6f * std::sin(kTau * (p1 * u + phase)) + 0.4f * std::sin(kTau * (p2 * u + phase * 1.7f)));
        int top = static_cast<int>(crest);
        for (int y = std::max(0, top); y < kH; ++y) {
            float depth = static_cast<float>(y - crest) / (kH - crest + 1);
            c.blend(x, y, y - top < 2 ? rim : scale(col, 1.0f - 0.35f * depth), 1.0f);
        }
    }
}

void stars(Canvas& c, int count, eng::Color col, uint32_t seed, float maxY) {
    Lcg r{seed};
    for (int i = 0; i < count; ++i) {
        int x = static_cast<int>(r.next() * kW);
        int y = static_cast<int>(r.next() * maxY);
        float b = 0.35f + 0.65f * r.next();
        c.blend(x, y, col, b);
        if (b > 0.85f) {  // a few bright ones get a small cross
            c.blend(x + 1, y, col, b * 0.5f);
            c.blend(x - 1, y, col, b * 0.5f);
            c.blend(x, y + 1, col, b * 0.5f);
            c.blend(x, y - 1, col, b * 0.5f);
        }
    }
}

// Soft diagonal light bands (aurora-like), repeating across the width.
void bands(Canvas& c, eng::Color col, int count, float strength, float maxY) {
    for (int y = 0; y < static_cast<int>(maxY); ++y)
        for (int x = 0; x < kW; ++x) {
            float u = static_cast<float>(x) / kW + static_cast<float>(y) / kW * 0.6f;
            float s = 0.5f + 0.5f * std::sin(kTau * count * u);
            float fade = 1.0f - static_cast<float>(y) / maxY;
            c.blend(x, y, col, strength * s * s * s * fade);
        }
}

// A horizon grid: horizontal lines closing in towards the horizon, verticals fanning out.
void grid(Canvas& c, float horizon, eng::Color line, eng::Color ground) {
    for (int y = static_cast<int>(horizon); y < kH; ++y)
        for (int x = 0; x < kW; ++x) c.blend(x, y, ground, 1.0f);
    for (int k = 1; k < 14; ++k) {
        float t = static_cast<float>(k) / 14;
        int y = static_cast<int>(horizon + (kH - horizon) * t * t);
        for (int x = 0; x < kW; ++x) c.blend(x, y, line, 0.35f + 0.5f * t);
    }
    const int verticals = 16;  // whole count: the texture still tiles
    for (int v = 0; v < verticals; ++v) {
        float x0 = (v + 0.5f) * kW / verticals;
        for (int y = static_cast<int>(horizon); y < kH; ++y) {
            float t = (y - horizon) / (kH - horizon);
            float x = kW * 0.5f + (x0 - kW * 0.5f) * (0.15f + 0.85f * t) ;
            c.blend(static_cast<int>(x), y, line, 0.25f + 0.5f * t);
        }
    }
    for (int x = 0; x < kW; ++x) c.blend(x, static_cast<int>(horizon), line, 0.9f);
}

eng::TextureId finish(const std::string& name, const Canvas& c) {
    eng::TextureData d;
    d.name = name;
    d.width = kW;
    d.height = kH;
    d.pixels.resize(static_cast<size_t>(kW) * kH);
    for (size_t i = 0; i < d.pixels.size(); ++i)
        d.pixels[i] = eng::TextureLibrary::pack({c.px[i * 4], c.px[i * 4 + 1], c.px[i * 4 + 2], c.px[i * 4 + 3]});
    return eng::TextureLibrary::add(std::move(d));
}

// Every look is two layers: the sky with its sun or moon, which hardly moves, and the land
// in front of it (hills or a horizon grid), which scrolls faster but still far slower than
// the silhouettes nearer the floor.
struct Layers {
    Canvas sky{1.0f};
    Canvas land{0.0f};
};

// Level 1: daylight with a sun and two ranges of hills.
void paintCalm(Layers& l, const StagePalette& p, uint32_t seed) {
    gradient(l.sky, p.skyTop, p.skyBottom);
    disc(l.sky, kW * 0.72f, kH * 0.32f, 16, p.accent);
    hills(l.land, kH * 0.66f, 14, 2, 5, static_cast<float>(seed % 7) * 0.1f, p.hillFar, lerp(p.hillFar, p.accent, 0.3f));
    hills(l.land, kH * 0.80f, 10, 3, 7, static_cast<float>(seed % 5) * 0.13f, p.hillNear, lerp(p.hillNear, p.accent, 0.25f));
}

// Level 2: the light drops; stars and soft bands come out above the hills.
void paintDusk(Layers& l, const StagePalette& p, uint32_t seed) {
    gradient(l.sky, scale(p.skyTop, 0.6f), lerp(p.skyBottom, p.skyTop, 0.45f));
    stars(l.sky, 160, {1, 1, 1, 1}, seed, kH * 0.55f);
    bands(l.sky, p.accent, 3, 0.22f, kH * 0.6f);
    disc(l.sky, kW * 0.25f, kH * 0.24f, 11, lerp(p.accent, {1, 1, 1, 1}, 0.5f));
    hills(l.land, kH * 0.70f, 16, 3, 4, 0.2f, scale(p.hillFar, 0.7f), lerp(p.hillFar, p.accent, 0.45f));
    hills(l.land, kH * 0.84f, 8, 2, 9, 0.5f, scale(p.hillNear, 0.6f), lerp(p.hillNear, p.accent, 0.4f));
}

// Level 3: deep night over a glowing horizon grid.
void paintNight(Layers& l, const StagePalette& p, uint32_t seed) {
    gradient(l.sky, scale(p.skyTop, 0.3f), lerp(scale(p.skyTop, 0.5f), p.accent, 0.35f));
    stars(l.sky, 320, {1, 1, 1, 1}, seed * 7 + 3, kH * 0.6f);
    bands(l.sky, p.floorTop, 2, 0.18f, kH * 0.5f);
    disc(l.sky, kW * 0.5f, kH * 0.58f, 26, lerp(p.accent, p.skyBottom, 0.3f));
    grid(l.land, kH * 0.62f, p.floorTop, scale(p.floor, 0.7f));
}

std::string lookName(int scene, int look) { return "stage" + std::to_string(scene) + "_look" + std::to_string(look); }

// Every sky made so far with the land layer painted for it.
std::vector<LookLayers>& madeLooks() {
    static std::vector<LookLayers> looks;
    return looks;
}

eng::TextureId makeLook(int scene, int look, const StagePalette& p, uint32_t seed) {
    std::string name = lookName(scene, look);
    if (eng::TextureId id = eng::TextureLibrary::find(name)) return id;
    Layers l;
    switch (look % 3) {
        case 0: paintCalm(l, p, seed); break;
        case 1: paintDusk(l, p, seed); break;
        default: paintNight(l, p, seed); break;
    }
    eng::TextureId sky = finish(name, l.sky);
    eng::TextureId land = finish(name + "_land", l.land);
    madeLooks().push_back({sky, land});
    return sky;
}

}  // namespace

eng::TextureId landLayerOf(eng::TextureId sky) {
    for (const LookLayers& l : madeLooks())
        if (l.sky == sky) return l.land;
    return 0;
}

const std::vector<LookLayers>& allLookLayers() { return madeLooks(); }

const StagePalette& stagePalette(int sceneIndex) {
    return kPalettes[game::isStage(sceneIndex) ? sceneIndex : game::kMenuScene];
}

std::array<eng::TextureId, 3> stageLevelTextures(int sceneIndex) {
    const StagePalette& p = stagePalette(sceneIndex);
    std::array<eng::TextureId, 3> out{};
    for (int look = 0; look < 3; ++look) out[static_cast<size_t>(look)] = makeLook(sceneIndex, look, p, static_cast<uint32_t>(sceneIndex * 31 + look));
    return out;
}

std::vector<eng::TextureId> randomStageTextures() {
    // The random stage borrows every fixed stage's palette in turn, then two looks of its
    // own, so each fade lands somewhere recognisably different.
    std::vector<eng::TextureId> out;
    const int kinds[8][2] = {{1, 1}, {2, 2}, {3, 0}, {4, 1}, {5, 2}, {6, 0}, {7, 2}, {7, 1}};
    for (int i = 0; i < 8; ++i) {
        StagePalette p = stagePalette(kinds[i][0]);
        out.push_back(makeLook(70 + i, kinds[i][1], p, static_cast<uint32_t>(977 + i * 13)));
    }
    return out;
}

}  // namespace content
