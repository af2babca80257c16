// Taking the data folder's lock, and what the holder may clear at the start.
#include "game/save/DataFolderLock.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/platform/Storage.h"

namespace game {

namespace {

// Folders another copy held when this one asked: never written by this run.
std::set<std::string>& foldersInUse() {
    static std::set<std::string> folders;
    return folders;
}

bool decide(const std::string& dataDir, bool atStart) {
    if (foldersInUse().count(dataDir)) return false;
    const std::string saveFolder = dataDir + "/SaveData";
    std::string error;
    // Without the folder there is nothing to lock yet; the writes fail and say so themselves.
    if (!eng::Storage::isDirectory(saveFolder) && !eng::Storage::createDirectories(saveFolder, &error)) return true;
    switch (eng::Storage::lockFolder(saveFolder, &error)) {
        case eng::Storage::FolderLock::Held:
            // Nobody else writes here now: what a crash left half-written can go. Only at
            // the start: later, a temporary file is one of our own writes on its way.
            if (atStart) {
                eng::Storage::removeStaleTemporaries(saveFolder);
                eng::Storage::removeStaleTemporaries(dataDir + "/Replays");
            }
            return true;
        case eng::Storage::FolderLock::InUse:
            // Two copies writing one folder would each overwrite the other's progress,
            // settings and replays; the first one keeps the folder, this one writes nothing.
            foldersInUse().insert(dataDir);
            eng::Log::error("The data folder " + dataDir +
                            " is in use by another copy of the game: this one plays without saving.");
            return false;
        case eng::Storage::FolderLock::Unavailable:
            // A file system without locks (some network folders): writes still replace
            // their files atomically, each through its own temporary file.
            if (atStart) eng::Log::info("The save folder cannot be locked (" + error + "); saving all the same.");
            return true;
    }
    return true;
}

}  // namespace

bool DataFolderLock::claim(const std::string& dataDir) { return decide(dataDir, true); }
bool DataFolderLock::mayWrite(const std::string& dataDir) { return decide(dataDir, false); }

}  // namespace game
