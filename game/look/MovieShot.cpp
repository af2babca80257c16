// The title's glide and the caption's fade-in.
#include "game/look/MovieShot.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace game {

void MovieShot::onStart() {
    speed = 0.5f;
}

void MovieShot::onFrame() {
    eng::GameObject& self = gameObject();
    eng::Vec3 p = self.position();
    // Scaling by the frame time keeps the pace independent of the frame rate: 0.5 units per second
    // over a 0.02 s frame is 0.01 units.
    if (!eng::reached(p, targetpos)) self.setPosition(eng::moveTowards(p, targetpos, speed * engine().deltaTime()));
    ColorSet();
}

void MovieShot::ColorSet() {
    // ColorAlphaReset clears isMoving as its first step, so the frames that follow do not start
    // further fades.
    if (isMoving) startRoutine(ColorAlphaReset());
}

eng::Routine MovieShot::ColorAlphaReset() {
    isMoving = false;
    eng::Ref<eng::UiLabel> label = text;
    if (!label) co_return;
    const eng::Color c = label->color();
    float alpha = 0.0f;
    label->setColor(eng::Color(c.r, c.g, c.b, alpha));
    co_await delay;
    for (;;) {
        alpha += 0.1f;
        // The label is tested again after each wait, as it may have gone meanwhile. Alpha reaches
        // about 1 after ten steps and the loop runs on towards 2.
        if (alpha > 2.0f || !label) co_return;
        label->setColor(eng::Color(c.r, c.g, c.b, alpha));
        co_await delay;
    }
}

}  // namespace game
