// Window input: SDL events to named controls, on-screen buttons, the Screen and the
// application's lifecycle events.
#include "engine/platform/Input.h"

#include <SDL.h>

#include <algorithm>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/core/Controls.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiPointer.h"

namespace eng {

struct Input::State {
    UiPointers pointers;
    float backingScale = 1.0f;
    std::vector<SDL_GameController*> pads;
    bool padsStarted = false;

    void openPad(int deviceIndex) {
        if (!SDL_IsGameController(deviceIndex)) return;
        // A device index shifts as pads come and go, while the instance id stays with one
        // connection. SDL also announces pads that were plugged in before the start, so without
        // this comparison the constructor's pads would be listed twice.
        SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
        for (SDL_GameController* p : pads)
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p)) == id) return;  // already open
        if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) {
            pads.push_back(pad);
            Log::info(std::string("Gamepad connected: ") + (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
        }
    }
    // Takes an instance id, as the removal event carries that and not a device index. An id that
    // is not in the list changes nothing.
    void closePad(SDL_JoystickID id) {
        for (size_t i = 0; i < pads.size(); ++i)
            if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads[i])) == id) {
                SDL_GameControllerClose(pads[i]);
                pads.erase(pads.begin() + static_cast<long>(i));
                return;
            }
    }
};

Input::Input(Renderer& renderer) : renderer_(renderer), state_(new State) {
    // Gamepads only where there is a window to play in; headless runs are scripted.
    if (!renderer_.isHeadless() && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        // Set only once the subsystem has started, so the destructor's quit pairs with exactly one
        // successful init.
        state_->padsStarted = true;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) state_->openPad(i);
    }
}

Input::~Input() {
    // The pads are closed while their subsystem still runs; after the quit their handles would no
    // longer be valid.
    for (SDL_GameController* p : state_->pads) SDL_GameControllerClose(p);
    if (state_->padsStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    delete state_;
}

namespace {
// Window coordinates (points, top-left origin) to screen pixels with the origin at the
// lower left, as the canvases count. On HiDPI screens a point is several pixels.
Vec2 windowToScreen(Renderer& r, float x, float y) {
    int ww = 0, wh = 0;
    if (r.window()) SDL_GetWindowSize(r.window(), &ww, &wh);
    float sx = 1.0f, sy = 1.0f;
    if (ww > 0 && wh > 0) {
        sx = static_cast<float>(Screen::width()) / static_cast<float>(ww);
        sy = static_cast<float>(Screen::height()) / static_cast<float>(wh);
    }
    return {x * sx, static_cast<float>(Screen::height()) - y * sy};
}

#ifdef __EMSCRIPTEN__
// The page sizes the canvas's backing store: the window's pixels follow the pixel ratio it
// gives the window, and the resize it raises brings the new size in as a window event.
void askPageForBackingScale(float scale) {
    EM_ASM({
        if (Module.polyrunSetRenderScale) Module.polyrunSetRenderScale($0);
    }, scale);
}
#endif

void refreshScreen(Renderer& r) {
    int w = 0, h = 0;
    if (!r.sdlRenderer() || SDL_GetRendererOutputSize(r.sdlRenderer(), &w, &h) != 0 || w <= 0 || h <= 0) return;
    if (w == Screen::width() && h == Screen::height()) return;
    r.refreshScreenSize();
    Application::raise(AppEvent::ScreenChanged);
}
}  // namespace

UiPointers& Input::pointers() { return state_->pointers; }

void Input::setBackingScale(float scale) {
    scale = std::clamp(scale, 0.5f, 1.0f);
    if (scale == state_->backingScale) return;
    state_->backingScale = scale;
#ifdef __EMSCRIPTEN__
    askPageForBackingScale(scale);
#endif
}

bool Input::pump(Engine& engine) {
    state_->pointers.setControls(&engine.controls());
    bool keepRunning = true;
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                keepRunning = false;
                break;
            case SDL_KEYDOWN: {
                if (ev.key.repeat) break;
                engine.controls().noteInput(Controls::Device::Keyboard);
                SDL_Keycode sym = ev.key.keysym.sym;
                int mods = ev.key.keysym.mod;
                bool altEnter = (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mods & KMOD_ALT);
                if (sym == SDLK_F11 || altEnter) {
                    renderer_.toggleFullscreen();  // the window's business, never the game's
                    break;
                }
                engine.controls().pressKey(sym, mods);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                // Touches arrive as finger events; SDL's mouse copies of them would press twice.
                if (ev.button.which == SDL_TOUCH_MOUSEID) break;
                engine.controls().noteInput(Controls::Device::Mouse);
                if (ev.button.button != SDL_BUTTON_LEFT) break;
                state_->pointers.down(UiPointers::kMouse,
                                      windowToScreen(renderer_, static_cast<float>(ev.button.x), static_cast<float>(ev.button.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
                state_->pointers.up(UiPointers::kMouse);
                break;
            case SDL_FINGERDOWN: {
                engine.controls().noteInput(Controls::Device::Touch);
                // Normalised to the window; the screen's pixels are the same area.
                Vec2 p{ev.tfinger.x * static_cast<float>(Screen::width()),
                       (1.0f - ev.tfinger.y) * static_cast<float>(Screen::height())};
                state_->pointers.down(static_cast<int64_t>(ev.tfinger.fingerId), p);
                break;
            }
            case SDL_FINGERUP:
                state_->pointers.up(static_cast<int64_t>(ev.tfinger.fingerId));
                break;
            case SDL_CONTROLLERDEVICEADDED:
                if (state_->padsStarted) state_->openPad(ev.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                state_->closePad(ev.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
                engine.controls().noteInput(Controls::Device::Pad);
                engine.controls().pressPadButton(ev.cbutton.button);
                break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_RESIZED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        refreshScreen(renderer_);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        state_->pointers.releaseAll();  // the release would go to another window
                        Application::raise(AppEvent::FocusLost);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        Application::raise(AppEvent::FocusGained);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        Application::raise(AppEvent::Minimised);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        Application::raise(AppEvent::Restored);
                        break;
                    default:
                        break;
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                renderer_.deviceReset();  // restored before the next frame is drawn
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                state_->pointers.releaseAll();
                Application::raise(AppEvent::Background);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                Application::raise(AppEvent::Foreground);
                break;
            default:
                break;
        }
    }
    Haptics::pump();  // a pad's rumble pattern moves on a step
    return keepRunning;
}

}  // namespace eng
