// Window input: keys and gamepad buttons press their bound named controls; mouse and
// touch press on-screen buttons; window and app events update the Screen and reach the
// game as Application events.
#pragma once

namespace eng {

class Engine;
class Renderer;

class Input {
public:
    explicit Input(Renderer& renderer);
    ~Input();
    // Handles every pending event. Returns false once the user has closed the window.
    bool pump(Engine& engine);

private:
    Renderer& renderer_;
    struct State;
    State* state_;
};

}  // namespace eng
