// The side file: capped read, damaged copy set aside, atomic write under the folder lock.
#include "game/extras/SideFile.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Storage.h"
#include "game/save/DataFolderLock.h"

namespace game {

void SideFile::open(const std::string& dataDir) {
    dataDir_ = dataDir;
    path_ = dataDir + "/SaveData/" + words_.fileName;
    saveCount_ = 0;
    held_ = false;  // read() finds out afresh whether this folder's file must be spared
}

SideFile::Read SideFile::read(nlohmann::ordered_json& out, Refusal refuse) {
    if (!eng::Storage::exists(path_)) return Read::Missing;
    std::string text, error;
    bool readable = eng::Storage::readWholeFile(path_, text, &error, maxBytes_);
    if (readable) {
        out = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
        readable = !out.is_discarded() && out.is_object();
        if (!readable) error = "not a JSON object";
    }
    if (readable && refuse) {
        if (const char* why = refuse(out)) {
            readable = false;
            error = why;
        }
    }
    if (readable) return Read::Object;
    // Kept aside so that a hand edit gone wrong can be mended; the next save writes a fresh
    // file. A second copy of the game on the folder moves nothing (and writes nothing).
    std::string keep = "the data folder is in use by another copy of the game";
    const bool holder = DataFolderLock::mayWrite(dataDir_);
    const bool kept = holder && eng::Storage::rename(path_, path_ + ".bad", &keep);
    // Not moved although this copy may write: the damaged bytes exist only in the file
    // itself, so the next save would destroy them. Hold every save until the next start.
    held_ = holder && !kept;
    const std::string name = words_.fileName;
    eng::Log::warn(std::string(words_.title) + " " + path_ + " is unreadable (" + error + "); " + words_.onDamage +
                   (kept ? ". The file is kept as " + name + ".bad." : " (and it could not be kept: " + keep + ").") +
                   (held_ ? " Until the game is started again, changes are not saved to " + name +
                                ", so that the damaged file is not overwritten."
                          : ""));
    out = nlohmann::ordered_json();
    return Read::SetAside;
}

void SideFile::warnIgnored(const std::vector<std::string>& ignored) const {
    if (ignored.empty()) return;
    std::string line = std::string(words_.title) + " " + path_ + ": ignored ";
    for (size_t i = 0; i < ignored.size() && i < 8; ++i) line += (i ? ", " : "") + ignored[i];
    if (ignored.size() > 8) line += ", and " + std::to_string(ignored.size() - 8) + " more";
    eng::Log::warn(line + "; " + words_.onIgnored);
}

bool SideFile::save(const std::string& text) {
    if (!DataFolderLock::mayWrite(dataDir_)) return false;  // a second copy on the folder: said once
    if (held_) return false;  // a damaged file that could not be set aside: said by read()
    std::string error;
    std::string folder = dataDir_ + "/SaveData";
    if (!eng::Storage::isDirectory(folder)) eng::Storage::createDirectories(folder, &error);
    if (!eng::Storage::writeFileAtomic(path_, text, &error)) {
        eng::Log::error("Saving " + std::string(words_.contents) + " failed: " + error);
        return false;
    }
    ++saveCount_;
    return true;
}

std::string SideFile::shown(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (out.size() > 40) {
            out += "...";
            break;
        }
        out += (c >= 0x20 && c < 0x7f) ? c : '?';
    }
    return out + "\"";
}

}  // namespace game
