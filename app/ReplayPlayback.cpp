// Setting a run up from a replay.
#include "app/ReplayPlayback.h"

#include <stdlib.h>

#include <filesystem>

#include "engine/platform/Storage.h"
#include "game/extras/RunMode.h"

namespace app {

// The error_code form keeps remove_all from throwing out of a destructor. o.dataDir points into
// this folder after prepare, so the Playback must outlive the run.
Playback::~Playback() {
    if (scratch_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(scratch_, ec);
}

bool Playback::prepare(Options& o, std::vector<ScriptedPress>& script, std::string& error) {
    if (!game::loadReplay(o.replayFile, replay_, error)) {
        error = "cannot play the replay: " + error;
        return false;
    }
    if (replay_.version != game::gameVersion()) {
        error = "the replay " + o.replayFile + " was recorded by version " + replay_.version + "; this is version " +
                game::gameVersion() + ", which would not play it the same way, so it is not played.";
        return false;
    }
    // mkdtemp replaces the six X's inside this very string, so afterwards it holds the real folder
    // name.
    std::string tmpl = (std::filesystem::temp_directory_path() / "polyrun-replay-XXXXXX").string();
    if (!::mkdtemp(tmpl.data())) {
        error = "cannot make a scratch folder for the replay in " + std::filesystem::temp_directory_path().string();
        return false;
    }
    // Stored before anything is written, so the destructor also cleans up when a later step fails.
    scratch_ = tmpl;
    const std::string folder = scratch_ + "/SaveData";
    // An empty save or settings text writes no file at all, so the replay starts without one.
    if (!eng::Storage::createDirectories(folder, &error) ||
        (!replay_.save.empty() && !eng::Storage::writeFileAtomic(folder + "/save.json", replay_.save, &error)) ||
        (!replay_.settings.empty() &&
         !eng::Storage::writeFileAtomic(folder + "/settings.json", replay_.settings, &error))) {
        error = "cannot prepare the replay: " + error;
        return false;
    }
    // A daily run or a challenge replays each load of its stage from the same course.
    const std::optional<game::CalendarDate> date = game::CalendarDate::parse(replay_.date);
    if (replay_.mode == "daily" && date) {
        game::RunMode::startDaily(*date);
        game::RunMode::current().courseState = replay_.rngState;
    } else if (replay_.mode == "challenge") {
        game::RunMode::startChallenge(replay_.stage, date, replay_.rngState, replay_.target);
    }
    o.dataDir = scratch_;
    o.scene = replay_.stage;
    o.seed = replay_.seed;
    o.frameTime = replay_.frameTime;
    o.adFill = replay_.adFill;
    o.settings.clear();
    // A smaller --frames still holds: for a replay of 3600 frames, 600 stays 600, while 5000 or
    // none becomes 3600.
    if (!o.frames || *o.frames > replay_.frames) o.frames = replay_.frames;
    script.clear();
    // Only frame and control are filled in; the kind stays at its default, Control.
    for (const game::ReplayPress& p : replay_.presses) script.push_back({p.frame, p.control});
    return true;
}

}  // namespace app
