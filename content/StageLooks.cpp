// Background painting at the view's real pixel size: gradients, a sun or moon with its
// glow, stars, light bands, haze towards the horizon and each stage's own far skyline, all
// tileable sideways so a scrolling material shows no seam.
#include "content/StageLooks.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "content/ArtCanvas.h"
#include "content/StageScene.h"
#include "game/run/Stages.h"

namespace content {

namespace {

using art::Canvas;
using art::mix;
using art::scaled;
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

// ---- the far skyline of each place ---------------------------------------------------------

// One feature of a skyline: centred at u (a share of the width), half as wide as `half`,
// rising `height` (a share of the range's amplitude).
enum class Shape { Round, Flat, Block, Cone };
struct Feature {
    float u, half, height;
    Shape shape;
};

float wrapDistance(float a, float b) {
    float d = std::fabs(a - b);
    return std::min(d, 1.0f - d);
}

// The height (0..1 of the amplitude) of a feature at u.
float featureAt(const Feature& f, float u) {
    const float d = wrapDistance(u, f.u) / f.half;
    if (d >= 1.0f) return 0.0f;
    switch (f.shape) {
        case Shape::Round: return f.height * std::sqrt(1.0f - d * d);
        case Shape::Flat: return f.height * std::clamp((1.0f - d) * 4.0f, 0.0f, 1.0f);  // a mesa: steep sides
        case Shape::Block: return f.height;
        case Shape::Cone: {
            const float t = 1.0f - d;  // a rounded top: no point looks like a spike
            return f.height * t * t * (3.0f - 2.0f * t);
        }
    }
    return 0.0f;
}

// The features of a place's far skyline: the meadow's trees, the quarry's mesas, the city's
// towers, the factory's roofs and stacks, the glacier's peaks, the forest's crowns, the
// random stage's old volcanoes.
std::vector<Feature> skylineOf(int motif, uint32_t seed) {
    art::Lcg r{seed * 2654435761u + 7u};
    std::vector<Feature> out;
    auto add = [&](int count, float halfLo, float halfHi, float hLo, float hHi, Shape s) {
        for (int i = 0; i < count; ++i)
            out.push_back({(i + r.range(0.0f, 0.9f)) / count, r.range(halfLo, halfHi), r.range(hLo, hHi), s});
    };
    switch (motif) {
        case 1: add(16, 0.02f, 0.034f, 0.22f, 0.42f, Shape::Round); break;
        case 2: add(5, 0.05f, 0.09f, 0.5f, 0.9f, Shape::Flat); add(4, 0.02f, 0.03f, 0.3f, 0.5f, Shape::Flat); break;
        case 3: add(26, 0.008f, 0.016f, 0.3f, 1.0f, Shape::Block); break;
        case 4: add(9, 0.03f, 0.05f, 0.25f, 0.45f, Shape::Block); add(7, 0.003f, 0.005f, 0.7f, 1.0f, Shape::Block); break;
        case 5: add(6, 0.07f, 0.12f, 0.6f, 1.0f, Shape::Cone); break;
        case 6: add(64, 0.008f, 0.014f, 0.12f, 0.26f, Shape::Round); break;
        default: add(4, 0.08f, 0.12f, 0.6f, 1.0f, Shape::Cone); break;
    }
    return out;
}

// Rolling ground under every skyline: a sum of sines with whole periods across the width.
float rolling(float u, int p1, int p2, float phase) {
    return 0.5f + 0.3f * std::sin(kTau * (p1 * u + phase)) + 0.2f * std::sin(kTau * (p2 * u + phase * 1.7f));
}

// A range of the land: its crest per column from the features and the rolling ground,
// shaded from `top` at the crest to `low` at the bottom.
void range(Canvas& c, const std::vector<Feature>& features, float base, float amp, float groundAmp, int p1, int p2,
           float phase, eng::Color top, eng::Color low, const art::Haze* haze = nullptr) {
    for (int x = 0; x < c.w(); ++x) {
        const float u = (x + 0.5f) / c.w();
        float lift = groundAmp * rolling(u, p1, p2, phase);
        for (const Feature& f : features) lift = std::max(lift, groundAmp * 0.5f + featureAt(f, u));
        c.column(x, base - amp * lift, c.h(), top, low, 1.0f, haze);
    }
}

// Lit windows on the city's and the factory's far buildings, at night.
void windows(Canvas& c, const std::vector<Feature>& features, float base, float amp, eng::Color lit, uint32_t seed) {
    art::Lcg r{seed + 99u};
    const float cell = std::max(2.0f, c.h() / 120.0f);
    for (const Feature& f : features) {
        if (f.shape != Shape::Block || f.half < 0.006f) continue;
        const float x0 = (f.u - f.half) * c.w() + cell, x1 = (f.u + f.half) * c.w() - cell;
        const float top = base - amp * f.height + cell * 1.5f;
        for (float y = top; y < base - cell; y += cell * 2.5f)
            for (float x = x0; x < x1; x += cell * 2.0f)
                if (r.next() > 0.55f) c.block(x, y, x + cell, y + cell * 1.4f, lit, 0.85f);
    }
}

void gradient(Canvas& c, eng::Color top, eng::Color mid, eng::Color bottom) {
    for (int y = 0; y < c.h(); ++y) {
        const float t = static_cast<float>(y) / (c.h() - 1);
        c.fillRow(y, t < 0.6f ? mix(top, mid, t / 0.6f) : mix(mid, bottom, (t - 0.6f) / 0.4f));
    }
}

// The brightest (those that glow) go into `bright`, for the glints that twinkle over them.
void stars(Canvas& c, int count, eng::Color col, uint32_t seed, float maxY, std::vector<eng::Vec2>& bright) {
    art::Lcg r{seed};
    const float size = std::max(1.0f, c.h() / 540.0f);
    for (int i = 0; i < count; ++i) {
        const float x = r.next() * c.w(), y = r.next() * maxY, b = 0.35f + 0.65f * r.next();
        const float fade = 1.0f - 0.7f * y / maxY;  // dimmer in the haze near the horizon
        c.disc(x, y, size * (b > 0.9f ? 1.6f : 0.9f), col, b * fade);
        if (b > 0.93f) {
            c.glow(x, y, size, col, 2.0f, 0.25f * fade);  // the brightest glow a little
            bright.push_back({x, y});
        }
    }
}

// Soft diagonal light bands (aurora-like), repeating across the width: one sine per
// diagonal, looked up from a table.
void bands(Canvas& c, eng::Color col, int count, float strength, float maxY) {
    const int w = c.w();
    std::vector<float> wave(static_cast<size_t>(w));
    for (int i = 0; i < w; ++i) {
        const float s = 0.5f + 0.5f * std::sin(kTau * count * static_cast<float>(i) / w);
        wave[static_cast<size_t>(i)] = s * s * s;
    }
    for (int y = 0; y < static_cast<int>(maxY); ++y) {
        const float fade = strength * (1.0f - static_cast<float>(y) / maxY);
        const int shift = static_cast<int>(y * 0.6f);
        for (int x = 0; x < w; ++x) c.blend(x, y, col, fade * wave[static_cast<size_t>((x + shift) % w)]);
    }
}

// A horizon grid: horizontal lines closing in towards the horizon, verticals fanning out.
void grid(Canvas& c, float horizon, eng::Color line, eng::Color ground) {
    const int w = c.w(), h = c.h();
    const float thick = std::max(1.0f, h / 216.0f);
    for (int y = static_cast<int>(horizon); y < h; ++y) c.fillRow(y, mix(ground, scaled(ground, 0.6f), (y - horizon) / (h - horizon)));
    for (int k = 1; k < 14; ++k) {
        const float t = static_cast<float>(k) / 14, y = horizon + (h - horizon) * t * t;
        c.block(0, y, static_cast<float>(w), y + thick * (0.5f + t), line, 0.35f + 0.5f * t);
    }
    const int verticals = 16;  // a whole count: the texture still tiles
    for (int v = 0; v < verticals; ++v) {
        const float x0 = (v + 0.5f) * w / verticals;
        for (int y = static_cast<int>(horizon); y < h; ++y) {
            const float t = (y - horizon) / (h - horizon), x = w * 0.5f + (x0 - w * 0.5f) * (0.15f + 0.85f * t);
            c.block(x, static_cast<float>(y), x + thick * (0.6f + t), y + 1.0f, line, 0.25f + 0.5f * t);
        }
    }
    c.block(0, horizon, static_cast<float>(w), horizon + thick, line, 0.9f);
}

// ---- the three looks -----------------------------------------------------------------------

// A look in the making: what a job paints, kept apart from the texture library until
// every job is done so that the ids come out in one fixed order.
struct Painted {
    eng::TextureData sky, land;
    std::vector<eng::Vec2> brightStars;
};

struct LookRecipe {
    int scene;    // the stage it belongs to (70 and up: the random stage's own)
    int look;     // 0 day, 1 dusk, 2 night
    int motif;    // whose skyline the land shows
    int palette;  // whose colours
    uint32_t seed;
};

// The random stage's colours: a fixed stage's palette with its hues turned a third of the
// way round (or two thirds), so that no look of the random stage is a fixed stage's look.
eng::Color turned(eng::Color c, int turns) {
    return turns == 1 ? eng::Color(c.g, c.b, c.r, c.a) : turns == 2 ? eng::Color(c.b, c.r, c.g, c.a) : c;
}
StagePalette paletteOf(const LookRecipe& recipe) {
    StagePalette p = kPalettes[recipe.palette];
    const int turns = recipe.scene >= 70 && recipe.palette != game::kRandomStage ? 1 + recipe.scene % 2 : 0;
    for (eng::Color* c : {&p.skyTop, &p.skyBottom, &p.accent, &p.hillFar, &p.hillNear, &p.floor, &p.floorTop})
        *c = turned(*c, turns);
    return p;
}

Painted paintLook(const LookRecipe& recipe, int w, int h, const std::string& name) {
    const StagePalette p = paletteOf(recipe);
    const float s = h / 216.0f;  // the pictures were laid out on 216 rows
    // The smooth parts of the sky (its gradient, the glow round the sun or moon, light bands,
    // the haze over the horizon) on a canvas a quarter the size, brought up to full size;
    // what has edges (the sun's disc, the stars, the land) at full size.
    constexpr float kSoft = 4.0f;
    Canvas soft(std::max(16, static_cast<int>(w / kSoft)), std::max(9, static_cast<int>(h / kSoft)), 1.0f);
    const float q = soft.h() / static_cast<float>(h);
    Canvas sky(w, h, 1.0f), land(w, h, 0.0f);
    const std::vector<Feature> features = skylineOf(recipe.motif, recipe.seed);
    const float phase = static_cast<float>(recipe.seed % 7) * 0.1f;
    struct Light {
        float x, y, r;
        eng::Color colour;
        float glow, strength;
    };
    auto light = [&](const Light& l) {
        soft.glow(l.x * q, l.y * q, l.r * q, l.colour, l.glow, l.strength);
        return l;
    };
    auto hazeOver = [&](float from, float peak, float to, eng::Color col, float strength) {
        soft.veil(art::hazeBand(soft.h(), from * q, peak * q, to * q, col, strength));
        return art::hazeBand(h, from, peak, to, col, strength);
    };
    Light sun{};
    std::vector<eng::Vec2> bright;
    switch (recipe.look) {
        case 0: {  // day: the sun high with a wide glow, a bright haze on the far range
            const eng::Color horizon = mix(p.skyBottom, {1, 1, 1, 1}, 0.25f);
            gradient(soft, p.skyTop, mix(p.skyTop, p.skyBottom, 0.6f), p.skyBottom);
            sun = light({w * 0.72f, h * 0.28f, 15 * s, p.accent, 1.2f, 0.45f});
            const art::Haze haze = hazeOver(h * 0.45f, h * 0.64f, h * 0.74f, horizon, 0.45f);
            range(land, features, h * 0.64f, 34 * s, 0.35f, 2, 5, phase, mix(p.hillFar, horizon, 0.45f), mix(p.hillFar, horizon, 0.2f), &haze);
            range(land, {}, h * 0.80f, 22 * s, 1.0f, 3, 7, phase + 0.3f, mix(p.hillNear, p.accent, 0.2f), scaled(p.hillNear, 0.75f));
            sky.enlarge(soft);
            break;
        }
        case 1: {  // dusk: a low, large sun in a warm glow, the first stars, the land against the light
            const eng::Color horizon = mix(p.skyBottom, p.accent, 0.5f);
            gradient(soft, scaled(p.skyTop, 0.55f), mix(p.skyTop, p.skyBottom, 0.7f), horizon);
            bands(soft, p.accent, 3, 0.16f, soft.h() * 0.5f);
            sun = light({w * 0.3f, h * 0.56f, 26 * s, mix(p.accent, {1, 1, 1, 1}, 0.3f), 1.6f, 0.6f});
            const art::Haze haze = hazeOver(h * 0.5f, h * 0.66f, h * 0.78f, horizon, 0.35f);
            sky.enlarge(soft);
            stars(sky, 90, {1, 1, 1, 1}, recipe.seed, h * 0.35f, bright);
            range(land, features, h * 0.66f, 40 * s, 0.3f, 3, 4, phase + 0.2f, mix(scaled(p.hillFar, 0.7f), horizon, 0.35f), scaled(p.hillFar, 0.6f), &haze);
            range(land, {}, h * 0.83f, 16 * s, 1.0f, 2, 9, phase + 0.5f, mix(scaled(p.hillNear, 0.55f), p.accent, 0.35f), scaled(p.hillNear, 0.45f));
            break;
        }
        default: {  // night: a moon with its halo, a sky full of stars, lights in the dark
            const eng::Color horizon = mix(scaled(p.skyTop, 0.6f), p.accent, 0.3f);
            gradient(soft, scaled(p.skyTop, 0.25f), scaled(p.skyTop, 0.5f), horizon);
            bands(soft, p.floorTop, 2, 0.2f, soft.h() * 0.45f);
            sun = light({w * 0.58f, h * 0.2f, 11 * s, mix(p.accent, {1, 1, 1, 1}, 0.6f), 2.2f, 0.35f});
            if (recipe.motif == 3) {
                sky.enlarge(soft);
                grid(land, h * 0.7f, p.floorTop, scaled(p.floor, 0.7f));
                range(land, features, h * 0.7f, 50 * s, 0.0f, 1, 2, phase, scaled(p.hillFar, 0.6f), scaled(p.hillNear, 0.5f));
                windows(land, features, h * 0.7f, 50 * s, p.accent, recipe.seed);
            } else {
                const art::Haze haze = hazeOver(h * 0.55f, h * 0.68f, h * 0.8f, horizon, 0.3f);
                sky.enlarge(soft);
                range(land, features, h * 0.66f, 38 * s, 0.3f, 2, 6, phase + 0.4f, scaled(p.hillFar, 0.45f), scaled(p.hillNear, 0.4f), &haze);
                if (recipe.motif == 4) windows(land, features, h * 0.66f, 38 * s, p.accent, recipe.seed);
                range(land, {}, h * 0.84f, 12 * s, 1.0f, 3, 5, phase + 0.1f, mix(scaled(p.hillNear, 0.35f), p.floorTop, 0.3f), scaled(p.hillNear, 0.3f));
            }
            stars(sky, 420, {1, 1, 1, 1}, recipe.seed * 7 + 3, h * 0.62f, bright);
            break;
        }
    }
    sky.disc(sun.x, sun.y, sun.r, sun.colour);
    return {std::move(sky).finish(name), std::move(land).finish(name + "_land"), std::move(bright)};
}

// Every sky made so far with the land layer painted for it, and what it was made from.
struct Made {
    LookLayers layers;
    LookRecipe recipe;
    std::vector<eng::Vec2> brightStars;  // in the sky's texels, at the size it was painted
};
std::vector<Made>& madeLooks() {
    static std::vector<Made> looks;
    return looks;
}

std::string lookName(const LookRecipe& recipe) {
    return "stage" + std::to_string(recipe.scene) + "_look" + std::to_string(recipe.look);
}

// Paints a look again at the size its sky has, into whichever of its layers are unpainted:
// the recipe seeds every stroke, so the pixels are the ones the GPU lost.
void restoreLook(const LookLayers& layers, const LookRecipe& recipe) {
    const eng::TextureData* sky = eng::TextureLibrary::get(layers.sky);
    Painted again = paintLook(recipe, sky->width, sky->height, lookName(recipe));
    if (sky->pixels.empty()) eng::TextureLibrary::replace(layers.sky, std::move(again.sky));
    if (eng::TextureLibrary::get(layers.land)->pixels.empty()) eng::TextureLibrary::replace(layers.land, std::move(again.land));
}

// Puts a look painted for the sky `sky` into its two textures: the renderer sees a new
// version of each.
void install(eng::TextureId sky, Painted painted) {
    for (Made& m : madeLooks()) {
        if (m.layers.sky != sky) continue;
        m.brightStars = std::move(painted.brightStars);
        eng::TextureLibrary::replace(m.layers.sky, std::move(painted.sky));
        eng::TextureLibrary::replace(m.layers.land, std::move(painted.land));
    }
}

Made* madeOf(eng::TextureId sky) {
    for (Made& m : madeLooks())
        if (m.layers.sky == sky) return &m;
    return nullptr;
}

// Without threads (the web build) a look cannot be painted while the frames of a fade go
// on: there a scene paints all its looks before its first frame, and keeps them.
#if defined(__EMSCRIPTEN__)
constexpr bool kPaintBehindFades = false;
#else
constexpr bool kPaintBehindFades = true;
#endif

// The look a worker thread is painting (one at a time), handed over by `showLook`.
struct Under {
    eng::TextureId sky = 0;
    Painted painted;
#if !defined(__EMSCRIPTEN__)
    // One painter for the process, started while a scene is built: a level-up's fade hands
    // it the next look without starting a thread, which would take heap inside that frame.
    std::mutex mutex;
    std::condition_variable wake;  // the painter waits for a job or the end
    std::condition_variable idle;  // take waits for the job to be done
    LookRecipe job{};
    int jobW = 0, jobH = 0;
    bool pending = false;  // a job given and not yet painted
    bool stop = false;
    std::thread worker;

    void start() {
        if (worker.joinable()) return;
        worker = std::thread([this] {
            std::unique_lock lock(mutex);
            for (;;) {
                wake.wait(lock, [this] { return pending || stop; });
                if (!pending) return;
                const LookRecipe recipe = job;
                const int w = jobW, h = jobH;
                lock.unlock();
                Painted out = paintLook(recipe, w, h, lookName(recipe));
                lock.lock();
                painted = std::move(out);
                pending = false;
                idle.notify_all();
            }
        });
    }
    void paint(const LookRecipe& recipe, int w, int h) {
        start();
        std::lock_guard lock(mutex);
        job = recipe;
        jobW = w;
        jobH = h;
        pending = true;
        wake.notify_one();
    }
    ~Under() {
        {
            std::lock_guard lock(mutex);
            stop = true;
            pending = false;  // a look nobody will show is not finished
        }
        wake.notify_one();
        if (worker.joinable()) worker.join();
    }
#else
    void start() {}
#endif
    // Waits for the painter and takes what it painted (nothing is under way after it); a
    // result not wanted is dropped with the value.
    Painted take() {
#if !defined(__EMSCRIPTEN__)
        std::unique_lock lock(mutex);
        idle.wait(lock, [this] { return !pending; });
#endif
        sky = 0;
        return std::exchange(painted, Painted{});
    }
};
Under& underWay() {
    static Under u;
    return u;
}

// Whether the sky's look is painted at the screen's current size.
bool paintedAtSize(const Made& m, int w, int h) {
    const eng::TextureData* d = eng::TextureLibrary::get(m.layers.sky);
    return eng::TextureLibrary::painted(d) && d->width == w && d->height == h;
}

void letLookGo(const Made& m) {
    eng::TextureLibrary::letGo(m.layers.sky);
    eng::TextureLibrary::letGo(m.layers.land);
}

// The looks of one stage. Each gets its textures the first time it is asked for (in the
// order asked, so that the ids are the same on every run), unpainted: only the look a
// scene opens with (`first`) is painted here, at the screen's current size; every other
// look of every stage is let go. The rest are painted when a level-up fades to them
// (`prepareLook`, `showLook`), so the art in memory is what the screen shows (but on the
// web: kPaintBehindFades).
std::vector<eng::TextureId> makeLooks(const std::vector<LookRecipe>& recipes, size_t first) {
    const int w = art::texelsFor(kBackdropWidth), h = art::texelsFor(kBackdropHeight);
    underWay().take();  // a look still painting for the scene before: it is not wanted
    underWay().start();
    std::vector<eng::TextureId> out(recipes.size(), 0);
    for (size_t i = 0; i < recipes.size(); ++i) {
        for (const Made& m : madeLooks())
            if (m.recipe.scene == recipes[i].scene && m.recipe.look == recipes[i].look) out[i] = m.layers.sky;
        if (out[i]) continue;
        const std::string name = lookName(recipes[i]);
        auto blank = [&](std::string n) {
            eng::TextureData d;
            d.name = std::move(n);
            d.width = w;
            d.height = h;
            return eng::TextureLibrary::add(std::move(d));
        };
        const eng::TextureId sky = blank(name), land = blank(name + "_land");
        madeLooks().push_back({{sky, land}, recipes[i], {}});
        for (eng::TextureId layer : {sky, land})
            eng::TextureLibrary::setRestore(layer, [layers = LookLayers{sky, land}, recipe = recipes[i]] { restoreLook(layers, recipe); });
        out[i] = sky;
    }
    for (const Made& m : madeLooks()) {
        const bool kept = kPaintBehindFades ? m.layers.sky == out[first]
                                            : std::find(out.begin(), out.end(), m.layers.sky) != out.end();
        if (!kept || !paintedAtSize(m, w, h)) letLookGo(m);
    }
    if (kPaintBehindFades)
        showLook(out[first]);
    else
        for (eng::TextureId sky : out) showLook(sky);
    return out;
}

}  // namespace

void prepareLook(eng::TextureId sky) {
    const Made* m = madeOf(sky);
    if (!m || underWay().sky == sky) return;
    const int w = art::texelsFor(kBackdropWidth), h = art::texelsFor(kBackdropHeight);
    if (paintedAtSize(*m, w, h)) return;
#if defined(__EMSCRIPTEN__)
    (void)w;  // painted with its scene (see kPaintBehindFades)
    (void)h;
#else
    Under& u = underWay();
    u.take();
    u.sky = sky;
    u.paint(m->recipe, w, h);
#endif
}

void showLook(eng::TextureId sky) {
    const Made* m = madeOf(sky);
    if (!m) return;
    Under& u = underWay();
    if (u.sky == sky) {
        install(sky, u.take());
        return;
    }
    const int w = art::texelsFor(kBackdropWidth), h = art::texelsFor(kBackdropHeight);
    if (!paintedAtSize(*m, w, h)) install(sky, paintLook(m->recipe, w, h, lookName(m->recipe)));
}

void dropLook(eng::TextureId sky) {
    if (!kPaintBehindFades) return;
    if (const Made* m = madeOf(sky)) letLookGo(*m);
}

eng::TextureId landLayerOf(eng::TextureId sky) {
    for (const Made& m : madeLooks())
        if (m.layers.sky == sky) return m.layers.land;
    return 0;
}

const std::vector<eng::Vec2>* brightStarsOf(eng::TextureId sky) {
    for (const Made& m : madeLooks())
        if (m.layers.sky == sky) return &m.brightStars;
    return nullptr;
}

std::vector<LookLayers> allLookLayers() {
    std::vector<LookLayers> out;
    for (const Made& m : madeLooks()) out.push_back(m.layers);
    return out;
}

const StagePalette& stagePalette(int sceneIndex) {
    return kPalettes[game::isStage(sceneIndex) ? sceneIndex : game::kMenuScene];
}

std::array<eng::TextureId, 3> stageLevelTextures(int sceneIndex, int shown) {
    const int stage = game::isStage(sceneIndex) ? sceneIndex : 1;
    std::vector<LookRecipe> recipes;
    for (int look = 0; look < 3; ++look)
        recipes.push_back({stage, look, stage, stage, static_cast<uint32_t>(stage * 31 + look)});
    const std::vector<eng::TextureId> ids = makeLooks(recipes, static_cast<size_t>(std::clamp(shown, 0, 2)));
    return {ids[0], ids[1], ids[2]};
}

std::vector<eng::TextureId> randomStageTextures() {
    // The random stage's own old volcanoes under every fixed stage's colours in turn (their
    // hues turned), then two of its own, each at another time of day, so each fade lands
    // somewhere recognisably different and never on a fixed stage's look.
    const int kinds[8][2] = {{1, 1}, {2, 2}, {3, 0}, {4, 1}, {5, 2}, {6, 0}, {7, 2}, {7, 1}};
    std::vector<LookRecipe> recipes;
    for (int i = 0; i < 8; ++i) recipes.push_back({70 + i, kinds[i][1], 7, kinds[i][0], static_cast<uint32_t>(977 + i * 13)});
    return makeLooks(recipes, 0);
}

}  // namespace content
