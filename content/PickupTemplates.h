// The two pickup templates the spawner drops: the heart item and the super-dash item.
#pragma once

#include "engine/core/Engine.h"

namespace content::obstacles {

const eng::ObjectTemplate& heartItemTemplate();      // tag "HItem"
const eng::ObjectTemplate& superDashItemTemplate();  // tag "SDashItem"

}  // namespace content::obstacles
