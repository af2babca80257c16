// The one copy of the game that writes a data folder: the first to lock its SaveData
// folder. Everything the game writes there (the save, the settings, the replays, their
// temporary files and the .bad copies of unreadable files) asks here first, so that a
// second copy started on the same folder writes nothing at all.
#pragma once

#include <string>

namespace game {

class DataFolderLock {
public:
    // At the start (the save store's creation): takes the folder's lock and, held, clears
    // what writes cut short by a crash left in SaveData/ and Replays/. The same answer as
    // mayWrite.
    static bool claim(const std::string& dataDir);
    // True when this copy may write the folder: it holds the lock, or the file system
    // cannot lock (then every write still goes through a temporary file of its own).
    // Held by another copy, the log says so once, and the answer stays no for the rest of
    // the run, even once the other copy has gone.
    static bool mayWrite(const std::string& dataDir);
};

}  // namespace game
