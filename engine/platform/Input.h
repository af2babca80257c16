// Window input: keys and gamepad buttons press their bound named controls; mouse and
// touch press on-screen buttons; window and app events update the Screen and reach the
// game as Application events.
#pragma once

namespace eng {

class Engine;
class Renderer;
class UiPointers;

class Input {
public:
    explicit Input(Renderer& renderer);
    ~Input();
    // Handles every pending event. Returns false once the user has closed the window.
    bool pump(Engine& engine);
    // The mouse and fingers on the on-screen buttons; scripted touches use the same ones.
    UiPointers& pointers();
    // A page's canvas: its backing store at `scale` (0.5 to 1) of the device's pixels, its
    // size on the page unchanged; taps map through the window's size as before. The page
    // does it (Module.polyrunSetRenderScale) and the new size arrives as a window event.
    // Elsewhere a window's pixels are the system's, and this does nothing.
    void setBackingScale(float scale);

private:
    Renderer& renderer_;
    struct State;
    State* state_;
};

}  // namespace eng
