// A small JSON file of the game's own beside the save: <data dir>/SaveData/<name>. The
// settings and the statistics each keep one, and both want the same care with it: read with
// a size cap, a damaged file moved aside as <name>.bad (kept for mending, never read again),
// every write atomic and only by the copy of the game that holds the data folder, and log lines
// that name the file and say what the game does instead.
//
//     SideFile file{{"stats.json", "Statistics file", "the statistics", ...}, 256 * 1024};
//     file.open(dataDir);
//     nlohmann::ordered_json j;
//     if (file.read(j) == SideFile::Read::Object) { ...; file.warnIgnored(ignored); }
//     file.save(text);
#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class SideFile {
public:
    // The words of its log lines.
    struct Words {
        const char* fileName;   // "settings.json"
        const char* title;      // "Settings file": begins every warning about the file
        const char* contents;   // "the settings": "Saving the settings failed: ..."
        const char* onDamage;   // what the game does in place of an unreadable file
        const char* onIgnored;  // what becomes of the members it could not take
    };
    // A check of a file that parsed: the reason it is not one of ours, or nullptr.
    using Refusal = const char* (*)(const nlohmann::ordered_json&);

    SideFile(Words words, size_t maxBytes) : words_(words), maxBytes_(maxBytes) {}

    // From now on the file of `dataDir`; the count of writes starts again.
    void open(const std::string& dataDir);
    // True once opened on `dataDir` (a store reads its file again when the folder changes).
    bool isOpenOn(const std::string& dataDir) const { return !path_.empty() && dataDir == dataDir_; }
    const std::string& dataDir() const { return dataDir_; }
    const std::string& path() const { return path_; }
    // Successful writes since open().
    int saveCount() const { return saveCount_; }

    enum class Read {
        Missing,   // no file yet
        SetAside,  // unreadable: moved to <name>.bad where it could be (else left alone and
                   // never written over), with one warning
        Object,    // `out` holds the file's JSON object
    };
    // Reads the file: more than the cap, not JSON, not an object, or refused by `refuse`
    // makes it unreadable.
    Read read(nlohmann::ordered_json& out, Refusal refuse = nullptr);

    // One warning for the members a readable file held that could not be taken (each
    // already in the form `shown` gives a name): the first eight and how many more.
    void warnIgnored(const std::vector<std::string>& ignored) const;

    // Writes `text` in place of the file, atomically, creating SaveData/ if need be. Nothing
    // is written while another copy of the game holds the folder (that is said once, by the
    // lock), nor after read() found the file damaged and could not move it aside (said in
    // its warning): false, and the caller keeps its values in memory for this run. A failed
    // write is logged as an error; the values go out with the next save.
    bool save(const std::string& text);

    // A name from a hand-edited file or the command line as a log line may show it: quoted,
    // printable, at most about 40 characters.
    static std::string shown(std::string_view text);

private:
    Words words_;
    size_t maxBytes_;
    std::string dataDir_;
    std::string path_;
    int saveCount_ = 0;
    bool held_ = false;  // the damaged file is still in place: writing would lose it
};

}  // namespace game
