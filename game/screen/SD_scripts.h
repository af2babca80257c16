// Spelt as the game's design spells it, letter for letter: `SD_scripts`. Do not correct it (docs/conventions.md).
// The dialogue asset: the game's table of display texts. A line is addressed by its
// position in Texts, never by its `index`.
#pragma once

#include <cstddef>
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
    // Lines 4..18 are read by the run manager and the menu; a shorter table cannot serve
    // them (content's loader refuses one).
    static constexpr size_t kLinesTheGameReads = 19;
};

}  // namespace game
