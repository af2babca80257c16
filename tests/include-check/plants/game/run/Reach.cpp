// Planted: the game reaching into content, app and the physics module's own header.
#include "engine/core/Engine.h"
#include "content/Assets.h"
  #  include "app/Options.h"
#include "engine/physics/Box2DWorld.h"
