// Allowed: Box2D and the private header inside the physics module.
#pragma once
#include <box2d/box2d.h>
#include "engine/core/Engine.h"
