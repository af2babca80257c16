// The dialogue asset: the game's table of display texts. A line is addressed by its
// position in Texts, never by its `index`.
#pragma once

#include <string>
#include <vector>

#include "game/screen/Dialog.h"

namespace game {

class SD_scripts {
public:
    std::vector<Dialog> Texts;

    // Reads the authoring table (tab-separated "index<TAB>scripts" lines after a header
    // line). On failure returns false and says why in `error`.
    bool loadTable(const std::string& path, std::string* error);
    // The game's own table, loaded once from assets/ (a missing table ends the game
    // with a clear message before any scene is built).
    static const SD_scripts& shared();
};

}  // namespace game
