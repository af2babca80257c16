// A real stage loaded the way the runner loads it (default bindings, the scene table, a
// fixed seed, a fresh data folder, no audio device), played by a script that jumps every
// 40 frames and tops the hearts up after each frame, so obstacles, pickups, trail
// segments and level-ups all keep running. Optionally drawn by the headless renderer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "content/Assets.h"
#include "content/Bindings.h"
#include "content/DevOptions.h"
#include "content/Scenes.h"
#include "engine/core/Controls.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/AdNetwork.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiPainter.h"
#include "game/run/GameManager.h"
#include "tests/support/TempDataDir.h"

namespace bench_support {

inline constexpr float kStageDt = 1.0f / 60.0f;
inline constexpr uint64_t kStageSeed = 20240611;
inline constexpr int kStageJumpEvery = 40;  // frames

struct StageGame {
    test_support::TempDataDir dir{"polyrun-stagebench"};
    // The renderer outlives the engine: scene objects may hold textures it made.
    eng::Renderer renderer;
    std::unique_ptr<eng::Engine> engine;
    bool draw = false;
    bool keepVision = false;  // after each frame, raise the vision event again if it ended
    uint64_t frames = 0;
    int jumps = 0;
    int heartsRestored = 0;

    // `drawn`: open the headless renderer at width x height (else only the screen size is
    // set); `window`: a real window of that size instead (a display is needed, vsync off).
    bool open(int scene, bool drawn, int width, int height, std::string* error, bool window = false,
              uint64_t seed = kStageSeed) {
        eng::Log::setStderrEnabled(false);
        eng::Random::seed(seed);
        content::devOptions().headless = true;
        draw = drawn;
        if (draw) {
            eng::RendererOptions ro;
            ro.headless = !window;
            ro.vsync = false;
            ro.width = width;
            ro.height = height;
            ro.fontPath = content::fontPath(false);
            ro.boldFontPath = content::fontPath(true);
            renderer.setOverlay(std::make_unique<eng::UiPainter>());
            if (!renderer.open(ro, error)) return false;
        } else {
            eng::Screen::setSize(width, height);
        }
        engine = std::make_unique<eng::Engine>();
        content::bindDefaultControls(engine->controls());
        content::registerScenes(*engine);
        engine->loadScene(scene);
        engine->applyPendingLoad();
        return true;
    }
    ~StageGame() {
        engine.reset();
        eng::FrameQueue::shared().clear();
    }

    // One frame of play, then (when drawn) the frame drawn.
    void frame() {
        play();
        if (draw) renderer.drawFrame(*engine);
    }
    // One frame of play only: a jump every 40 frames, the hearts topped up after the frame.
    void play() {
        if (frames % kStageJumpEvery == 0 && engine->controls().press("jump")) ++jumps;
        engine->frame(kStageDt);
        if (game::GameManager* gm = game::GameManager::instance.get()) {
            if (gm->hp < 3) {
                gm->hp = 3;
                ++heartsRestored;
            }
            if (keepVision && !gm->isvsEvent) {
                gm->isvsEvent = true;
                gm->visionEvent.raise();
            }
        }
        ++frames;
    }
};

}  // namespace bench_support
