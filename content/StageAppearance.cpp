// (being written)
#include "content/StageContext.h"

namespace content {

void buildStageAppearance(StageContext& /*stage*/) {}

}  // namespace content
