// The share sheet: the page's on the web, none on the desktop.
#include "engine/platform/ShareSheet.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

// Passes shared text and files between the game and the web page through optional functions on the
// page's Module, and keeps one receiver for what comes back. ask() only sends the request; the
// answer enters later through polyrun_page_open_shared(), which hands it to receive(). Without
// Emscripten, offer() and ask() do nothing, while the clipboard is read through SDL in either
// build.
bool ShareSheet::available() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return false;
#endif
}

void ShareSheet::offer(const std::string& title, const std::string& text, const std::string& fileName,
                       const std::string& bytes) {
#ifdef __EMSCRIPTEN__
    // The bytes cross as a zero-terminated UTF-8 string, so the file has to be text without zero
    // bytes.
    EM_ASM(
        {
            if (Module.polyrunShare)
                Module.polyrunShare(UTF8ToString($0), UTF8ToString($1), UTF8ToString($2), UTF8ToString($3));
        },
        title.c_str(), text.c_str(), fileName.c_str(), bytes.c_str());
#else
    (void)title;
    (void)text;
    (void)fileName;
    (void)bytes;
#endif
}

namespace {
// A function-local static is built at first use, so setReceiver() works even during static
// initialization.
std::function<void(const std::string&)>& receiverSlot() {
    static std::function<void(const std::string&)> r;
    return r;
}
}  // namespace

void ShareSheet::ask() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.polyrunAskShared) Module.polyrunAskShared();
    });
#endif
}

void ShareSheet::setReceiver(std::function<void(const std::string&)> receiver) { receiverSlot() = std::move(receiver); }

void ShareSheet::receive(const std::string& codeOrPath) {
    // An answer that arrives while no receiver is set is dropped, not kept for later.
    if (receiverSlot()) receiverSlot()(codeOrPath);
}

std::string ShareSheet::clipboardText() {
    if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return {};
    char* t = SDL_GetClipboardText();
    std::string out = t ? t : "";
    SDL_free(t);
    return out;
}

}  // namespace eng

#ifdef __EMSCRIPTEN__
// The page's answer to ask(): a code, or the path of the file it wrote.
extern "C" EMSCRIPTEN_KEEPALIVE void polyrun_page_open_shared(const char* codeOrPath) {
    eng::ShareSheet::receive(codeOrPath ? codeOrPath : "");
}
#endif
