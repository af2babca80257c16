// The save store: single instance, the JSON save file and the unlock rules.
#include "game/save/DataManager.h"

#include <cmath>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/AsyncFileWriter.h"
#include "engine/platform/Storage.h"
#include "game/save/DataFolderLock.h"
#include "game/save/SaveFile.h"

namespace game {

namespace {
std::string g_dataDirectory;
bool g_backgroundSaves = false;

}  // namespace

void DataManager::setDataDirectory(std::string dir) {
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    g_dataDirectory = std::move(dir);
}

void DataManager::setBackgroundSaves(bool on) { g_backgroundSaves = on; }

DataManager::DataManager() = default;
DataManager::~DataManager() = default;

const std::string& DataManager::dataDirectory() {
    if (g_dataDirectory.empty()) g_dataDirectory = eng::Storage::defaultDataDirectory();
    return g_dataDirectory;
}

void DataManager::onCreate() {
    // The live store keeps its record; a later copy is on its way out.
    if (!keepAsSingleInstance(instance && instance.get() != this)) return;
    instance = this;

    saveData = SaveData{};
    saveDataPath = dataDirectory() + "/SaveData";
    if (g_backgroundSaves && eng::AsyncFileWriter::threadsAvailable()) {
        writer_ = std::make_unique<eng::AsyncFileWriter>(savePath());
        // A phone may end a backgrounded app without another word: the save must be on
        // disk before it goes.
        eng::Ref<DataManager> self = this;
        eng::Application::addListener(this, [self](eng::AppEvent e) {
            if (e != eng::AppEvent::Background && e != eng::AppEvent::Minimised) return;
            if (DataManager* store = self.get()) store->flushSaves();
        });
    }
    std::string error;
    if (!eng::Storage::isDirectory(saveDataPath) && !eng::Storage::createDirectories(saveDataPath, &error)) {
        eng::Log::error("Save folder: " + error);
    } else {
        lockSaveFolder();
    }
    DataLoad();
}

std::string DataManager::savePath() const { return saveDataPath + savename; }

void DataManager::onFrame() {
    if (writer_ && writer_->hasOutcome()) collectSaveOutcome();
}

void DataManager::onDestroy() { flushSaves(); }

void DataManager::flushSaves() const {
    if (!writer_) return;
    writer_->flush();
    collectSaveOutcome();
}

void DataManager::collectSaveOutcome() const {
    eng::AsyncFileWriter::Outcome o = writer_->takeOutcome();
    saveCount_ += o.written;
    if (o.written > 0) lastWriteFailed_ = false;
    // The record in memory stays as it is and goes out again with the next save.
    for (const std::string& error : o.errors) eng::Log::error("Saving failed: " + error);
    if (!o.errors.empty()) lastWriteFailed_ = true;
}

void DataManager::lockSaveFolder() {
    // A second copy on this folder shows the record and never writes it (said once, by
    // the lock).
    if (!DataFolderLock::claim(dataDirectory())) {
        savingDisabled_ = true;
        disabledBecause_ = SaveTrouble::OtherCopy;
    }
}

void DataManager::DataSave() {
    if (savingDisabled_) return;  // said once, when it was decided
    if (savingSuspended) return;  // the attract mode: nothing it does reaches the file
    std::string text = SaveFile::serialize(saveData);
    std::string error;
    if (!eng::Storage::isDirectory(saveDataPath)) eng::Storage::createDirectories(saveDataPath, &error);
    if (writer_) {
        writer_->write(std::move(text));
        return;
    }
    if (!eng::Storage::writeFileAtomic(savePath(), text, &error)) {
        // The record in memory stays as it is and goes out again with the next save.
        eng::Log::error("Saving failed: " + error);
        lastWriteFailed_ = true;
        return;
    }
    lastWriteFailed_ = false;
    ++saveCount_;
}

void DataManager::DataLoad() {
    const std::string path = savePath();
    if (!eng::Storage::exists(path)) {
        startedWithoutFile_ = true;
        DataSave();
        return;
    }
    std::string text;
    std::string error;
    if (!eng::Storage::readWholeFile(path, text, &error, SaveFile::kMaxBytes)) {
        setAsideUnreadable(path, nullptr, "Save file unreadable (" + error + ")");
        return;
    }
    SaveData loaded;
    SaveFile::Reading reading = SaveFile::read(text, loaded);
    if (!reading.readable) {
        setAsideUnreadable(path, &text, "Save file " + path + " is not a JSON object");
        return;
    }
    saveData = loaded;
    std::string warning = reading.warning(path);
    if (!warning.empty()) eng::Log::warn(warning);
}

void DataManager::setAsideUnreadable(const std::string& path, const std::string* text, const std::string& problem) {
    // The next save replaces save.json; keep what was there so nothing is lost for good.
    // What could not be read whole is moved aside as it is; text we did read is copied.
    if (!DataFolderLock::mayWrite(dataDirectory())) {
        // The copy that holds the folder deals with the file; this one only plays.
        eng::Log::error(problem + "; starting from a fresh record, the file left as it is.");
        return;
    }
    std::string bad = path + ".bad";
    std::string error;
    bool kept = text ? eng::Storage::writeFileAtomic(bad, *text, &error) : eng::Storage::rename(path, bad, &error);
    if (kept) {
        eng::Log::error(problem + "; starting from a fresh record. The unreadable file is kept as save.json.bad.");
        return;
    }
    // Without that copy the player's old bytes live only in save.json: never replace it.
    savingDisabled_ = true;
    disabledBecause_ = SaveTrouble::Unreadable;
    eng::Log::error(problem + ", and it could not be kept as save.json.bad (" + error +
                    "). Starting from a fresh record and playing on without saving, so that the file is not "
                    "overwritten; move it away to save again.");
}

DataManager::SaveTrouble DataManager::saveTrouble() const {
    if (savingDisabled_) return disabledBecause_;
    switch (eng::Storage::persistence()) {
        case eng::Storage::Persistence::Unavailable: return SaveTrouble::Unavailable;
        case eng::Storage::Persistence::Full: return SaveTrouble::Full;
        case eng::Storage::Persistence::Kept: break;
    }
    return lastWriteFailed_ ? SaveTrouble::Full : SaveTrouble::None;
}

void DataManager::SaveScore(int sceneIndex, int score) {
    int i = sceneIndex - 1;
    if (i < 0 || i >= static_cast<int>(saveData.bestScore.size())) {
        eng::Log::warn("SaveScore: scene index " + std::to_string(sceneIndex) + " is not a stage; nothing recorded.");
        return;
    }
    if (saveData.bestScore[static_cast<size_t>(i)] < static_cast<float>(score))
        saveData.bestScore[static_cast<size_t>(i)] = static_cast<float>(score);
}

const std::array<DataManager::UnlockRule, 7>& DataManager::unlockRules() {
    static constexpr std::array<UnlockRule, 7> kRules{{
        {1, 500.0f, 1}, {1, 1000.0f, 2}, {2, 1000.0f, 3}, {3, 1000.0f, 4},
        {4, 1000.0f, 5}, {5, 1000.0f, 6}, {6, 1000.0f, 7},
    }};
    return kRules;
}

void DataManager::ProgressCheck() {
    const auto& b = saveData.bestScore;
    // Tested in order; the last rule that holds decides.
    for (const UnlockRule& r : unlockRules())
        if (b[static_cast<size_t>(r.stage - 1)] >= r.score) saveData.gameProgress = r.progress;
}

std::optional<DataManager::NextUnlock> DataManager::nextUnlock(const SaveData& data) {
    for (const UnlockRule& r : unlockRules()) {
        if (r.progress != data.gameProgress + 1) continue;
        float best = data.bestScore[static_cast<size_t>(r.stage - 1)];
        int points = static_cast<int>(std::ceil(r.score - best));
        return NextUnlock{r.stage, points > 0 ? points : 0, r.progress};
    }
    return std::nullopt;
}

void DataManager::ResetData() {
    for (float& v : saveData.bestScore) v = 0.0f;
    for (eng::Color& c : saveData.colors) c = eng::Color(1, 1, 1, 1);
    saveData.gameProgress = 0;
    for (bool& f : saveData.unlockeds) f = false;
    DataSave();
}

std::string DataManager::serialize(const SaveData& data) { return SaveFile::serialize(data); }

void DataManager::dumpState(nlohmann::ordered_json& root) const {
    // A dump shows finished saves only, so that equal runs dump equal text.
    flushSaves();
    auto& o = root["DataManager"];
    o["saveCount"] = saveCount_;
    // Re-read through the ordered double-based json of the dump.
    o["saveData"] = nlohmann::ordered_json::parse(SaveFile::serialize(saveData));
    // Only when something is wrong, so that ordinary dumps stay as they were.
    static constexpr const char* kTroubleNames[] = {"none", "other-copy", "unreadable", "unavailable", "full"};
    if (SaveTrouble t = saveTrouble(); t != SaveTrouble::None) o["saveTrouble"] = kTroubleNames[static_cast<int>(t)];
}

}  // namespace game
