// Default bindings: SDL keycodes and game-controller buttons to named controls.
#include "content/Bindings.h"

#include <SDL.h>

namespace content {

namespace {
struct KeyRow {
    int key;
    const char* control;
};
struct PadRow {
    int button;
    const char* control;
};

// Binding order matters: the first available control of a key wins.
constexpr KeyRow kKeys[] = {
    {SDLK_SPACE, "jump"},
    {SDLK_UP, "jump"},
    {SDLK_w, "jump"},
    {SDLK_LSHIFT, "dash"},
    {SDLK_x, "dash"},
    {SDLK_1, "circle"},
    {SDLK_1, "stage1"},
    {SDLK_2, "triangle"},
    {SDLK_2, "stage2"},
    {SDLK_3, "square"},
    {SDLK_3, "stage3"},
    {SDLK_4, "stage4"},
    {SDLK_5, "stage5"},
    {SDLK_6, "stage6"},
    {SDLK_7, "stage7"},
    {SDLK_ESCAPE, "pause"},
    {SDLK_ESCAPE, "resume"},
    {SDLK_ESCAPE, "ad-close"},
    {SDLK_ESCAPE, "cancel"},
    {SDLK_p, "pause"},
    {SDLK_p, "resume"},
    {SDLK_p, "ad-close"},
    {SDLK_p, "cancel"},
    {SDLK_RETURN, "continue"},
    {SDLK_RETURN, "confirm"},
    {SDLK_KP_ENTER, "continue"},
    {SDLK_KP_ENTER, "confirm"},
    {SDLK_c, "continue-ad"},
    {SDLK_r, "retry"},
    {SDLK_m, "menu"},
    {SDLK_n, "music"},
    {SDLK_b, "effects"},
    {SDLK_q, "quit"},
    {SDLK_F8, "unlock-all"},      // developer
    {SDLK_F9, "set-resolution"},  // developer
};

constexpr PadRow kPad[] = {
    {SDL_CONTROLLER_BUTTON_A, "jump"},
    {SDL_CONTROLLER_BUTTON_A, "continue"},
    {SDL_CONTROLLER_BUTTON_X, "dash"},
    {SDL_CONTROLLER_BUTTON_B, "dash"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "shape-prev"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "shape-next"},
    {SDL_CONTROLLER_BUTTON_START, "pause"},
    {SDL_CONTROLLER_BUTTON_START, "resume"},
    {SDL_CONTROLLER_BUTTON_BACK, "menu"},
};
}  // namespace

void bindDefaultControls(eng::Controls& controls) {
    for (const KeyRow& k : kKeys) controls.bindKey(k.key, k.control);
    for (const PadRow& p : kPad) controls.bindPadButton(p.button, p.control);
}

}  // namespace content
