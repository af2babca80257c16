// Planted: the core reaching up into the ui.
#pragma once
#include "engine/core/Math.h"
#include "engine/ui/Ui.h"
