// The player's statistics: attempts and runs per stage, time played, the highest level seen,
// what ended the runs, smashes, pickups, continues, and the daily runs' bests. Kept in
// <data dir>/SaveData/stats.json beside the save file (which never holds any of it).
//
// Use from anywhere in the game:
//     game::RunStats& stats = game::RunStats::current();
//     int tries = stats.stage(sceneIndex).sinceBest;
//     stats.recordDaily("2027-01-01", score);
// Every change is written at once, atomically, like the settings; a damaged file is set
// aside as stats.json.bad and the counts start again from nothing.
#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "game/extras/SideFile.h"

namespace game {

class RunStats {
public:
    struct StageStats {
        int started = 0;        // runs begun (a retry is a new run, a continue is not)
        int finished = 0;       // runs that reached a game over
        int sinceBest = 0;      // runs begun since the last one that set a new best
        int bestLevel = 0;      // the highest level seen on the stage (0: never played)
        int practiceRuns = 0;   // practice runs begun; they count nowhere else but time and level
        double seconds = 0.0;   // time of live play
        int holeDeaths = 0;     // fell into a hole
        int heartDeaths = 0;    // lost the last heart
        // Direct deaths by the deadly part's name (the hole's own floor is counted above).
        std::map<std::string, int, std::less<>> partDeaths;
        int smashes = 0;
        int pickups = 0;
        int continues = 0;
        bool operator==(const StageStats&) const = default;
    };
    struct DailyRecord {
        int runs = 0;
        int best = 0;
        bool operator==(const DailyRecord&) const = default;
    };
    struct Record {
        std::array<StageStats, 7> stages{};  // by scene index - 1
        // By date, "YYYY-MM-DD"; only the newest kDailyKept dates are kept.
        std::map<std::string, DailyRecord, std::less<>> daily;
        bool operator==(const Record&) const = default;
    };

    enum class Death { Hole, Hearts, Part };
    // What a game over adds to its stage.
    struct Ending {
        bool firstOfRun = true;  // the run's first game over finishes it; one after a continue does not again
        bool newBest = false;    // the game over raised the stage's stored best
        Death death = Death::Hearts;
        std::string_view part;   // the deadly part's name, for Death::Part
    };
    // Play since the last report: added to the stage's counts (the level is a highest).
    struct Play {
        double seconds = 0.0;
        int level = 0;
        int smashes = 0;
        int pickups = 0;
        int continues = 0;
    };

    RunStats();

    // The store of the current data folder (DataManager::dataDirectory()): read at first use
    // and again whenever the data folder changes.
    static RunStats& current();

    const Record& record() const { return record_; }
    // Scene index 1..7; anything else reads as an empty stage.
    const StageStats& stage(int sceneIndex) const;
    double totalSeconds() const;

    // An ordinary run begins on `sceneIndex`: one more attempt.
    void runStarted(int sceneIndex);
    // A practice run begins there: counted apart, so it never adds to the attempts.
    void practiceStarted(int sceneIndex);
    // A game over on `sceneIndex`, with the play since the last report.
    void runEnded(int sceneIndex, const Ending& ending, const Play& play);
    // Play since the last report (the run is left, or the app goes to the background).
    void addPlay(int sceneIndex, const Play& play);
    // A daily run on `date` ("YYYY-MM-DD") scored `score`: one more run that day, and its best.
    // `newRun` is false for the game over after a continue, which ends the same run again.
    // Another date's record is never touched, so a clock set back cannot overwrite a later
    // day. A malformed date is refused with a warning.
    void recordDaily(std::string_view date, int score, bool newRun = true);
    static bool validDate(std::string_view date);

    static constexpr size_t kDailyKept = 30;
    // The file holds a few kilobytes; anything far larger is not ours.
    static constexpr size_t kMaxBytes = 256 * 1024;
    // While set (the attract mode plays), changes stay in memory and reach no file.
    inline static bool writesSuspended = false;

    // Reads the file again, as a relaunch would.
    void reload();
    // <data dir>/SaveData/stats.json
    const std::string& path() const { return file_.path(); }
    int saveCount() const { return file_.saveCount(); }
    std::string serialize() const;
    void dumpState(nlohmann::ordered_json& root) const;

private:
    static RunStats& instanceSlot();
    void loadFrom(const std::string& dataDir);
    StageStats* stageSlot(int sceneIndex);
    void add(StageStats& s, const Play& play);
    void save();

    SideFile file_;
    Record record_;
};

}  // namespace game
