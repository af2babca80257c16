// The circle figure: its dash hops through three waypoints and turns back at once.
#pragma once

#include "game/player/PlayerController.h"

namespace game {

class CircleM : public PlayerController {
public:
    const char* className() const override { return "CircleM"; }

protected:
    eng::Routine Dash() override;
    eng::Routine DashReset() override;
    float FlightPathLeft() const override;
};

}  // namespace game
