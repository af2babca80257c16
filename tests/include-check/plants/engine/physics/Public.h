// Planted: Box2D in a public physics header.
#pragma once
#include <box2d/box2d.h>
