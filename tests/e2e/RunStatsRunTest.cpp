// The statistics of scripted runs in the real game: attempts, ends, causes, continues and
// the attempt line on the HUD, as a player's visits to a stage make them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "JourneyFixture.h"
#include "engine/ui/Ui.h"
#include "game/extras/RunMode.h"
#include "game/extras/RunStats.h"
#include "game/run/LevelSystem.h"

using namespace journey;

namespace {

enum class Do { Hearts, Hole, Weight, RedStar, Best, Continue, Retry, PauseRetry };

std::string attemptLine(Journey& j) {
    eng::GameObject* o = j.e().find("AttemptText");
    return o && o->activeInHierarchy() ? o->getComponent<eng::UiLabel>()->text() : "(hidden)";
}

// Ends the run on a deadly part of that name, where the figure stands.
void dieOn(Journey& j, const char* name) {
    eng::GameObject& part = j.placeDeadlyPart();
    part.name = name;
    ASSERT_TRUE(j.stepUntil([&j] { return j.gameOverShown(); }, 5 * kSecond));
    j.step(1);
    part.setActive(false);
}

void perform(Journey& j, Do what) {
    switch (what) {
        case Do::Hearts: ASSERT_TRUE(j.loseByHearts()); j.step(1); break;
        case Do::Hole: dieOn(j, "PitFloor"); break;
        case Do::Weight: dieOn(j, "Weight"); break;
        case Do::RedStar: dieOn(j, "RedStar"); break;
        case Do::Best: j.gm()->gameScore = 5000.0f; break;  // the next end is a new best
        case Do::Continue:
            ASSERT_TRUE(j.press("continue"));
            j.step(4 * kSecond);
            break;
        case Do::Retry:
            ASSERT_TRUE(j.press("retry"));
            ASSERT_TRUE(j.waitForLanding());
            break;
        case Do::PauseRetry:
            ASSERT_TRUE(j.press("pause"));
            ASSERT_TRUE(j.press("retry"));
            ASSERT_TRUE(j.waitForLanding());
            break;
    }
}

}  // namespace

TEST(RunStatsRun, ScriptedRunsGiveTheirCounts) {
    struct Row {
        const char* what;
        std::vector<Do> script;
        int started, finished, sinceBest, holes, hearts, continues;
        std::map<std::string, int, std::less<>> parts;
    };
    const Row rows[] = {
        {"one run, out of hearts", {Do::Hearts}, 1, 1, 1, 0, 1, 0, {}},
        {"a hole, a continue, then a red star", {Do::Hole, Do::Continue, Do::RedStar}, 1, 1, 1, 1, 0, 1, {{"RedStar", 1}}},
        {"three tries, the second a new best",
         {Do::Hearts, Do::Retry, Do::Best, Do::Hearts, Do::Retry, Do::Weight},
         3, 3, 1, 0, 2, 0, {{"Weight", 1}}},
        {"a run thrown away from the pause panel", {Do::PauseRetry, Do::Weight, Do::Retry, Do::Weight}, 3, 2, 3, 0, 0, 0,
         {{"Weight", 2}}},
        {"a best, a continue and a second end", {Do::Best, Do::RedStar, Do::Continue, Do::Hole}, 1, 1, 0, 1, 0, 1,
         {{"RedStar", 1}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        game::RunMode::current().setNormal();
        const game::SaveData save = saveWithProgress(7);
        Journey j(&save, 1);
        ASSERT_TRUE(j.waitForLanding());
        EXPECT_EQ(attemptLine(j), "Attempt 1");
        for (Do step : r.script) {
            perform(j, step);
            if (::testing::Test::HasFatalFailure()) return;
        }
        EXPECT_EQ(attemptLine(j), "Attempt " + std::to_string(r.started));
        const double before = game::RunStats::current().stage(1).seconds;
        if (!j.gameOverShown()) j.press("pause");
        j.press("menu");
        j.step(2);
        const game::RunStats::StageStats& s = game::RunStats::current().stage(1);
        EXPECT_EQ(s.started, r.started);
        EXPECT_EQ(s.finished, r.finished);
        EXPECT_EQ(s.sinceBest, r.sinceBest);
        EXPECT_EQ(s.holeDeaths, r.holes);
        EXPECT_EQ(s.heartDeaths, r.hearts);
        EXPECT_EQ(s.partDeaths, r.parts);
        EXPECT_EQ(s.continues, r.continues);
        EXPECT_GE(s.bestLevel, 1);
        EXPECT_GT(s.seconds, 0.0);
        EXPECT_GE(s.seconds, before);  // leaving the stage reported the rest of the play
        // What a relaunch reads is what the game counted.
        const game::RunStats::Record counted = game::RunStats::current().record();
        game::RunStats::current().reload();
        EXPECT_EQ(game::RunStats::current().record(), counted);
        for (int other = 2; other <= 7; ++other) EXPECT_EQ(game::RunStats::current().stage(other).started, 0);
    }
}

// The live-play clock: pauses and game overs hold it, like the run.
TEST(RunStatsRun, TimeCountsLivePlayOnly) {
    game::RunMode::current().setNormal();
    const game::SaveData save = saveWithProgress(7);
    Journey j(&save, 1);
    ASSERT_TRUE(j.waitForLanding());
    j.step(10 * kSecond);
    j.press("pause");
    j.step(20 * kSecond);
    j.press("menu");
    j.step(2);
    const double s = game::RunStats::current().stage(1).seconds;
    EXPECT_GT(s, 10.0);
    EXPECT_LT(s, 13.0);  // the drop-in before the landing, not the paused 20 s
}
