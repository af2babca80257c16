// The save store: one kept component that holds SaveData and reads and writes
// <data dir>/SaveData/save.json.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/save/SaveData.h"

namespace eng {
class AsyncFileWriter;
}

namespace game {

class DataManager : public eng::Component {
public:
    const char* className() const override { return "DataManager"; }
    inline static eng::Ref<DataManager> instance;

    SaveData saveData;

    DataManager();
    ~DataManager() override;  // finishes a background save still on its way

    void onCreate() override;
    void onFrame() override;
    void onDestroy() override;
    void DataSave();
    void DataLoad();
    void SaveScore(int sceneIndex, int score);
    void ProgressCheck();
    // The unlock rules ProgressCheck tests, in order: a stage's best reaching a score sets
    // the progress (the last rule that holds decides).
    struct UnlockRule {
        int stage;      // scene index whose best counts
        float score;    // the best it needs
        int progress;   // the unlock level it gives
    };
    static const std::array<UnlockRule, 7>& unlockRules();
    // What the player still needs for the next unlock level after `data`'s progress: the
    // stage to score on and how many more points its best needs. Nothing at the top level.
    struct NextUnlock {
        int stage = 0;
        int points = 0;
        int progress = 0;
    };
    static std::optional<NextUnlock> nextUnlock(const SaveData& data);
    void ResetData();
    void dumpState(nlohmann::ordered_json& root) const override;

    // The persistent data directory (set from --data-dir or the platform's per-user
    // folder before the first scene loads).
    static void setDataDirectory(std::string dir);
    static const std::string& dataDirectory();

    // With background saves on (the game turns them on; tests and tools may leave them
    // off), DataSave hands the text to a writer thread and returns at once: the game-over
    // frame no longer waits for the disk. The newest record wins, and the file is complete
    // before the app goes to the background, before it quits and before any state dump.
    // Builds without threads always save at once. Takes effect for stores created later.
    static void setBackgroundSaves(bool on);
    // Waits for the save on its way, if any, and reports its outcome.
    void flushSaves() const;

    // The compact JSON text of a record, exactly as the save file holds it.
    static std::string serialize(const SaveData& data);
    // <data dir>/SaveData/save.json
    std::string savePath() const;
    // Saves since creation that reached the disk (the state dump shows it). A background
    // save replaced by a newer one while it waited counts when the newer one lands.
    int saveCount() const { return saveCount_; }
    // No save file existed when this store loaded (its first save created one). A replay
    // notes it, so that its playback starts without a file too.
    bool startedWithoutFile() const { return startedWithoutFile_; }
    // Why progress may not be kept, for the words the game-over panel and the menu show:
    // another copy of the game holds the folder, an unreadable save could not be set
    // aside, the platform's storage is unavailable, or a write failed (a full disk or a
    // full browser storage). None while saves are kept.
    enum class SaveTrouble { None, OtherCopy, Unreadable, Unavailable, Full };
    SaveTrouble saveTrouble() const;
    // While set (the attract mode plays), DataSave writes nothing; the record in memory
    // may change and is put back by whoever suspended the saves.
    inline static bool savingSuspended = false;

private:
    std::string saveDataPath;
    std::string savename = "/save.json";
    // Counted (and failures logged) on the frame thread when the writer reports back.
    mutable int saveCount_ = 0;
    bool startedWithoutFile_ = false;
    std::unique_ptr<eng::AsyncFileWriter> writer_;  // background saves only
    void collectSaveOutcome() const;
    // Set when writing would destroy something the player may still need (an unreadable
    // save that could not be kept aside, or a folder another copy of the game is using).
    bool savingDisabled_ = false;
    SaveTrouble disabledBecause_ = SaveTrouble::None;
    // The latest write failed; cleared by the next one that lands.
    mutable bool lastWriteFailed_ = false;
    void lockSaveFolder();
    void setAsideUnreadable(const std::string& path, const std::string* text, const std::string& problem);
};

}  // namespace game
