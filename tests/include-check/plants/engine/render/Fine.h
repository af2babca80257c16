// Allowed: render on the core.
#pragma once
#include "engine/core/Engine.h"
#include <SDL.h>
