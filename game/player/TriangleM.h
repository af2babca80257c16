// The triangle figure: its dash flies to one high point and hovers there for a second.
#pragma once

#include "game/player/PlayerController.h"

namespace game {

class TriangleM : public PlayerController {
public:
    const char* className() const override { return "TriangleM"; }

protected:
    eng::Routine Dash() override;
    eng::Routine DashReset() override;
    void ReturnArrivedAfterRun() override;

private:
    eng::WaitSeconds dashdelay{kTriangleHoverSeconds};
};

}  // namespace game
