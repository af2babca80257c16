// The frame loop around the engine, for play in a window and for headless automation.
#include "app/Runner.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <SDL.h>

#include "app/FramePacer.h"
#include "app/ReplayPlayback.h"
#include "app/StateDump.h"
#include "app/StopSignals.h"
#include "app/Trace.h"
#include "content/Assets.h"
#include "content/GameSession.h"
#include "engine/audio/Audio.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/core/Controls.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Storage.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiPointer.h"
#include "game/extras/CalendarDate.h"
#include "game/extras/Challenge.h"
#include "game/save/SaveFile.h"
#include "game/extras/RunMode.h"
#include "game/extras/SettingsStore.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace app {

namespace {

constexpr float kMaxWindowFrameTime = 0.1f;  // a stall (dragging the window) must not fling the world
constexpr int kMaxCatchUpFrames = 6;          // frames run at most per drawn frame

uint64_t clockSeed() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

// Scripted touches: a tap has its own finger, so it never ends a hold.
constexpr int64_t kScriptHoldFinger = 1001;
constexpr int64_t kScriptTapFinger = 1002;

// A surface pixel (top-left origin, as in a screenshot) to the screen point the pointers
// take (origin lower-left), at the pixel's centre.
eng::Vec2 scriptPoint(const ScriptedPress& p) {
    return {p.x + 0.5f, static_cast<float>(eng::Screen::height()) - (p.y + 0.5f)};
}

// Presses the scripted controls and touches of one frame, through the same touch path
// as the window's; `next` walks the sorted script once.
void pressScripted(eng::Engine& engine, eng::UiPointers& pointers, const std::vector<ScriptedPress>& script,
                   size_t& next, uint64_t frame) {
    while (next < script.size() && script[next].frame < frame) ++next;
    pointers.setControls(&engine.controls());
    for (; next < script.size() && script[next].frame == frame; ++next) {
        const ScriptedPress& p = script[next];
        engine.controls().noteInput();  // a script stands for the player's hands
        switch (p.kind) {
            case ScriptedPress::Kind::Control:
                engine.controls().press(p.control);
                break;
            case ScriptedPress::Kind::Tap:
                engine.controls().setLastDevice(eng::Controls::Device::Touch);
                pointers.down(kScriptTapFinger, scriptPoint(p));
                pointers.up(kScriptTapFinger);
                break;
            case ScriptedPress::Kind::Hold:
                engine.controls().setLastDevice(eng::Controls::Device::Touch);
                pointers.down(kScriptHoldFinger, scriptPoint(p));
                break;
            case ScriptedPress::Kind::Release:
                pointers.up(kScriptHoldFinger);
                break;
        }
    }
}

// --challenge: the code or file read, its stage checked against the player's save (the
// store is not made yet), the run mode set and the stage chosen. False with the message.
bool openChallenge(Options& o, std::string& error) {
    game::Challenge c;
    if (!game::readChallenge(o.challenge, c, error)) return false;
    game::SaveData save;
    const std::string dir = o.dataDir.empty() ? eng::Storage::defaultDataDirectory() : o.dataDir;
    std::string text;
    if (eng::Storage::readWholeFile(dir + "/SaveData/save.json", text, nullptr, game::SaveFile::kMaxBytes))
        game::SaveFile::read(text, save);
    if (!o.unlockAll && !game::challengeStageOpen(c, save, error)) return false;
    game::startChallenge(c);
    o.scene = c.stage;
    return true;
}

content::SessionSettings sessionSettings(const Options& o) {
    content::SessionSettings s;
    s.dataDirectory = o.dataDir.empty() ? eng::Storage::defaultDataDirectory() : o.dataDir;
    s.settings = o.settings;
    s.firstStart = o.firstStart;
    s.recordReplays = o.replayFile.empty();  // a playback records nothing
    s.checkRules = o.checkInvariants;
    s.autopilot = o.autopilot;
    s.headless = o.headless;
    s.unlockAll = o.unlockAll;
    s.shareFolder = o.shareDir;
    s.adFill = o.adFill;
    if (o.adUnit) {
        s.adUnitId = *o.adUnit;
    } else if (const char* env = std::getenv("POLYRUN_AD_UNIT")) {
        s.adUnitId = env;
    }
    return s;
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
    ro.pixelRatio = o.pixelRatio;
    ro.fontPath = content::fontPath(false);
    ro.boldFontPath = content::fontPath(true);
    if (ro.fontPath.empty()) {
        std::cerr << "polyrun: font not found: neither /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf "
                     "nor fonts/DejaVuSans.ttf among the game's data (install fonts-dejavu-core)\n";
        return false;
    }
    std::string error;
    renderer.setOverlay(std::make_unique<eng::UiPainter>());
    if (!renderer.open(ro, &error)) {
        std::cerr << "polyrun: " << error << '\n';
        return false;
    }
    return true;
}

struct StopRules {
    const Options& o;
    const content::GameSession& game;
    bool beforeFrame(uint64_t framesRun, const eng::Engine& engine) const {
        if (o.frames && framesRun >= *o.frames) return true;
        if (o.seconds && engine.unscaledTime() + 1e-9 >= *o.seconds) return true;
        return false;
    }
    bool afterFrame() const {
        if (o.untilGameOver && game.gameOverSinceBegin()) return true;
        return eng::Application::quitRequested() || stopSignal() != 0;
    }
};

// One run of the game: what the frame loop carries from one frame to the next. The
// desktop loops over step() until it answers false; the browser calls it once per
// animation frame. Both then call finish().
class Session {
public:
    explicit Session(const Options& o) : o_(o) {}

    // Everything before the first frame. Returns -1 when the run can start, otherwise
    // the exit code (the message is already on stderr).
    int start();
    // One frame: input, the game's frame, the picture. False once a stop rule says the
    // run is over (the frame that said so has run).
    bool step();
    // The outputs asked for at the end (screenshot, trace, state dump); the exit code.
    int finish();

    bool windowed() const { return !o_.headless; }

private:
    // One frame of the game with its scripted presses, trace and rule checks; false once a
    // stop rule says the run is over.
    bool gameFrame();
    // Keeps the pictures to the player's frame cap. On the desktop it waits for the next
    // picture's time (unless showing a frame already waits for a display no faster than
    // the cap); in a browser, which calls at every display frame, it says false for a
    // frame that comes too soon, and that frame runs and draws nothing.
    bool pictureDue();

    Options o_;  // a replay fills in its own stage, seed, frame time and the rest
    Playback playback_;
    std::vector<ScriptedPress> script_;
    uint64_t seed_ = 0;
    // The renderer outlives the engine: scene objects may hold textures it made.
    eng::Renderer renderer_;
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<eng::Input> input_;
    eng::UiPointers headlessPointers_;  // scripted touches without a window
    std::optional<StopRules> stop_;
    Trace trace_;
    content::GameSession game_;
    size_t nextPress_ = 0;
    uint64_t framesRun_ = 0;
    std::chrono::steady_clock::time_point last_;
    double owed_ = 0.0;  // real time the window has not yet run as frames
    FramePacer pacer_;
    uint64_t pictures_ = 0;  // frames drawn in the window
    bool soundReady_ = false;  // the window's audio device and sounds, set up after its first picture
};

int Session::start() {
    if (std::string error; !checkOutputFiles(o_, error)) {
        std::cerr << "polyrun: " << error << '\n';
        return 2;
    }
    if (!o_.replayFile.empty()) {
        std::string error;
        if (!playback_.prepare(o_, script_, error)) {
            std::cerr << "polyrun: " << error << '\n';
            return 2;
        }
    }
    if (!o_.daily.empty()) game::RunMode::startDaily(*game::CalendarDate::parse(o_.daily));
    if (!o_.challenge.empty()) {
        if (std::string error; !openChallenge(o_, error)) {
            std::cerr << "polyrun: " << error << '\n';
            return 2;
        }
    }
    if (!o_.inputFile.empty()) {
        std::string error;
        if (!loadInputScript(o_.inputFile, script_, error)) {
            std::cerr << "polyrun: " << error << '\n';
            return 2;
        }
    }

    seed_ = o_.seed ? *o_.seed : clockSeed();
    eng::Random::seed(seed_);
    if (!o_.logFile.empty() && !eng::Log::openFile(o_.logFile)) {
        std::cerr << "polyrun: cannot open the log file \"" << o_.logFile << "\".\n";
        return 2;
    }
    eng::Log::info("Seed " + std::to_string(seed_));
    game_.configure(sessionSettings(o_));
    if (o_.practiceLevel) {
        std::string why;
        if (!game_.startPractice(o_.scene, *o_.practiceLevel, why)) {
            std::cerr << "polyrun: --practice refused: " << why << ".\n";
            return 2;
        }
    }

    engine_ = std::make_unique<eng::Engine>();
    eng::Engine& engine = *engine_;
    game_.install(engine);
    if (!engine.hasScene(o_.scene)) {
        std::cerr << "polyrun: scene " << o_.scene << " is not registered.\n";
        return 2;
    }

    bool wantRenderer = !o_.headless || !o_.screenshotFile.empty();
    if (wantRenderer) {
        if (!openRenderer(renderer_, o_)) return 1;
    } else {
        eng::Screen::setSize(o_.width, o_.height);
        eng::Screen::setPixelsPerCssPx(o_.pixelRatio > 0.0f ? o_.pixelRatio : 1.0f);
    }
    // A window opens its audio device once its first picture is shown (step()).
    if (o_.headless) setUpAudio(true);
    if (o_.headless) catchStopSignals();

    if (!o_.traceFile.empty()) {
        std::string error;
        if (!trace_.open(o_.traceFile, o_.traceEvery, o_.traceMaxMb << 20, seed_, error)) {
            std::cerr << "polyrun: " << error << '\n';
            return 2;
        }
    }

    // A replay recorded after a menu visit began from the generator's state at its stage's load.
    if (!o_.replayFile.empty()) eng::Random::setState(playback_.replay().rngState);
    engine.loadScene(o_.scene);
    engine.applyPendingLoad();

    game_.begin();
    stop_.emplace(StopRules{o_, game_});
    if (windowed()) {
        input_ = std::make_unique<eng::Input>(renderer_);
        // Until the player touches anything, a device with a touch screen is taken to be played by touch.
        if (SDL_GetNumTouchDevices() > 0) engine.controls().setLastDevice(eng::Controls::Device::Touch);
    }
    last_ = std::chrono::steady_clock::now();
    // The first picture shows the first frame: a scene whose starts have not yet run still
    // has its panels open (the colours panel over the menu) and its layout unfitted.
    owed_ = o_.frameTime;
    return -1;
}

bool Session::gameFrame() {
    eng::Engine& engine = *engine_;
    if (stop_->beforeFrame(framesRun_, engine)) return false;
    pressScripted(engine, windowed() ? input_->pointers() : headlessPointers_, script_, nextPress_, framesRun_);
    game_.beforeFrame(engine);
    engine.frame(o_.frameTime);
    ++framesRun_;
    trace_.afterFrame(engine);
    game_.afterFrame(engine);
    return !stop_->afterFrame();
}

bool Session::pictureDue() {
    const int cap = game::SettingsStore::current().values().frameCap;
#ifdef __EMSCRIPTEN__
    return pacer_.due(FramePacer::Clock::now(), cap);
#else
    const int display = renderer_.displayPacedRate();
    if (display == 0 || display > cap + 1) std::this_thread::sleep_until(pacer_.earliest(cap));
    pacer_.due(FramePacer::Clock::now(), cap);
    return true;
#endif
}

bool Session::step() {
    if (!windowed()) return gameFrame();
    // The window runs the same fixed frames as a headless run, as many as real time asks
    // for, so that every run can be replayed exactly; the frame cap spaces the pictures
    // only, and the frames real time asked for meanwhile run before the next one.
    eng::Engine& engine = *engine_;
    if (stop_->beforeFrame(framesRun_, engine)) return false;
    if (pictures_ == 1 && !soundReady_) {
        // What the first picture did not wait for, done in the time before the next one:
        // the audio device and the sounds (the menu's tune starts a few frames in).
        setUpAudio(false);
        game_.firstPictureShown();
        soundReady_ = true;
    }
    if (!pictureDue()) return true;
    input_->setBackingScale(static_cast<float>(game::SettingsStore::current().values().renderScale) / 100.0f);
    if (!input_->pump(engine)) return false;
    auto now = std::chrono::steady_clock::now();
    owed_ += std::min(std::chrono::duration<double>(now - last_).count(), static_cast<double>(kMaxWindowFrameTime));
    last_ = now;
    int steps = 0;
    bool goOn = true;
    while (goOn && owed_ >= o_.frameTime && steps < kMaxCatchUpFrames) {
        goOn = gameFrame();
        owed_ -= o_.frameTime;
        ++steps;
    }
    if (steps == kMaxCatchUpFrames) owed_ = 0.0;  // fell behind: the game slows rather than stutters on
    renderer_.applyResolutionRequest();
    renderer_.drawFrame(engine);
    ++pictures_;
    return goOn;
}

int Session::finish() {
    eng::Engine& engine = *engine_;
    game_.beforeFinish();
    if (int signo = stopSignal()) eng::Log::info(std::string("Stopped by ") + (signo == SIGINT ? "SIGINT" : "SIGTERM"));
    eng::Log::info("Run ended after " + std::to_string(framesRun_) + " frames");
    if (windowed()) eng::Log::info("Pictures drawn: " + std::to_string(pictures_));

    int rc = 0;
    if (!o_.screenshotFile.empty()) {
        renderer_.drawFrame(engine);
        std::string error;
        if (!renderer_.saveScreenshot(o_.screenshotFile, &error)) {
            std::cerr << "polyrun: " << error << '\n';
            rc = 1;
        }
    }
    if (game_.reportRules() && rc == 0) rc = 3;
    if (std::string error; !trace_.close(error)) {
        std::cerr << "polyrun: " << error << '\n';
        rc = 1;
    }
    if (!o_.dumpStateFile.empty()) {
        std::string error;
        if (!writeStateDump(o_.dumpStateFile, buildStateDump(engine, seed_), error)) {
            std::cerr << "polyrun: " << error << '\n';
            rc = 1;
        }
    }
    game_.finish();
    return rc;
}

#ifdef __EMSCRIPTEN__
// The browser owns the loop: it calls back once per animation frame, and run() never
// returns to main. The session lives until the page goes.
void browserFrame(void* arg) {
    auto* session = static_cast<Session*>(arg);
    if (session->step()) return;
    emscripten_cancel_main_loop();
    session->finish();
    // The last saves are written; the page waits for their copies before it lets go (an
    // app around it closes, a browser's page says that the game has ended).
    EM_ASM({
        Module.polyrunFinished = true;
        if (Module.polyrunEnded) Module.polyrunEnded();
    });
}
#endif

}  // namespace

int run(const Options& o) {
#ifdef __EMSCRIPTEN__
    // The page's options outlive this call: the loop goes on after run() unwinds.
    static Options pageOptions;
    static std::unique_ptr<Session> page;
    pageOptions = o;
    auto session = std::make_unique<Session>(pageOptions);
#else
    auto session = std::make_unique<Session>(o);
#endif
    if (int rc = session->start(); rc >= 0) return rc;
#ifdef __EMSCRIPTEN__
    if (session->windowed()) {
        page = std::move(session);
        emscripten_set_main_loop_arg(browserFrame, page.get(), 0, 1);
        return 0;  // not reached: the loop above does not return
    }
#endif
    while (session->step()) {
    }
    return session->finish();
}

}  // namespace app
