// Storage: the persistent data folder and the few whole-file operations the game needs,
// with a write that replaces a file atomically (a crash mid-write keeps the old file).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng {

class Storage {
public:
    // The platform's per-user data folder for the game (created on demand), or "." when
    // the platform offers none.
    static std::string defaultDataDirectory();
    // The folder that holds the running executable (no trailing slash), or "" when the
    // platform cannot tell. Installed programs find their data relative to it.
    static std::string executableDirectory();

    static bool exists(const std::string& path);
    static bool isDirectory(const std::string& path);
    // Creates the folder and its parents; true when it exists afterwards.
    static bool createDirectories(const std::string& path, std::string* error = nullptr);
    // Size in bytes, or -1 when the file cannot be examined.
    static long long fileSize(const std::string& path);

    // Reads a whole file. Refuses files larger than `maxBytes` (hostile or corrupted input
    // must not make us allocate without bound) and anything but a regular file, without
    // waiting on a named pipe.
    static bool readWholeFile(const std::string& path, std::string& out, std::string* error = nullptr,
                              size_t maxBytes = 16u * 1024u * 1024u);

    // Writes `data` to a temporary file of its own in the same folder (named `path` +
    // ".tmp-" and six random characters), flushes and syncs it, then renames it over
    // `path` and syncs the folder. On any failure the file at `path` is left as it was and
    // the temporary file is removed. Every file the game persists goes through here.
    static bool writeFileAtomic(const std::string& path, std::string_view data, std::string* error = nullptr);
    static constexpr const char* kTemporarySuffix = ".tmp-";
    // Deletes the temporary files that atomic writes into `folder` left behind when the
    // process died mid-write (the save's, the settings'). Only the holder of the folder's
    // lock may call it: another writer's temporary file looks just the same.
    static void removeStaleTemporaries(const std::string& folder);

    // An advisory lock on a folder, held for the rest of the process's life, so that two
    // copies of the game never write one data folder. InUse: another process holds it.
    // Unavailable: the file system cannot lock (the caller decides whether to go on).
    enum class FolderLock { Held, InUse, Unavailable };
    static FolderLock lockFolder(const std::string& folder, std::string* error = nullptr);

    // Whether what the game wrote outlives this session. On the desktop a written file is
    // on disk; a browser copies each file into its own storage a moment later, and that
    // copy can fail (storage blocked, or full). The page reports each outcome.
    enum class Persistence { Kept, Unavailable, Full };
    static Persistence persistence();
    static void reportPersistence(Persistence p);
    // Renames (replacing the target when it exists).
    static bool rename(const std::string& from, const std::string& to, std::string* error = nullptr);
    static bool remove(const std::string& path);

    // Test hooks: make the next atomic writes fail at a chosen point, as a full disk
    // (FailWrite) or a crash between writing and renaming (StopBeforeRename: the
    // temporary file is left behind, exactly what a power cut would leave) would.
    enum class FaultPoint { None, FailWrite, StopBeforeRename };
    static void setFaultForTests(FaultPoint fault);
    // Test hook: called at the start of every atomic write, on the writing thread (set it
    // while no write runs).
    static void setWriteHookForTests(std::function<void()> hook);
};

}  // namespace eng
