// (being written)
#include "content/StageContext.h"

namespace content {

void buildObstacleRig(StageContext& /*stage*/) {}

}  // namespace content
