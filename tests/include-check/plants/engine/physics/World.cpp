// Allowed.
#include "engine/physics/Box2DWorld.h"
#include <box2d/box2d.h>
