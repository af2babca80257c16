// Playing a recorded run back: the file is read and checked, its save and settings go into
// a scratch data folder (the player's own files are never touched) and the options take
// the replay's stage, seed, frame time, ad answers and presses.
#pragma once

#include <string>
#include <vector>

#include "app/Options.h"
#include "game/extras/Replay.h"

namespace app {

class Playback {
public:
    Playback() = default;
    ~Playback();  // removes the scratch folder
    Playback(const Playback&) = delete;
    Playback& operator=(const Playback&) = delete;

    // False with one line in `error` when the file cannot be read, is damaged, or comes
    // from another game version (played on, it would not reach the same state).
    bool prepare(Options& o, std::vector<ScriptedPress>& script, std::string& error);
    const game::Replay& replay() const { return replay_; }

private:
    game::Replay replay_;
    std::string scratch_;
};

}  // namespace app
