// Planted: Box2D outside the physics module.
#pragma once
#include <box2d/box2d.h>
