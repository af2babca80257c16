// Planted: the engine reaching into the game.
#include "engine/platform/Input.h"
#include "game/run/GameManager.h"
