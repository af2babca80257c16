// Data folder lookup and whole-file reads and atomic writes over POSIX calls.
#include "engine/platform/Storage.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

namespace eng {

namespace {
// Read by whichever thread writes (saves run off the frame thread).
std::atomic<Storage::FaultPoint> g_fault{Storage::FaultPoint::None};
std::function<void()> g_writeHook;

std::string errnoText(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

std::string parentOf(const std::string& path) {
    std::filesystem::path p(path);
    std::string dir = p.parent_path().string();
    return dir.empty() ? std::string(".") : dir;
}

std::atomic<int> g_persistence{static_cast<int>(Storage::Persistence::Kept)};

// In a browser the files live in memory until the page copies them to IndexedDB
// (web/saves.js): each completed write is copied at once, so a reload or a closed tab
// keeps it. Renames and removals reconcile the whole folder.
void persistCompletedWrite([[maybe_unused]] const std::string& path) {
#ifdef __EMSCRIPTEN__
    EM_ASM({ if (Module.polyrunPersistFile) Module.polyrunPersistFile(UTF8ToString($0)); }, path.c_str());
#endif
}

void persistFolderChange() {
#ifdef __EMSCRIPTEN__
    EM_ASM({ if (Module.polyrunPersist) Module.polyrunPersist(); });
#endif
}

bool writeAll(int fd, std::string_view data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

std::string Storage::defaultDataDirectory() {
    // SDL knows each platform's per-user folder (XDG data home on Linux).
    if (char* pref = SDL_GetPrefPath("Polyrun", "Polyrun")) {
        std::string dir(pref);
        SDL_free(pref);
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        return dir;
    }
    return ".";
}

std::string Storage::executableDirectory() {
    // SDL resolves the executable's own path (/proc/self/exe on Linux), so a program
    // started through a link or from another folder still finds its data.
    if (char* base = SDL_GetBasePath()) {
        std::string dir(base);
        SDL_free(base);
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        return dir;
    }
    return {};
}

bool Storage::exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool Storage::isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Storage::createDirectories(const std::string& path, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (isDirectory(path)) return true;
    setError(error, "cannot create folder " + path + (ec ? ": " + ec.message() : std::string()));
    return false;
}

long long Storage::fileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    return static_cast<long long>(st.st_size);
}

bool Storage::readWholeFile(const std::string& path, std::string& out, std::string* error, size_t maxBytes) {
    out.clear();
    // Look before opening: opening a named pipe for reading waits for a writer, so a pipe
    // where a file belongs would hang us. O_NONBLOCK covers a pipe swapped in meanwhile.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        setError(error, errnoText("cannot examine", path));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        setError(error, "not a regular file: " + path);
        return false;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        setError(error, errnoText("cannot open", path));
        return false;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        setError(error, "not a regular file: " + path);
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        setError(error, "file too large (" + std::to_string(st.st_size) + " bytes): " + path);
        return false;
    }
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            setError(error, errnoText("cannot read", path));
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
        if (out.size() > maxBytes) {  // the file grew while we read it
            setError(error, "file too large: " + path);
            ::close(fd);
            out.clear();
            return false;
        }
    }
    ::close(fd);
    return true;
}

bool Storage::writeFileAtomic(const std::string& path, std::string_view data, std::string* error) {
    // The temporary file sits in the target's folder so that the rename stays on one
    // file system and is atomic. Its name is new for every write: a shared name let a
    // second writer truncate and refill the very file the first had just renamed into
    // place.
    if (g_writeHook) g_writeHook();
    std::string tmp = path + kTemporarySuffix + "XXXXXX";
    int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
    if (fd < 0) {
        setError(error, errnoText("cannot create", tmp));
        return false;
    }
    ::fchmod(fd, 0644);  // what any file the game writes gets; mkostemp makes it private
    bool ok = g_fault != FaultPoint::FailWrite && writeAll(fd, data);
    if (!ok) {
        if (g_fault == FaultPoint::FailWrite) errno = ENOSPC;
        setError(error, errnoText("cannot write", tmp));
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::fsync(fd) != 0) {
        setError(error, errnoText("cannot flush", tmp));
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        setError(error, errnoText("cannot close", tmp));
        ::unlink(tmp.c_str());
        return false;
    }
    if (g_fault == FaultPoint::StopBeforeRename) {
        // As if the process died here: the temporary file stays, the target is untouched.
        setError(error, "write interrupted before renaming " + tmp);
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        setError(error, errnoText("cannot rename over", path));
        ::unlink(tmp.c_str());
        return false;
    }
    // Make the rename itself durable.
    int dfd = ::open(parentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    persistCompletedWrite(path);
    return true;
}

void Storage::removeStaleTemporaries(const std::string& folder) {
    // What writeFileAtomic names its temporary files ("<file>.tmp-" and six characters),
    // and the single "<file>.tmp" older builds used.
    const std::string suffix = kTemporarySuffix;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string name = entry.path().filename().string();
        size_t at = name.rfind(suffix);
        bool ours = (at != std::string::npos && at > 0 && at + suffix.size() + 6 == name.size()) ||
                    (name.size() > 4 && name.compare(name.size() - 4, 4, ".tmp") == 0);
        if (ours && entry.is_regular_file(ec)) ::unlink(entry.path().c_str());
    }
}

Storage::FolderLock Storage::lockFolder(const std::string& folder, std::string* error) {
#if defined(__EMSCRIPTEN__)
    // The page asked the browser for the origin's one writer lock before main() ran: a
    // second tab of the game is the browser's second copy.
    (void)folder;
    // Without a page (the node runner) there is no second copy to keep out.
    int owner = EM_ASM_INT({
        var o = Module.polyrunSaveOwner;
        return o === undefined || o === true ? 1 : o === false ? 0 : 2;
    });
    if (owner == 1) return FolderLock::Held;
    if (owner == 0) {
        setError(error, "another tab of the game holds the save folder");
        return FolderLock::InUse;
    }
    setError(error, "this browser cannot tell whether another tab writes");
    return FolderLock::Unavailable;
#else
    // Held until the process ends: the descriptors are never closed. flock belongs to the
    // open file, so a second lock taken here on a folder we hold would fail; remember them.
    static std::map<std::string, int> held;
    if (held.count(folder)) return FolderLock::Held;
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        setError(error, errnoText("cannot open", folder));
        return FolderLock::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        bool busy = errno == EWOULDBLOCK;
        setError(error, errnoText("cannot lock", folder));
        ::close(fd);
        return busy ? FolderLock::InUse : FolderLock::Unavailable;
    }
    held[folder] = fd;
    return FolderLock::Held;
#endif
}

bool Storage::rename(const std::string& from, const std::string& to, std::string* error) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        setError(error, errnoText("cannot rename", from) + " to " + to);
        return false;
    }
    persistFolderChange();
    return true;
}

bool Storage::remove(const std::string& path) {
    if (::unlink(path.c_str()) != 0) return false;
    persistFolderChange();
    return true;
}

Storage::Persistence Storage::persistence() {
#ifdef __EMSCRIPTEN__
    // What the page found before main() ran (reading the folder back may already have
    // failed); later outcomes arrive through polyrun_storage_status.
    static const bool seeded = [] {
        g_persistence = EM_ASM_INT({ return Module.polyrunStorageStatus | 0; });
        return true;
    }();
    (void)seeded;
#endif
    int p = g_persistence.load();
    return p == static_cast<int>(Persistence::Full)          ? Persistence::Full
           : p == static_cast<int>(Persistence::Unavailable) ? Persistence::Unavailable
                                                               : Persistence::Kept;
}

void Storage::reportPersistence(Persistence p) { g_persistence = static_cast<int>(p); }

void Storage::setFaultForTests(FaultPoint fault) { g_fault = fault; }
void Storage::setWriteHookForTests(std::function<void()> hook) { g_writeHook = std::move(hook); }

}  // namespace eng

#ifdef __EMSCRIPTEN__
// The page's word on its latest copy to IndexedDB: 0 kept, 1 unavailable, 2 full.
extern "C" EMSCRIPTEN_KEEPALIVE void polyrun_storage_status(int code) {
    eng::Storage::reportPersistence(code == 2   ? eng::Storage::Persistence::Full
                                    : code == 1 ? eng::Storage::Persistence::Unavailable
                                                : eng::Storage::Persistence::Kept);
}
#endif
