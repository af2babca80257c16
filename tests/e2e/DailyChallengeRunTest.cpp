// End-to-end: the runner's --daily and --challenge, their refusals, and what they keep.
#include <gtest/gtest.h>

#include <regex>

#include "ProcessRun.h"

using namespace e2e;

namespace {

// The dump without what differs between two processes by design: the seed each was given
// and the log lines that say it.
std::string withoutSeed(std::string dump) {
    dump = std::regex_replace(dump, std::regex("\"seed\": [0-9]+"), "\"seed\": 0");
    return std::regex_replace(dump, std::regex("INFO Seed [0-9]+"), "INFO Seed 0");
}

}  // namespace

TEST(DailyRunProcess, TwoPlayersOnOneDateRunOneCourseAndItsReplayPlaysBack) {
    const fs::path dir = scratchFolder("daily_course");
    spill(dir / "input.txt", "60 jump\n200 jump\n340 dash\n500 jump\n");
    auto daily = [&](const char* day, int seed, const char* name) {
        int rc = polyrun("--headless --daily " + std::string(day) + " --seed " + std::to_string(seed) +
                             " --frames 9000 --until-game-over --input " + quoted(dir / "input.txt") + " --data-dir " +
                             quoted(dir / name) + " --dump-state " + quoted(dir / (std::string(name) + ".json")),
                         dir);
        EXPECT_EQ(rc, 0) << slurp(dir / "stderr.txt");
        return slurp(dir / (std::string(name) + ".json"));
    };
    const std::string one = daily("2027-01-01", 1, "one");
    const std::string two = daily("2027-01-01", 2, "two");
    const std::string other = daily("2027-01-02", 1, "other");
    EXPECT_NE(one.find("\"mode\": \"daily\""), std::string::npos);
    EXPECT_NE(one.find("INFO Game Over"), std::string::npos);  // the run was recorded
    EXPECT_EQ(withoutSeed(one), withoutSeed(two));
    EXPECT_NE(withoutSeed(one), withoutSeed(other));
    // Nothing of it in the save file: a fresh one stays fresh.
    EXPECT_EQ(slurp(dir / "one" / "SaveData" / "save.json"), slurp(dir / "other" / "SaveData" / "save.json"));
    EXPECT_NE(slurp(dir / "one" / "SaveData" / "save.json").find("\"bestScore\":[0.0,0.0,0.0,0.0,0.0,0.0,0.0]"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "one" / "Replays" / "stage7-last.replay"));
    const fs::path replay = dir / "one" / "Replays" / "daily-2027-01-01.replay";
    ASSERT_TRUE(fs::exists(replay));
    ASSERT_EQ(polyrun("--headless --replay " + quoted(replay) + " --dump-state " + quoted(dir / "replayed.json"), dir),
              0)
        << slurp(dir / "stderr.txt");
    EXPECT_EQ(withoutSeed(slurp(dir / "replayed.json")), withoutSeed(one));
}

TEST(DailyRunProcess, BadDatesAndClashingOptionsAreRefusedWithExitTwo) {
    const fs::path dir = scratchFolder("daily_refused");
    for (const char* args : {"--daily 2027-02-30", "--daily 27-01-01", "--daily", "--daily 2027-01-01 --scene 3",
                             "--daily 2027-01-01 --replay x.replay"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(polyrun(std::string("--headless --frames 1 ") + args + " --data-dir " + quoted(dir / "data"), dir), 2);
        EXPECT_FALSE(slurp(dir / "stderr.txt").empty());
    }
}
