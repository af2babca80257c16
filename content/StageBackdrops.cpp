// Painting the stages' silhouette layers. Every shape wraps sideways, so the tiles meet
// without a seam; a fixed generator keeps the art the same at every launch.
#include "content/StageBackdrops.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/StageLooks.h"
#include "content/WorldLayout.h"
#include "engine/render/Sprite.h"

namespace content::backdrops {

namespace {

constexpr int kW = 640;  // 32 pixels per world unit
constexpr int kH = 128;
constexpr float kTau = 6.2831853f;

struct Paint {
    std::vector<eng::Color> px = std::vector<eng::Color>(static_cast<size_t>(kW) * kH, eng::Color(0, 0, 0, 0));
    // y counts up from the tile's foot (0) to its top (kH - 1).
    void put(int x, int y, eng::Color c) {
        if (y < 0 || y >= kH) return;
        x = ((x % kW) + kW) % kW;
        eng::Color& d = px[static_cast<size_t>(kH - 1 - y) * kW + static_cast<size_t>(x)];
        float a = c.a + d.a * (1.0f - c.a);
        if (a <= 0.0f) return;
        d = {(c.r * c.a + d.r * d.a * (1.0f - c.a)) / a, (c.g * c.a + d.g * d.a * (1.0f - c.a)) / a,
             (c.b * c.a + d.b * d.a * (1.0f - c.a)) / a, a};
    }
    void rect(int x0, int y0, int w, int h, eng::Color c) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) put(x, y, c);
    }
    void disc(float cx, float cy, float r, eng::Color c) {
        for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
            for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) put(x, y, c);
    }
    // A ground band whose crest is a sum of sines with whole periods across the tile.
    void ridge(float base, float amp, int p1, int p2, float phase, eng::Color c) {
        for (int x = 0; x < kW; ++x) {
            float u = static_cast<float>(x) / kW;
            float top = base + amp * (0.6f * std::sin(kTau * (p1 * u + phase)) +
                                      0.4f * std::sin(kTau * (p2 * u + phase * 1.7f)));
            for (int y = 0; y <= static_cast<int>(top); ++y) put(x, y, c);
        }
    }
};

struct Lcg {
    uint32_t s;
    float next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
    float range(float a, float b) { return a + (b - a) * next(); }
};

eng::Color shade(eng::Color c, float s, float a) {
    return {c.r * s, c.g * s, c.b * s, a};
}

// A meadow's round trees and bushes.
void paintMeadow(Paint& p, const StagePalette& pal, Lcg& rng) {
    eng::Color body = shade(pal.hillNear, 0.55f, 0.92f), rim = shade(pal.floorTop, 0.8f, 0.9f);
    p.ridge(10, 4, 2, 5, 0.1f, body);
    for (int i = 0; i < 7; ++i) {
        float x = (i + rng.range(0.1f, 0.8f)) * kW / 7.0f, h = rng.range(40, 80);
        p.rect(static_cast<int>(x) - 3, 0, 7, static_cast<int>(h), shade(pal.floor, 0.6f, 0.95f));
        p.disc(x, h, rng.range(18, 28), body);
        p.disc(x - 8, h + 8, 6, rim);
    }
}

// Harbour posts and lamp poles over a low sea wall (the factory's docks).
void paintHarbour(Paint& p, const StagePalette& pal, Lcg& rng) {
    eng::Color body = shade(pal.hillNear, 0.6f, 0.92f), lamp = shade(pal.accent, 1.0f, 0.95f);
    p.rect(0, 0, kW, 14, body);
    for (int i = 0; i < 10; ++i) {
        float x = (i + rng.range(0.1f, 0.9f)) * kW / 10.0f;
        int h = static_cast<int>(rng.range(30, 95));
        p.rect(static_cast<int>(x), 0, 6, h, body);
        if (i % 2 == 0)
            p.disc(x + 3, h + 5, 6, lamp);
        else
            p.rect(static_cast<int>(x) - 6, h - 6, 18, 5, body);
    }
}

// Cacti and flat mesas (the quarry).
void paintDesert(Paint& p, const StagePalette& pal, Lcg& rng) {
    eng::Color mesa = shade(pal.hillNear, 0.75f, 0.9f), cactus = shade(pal.floor, 0.7f, 0.95f);
    for (int i = 0; i < 3; ++i) {
        float x = (i + rng.range(0.0f, 0.4f)) * kW / 3.0f;
        p.rect(static_cast<int>(x), 0, static_cast<int>(rng.range(90, 140)), static_cast<int>(rng.range(40, 70)), mesa);
    }
    for (int i = 0; i < 6; ++i) {
        float x = (i + rng.range(0.2f, 0.8f)) * kW / 6.0f;
        int h = static_cast<int>(rng.range(45, 85));
        p.rect(static_cast<int>(x), 0, 9, h, cactus);
        p.rect(static_cast<int>(x) - 12, h / 2, 12, 6, cactus);
        p.rect(static_cast<int>(x) - 12, h / 2, 6, 22, cactus);
        p.rect(static_cast<int>(x) + 9, h / 3, 12, 6, cactus);
        p.rect(static_cast<int>(x) + 15, h / 3, 6, 18, cactus);
    }
}

// Round-crowned trees under a dark ridge (the night forest). Nothing here is pointed:
// points belong to the things that hurt.
void paintForest(Paint& p, const StagePalette& pal, Lcg& rng) {
    eng::Color far = shade(pal.hillNear, 0.9f, 0.85f), near = shade(pal.floor, 0.55f, 0.97f);
    p.ridge(20, 6, 3, 7, 0.3f, far);
    for (int i = 0; i < 12; ++i) {
        float x = (i + rng.range(0.0f, 1.0f)) * kW / 12.0f, h = rng.range(55, 105), r = h * 0.24f;
        eng::Color c = i % 3 == 0 ? far : near;
        p.rect(static_cast<int>(x) - 2, 0, 5, static_cast<int>(h * 0.5f), c);
        p.disc(x, h * 0.45f, r * 1.15f, c);
        p.disc(x - r * 0.5f, h * 0.62f, r * 0.85f, c);
        p.disc(x + r * 0.4f, h * 0.72f, r * 0.8f, c);
    }
}

// Worn volcanic mounds with glowing seams (the random stage).
void paintVolcano(Paint& p, const StagePalette& pal, Lcg& rng) {
    eng::Color rock = shade(pal.hillNear, 0.7f, 0.96f), glow = shade(pal.accent, 1.0f, 0.8f);
    for (int i = 0; i < 8; ++i) {
        float x = (i + rng.range(0.0f, 1.0f)) * kW / 8.0f, h = rng.range(35, 85), w = rng.range(30, 55);
        p.disc(x, h - w, w, rock);
        p.rect(static_cast<int>(x - w), 0, static_cast<int>(2 * w), static_cast<int>(std::max(0.0f, h - w)), rock);
        for (int y = 4; y < static_cast<int>(h * 0.6f); y += 3)
            p.put(static_cast<int>(x + std::sin(y * 0.3f) * 3), y, glow);
    }
}

// Snow drifts and rounded ice boulders (the frozen field).
void paintGlacier(Paint& p, const StagePalette& pal, Lcg& rng) {
    eng::Color ice = shade(pal.hillFar, 0.95f, 0.75f), edge = shade(pal.floorTop, 1.0f, 0.9f);
    p.ridge(8, 3, 2, 4, 0.6f, ice);
    for (int i = 0; i < 8; ++i) {
        float x = (i + rng.range(0.1f, 0.9f)) * kW / 8.0f;
        for (int k = -1; k <= 1; ++k) {
            float r = rng.range(14, 30) * (k == 0 ? 1.0f : 0.7f), cx = x + k * 20.0f;
            p.disc(cx, r * 0.3f, r, ice);
            p.disc(cx - r * 0.3f, r * 0.75f, r * 0.3f, edge);
        }
    }
}

// A neon skyline of towers with lit windows (the neon city).
void paintSkyline(Paint& p, const StagePalette& pal, Lcg& rng) {
    eng::Color body = shade(pal.hillNear, 0.9f, 0.82f), window = shade(pal.accent, 1.0f, 0.7f),
               sign = shade(pal.floorTop, 1.0f, 0.9f);
    int x = 0;
    while (x < kW - 30) {
        int w = static_cast<int>(rng.range(30, 60)), h = static_cast<int>(rng.range(35, 95));
        if (x + w > kW - 4) w = kW - 4 - x;
        p.rect(x, 0, w, h, body);
        for (int wy = 8; wy < h - 8; wy += 12)
            for (int wx = x + 5; wx < x + w - 6; wx += 10)
                if (rng.next() > 0.45f) p.rect(wx, wy, 4, 6, window);
        if (rng.next() > 0.6f) p.rect(x + w / 2 - 1, h, 3, 14, sign);
        x += w + static_cast<int>(rng.range(4, 14));
    }
}

}  // namespace

eng::TextureId tileTexture(int sceneIndex) {
    const int stage = std::clamp(sceneIndex, 1, 7);
    const std::string name = "backdrop_tiles_stage" + std::to_string(stage);
    if (eng::TextureId id = eng::TextureLibrary::find(name)) return id;
    const StagePalette& pal = stagePalette(stage);
    Paint paint;
    Lcg rng{static_cast<uint32_t>(stage * 7919 + 17)};
    // Each stage's silhouettes match its sky and its obstacle set: a meadow, a quarry
    // of mesas, a neon city, a dockside factory, a frozen field, a night forest; the
    // random stage gets the crags.
    using Painter = void (*)(Paint&, const StagePalette&, Lcg&);
    static constexpr Painter kPainters[7] = {paintMeadow, paintDesert, paintSkyline, paintHarbour,
                                             paintGlacier, paintForest, paintVolcano};
    kPainters[stage - 1](paint, pal, rng);
    eng::TextureData d;
    d.name = name;
    d.width = kW;
    d.height = kH;
    d.pixels.resize(paint.px.size());
    for (size_t i = 0; i < d.pixels.size(); ++i) d.pixels[i] = eng::TextureLibrary::pack(paint.px[i]);
    return eng::TextureLibrary::add(std::move(d));
}

eng::ObjectTemplate tileTemplate(int sceneIndex) {
    eng::ObjectTemplate tpl;
    tpl.name = "BackdropTile";
    const eng::TextureId tex = tileTexture(sceneIndex);
    tpl.build = [tex](eng::GameObject& root) {
        eng::GameObject& layer = root.engine().createObject("Silhouettes", &root);
        layer.setLocalPosition({0, kTileFootY, 0});
        auto& sr = layer.addComponent<eng::SpriteRenderer>();
        sr.sprite.kind = eng::ShapeKind::Texture;
        sr.sprite.texture = tex;
        sr.sprite.size = {kTileWidth, kTileHeight};
        sr.sprite.pivot = {0.5f, 0.0f};
        sr.sortOrder = kSortTiles;
    };
    return tpl;
}

}  // namespace content::backdrops
