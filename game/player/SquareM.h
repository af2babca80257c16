// The square figure: its dash drops briefly, flies to one point and falls from it.
#pragma once

#include "game/player/PlayerController.h"

namespace game {

class SquareM : public PlayerController {
public:
    const char* className() const override { return "SquareM"; }

protected:
    eng::Routine Dash() override;
    eng::Routine DashReset() override;
    void ReturnArrivedAfterRun() override;

private:
    eng::WaitSeconds dashdelay1{kSquareDropSeconds};
    eng::WaitSeconds dashdelay2{kSquareFallSeconds};
};

}  // namespace game
