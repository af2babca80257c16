// What the web page and the game say to each other: the tab was hidden or the phone
// turned to portrait (pause, as a desktop window losing focus does), the page is back,
// and the game's state as the runner's dump shows it (what a page test looks at).
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

#include "app/StateDump.h"
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE void polyrun_page_pause() {
    eng::Application::raise(eng::AppEvent::Background);
}

EMSCRIPTEN_KEEPALIVE void polyrun_page_resume() {
    eng::Application::raise(eng::AppEvent::Foreground);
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
