// Painting the stages' silhouette layers. Every shape wraps sideways, so the tiles meet
// without a seam; a fixed generator keeps the art the same at every launch.
#include "content/StageBackdrops.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/ArtCanvas.h"
#include "content/StageLooks.h"
#include "content/WorldLayout.h"
#include "engine/render/Sprite.h"

namespace content::backdrops {

namespace {

// The silhouettes are laid out on a 640 x 128 grid (32 cells a world unit) and painted at
// the view's real pixel size, each cell as many texels as it covers on the screen.
constexpr int kW = 640;
constexpr int kH = 128;
constexpr float kTau = 6.2831853f;

struct Paint {
    art::Canvas canvas;
    float sx, sy;  // texels per grid cell
    Paint(int w, int h) : canvas(w, h, 0.0f), sx(static_cast<float>(w) / kW), sy(static_cast<float>(h) / kH) {}
    // Grid y counts up from the tile's foot (0) to its top (kH).
    float row(float y) const { return canvas.h() - y * sy; }
    void rect(int x0, int y0, int w, int h, eng::Color c) {
        canvas.block(x0 * sx, row(static_cast<float>(y0 + h)), (x0 + w) * sx, row(static_cast<float>(y0)), c, c.a);
    }
    void disc(float cx, float cy, float r, eng::Color c) { canvas.disc(cx * sx, row(cy), r * sy, c, c.a); }
    // A ground band whose crest is a sum of sines with whole periods across the tile.
    void ridge(float base, float amp, int p1, int p2, float phase, eng::Color c) {
        for (int x = 0; x < canvas.w(); ++x) {
            const float u = (x + 0.5f) / canvas.w();
            const float top = base + amp * (0.6f * std::sin(kTau * (p1 * u + phase)) + 0.4f * std::sin(kTau * (p2 * u + phase * 1.7f)));
            canvas.column(x, row(top), canvas.h(), c, c, c.a);
        }
    }
};

using art::Lcg;

eng::Color shade(eng::Color c, float s, float a) {
    return {c.r * s, c.g * s, c.b * s, a};
}

// A meadow's round trees and bushes. The crowns, the trunks and the bank under them are
// opaque: a see-through crown would show its trunk through it, and two crowns that meet
// a darker lens where they overlap.
void paintMeadow(Paint& p, const StagePalette& pal, Lcg& rng) {
    eng::Color body = shade(pal.hillNear, 0.55f, 1.0f), rim = shade(pal.floorTop, 0.8f, 0.9f);
    p.ridge(10, 4, 2, 5, 0.1f, body);
    for (int i = 0; i < 7; ++i) {
        float x = (i + rng.range(0.1f, 0.8f)) * kW / 7.0f, h = rng.range(40, 80);
        p.rect(static_cast<int>(x) - 3, 0, 7, static_cast<int>(h), shade(pal.floor, 0.6f, 1.0f));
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
            p.disc(x + std::sin(y * 0.3f) * 3, static_cast<float>(y), 1.3f, glow);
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

// One stage's tiles at w x h texels: the same pixels every time (the stage seeds them), so
// a picture the GPU lost comes back as it was.
eng::TextureData paintTiles(int stage, int w, int h) {
    const StagePalette& pal = stagePalette(stage);
    Paint paint(w, h);
    Lcg rng{static_cast<uint32_t>(stage * 7919 + 17)};
    // Each stage's silhouettes match its sky and its obstacle set: a meadow, a quarry
    // of mesas, a neon city, a dockside factory, a frozen field, a night forest; the
    // random stage gets the crags.
    using Painter = void (*)(Paint&, const StagePalette&, Lcg&);
    static constexpr Painter kPainters[7] = {paintMeadow, paintDesert, paintSkyline, paintHarbour,
                                             paintGlacier, paintForest, paintVolcano};
    kPainters[stage - 1](paint, pal, rng);
    return std::move(paint.canvas).finish("backdrop_tiles_stage" + std::to_string(stage));
}

}  // namespace

eng::TextureId tileTexture(int sceneIndex) {
    const int stage = std::clamp(sceneIndex, 1, 7);
    const int w = art::texelsFor(kTileWidth), h = art::texelsFor(kTileHeight);
    // One texture per stage, painted for the current size; the pixels of the stages but
    // this one and the one before it are let go, and painted again when their stage comes back.
    static eng::TextureId made[7] = {};
    static int current = 0, previous = 0;
    if (stage != current) {
        previous = current;
        current = stage;
    }
    for (int i = 0; i < 7; ++i)
        if (i + 1 != current && i + 1 != previous) eng::TextureLibrary::letGo(made[i]);
    eng::TextureId& id = made[stage - 1];
    const eng::TextureData* have = eng::TextureLibrary::get(id);
    if (have && have->width == w && have->height == h && eng::TextureLibrary::painted(have)) return id;
    if (have) {
        eng::TextureLibrary::replace(id, paintTiles(stage, w, h));
        return id;
    }
    id = eng::TextureLibrary::add(paintTiles(stage, w, h));
    eng::TextureLibrary::setRestore(id, [id = id, stage] {
        const eng::TextureData* d = eng::TextureLibrary::get(id);
        eng::TextureLibrary::replace(id, paintTiles(stage, d->width, d->height));
    });
    return id;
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
