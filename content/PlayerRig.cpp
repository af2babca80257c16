// (being written)
#include "content/StageContext.h"

namespace content {

void buildPlayerRig(StageContext& /*stage*/) {}

}  // namespace content
