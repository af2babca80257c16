// Loading the shipped dialogue table once.
#include "content/DialogueTable.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "content/Assets.h"
#include "engine/core/Log.h"

namespace content {

const game::SD_scripts& dialogueTable() {
    static const game::SD_scripts table = [] {
        game::SD_scripts t;
        std::string path = findAsset("dialog.tsv");
        std::string error;
        if (path.empty())
            error = "dialog.tsv: not found among the game's assets";
        else if (!t.loadTable(path, &error))
            ;  // error says why
        else if (t.Texts.size() < game::SD_scripts::kLinesTheGameReads)
            error = path + ": holds " + std::to_string(t.Texts.size()) + " lines, the game needs " +
                    std::to_string(game::SD_scripts::kLinesTheGameReads);
        if (!error.empty()) {
            // Without its texts the game cannot show its notices: stop with a clear message.
            eng::Log::error("Dialogue table: " + error);
            std::fprintf(stderr, "polyrun: cannot load the dialogue table (%s)\n", error.c_str());
            std::exit(1);
        }
        return t;
    }();
    return table;
}

}  // namespace content
