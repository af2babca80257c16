// What the web page tells the game: the tab was hidden or the phone turned to portrait
// (pause, as a desktop window losing focus does), and the page is back.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/platform/Application.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE void polyrun_page_pause() {
    eng::Application::raise(eng::AppEvent::Background);
}

EMSCRIPTEN_KEEPALIVE void polyrun_page_resume() {
    eng::Application::raise(eng::AppEvent::Foreground);
}
}
#endif
