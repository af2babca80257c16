// The circle's dash: waypoints 1, 2 and 3 in turn (those not right of it are skipped),
// then the return home.
#include "game/player/CircleM.h"

#include "engine/core/GameObject.h"

namespace game {

eng::Routine CircleM::Dash() {
    dashCount = 0.0f;
    if (dashRoot.size() < 4) co_return;
    for (;;) {
        if (!isDash) co_return;
        float x = gameObject().position().x;
        if (x < dashRoot[1].x) DashStep(dashRoot[1]);
        else if (x < dashRoot[2].x) DashStep(dashRoot[2]);
        else if (x < dashRoot[3].x) DashStep(dashRoot[3]);
        if (Reached(dashRoot[3])) {
            FlightEnded();
            startRoutine(DashReset());
        }
        co_await eng::nextFrame;
    }
}

// The points still ahead, in the order the dash takes them.
float CircleM::FlightPathLeft() const {
    if (dashRoot.size() < 4) return 0.0f;
    eng::Vec3 from = gameObject().position();
    float path = 0.0f;
    for (size_t i = 1; i <= 3; ++i) {
        if (from.x >= dashRoot[i].x) continue;
        path += (dashRoot[i] - from).length();
        from = dashRoot[i];
    }
    return path;
}

// No trail on arrival: the next one starts with the next continuing floor contact.
eng::Routine CircleM::DashReset() { return ReturnHome(); }

}  // namespace game
