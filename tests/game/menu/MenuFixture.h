// Shared helpers for the menu, appearance, screen and ad tests: a temporary save folder,
// a save store, a stand-in run manager and a frame stepper.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "engine/ui/Ui.h"
#include "game/save/DataManager.h"
#include "game/run/GameManager.h"
#include "support/TempDataDir.h"

namespace menu_test {

inline constexpr float kDt = 1.0f / 60.0f;

using test_support::readFile;
using test_support::TempDataDir;

// The save store, live at once (it loads or creates the save file on creation).
inline game::DataManager& makeStore(eng::Engine& e) {
    return e.createObject("DataManager").addComponent<game::DataManager>();
}

// A run manager that only carries the fields the appearance reads; its own hooks never
// run (its object stays inactive), so nothing else of a run is needed.
inline game::GameManager& makeRunState(eng::Engine& e, float worldSpeed) {
    eng::GameObject& o = e.createObject("GameManager");
    o.setActive(false);
    auto& gm = o.addComponent<game::GameManager>();
    gm.worldSpeed = worldSpeed;
    game::GameManager::instance = &gm;
    return gm;
}

inline void step(eng::Engine& e, int frames, float dt = kDt) {
    for (int i = 0; i < frames; ++i) e.frame(dt);
}

// The centre of an interface object, in screen pixels (what a finger touches).
inline eng::Vec2 touchPoint(eng::GameObject& o) {
    eng::GameObject* root = &o;
    while (root->parent()) root = root->parent();
    const eng::Canvas* canvas = root->getComponent<eng::Canvas>();
    const float s = canvas ? canvas->scaleFactor(eng::Screen::size()) : 1.0f;
    const eng::Rect r = o.getComponent<eng::UiRect>()->rect();
    return {(r.x + r.w * 0.5f) * s, (r.y + r.h * 0.5f) * s};
}

inline bool within(const eng::GameObject* o, const eng::GameObject* ancestor) {
    for (; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}
// Restores the default screen after a test that changes it.
struct ScreenGuard {
    ~ScreenGuard() { eng::Screen::setSize(1920, 1080); }
};

}  // namespace menu_test
