// The square's dash: 0.2 s drop under gravity scale 2, the flight to waypoint 1 with that
// gravity still pulling, a one-second fall, then home.
#include "game/player/SquareM.h"

namespace game {

eng::Routine SquareM::Dash() {
    // Set as the sequence starts; absolute, not a multiple of originRigid. It stays for the
    // whole dash, so the body keeps falling between the dash steps and through the hold.
    if (rb) rb->setGravityScale(2.0f);
    return FlyToPointAndHold(&dashdelay1, &dashdelay2);
}

eng::Routine SquareM::DashReset() { return ReturnHome(); }

void SquareM::ReturnArrivedAfterRun() { SetDrawTrail(); }

}  // namespace game
