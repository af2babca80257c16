// (being written)
#include "content/MenuContext.h"

namespace content {

void buildMenuExtras(MenuContext& /*menu*/) {}

}  // namespace content
