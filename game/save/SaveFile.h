// SaveFile: the save record as the text of save.json, both ways. Nothing here touches the
// engine or the disk, so the reader can be exercised on its own (the fuzz harness does).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "game/save/SaveData.h"

namespace game {

class SaveFile {
public:
    // The file is a few hundred bytes; anything far larger is not ours.
    static constexpr size_t kMaxBytes = 64 * 1024;

    // The compact JSON text of a record, exactly as the save file holds it.
    static std::string serialize(const SaveData& data);

    struct Reading {
        bool readable = false;             // false: not a JSON object, the record stays fresh
        std::vector<std::string> ignored;  // what was dropped, named for the log
        std::vector<std::string> clamped;  // values pulled into the range the game writes
        // One warning line for all of it; empty when the file was clean.
        std::string warning(const std::string& path) const;
    };
    // Reads `text` into `out`, which holds construction values: what is valid is taken,
    // the rest keeps its construction value. Whatever the bytes, `out` ends as a record the
    // game could have written. Text longer than kMaxBytes is not read at all.
    static Reading read(std::string_view text, SaveData& out);
};

}  // namespace game
