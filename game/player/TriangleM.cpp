// The triangle's dash: to waypoint 1, a weightless hover of one second, then home.
#include "game/player/TriangleM.h"

namespace game {

// Gravity is still 0 from the dash button, so the hold at the point is a hover.
eng::Routine TriangleM::Dash() { return FlyToPointAndHold(nullptr, &dashdelay); }

eng::Routine TriangleM::DashReset() { return ReturnHome(); }

// A trail segment starts the moment the triangle is home.
void TriangleM::ReturnArrivedAfterRun() { SetDrawTrail(); }

}  // namespace game
