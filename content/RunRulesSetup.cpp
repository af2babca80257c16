// The run rules' measures from the layout and the player tuning.
#include "content/RunRulesSetup.h"

#include "content/ObstacleTuning.h"
#include "content/PlayerTuning.h"
#include "content/WorldLayout.h"

namespace content {

game::RunRules runRules() {
    game::RunRules r;
    r.fieldLeft = -layout::kFieldHalfWidth;
    r.fieldRight = layout::kFieldHalfWidth;
    // A figure the pit takes falls to its deadly bottom; below that it is lost.
    r.fieldBottom = obstacles::kPitFloorY - 1.0f;
    r.normalScale = player::kFigureScale;
    r.jumpSpeed = player::kJumpForce / player::kBodyMass;
    return r;
}

}  // namespace content
