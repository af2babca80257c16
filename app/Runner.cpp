// The frame loop around the engine, for play in a window and for headless automation.
#include "app/Runner.h"

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

#include "app/StateDump.h"
#include "app/Trace.h"
#include "content/Assets.h"
#include "content/Bindings.h"
#include "content/DevOptions.h"
#include "content/RunRulesSetup.h"
#include "content/Scenes.h"
#include "engine/audio/Audio.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/Controls.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Storage.h"
#include "engine/render/Renderer.h"
#include "game/DataManager.h"
#include "game/GameManager.h"
#include "game/SettingsStore.h"
#include "game/RunInvariants.h"

namespace app {

namespace {

constexpr float kMaxWindowFrameTime = 0.1f;  // a stall (dragging the window) must not fling the world

uint64_t clockSeed() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

// Presses the scripted controls of one frame; `next` walks the sorted script once.
void pressScripted(eng::Engine& engine, const std::vector<ScriptedPress>& script, size_t& next, uint64_t frame) {
    while (next < script.size() && script[next].frame < frame) ++next;
    while (next < script.size() && script[next].frame == frame) engine.controls().press(script[next++].control);
}

void applyDevOptions(const Options& o) {
    content::DevOptions& d = content::devOptions();
    d.headless = o.headless;
    d.unlockAll = o.unlockAll;
    d.adFill = o.adFill;
    if (o.adUnit) {
        d.adUnitId = *o.adUnit;
    } else if (const char* env = std::getenv("POLYRUN_AD_UNIT")) {
        d.adUnitId = env;
    }
}

void setUpAudio(bool headless) {
    if (headless) {
        eng::Log::warn("No audio device: headless run, the players keep their state silently.");
        return;
    }
    std::string why;
    if (std::unique_ptr<eng::AudioBackend> backend = eng::createOpenALBackend(&why)) {
        eng::AudioSource::setBackend(std::move(backend));
        return;
    }
    eng::Log::warn("No audio device: " + why);
}

// Opens the window, or the headless surface when a screenshot is wanted. False with the
// message already on stderr.
bool openRenderer(eng::Renderer& renderer, const Options& o) {
    eng::RendererOptions ro;
    ro.headless = o.headless;
    ro.width = o.width;
    ro.height = o.height;
    ro.fullscreen = o.fullscreen && !o.headless;
    ro.fontPath = content::fontPath(false);
    ro.boldFontPath = content::fontPath(true);
    if (ro.fontPath.empty()) {
        std::cerr << "polyrun: font not found: neither /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "
                     "nor fonts/DejaVuSans.ttf among the game's data (install fonts-dejavu-core)\n";
        return false;
    }
    std::string error;
    if (!renderer.open(ro, &error)) {
        std::cerr << "polyrun: " << error << '\n';
        return false;
    }
    return true;
}

struct StopRules {
    const Options& o;
    int gameOversAtStart;
    bool beforeFrame(uint64_t framesRun, const eng::Engine& engine) const {
        if (o.frames && framesRun >= *o.frames) return true;
        if (o.seconds && engine.unscaledTime() + 1e-9 >= *o.seconds) return true;
        return false;
    }
    bool afterFrame() const {
        if (o.untilGameOver && game::GameManager::gameOverCount > gameOversAtStart) return true;
        return eng::Application::quitRequested();
    }
};

}  // namespace

int run(const Options& o) {
    std::vector<ScriptedPress> script;
    if (!o.inputFile.empty()) {
        std::string error;
        if (!loadInputScript(o.inputFile, script, error)) {
            std::cerr << "polyrun: " << error << '\n';
            return 2;
        }
    }

    uint64_t seed = o.seed ? *o.seed : clockSeed();
    eng::Random::seed(seed);
    if (!o.logFile.empty() && !eng::Log::openFile(o.logFile)) {
        std::cerr << "polyrun: cannot open the log file \"" << o.logFile << "\".\n";
        return 2;
    }
    eng::Log::info("Seed " + std::to_string(seed));
    applyDevOptions(o);
    game::DataManager::setDataDirectory(o.dataDir.empty() ? eng::Storage::defaultDataDirectory() : o.dataDir);
    game::SettingsStore::setOverrides(o.settings);

    // The renderer outlives the engine: scene objects may hold textures it made.
    eng::Renderer renderer;
    eng::Engine engine;
    content::bindControls(engine.controls());
    content::registerScenes(engine);
    if (!engine.hasScene(o.scene)) {
        std::cerr << "polyrun: scene " << o.scene << " is not registered.\n";
        return 2;
    }

    bool wantRenderer = !o.headless || !o.screenshotFile.empty();
    if (wantRenderer) {
        if (!openRenderer(renderer, o)) return 1;
    } else {
        eng::Screen::setSize(o.width, o.height);
    }
    setUpAudio(o.headless);

    Trace trace;
    if (!o.traceFile.empty()) {
        std::string error;
        if (!trace.open(o.traceFile, o.traceEvery, seed, error)) {
            std::cerr << "polyrun: " << error << '\n';
            return 1;
        }
    }

    size_t nextPress = 0;
    engine.loadScene(o.scene);
    engine.applyPendingLoad();

    // What every frame does around the engine's own frame, in a window or headless.
    auto beforeFrame = [&](uint64_t frame) { pressScripted(engine, script, nextPress, frame); };
    std::unique_ptr<game::RunInvariants> rules;
    if (o.checkInvariants) rules = std::make_unique<game::RunInvariants>(content::runRules());
    auto afterFrame = [&] {
        trace.afterFrame(engine);
        if (rules) rules->afterFrame(engine);
    };

    StopRules stop{o, game::GameManager::gameOverCount};
    uint64_t framesRun = 0;
    if (o.headless) {
        while (!stop.beforeFrame(framesRun, engine)) {
            beforeFrame(framesRun);
            engine.frame(o.frameTime);
            ++framesRun;
            afterFrame();
            if (stop.afterFrame()) break;
        }
    } else {
        eng::Input input(renderer);
        using Clock = std::chrono::steady_clock;
        Clock::time_point last = Clock::now();
        while (!stop.beforeFrame(framesRun, engine)) {
            if (!input.pump(engine)) break;
            Clock::time_point now = Clock::now();
            float dt = std::chrono::duration<float>(now - last).count();
            last = now;
            if (dt > kMaxWindowFrameTime) dt = kMaxWindowFrameTime;
            beforeFrame(framesRun);
            engine.frame(dt);
            ++framesRun;
            afterFrame();
            renderer.applyResolutionRequest();
            renderer.drawFrame(engine);
            if (stop.afterFrame()) break;
        }
    }
    eng::Log::info("Run ended after " + std::to_string(framesRun) + " frames");

    int rc = 0;
    if (!o.screenshotFile.empty()) {
        renderer.drawFrame(engine);
        std::string error;
        if (!renderer.saveScreenshot(o.screenshotFile, &error)) {
            std::cerr << "polyrun: " << error << '\n';
            rc = 1;
        }
    }
    if (rules) {
        // Said in the log and on stderr, so a soak run shows it whatever it keeps.
        eng::Log::write(rules->totalBreaks() ? eng::LogLevel::Error : eng::LogLevel::Info, rules->summary());
        if (rules->totalBreaks() && rc == 0) rc = 3;
    }
    if (std::string error; !trace.close(error)) {
        std::cerr << "polyrun: " << error << '\n';
        rc = 1;
    }
    if (!o.dumpStateFile.empty()) {
        std::string error;
        if (!writeStateDump(o.dumpStateFile, buildStateDump(engine, seed), error)) {
            std::cerr << "polyrun: " << error << '\n';
            rc = 1;
        }
    }
    return rc;
}

}  // namespace app
