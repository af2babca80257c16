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

private:
    std::string saveDataPath;
    std::string savename = "/save.json";
};

}  // namespace game
