// The statistics file: what survives a relaunch, damaged files, the daily records, and the
// save file left alone.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Storage.h"
#include "game/extras/RunStats.h"
#include "support/TempDataDir.h"

using test_support::readFile;
using test_support::TempDataDir;
using game::RunStats;

namespace {

std::string statsFile(const TempDataDir& dir) { return dir.saveFolder() + "/stats.json"; }

// A fresh data folder need not hold the save folder yet, so it is created first;
// create_directories accepts one that already exists. The bytes only reach the counts through a
// reload() afterwards.
void writeStats(const TempDataDir& dir, const std::string& bytes) {
    std::filesystem::create_directories(dir.saveFolder());
    test_support::writeFile(statsFile(dir), bytes);
}

RunStats& stats() { return RunStats::current(); }

// The defaults describe the plain case: the first ending of a run, with no part to blame and no
// new best.
RunStats::Ending ending(RunStats::Death death, std::string_view part = {}, bool first = true, bool best = false) {
    RunStats::Ending e;
    e.death = death;
    e.part = part;
    e.firstOfRun = first;
    e.newBest = best;
    return e;
}

}  // namespace

TEST(RunStats, EveryCountSurvivesARelaunch) {
    TempDataDir dir;
    EXPECT_FALSE(eng::Storage::exists(statsFile(dir)));  // nothing written before the first run
    stats().runStarted(2);
    // The braces hold seconds, level, smashes, pickups and continues, in that order. Over the
    // three calls for stage 2 the level keeps its highest value, 3, while the others add up: 12.5
    // + 4.0 + 1.0 = 17.5 seconds, 3 + 1 + 0 = 4 smashes, 1 + 2 + 0 = 3 pickups.
    stats().runEnded(2, ending(RunStats::Death::Part, "Weight"), {12.5, 2, 3, 1, 0});
    stats().runStarted(2);
    // Adds play to the stage without ending a run, so finished stays at the number of runEnded
    // calls, 2.
    stats().addPlay(2, {4.0, 3, 1, 2, 1});
    stats().runEnded(2, ending(RunStats::Death::Hole, {}, true, true), {1.0, 1, 0, 0, 0});
    stats().practiceStarted(7);
    stats().recordDaily("2027-01-01", 340);
    // A copy held by value, so the reload below cannot change it and the comparison is with the
    // state from before.
    const RunStats::Record before = stats().record();

    stats().reload();
    EXPECT_EQ(stats().record(), before);
    const RunStats::StageStats& s = stats().stage(2);
    EXPECT_EQ(s.started, 2);
    EXPECT_EQ(s.finished, 2);
    EXPECT_EQ(s.sinceBest, 0);
    EXPECT_EQ(s.bestLevel, 3);
    EXPECT_DOUBLE_EQ(s.seconds, 17.5);
    EXPECT_EQ(s.holeDeaths, 1);
    EXPECT_EQ(s.partDeaths.at("Weight"), 1);
    EXPECT_EQ(s.smashes, 4);
    EXPECT_EQ(s.pickups, 3);
    EXPECT_EQ(s.continues, 1);
    EXPECT_EQ(stats().stage(7).practiceRuns, 1);
    // A practice run has a count of its own and is not a started run.
    EXPECT_EQ(stats().stage(7).started, 0);
    EXPECT_DOUBLE_EQ(stats().totalSeconds(), 17.5);
    EXPECT_EQ(stats().record().daily.at("2027-01-01"), (RunStats::DailyRecord{1, 340}));
}

TEST(RunStats, AttemptsSinceTheBestCountFromTheRunAfterIt) {
    TempDataDir dir;
    struct Step {
        bool newBest;
        int sinceBestAfter;
    };
    // The run that sets a best ends its count at 0; each later run adds one.
    const Step steps[] = {{false, 1}, {false, 2}, {true, 0}, {false, 1}, {true, 0}, {true, 0}};
    for (const Step& step : steps) {
        stats().runStarted(1);
        // The play is empty, so the newBest flag alone decides between adding one and going back
        // to 0.
        stats().runEnded(1, ending(RunStats::Death::Hearts, {}, true, step.newBest), {});
        EXPECT_EQ(stats().stage(1).sinceBest, step.sinceBestAfter);
    }
    EXPECT_EQ(stats().stage(1).started, 6);
    EXPECT_EQ(stats().stage(1).heartDeaths, 6);
}

TEST(RunStats, ADeathAfterAContinueIsADeathButNotASecondFinish) {
    TempDataDir dir;
    stats().runStarted(3);
    stats().runEnded(3, ending(RunStats::Death::Part, "RedStar"), {});
    // With firstOfRun false the death is still counted, taking RedStar from 1 to 2, and the play's
    // continue is added, but finished stays at 1.
    stats().runEnded(3, ending(RunStats::Death::Part, "RedStar", /*first=*/false), {0, 0, 0, 0, 1});
    EXPECT_EQ(stats().stage(3).finished, 1);
    EXPECT_EQ(stats().stage(3).partDeaths.at("RedStar"), 2);
    EXPECT_EQ(stats().stage(3).continues, 1);
}

TEST(RunStats, NotAStageCountsNothingAndWritesNothing) {
    TempDataDir dir;
    // Stage 7 is counted in the first test, so 8 is the first index past the top; 0 is the menu's
    // side of the range. Asking stage() for such an index must also answer with zeros.
    for (int scene : {0, 8, -1}) {
        stats().runStarted(scene);
        stats().runEnded(scene, ending(RunStats::Death::Hearts), {5.0, 2, 1, 1, 1});
        EXPECT_EQ(stats().stage(scene).started, 0);
    }
    // Comparing the whole record also shows that no count landed on some other stage.
    EXPECT_EQ(stats().record(), RunStats::Record{});
    EXPECT_FALSE(eng::Storage::exists(statsFile(dir)));
}

TEST(RunStats, AnUnreadableFileIsKeptAsBadAndTheCountsStartAfresh) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The binary case gives its length because it begins with a zero byte, where a plain C string
    // would end and leave nothing to write. The last case is well-formed JSON of version 1 whose
    // padding alone fills kMaxBytes, so only its size can refuse it.
    const Case cases[] = {
        {"not JSON", "{\"version\": 1, \"stages\": {"},
        {"not an object", "[1, 2, 3]"},
        {"another version", R"({"version": 2, "stages": {"1": {"started": 4}}})"},
        {"no version", R"({"stages": {"1": {"started": 4}}})"},
        {"binary", std::string("\x00\xff\x13\x37", 4)},
        {"too large", "{\"version\": 1, \"pad\": \"" + std::string(RunStats::kMaxBytes, 'x') + "\"}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so a .bad copy from the case before cannot satisfy the
        // checks.
        TempDataDir dir;
        writeStats(dir, c.bytes);
        stats().reload();
        EXPECT_EQ(stats().record(), RunStats::Record{});
        EXPECT_FALSE(eng::Storage::exists(statsFile(dir)));
        EXPECT_EQ(readFile(statsFile(dir) + ".bad"), c.bytes);
        stats().runStarted(1);
        EXPECT_EQ(stats().stage(1).started, 1);
        EXPECT_EQ(readFile(statsFile(dir) + ".bad"), c.bytes);  // the next write leaves the copy alone
    }
}

TEST(RunStats, BadMembersOfAReadableFileAreDroppedOneByOne) {
    TempDataDir dir;
    // Each bad member stands beside a good one: a negative count, text for a number, a level past
    // the top, a part name with a space and a mark, a fraction for a count, a stage 9, a month 13
    // and a day without its best. The good neighbours must come through unchanged.
    writeStats(dir, R"({"version": 1, "stages": {
        "1": {"started": 5, "finished": -2, "seconds": "long", "bestLevel": 9,
              "partDeaths": {"Weight": 3, "bad name!": 1, "RedStar": 1.5}, "extra": 1},
        "9": {"started": 1},
        "2": {"pickups": 12345678901}},
        "daily": {"2027-01-02": {"runs": 2, "best": 10}, "2027-13-01": {"runs": 1, "best": 1},
                  "2027-01-03": {"runs": 1}},
        "other": true})");
    stats().reload();
    const RunStats::StageStats& s = stats().stage(1);
    EXPECT_EQ(s.started, 5);
    EXPECT_EQ(s.finished, 0);
    EXPECT_EQ(s.seconds, 0.0);
    EXPECT_EQ(s.bestLevel, 5);  // there is no level past 5
    EXPECT_EQ(s.partDeaths, (std::map<std::string, int, std::less<>>{{"Weight", 3}}));
    // 12345678901 does not fit a 32-bit int. It reads as 0 and is not cut to the highest count,
    // unlike bestLevel above, where 9 becomes 5.
    EXPECT_EQ(stats().stage(2).pickups, 0);
    ASSERT_EQ(stats().record().daily.size(), 1u);
    EXPECT_EQ(stats().record().daily.at("2027-01-02"), (RunStats::DailyRecord{2, 10}));
    // Bad members do not make the file unreadable, so it is not set aside.
    EXPECT_FALSE(eng::Storage::exists(statsFile(dir) + ".bad"));
}

TEST(RunStats, DailyRecordsKeepEachDateApartAndTheNewestThirty) {
    TempDataDir dir;
    stats().recordDaily("2027-03-10", 200);
    // A lower score still counts as a run, giving 2 runs, but leaves the best at 200.
    stats().recordDaily("2027-03-10", 150);
    // A clock set back: an earlier day gets its own record, the later one stays.
    stats().recordDaily("2027-03-09", 900);
    EXPECT_EQ(stats().record().daily.at("2027-03-10"), (RunStats::DailyRecord{2, 200}));
    EXPECT_EQ(stats().record().daily.at("2027-03-09"), (RunStats::DailyRecord{1, 900}));
    // The game over after a continue ends the same run: a better score counts, no new run.
    stats().recordDaily("2027-03-09", 950, /*newRun=*/false);
    EXPECT_EQ(stats().record().daily.at("2027-03-09"), (RunStats::DailyRecord{1, 950}));
    // These break the form in different ways: a missing digit, no text, an extra character, dashes
    // out of place, month 0, day 32, and letters in the right shape.
    for (const char* bad : {"2027-3-10", "", "2027-03-10x", "20270310--", "2027-00-01", "2027-01-32", "abcd-ef-gh"}) {
        stats().recordDaily(bad, 1);
        EXPECT_EQ(stats().record().daily.count(bad), 0u) << bad;
    }
    for (int day = 1; day <= 31; ++day) {
        char date[16];
        std::snprintf(date, sizeof date, "2027-04-%02d", day);
        stats().recordDaily(date, day);
    }
    EXPECT_EQ(stats().record().daily.size(), RunStats::kDailyKept);
    // The two March dates and 31 April ones make 33, so the three oldest go: both March days and
    // 2027-04-01. Zero-padded dates sort as text in date order, which puts the oldest kept one at
    // begin().
    EXPECT_EQ(stats().record().daily.begin()->first, "2027-04-02");
    stats().reload();
    EXPECT_EQ(stats().record().daily.size(), RunStats::kDailyKept);
}

TEST(RunStats, CountsStopAtTheirTopInsteadOfWrapping) {
    TempDataDir dir;
    writeStats(dir, R"({"version": 1, "stages": {"4": {"smashes": 1000000000}}})");
    stats().reload();
    // The count is already at its top, so adding 5 leaves it at 1000000000, well inside a 32-bit
    // int.
    stats().addPlay(4, {0.0, 0, 5, 0, 0});
    EXPECT_EQ(stats().stage(4).smashes, 1000000000);
}

TEST(RunStats, WritesLeaveTheSaveFileAndAnyTemporaryAlone) {
    TempDataDir dir;
    const std::string save = R"({"bestScore":[10.0,0.0,0.0,0.0,0.0,0.0,0.0]})";
    dir.writeSave(save);
    stats().reload();
    stats().runStarted(1);
    stats().runEnded(1, ending(RunStats::Death::Hearts), {3.0, 1, 0, 0, 0});
    stats().recordDaily("2027-01-01", 5);
    EXPECT_EQ(readFile(dir.saveFile()), save);
    // One write for each of the three calls that changed the record; the reload is not among them.
    EXPECT_EQ(stats().saveCount(), 3);
    for (const auto& entry : std::filesystem::directory_iterator(dir.saveFolder()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST(RunStats, SuspendedWritesStayInMemory) {
    TempDataDir dir;
    RunStats::writesSuspended = true;
    stats().runStarted(1);
    // The switch is static and would carry over into later tests, so it is put back at once.
    // Turning it off does not write what was held back: the file is still absent below.
    RunStats::writesSuspended = false;
    EXPECT_EQ(stats().stage(1).started, 1);
    EXPECT_FALSE(eng::Storage::exists(statsFile(dir)));
}
