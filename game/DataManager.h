// The save store: one kept component that holds SaveData and reads and writes
// <data dir>/SaveData/save.json.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/SaveData.h"

namespace game {

class DataManager : public eng::Component {
public:
    const char* className() const override { return "DataManager"; }
    inline static eng::Ref<DataManager> instance;

    SaveData saveData;

    void onCreate() override;
    void DataSave();
    void DataLoad();
    void SaveScore(int sceneIndex, int score);
    void ProgressCheck();
    void ResetData();
    void dumpState(nlohmann::ordered_json& root) const override;

    // The persistent data directory (set from --data-dir or the platform's per-user
    // folder before the first scene loads).
    static void setDataDirectory(std::string dir);
    static const std::string& dataDirectory();

    // The compact JSON text of a record, exactly as the save file holds it.
    static std::string serialize(const SaveData& data);
    // <data dir>/SaveData/save.json
    std::string savePath() const;
    // Successful writes since creation (the state dump shows it).
    int saveCount() const { return saveCount_; }

private:
    std::string saveDataPath;
    std::string savename = "/save.json";
    int saveCount_ = 0;
    // Set when writing would destroy something the player may still need (an unreadable
    // save that could not be kept aside, or a folder another copy of the game is using).
    bool savingDisabled_ = false;
    void lockSaveFolder();
    void setAsideUnreadable(const std::string& path, const std::string* text, const std::string& problem);
};

}  // namespace game
