// Frame drawing cost of a busy scene with the software renderer at 1920 x 1080: 300
// sprites of mixed shapes, 40 labels of which 2 change every frame, 300 particles.
// Reports milliseconds per frame and heap allocations (operator new) per steady frame.
//
//   render_bench [--screenshot=path.png] [benchmark options]
//   BENCH_PART=bg|sprites|fx|ui|none draws only that part of the scene (for a breakdown).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "engine/anim/ParticleEffect.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Ui.h"

// ---- counting allocator --------------------------------------------------------------------

#include "bench/support/BenchArgs.h"
#include "bench/support/CountingAllocator.h"
#include "engine/ui/UiPainter.h"

// ---- the scene -----------------------------------------------------------------------------

namespace {
using namespace eng;

// Path for the picture. It stays empty unless main fills it before the benchmarks run, and an
// empty path skips the screenshot in BM_DrawBusyFrame.
std::string gScreenshot;

// Call build once and go on to frame only if it returned true: after a failed open the label
// pointers are still null, and frame writes through the first two. The engine is declared before
// the renderer, so the renderer is destroyed first.
struct BusyScene {
    Engine engine;
    Renderer renderer;
    // Not owned: the labels belong to the game objects in the engine.
    UiLabel* labels[40] = {};
    int tick = 0;

    bool build() {
        RendererOptions o;
        o.headless = true;
        o.width = 1920;
        o.height = 1080;
        std::string err;
        renderer.setOverlay(std::make_unique<UiPainter>());
        if (!renderer.open(o, &err)) {
            std::fprintf(stderr, "render_bench: %s\n", err.c_str());
            return false;
        }
        // A fixed seed, set before the first random placement, gives the same scene on each run.
        // Adding, removing or reordering a Random call below shifts the values after it, and
        // figures from before and after such a change no longer describe the same scene.
        Random::seed(7);

        GameObject& camObj = engine.createObject("Camera");
        camObj.setPosition({0, 0, -10});
        auto& cam = camObj.addComponent<Camera>();
        cam.clearColor = {0.08f, 0.1f, 0.2f, 1};
        cam.viewport = {0.05f, 0, 0.9f, 1};

        // A scrolling background and a few textured sprites.
        TextureData grad;
        grad.name = "bench.gradient";
        grad.width = 256;
        grad.height = 64;
        // Filled row by row, x fastest, 256 * 64 = 16384 pixels in all. Red climbs from 0 at x = 0
        // to 1 at x = 255, while blue falls from 1 in row 0 to 0 in row 63.
        for (int y = 0; y < grad.height; ++y)
            for (int x = 0; x < grad.width; ++x)
                grad.pixels.push_back(TextureLibrary::pack({x / 255.0f, 0.3f, 1.0f - y / 63.0f, 1}));
        TextureId tex = TextureLibrary::add(grad);
        const char* part = std::getenv("BENCH_PART");
        // Without the variable everything is drawn. A value that matches no part, such as "none",
        // switches every part off and leaves the cost of an empty frame. Background and sprites
        // are created either way and only disabled, so their random placement does not depend on
        // the choice.
        std::string pt = part ? part : "all";
        GameObject& bg = engine.createObject("Background");
        auto& bgr = bg.addComponent<SpriteRenderer>();
        bgr.sprite.size = {24, 13};
        bgr.useMaterial = true;
        bgr.material.mainTexture = tex;
        bgr.material.textureOffset = {0.3f, 0};
        bgr.sortOrder = -10;
        if (pt != "all" && pt != "bg") bgr.setEnabled(false);

        const ShapeKind kinds[] = {ShapeKind::Rect, ShapeKind::Circle, ShapeKind::Triangle, ShapeKind::RoundedRect,
                                   ShapeKind::Polygon, ShapeKind::Texture};
        // The remainders mix the cases evenly: 50 sprites of each of the six kinds, and since 5
        // and 6 share no factor, each kind is spread over all five sort orders.
        for (int i = 0; i < 300; ++i) {
            GameObject& o = engine.createObject("sprite");
            o.setPosition({Random::range(-11.0f, 11.0f), Random::range(-6.0f, 6.0f), 0});
            o.setLocalEuler({0, 0, Random::range(0.0f, 360.0f)});
            auto& sr = o.addComponent<SpriteRenderer>();
            sr.sprite.kind = kinds[i % 6];
            float s = Random::range(0.3f, 1.6f);
            sr.sprite.size = {s, s * Random::range(0.6f, 1.4f)};
            // Polygons sit at i = 4, 10, 16 and so on, all even, so they get 5 or 7 sides.
            sr.sprite.sides = 5 + i % 4;
            sr.sprite.outline = (i % 7 == 0) ? 0.08f : 0.0f;
            sr.sprite.texture = tex;
            sr.color = {Random::range(0.0f, 2.0f), Random::range(0.0f, 1.0f), Random::range(0.0f, 1.0f), 1};
            sr.sortOrder = i % 5;
            if (pt != "all" && pt != "sprites") sr.setEnabled(false);
        }

        // Five effects of 60 particles make the 300, centred at x = -8, -4, 0, 4 and 8.
        for (int e = 0; e < 5; ++e) {
            GameObject& o = engine.createObject("fx");
            o.setPosition({-8.0f + 4.0f * e, -3.0f + e, 0});
            auto& fx = o.addComponent<ParticleEffect>();
            fx.shape = {e % 2 ? ShapeKind::Circle : ShapeKind::Rect, {0.25f, 0.25f}};
            fx.maxParticles = 60;
            fx.burstCount = 60;
            fx.lifetime = 1e6f;  // alive for the whole run
            fx.speed = 0.0f;
            fx.sortOrder = 2;
            fx.setStartColor({1, 0.9f, 0.3f, 1});
            if (pt == "all" || pt == "fx") fx.play();
            // Spread them out so the bench draws 300 distinct particles.
            auto& ps = const_cast<pool::Vector<Particle>&>(fx.particles());
            // Only particles that exist straight after play() are moved. Speed is zero, so this
            // offset is what separates them.
            for (Particle& p : ps) p.position = p.position + Vec3{Random::range(-2.0f, 2.0f), Random::range(-2.0f, 2.0f), 0};
        }

        GameObject& canvasObj = engine.createObject("Canvas");
        canvasObj.addComponent<Canvas>();
        if (pt != "all" && pt != "ui") canvasObj.setActive(false);
        for (int i = 0; i < 40; ++i) {
            GameObject& o = engine.createObject("label", &canvasObj);
            auto& r = o.addComponent<UiRect>();
            r.anchorMin = r.anchorMax = {0, 1};
            r.pivot = {0, 1};
            r.size = {440, 60};
            // Four columns, ten rows, with integer division picking the row: label 5 is in column
            // 1, row 1, at (490, -120).
            r.anchoredPosition = {20.0f + 470.0f * (i % 4), -20.0f - 100.0f * (i / 4)};
            auto& img = o.addComponent<UiImage>();
            img.color = {0, 0, 0, 0.35f};
            img.shape.kind = ShapeKind::RoundedRect;
            auto& label = o.addComponent<UiLabel>();
            label.fontSize = 40;
            label.align = i % 3 == 0 ? TextAlign::Left : TextAlign::Center;
            char buf[32];
            std::snprintf(buf, sizeof buf, "Label %d", i);
            label.setText(buf);
            labels[i] = &label;
        }
        GameObject& sliderObj = engine.createObject("slider", &canvasObj);
        auto& sr = sliderObj.addComponent<UiRect>();
        sr.anchorMin = sr.anchorMax = {0.5f, 0};
        sr.size = {800, 40};
        sr.anchoredPosition = {0, 60};
        sliderObj.addComponent<UiSlider>().setValue(0.6f);
        return true;
    }

    // Only draws: the engine is never stepped, so no game logic enters the timing.
    void frame() {
        // Two labels change every frame, like a score and a timer.
        ++tick;
        char buf[32];
        std::snprintf(buf, sizeof buf, "Score %d", tick);
        labels[0]->setText(buf);
        // The digits after the point count frames, 00 to 59, not hundredths: tick 125 reads "2.05
        // s".
        std::snprintf(buf, sizeof buf, "%d.%02d s", tick / 60, tick % 60);
        labels[1]->setText(buf);
        renderer.drawFrame(engine);
    }
};

void BM_DrawBusyFrame(benchmark::State& state) {
    BusyScene scene;
    if (!scene.build()) {
        state.SkipWithError("cannot open the headless renderer");
        return;
    }
    // Chosen before the warm-up, so the warm-up frames already take the path being timed.
    scene.renderer.setTexelByTexel(state.range(0) == 0);
    for (int i = 0; i < 30; ++i) scene.frame();  // warm-up: uploads, fonts, buffers
    // Saved outside the timed loop and before the allocation snapshot, so it affects neither
    // figure. A failure is only printed. Each run writes to the same path.
    if (!gScreenshot.empty()) {
        std::string err;
        if (!scene.renderer.saveScreenshot(gScreenshot, &err)) std::fprintf(stderr, "render_bench: %s\n", err.c_str());
    }
    uint64_t before = bench_support::allocations();
    uint64_t frames = 0;
    for (auto _ : state) {
        scene.frame();
        ++frames;
    }
    // Read before any counter is added, because adding one allocates too.
    uint64_t allocations = bench_support::allocations() - before;
    state.counters["allocs_per_frame"] =
        benchmark::Counter(frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0);
    // A running total taken without a starting snapshot, not a per-frame figure.
    state.counters["labels_rendered"] = benchmark::Counter(static_cast<double>(UiPainter::labelRenderCount()));
}
// Arg: textures drawn texel by texel (0, the plain rule) or through their row runs (1).
BENCHMARK(BM_DrawBusyFrame)->ArgName("runs")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    // Taken out before the library parses the command line, and set before any benchmark reads it.
    gScreenshot = bench_support::takeOption(argc, argv, "screenshot");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
