// The application around the game: quitting and lifecycle events (focus, background).
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"

namespace eng {

enum class AppEvent { FocusLost, FocusGained, Minimised, Restored, Background, Foreground };

class Application {
public:
    // Asks the app to end after this frame. Returns false when the platform refuses.
    static bool requestQuit();
    static bool quitRequested();
    static void clearQuitRequest();
    static void setQuitAllowed(bool allowed);

    // Lifecycle listeners live as long as their owner.
    static void addListener(Ref<Tracked> owner, std::function<void(AppEvent)> fn);
    static void raise(AppEvent e);
};

}  // namespace eng
