// The daily run inside the real game: one course per day for everyone, its own record
// and replay, and nothing of it in the save file or the random stage's replays.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/core/Random.h"
#include "engine/platform/Storage.h"
#include "game/extras/CalendarDate.h"
#include "game/extras/Replay.h"
#include "game/extras/RunMode.h"
#include "game/extras/RunStats.h"
#include "game/obstacles/Obstacle.h"
#include "game/run/GameManager.h"
#include "game/run/Stages.h"

#include <nlohmann/json.hpp>
#include "support/TempDataDir.h"
#include "ReplayGame.h"

namespace fs = std::filesystem;
using game::CalendarDate;
using game::RunStats;

namespace {

CalendarDate date(const char* text) { return *CalendarDate::parse(text); }

std::map<std::string, std::string> filesUnder(const std::string& root) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) out[entry.path().string()] = test_support::readFile(entry.path().string());
    return out;
}

struct DailyGame : replay_test::ReplayGame {
    ~DailyGame() {
        game::RunMode::current().setNormal();
        game::UtcClock::setForTests({});
    }
    // The course: the obstacle types the groups drew over the first 40 seconds, in the
    // order they came. A different course draws a different sequence.
    std::vector<int> playCourse(int frameCount = 2400) {
        std::vector<int> drawn;
        std::map<const game::Obstacle*, bool> wasActive;
        for (int f = 0; f < frameCount; ++f) {
            if (f % 40 == 39) e.controls().press("jump");  // alive a while, and the same for each
            frames(1);
            for (game::Obstacle* o : e.findComponents<game::Obstacle>()) {
                const bool active = o->gameObject().activeInHierarchy();
                if (active && !wasActive[o]) drawn.push_back(o->obsIndex);
                wasActive[o] = active;
            }
        }
        return drawn;
    }
    std::vector<int> dailyCourse(const char* day, uint64_t processSeed) {
        eng::Random::seed(processSeed);  // each player's process starts elsewhere
        game::RunMode::startDaily(date(day));
        e.setTimeScale(1.0f);  // the last course ended in a game over
        load(game::kRandomStage);
        return playCourse();
    }
};

}  // namespace

TEST(CalendarDate, OnlyRealDaysInTheStrictFormReadAndDayNumbersRoundTrip) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"2027-01-01", true},  {"2028-02-29", true},  {"2000-02-29", true},  {"2100-02-29", false},
        {"2027-02-29", false}, {"2027-13-01", false}, {"2027-00-10", false}, {"2027-04-31", false},
        {"1999-12-31", false}, {"2027-1-01", false},  {"2027/01/01", false}, {" 2027-01-01", false},
        {"2027-01-01x", false}, {"", false},          {"+027-01-01", false},
    };
    for (const Case& c : cases) EXPECT_EQ(CalendarDate::parse(c.text).has_value(), c.ok) << c.text;
    for (int64_t n : {0LL, 10957LL, 20819LL, 2932896LL}) {
        const CalendarDate d = CalendarDate::fromDayNumber(n);
        EXPECT_EQ(d.dayNumber(), n);
        EXPECT_EQ(CalendarDate::parse(d.text()), n >= 10957 ? std::optional(d) : std::nullopt) << d.text();
    }
    EXPECT_EQ(date("2027-01-01").dayNumber() - date("2026-12-31").dayNumber(), 1);
    game::UtcClock::setForTests([] { return int64_t{1798761599}; });  // 2026-12-31 23:59:59 UTC
    EXPECT_EQ(game::UtcClock::today().text(), "2026-12-31");
    game::UtcClock::setForTests([] { return int64_t{1798761600}; });
    EXPECT_EQ(game::UtcClock::today().text(), "2027-01-01");
    game::UtcClock::setForTests({});
}

TEST(DailyRun, OneDateGivesEveryoneOneCourseAndAnotherDateAnother) {
    DailyGame g;
    const std::vector<int> first = g.dailyCourse("2027-01-01", 11);
    const std::vector<int> again = g.dailyCourse("2027-01-01", 987654321);
    const std::vector<int> nextDay = g.dailyCourse("2027-01-02", 11);
    ASSERT_GE(first.size(), 4u);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, nextDay);
}

TEST(DailyRun, ARetryRunsTheSameCourseAgain) {
    DailyGame g;
    const std::vector<int> first = g.dailyCourse("2027-03-05", 3);
    g.e.controls().press("pause");
    g.frames(2);
    g.e.controls().press("retry");
    g.frames(1);
    ASSERT_EQ(game::RunMode::current().kind, game::RunKind::Daily);
    EXPECT_EQ(g.playCourse(), first);
    // Leaving for the menu ends the daily run: the next random stage is the ordinary one.
    g.leaveForTheMenu();
    EXPECT_EQ(game::RunMode::current().kind, game::RunKind::Normal);
}

TEST(DailyRun, ARunOverMidnightStaysOnItsDayAndTheSaveFileNeverHearsOfIt) {
    DailyGame g;
    int64_t now = date("2027-01-01").dayNumber() * 86400 + 86400 - 5;  // 23:59:55 UTC
    game::UtcClock::setForTests([&now] { return now; });
    g.load(game::kMenuScene);
    g.frames(2);
    const std::map<std::string, std::string> before = filesUnder(g.dir.path);
    ASSERT_TRUE(before.count(g.dir.saveFile()));
    g.e.controls().press("daily");
    g.frames(2);
    ASSERT_EQ(g.e.activeSceneIndex(), game::kRandomStage);
    now += 60;  // past midnight while the run goes on
    const int overs = game::GameManager::gameOverCount;
    for (int f = 0; f < 12000 && game::GameManager::gameOverCount == overs; ++f) g.frames(1);
    ASSERT_GT(game::GameManager::gameOverCount, overs);
    const float score = game::GameManager::instance->gameScore;
    ASSERT_GT(score, 1.0f);
    g.leaveForTheMenu();

    const auto& days = RunStats::current().record().daily;
    ASSERT_EQ(days.count("2027-01-01"), 1u);
    EXPECT_EQ(days.at("2027-01-01"), (RunStats::DailyRecord{1, static_cast<int>(score)}));
    EXPECT_EQ(days.count("2027-01-02"), 0u);
    RunStats::current().reload();  // as the next start reads it
    EXPECT_EQ(RunStats::current().record().daily.at("2027-01-01"), (RunStats::DailyRecord{1, static_cast<int>(score)}));

    // The save file and the random stage's replays are as they were; the day's replay is new.
    std::map<std::string, std::string> after = filesUnder(g.dir.path);
    EXPECT_EQ(after.at(g.dir.saveFile()), before.at(g.dir.saveFile()));
    EXPECT_FALSE(fs::exists(game::lastReplayPath(game::kRandomStage)));
    EXPECT_FALSE(fs::exists(game::bestReplayPath(game::kRandomStage)));
    game::Replay kept;
    std::string error;
    ASSERT_TRUE(game::loadReplay(game::dailyReplayPath("2027-01-01"), kept, error)) << error;
    EXPECT_EQ(kept.mode, "daily");
    EXPECT_EQ(kept.date, "2027-01-01");
    EXPECT_EQ(kept.rngState, game::dailyCourseState(date("2027-01-01")));
}
