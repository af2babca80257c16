// The ghost of the stage's best run: a translucent figure of each shape, no collider.
#pragma once

#include "content/StageContext.h"

namespace content {

void buildBestRunGhost(StageContext& stage);

}  // namespace content
