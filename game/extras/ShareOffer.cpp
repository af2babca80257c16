// Passing the run on.
#include "game/extras/ShareOffer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/ShareSheet.h"
#include "engine/platform/Storage.h"
#include "game/extras/Challenge.h"
#include "game/extras/ReplayRecorder.h"
#include "game/save/DataManager.h"

namespace game {

// Turns the recorded attempt into a challenge and hands it over by one of two routes: the
// platform's share sheet where there is one, otherwise a file in the share folder. Each way out of
// a share leaves one message on the label. The remembered path is cleared on enabling and set only
// after a hand-over or a successful write, so a failed share keeps the earlier one.
std::string ShareOffer::shareFolder() { return folder.empty() ? DataManager::dataDirectory() + "/Shared" : folder; }

void ShareOffer::onEnable() {
    lastPath_.clear();
    Say("");
}

void ShareOffer::Say(const std::string& text) {
    eng::UiLabel* t = result.get();
    if (!t) return;
    t->setText(text);
    // An empty text hides the label's object, which is how onEnable clears the panel.
    t->gameObject().setActive(!text.empty());
}

void ShareOffer::Share() {
    const ReplayRecorder* rec = ReplayRecorder::instance.get();
    if (!rec || !rec->recording()) {
        Say("Nothing to share: this run is not recorded.");
        return;
    }
    const SharedChallenge s = shareChallenge(rec->attemptReplay());
    const std::string codeLine = s.code ? "Code " + *s.code : std::string("(no code for this score)");
    if (eng::ShareSheet::available()) {
        eng::ShareSheet::offer("Polyrun challenge", "Beat my run in Polyrun! " + codeLine, s.fileName, s.replayText);
        // Only the bare file name here, since no path was written; the desktop route below stores
        // folder and name.
        lastPath_ = s.fileName;
        Say(codeLine);
        return;
    }
    const std::string dir = shareFolder();
    std::string error;
    if (!eng::Storage::isDirectory(dir) && !eng::Storage::createDirectories(dir, &error)) {
        eng::Log::error("Share: " + error);
        Say("Could not make the folder " + dir);
        return;
    }
    const std::string path = dir + "/" + s.fileName;
    if (!eng::Storage::writeFileAtomic(path, s.replayText, &error)) {
        eng::Log::error("Share: " + error);
        Say("Could not write " + path);
        return;
    }
    lastPath_ = path;
    eng::Log::info("Shared challenge: " + path + (s.code ? " " + *s.code : std::string()));
    Say(codeLine + " \u2014 saved as " + path);
}

}  // namespace game
