// What the web page and the game say to each other: the tab was hidden or the phone
// turned to portrait (pause, as a desktop window losing focus does), the page is back,
// the phone's back button (when an app hosts the page), the scene on show, a music file
// the page fetched has arrived, and the game's state as the runner's dump shows it (what
// a page test looks at).
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "app/StateDump.h"
#include "content/SoundSetup.h"
#include "engine/core/Controls.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "game/sound/SoundManger.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE void polyrun_page_pause() {
    eng::Application::raise(eng::AppEvent::Background);
}

EMSCRIPTEN_KEEPALIVE void polyrun_page_resume() {
    eng::Application::raise(eng::AppEvent::Foreground);
}

// Presses "back": 0 when it has nothing to do on this screen, 1 when it acted, 2 when
// it quit the game (the save is written; the page still copies it to IndexedDB).
EMSCRIPTEN_KEEPALIVE int polyrun_page_back() {
    if (!eng::Engine::exists()) return 0;
    eng::Controls& controls = eng::Engine::current().controls();
    controls.noteInput();
    if (!controls.available("back")) return 0;
    controls.press("back");
    return eng::Application::quitRequested() ? 2 : 1;
}

// The scene on show: 0 the main menu, 1 to 7 a stage; -1 before the game runs.
EMSCRIPTEN_KEEPALIVE int polyrun_page_scene() {
    return eng::Engine::exists() ? eng::Engine::current().activeSceneIndex() : -1;
}

// The page wrote a music file under the assets (`relative` as the game names it).
EMSCRIPTEN_KEEPALIVE void polyrun_page_asset_arrived(const char* relative) {
    content::soundArrived(relative ? relative : "");
}

// The music player's clip: its length in seconds (0 while its file has not arrived) and
// where it is, as JSON text valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* polyrun_page_music() {
    static std::string text;
    nlohmann::json o = nlohmann::json::object();
    game::SoundManger* sm = game::SoundManger::instance.get();
    const eng::AudioSource* bgm = sm ? sm->bgm.get() : nullptr;
    o["seconds"] = bgm && bgm->clip ? bgm->clip->duration() : 0.0f;
    o["position"] = bgm ? bgm->position() : 0.0f;
    o["playing"] = bgm && bgm->isPlaying();
    text = o.dump();
    return text.c_str();
}

// The state dump as JSON text, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* polyrun_page_state() {
    static std::string text;
    if (!eng::Engine::exists()) return "{}";
    text = app::buildStateDump(eng::Engine::current(), 0)
               .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return text.c_str();
}
}
#endif
