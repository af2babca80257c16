// The square's dash: 0.2 s drop under gravity scale 2, the flight to waypoint 1 with that
// gravity still pulling, a one-second fall, then home with its scale back to normal.
#include "game/SquareM.h"

#include "engine/core/GameObject.h"

namespace game {

eng::Routine SquareM::Dash() {
    if (rb) rb->setGravityScale(2.0f);  // absolute, not a multiple of originRigid
    co_await dashdelay1;
    if (dashRoot.size() < 2) co_return;
    for (;;) {
        if (!isDash) co_return;
        if (gameObject().position().x < dashRoot[1].x) DashStep(dashRoot[1]);
        if (Reached(dashRoot[1])) {
            StopGhost();
            co_await dashdelay2;
            isDash = false;
            dashCount = 0.0f;
            startRoutine(DashReset());
            co_await eng::nextFrame;
            co_return;
        }
        co_await eng::nextFrame;
    }
}

eng::Routine SquareM::DashReset() { return ReturnHome(true, true); }

}  // namespace game
