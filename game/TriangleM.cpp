// The triangle's dash: to waypoint 1, a weightless hover of one second, then home.
#include "game/TriangleM.h"

#include "engine/core/GameObject.h"

namespace game {

eng::Routine TriangleM::Dash() {
    if (dashRoot.size() < 2) co_return;
    for (;;) {
        if (!isDash) co_return;
        if (gameObject().position().x < dashRoot[1].x) DashStep(dashRoot[1]);
        if (Reached(dashRoot[1])) {
            GhostEffectOff();
            co_await dashdelay;  // gravity is still 0 from the dash button: it hovers
            isDash = false;
            dashCount = 0.0f;
            startRoutine(DashReset());
            co_await eng::nextFrame;
            co_return;
        }
        co_await eng::nextFrame;
    }
}

eng::Routine TriangleM::DashReset() { return ReturnHome(true, false); }

}  // namespace game
