// Touch and mouse on the canvases: finding the top-most button under a point, and the
// pressed state of buttons while a finger or the mouse holds them.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {

class Controls;
class UiButton;

// The top-most button under a screen point (pixels, origin lower-left): canvases by
// descending sortOrder, each in reverse draw order; only buttons active in the scene,
// enabled, interactable and with a UiRect that contains the point. Nullptr if none.
UiButton* uiButtonAt(Vec2 screenPixels);
// Whether a touch at the point lands on the open field: on no button and on no panel that
// swallows touches.
bool uiFieldAt(Vec2 screenPixels);

// The control a touch on the open field presses, when one is available (a stage binds its
// jump to it; the menu has none).
inline constexpr const char* kFieldTapControl = "field-tap";

// Pointers (the mouse and each finger) that hold buttons down. A button acts at once on
// touch-down, as a game wants its jumps, and shows its pressed state until the release.
class UiPointers {
public:
    static constexpr int64_t kMouse = -1;

    // Without controls a touch on the open field does nothing.
    explicit UiPointers(Controls* controls = nullptr) : controls_(controls) {}
    void setControls(Controls* controls) { controls_ = controls; }

    // Presses the top-most button under the point for this pointer. Returns the button
    // pressed (its operation ran, or was refused by its own gate), or nullptr. A touch on
    // the open field presses kFieldTapControl instead, if it is available; one on a
    // panel that swallows touches does nothing.
    UiButton* down(int64_t pointer, Vec2 screenPixels);
    // Ends that pointer's press; the button's pressed look goes.
    void up(int64_t pointer);
    // Ends every press (the window lost focus, a release will never come).
    void releaseAll();

private:
    struct Hold {
        int64_t pointer = 0;
        Ref<UiButton> button;
        bool used = false;
    };
    std::array<Hold, 16> holds_{};
    Controls* controls_ = nullptr;
};

}  // namespace eng
