// ObstacleData is a plain data asset; everything it does lives in its header.
#include "game/obstacles/ObstacleData.h"
