// The application around the game: quitting and lifecycle events (focus, background).
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"

namespace eng {

// ScreenChanged: the screen the game draws to has a new size (a window resized, a phone's
// page turned): the screen's size and safe area are already the new ones.
enum class AppEvent { FocusLost, FocusGained, Minimised, Restored, Background, Foreground, ScreenChanged };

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
