// Quit requests and lifecycle event fan-out.
#include "engine/platform/Application.h"

#include <algorithm>

namespace eng {

namespace {
// Keeps the quit flag and the lifecycle listeners in statics. A quit request only sets the flag,
// which stays set until it is cleared.
bool g_quit = false;
bool g_quitAllowed = true;
struct Listener {
    Ref<Tracked> owner;
    std::function<void(AppEvent)> fn;
};
std::vector<Listener>& listeners() {
    static std::vector<Listener> v;
    return v;
}
}  // namespace

bool Application::requestQuit() {
    if (!g_quitAllowed) return false;
    g_quit = true;
    return true;
}
bool Application::quitRequested() { return g_quit; }
void Application::clearQuitRequest() { g_quit = false; }
// Refusing quits later does not withdraw a request already accepted.
void Application::setQuitAllowed(bool allowed) { g_quitAllowed = allowed; }

void Application::addListener(Ref<Tracked> owner, std::function<void(AppEvent)> fn) {
    auto& v = listeners();
    v.erase(std::remove_if(v.begin(), v.end(), [](const Listener& l) { return !l.owner; }), v.end());
    v.push_back({owner, std::move(fn)});
}

void Application::raise(AppEvent e) {
    // Iterating a copy lets a listener add another meanwhile; the owner is tested right before
    // each call because an earlier listener may have destroyed it.
    std::vector<Listener> copy = listeners();
    for (auto& l : copy)
        if (l.owner) l.fn(e);
}

}  // namespace eng
