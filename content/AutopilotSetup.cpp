// The autopilot's measures from the layout.
#include "content/AutopilotSetup.h"

#include "content/WorldLayout.h"

namespace content {

game::AutopilotTuning autopilotTuning() {
    game::AutopilotTuning t;
    t.floorTop = layout::kFloorTop;
    return t;
}

}  // namespace content
