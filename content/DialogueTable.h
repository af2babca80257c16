// The game's own table of display texts, found among the shipped assets.
#pragma once

#include "game/screen/SD_scripts.h"

namespace content {

// Loaded once from assets/dialog.tsv; a missing or short table ends the game with a clear
// message before any scene is built.
const game::SD_scripts& dialogueTable();

}  // namespace content
