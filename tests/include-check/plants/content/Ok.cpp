// Allowed: content on the game and the engine.
#include "game/run/GameManager.h"
#include "engine/platform/Input.h"
