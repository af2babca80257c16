// Window input: keys press their bound controls, clicks and touches press on-screen
// buttons once (never twice through SDL's mouse copies of touches), quitting ends the pump.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/core/Controls.h"
#include "engine/platform/Input.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiPainter.h"

using namespace eng;

namespace {

// Drives the window input without a window: the fixture opens a headless renderer, builds an Input
// on it and lays out one canvas with a button and a key-bound control. Tests queue synthetic SDL
// events through the helpers, and nothing reacts until pump drains the queue into the engine.
// Results come back through the two counters, which the button's and the control's callbacks
// raise, and through the button's pressed state.
class WindowInput : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        RendererOptions o;
        o.headless = true;  // no window: event coordinates are screen pixels
        o.width = 1920;
        o.height = 1080;
        std::string err;
        renderer.setOverlay(std::make_unique<UiPainter>());
        ASSERT_TRUE(renderer.open(o, &err)) << err;
        input = std::make_unique<Input>(renderer);
        // Empties SDL's process-wide queue, so events left over from start-up or an earlier test
        // can't reach the first pump.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);

        GameObject& canvas = engine.createObject("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& b = engine.createObject("JumpButton", &canvas);
        auto& r = b.addComponent<UiRect>();
        r.anchorMin = r.anchorMax = {0, 0};
        r.pivot = {0, 0};
        // At 1920 x 1080 one canvas unit is one pixel, so the button spans 0 to 300 both
        // rightwards and up from the bottom.
        r.size = {300, 300};  // lower-left corner of the screen
        button = &b.addComponent<UiButton>();
        button->onPress = [this] { ++presses; };
        engine.controls().add("dash", &canvas, [this] { ++dashes; });
        engine.controls().bindKey(SDLK_LSHIFT, "dash");
    }
    void TearDown() override {
        // Input was built on the renderer, so it goes before the renderer closes.
        input.reset();
        renderer.close();
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        // The screen size is global and outlives the fixture.
        Screen::setSize(1920, 1080);
    }
    // SDL_PushEvent returns 1 when queued, 0 when filtered out and a negative number on error. A
    // failed assertion here leaves only this helper; the calling test runs on.
    void push(SDL_Event ev) { ASSERT_EQ(SDL_PushEvent(&ev), 1); }
    void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event ev{};
        ev.type = type;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.which = which;
        ev.button.x = x;
        ev.button.y = y;  // rows from the top
        push(ev);
    }
    void key(SDL_Keycode sym, Uint16 mod = 0, Uint8 repeat = 0) {
        SDL_Event ev{};
        ev.type = SDL_KEYDOWN;
        ev.key.keysym.sym = sym;
        ev.key.keysym.mod = mod;
        ev.key.repeat = repeat;
        push(ev);
    }

    Engine engine;
    Renderer renderer;
    std::unique_ptr<Input> input;
    UiButton* button = nullptr;
    int presses = 0;
    int dashes = 0;
};

TEST_F(WindowInput, ClickPressesTheButtonUnderItOnTheWayDown) {
    // Row 1000 from the top is 80 up from the bottom, inside the button's 300.
    mouse(SDL_MOUSEBUTTONDOWN, 100, 1000);  // near the bottom-left: on the button
    EXPECT_TRUE(input->pump(engine));
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(button->isPressed());
    mouse(SDL_MOUSEBUTTONUP, 100, 1000);
    input->pump(engine);
    EXPECT_FALSE(button->isPressed());
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);  // top-left: nothing there
    input->pump(engine);
    EXPECT_EQ(presses, 1);
}

TEST_F(WindowInput, TouchPressesOnceAndItsMouseCopyIsIgnored) {
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 3;
    // Finger positions are fractions of the window: 0.05 * 1920 = 96 and 0.95 * 1080 = 1026, the
    // same spot as the mouse copy below.
    f.tfinger.x = 0.05f;
    f.tfinger.y = 0.95f;
    push(f);
    mouse(SDL_MOUSEBUTTONDOWN, 96, 1026, SDL_TOUCH_MOUSEID);
    input->pump(engine);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(button->isPressed());
    // Reusing the event keeps finger id 3, so the release belongs to the same touch.
    f.type = SDL_FINGERUP;
    push(f);
    input->pump(engine);
    EXPECT_FALSE(button->isPressed());
}

TEST_F(WindowInput, KeysPressTheirControlsButNotOnRepeat) {
    key(SDLK_LSHIFT);
    key(SDLK_LSHIFT, 0, 1);  // held down: the repeat must not dash again
    key(SDLK_a);             // unbound
    input->pump(engine);
    EXPECT_EQ(dashes, 1);
}

TEST_F(WindowInput, QuitEndsThePump) {
    SDL_Event q{};
    q.type = SDL_QUIT;
    push(q);
    EXPECT_FALSE(input->pump(engine));
    EXPECT_TRUE(input->pump(engine));  // nothing pending any more
}

}  // namespace
