// The menu's practice panel and statistics page: what they offer and show for a record,
// and that a level button starts that practice.
#include <gtest/gtest.h>

#include <string>

#include "JourneyFixture.h"
#include "engine/ui/Ui.h"
#include "game/extras/RunMode.h"
#include "game/extras/RunStats.h"
#include "game/run/LevelSystem.h"

using namespace journey;

namespace {

// The run mode is reached through a static accessor and outlives the journey, so a test that
// starts a practice would leave it set for the next one. Resetting it in TearDown also covers a
// test that stops early at a failed ASSERT.
struct MenuRecordsTest : ::testing::Test {
    void TearDown() override { game::RunMode::current().setNormal(); }
};

// Looks in two steps, the named panel and then its "Panel" child, and gives null if either is
// absent. The level checks dereference the result directly, so a renamed button crashes the test
// instead of failing an expectation.
eng::GameObject* child(Journey& j, const char* panel, const std::string& name) {
    eng::GameObject* p = j.e().find(panel);
    eng::GameObject* box = p ? p->findChild("Panel") : nullptr;
    return box ? box->findChild(name) : nullptr;
}

// A missing label and an inactive one both read "(hidden)", so expecting that text does not prove
// that the label exists.
std::string text(Journey& j, const char* panel, const std::string& name) {
    eng::GameObject* o = child(j, panel, name);
    if (!o || !o->activeInHierarchy()) return "(hidden)";
    return o->getComponent<eng::UiLabel>()->text();
}

}  // namespace

TEST_F(MenuRecordsTest, ThePracticePanelOffersTheLevelsReachedOnOpenStages) {
    const game::SaveData save = saveWithProgress(2);  // stages 1 and 2 open
    Journey j(&save, 0);
    game::RunStats& stats = game::RunStats::current();
    // The second value is the level reached: 3 here, so the buttons for levels 1 to 3 show and
    // those for 4 and 5 do not.
    stats.addPlay(1, {0.0, 3, 0, 0, 0});
    stats.addPlay(3, {0.0, 4, 0, 0, 0});  // played once, but not open at this record
    ASSERT_TRUE(j.press("practice"));
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        const std::string name = "Stage1Level" + std::to_string(level);
        EXPECT_EQ(child(j, "PracticePanel", name)->activeInHierarchy(), level <= 3);
        EXPECT_FALSE(child(j, "PracticePanel", "Stage2Level" + std::to_string(level))->activeInHierarchy());
        EXPECT_FALSE(child(j, "PracticePanel", "Stage3Level" + std::to_string(level))->activeInHierarchy());
    }
    EXPECT_EQ(text(j, "PracticePanel", "Note1"), "(hidden)");
    EXPECT_EQ(text(j, "PracticePanel", "Note2"), "Play it once first");
    EXPECT_EQ(text(j, "PracticePanel", "Note3"), "Not open yet");
    EXPECT_FALSE(j.available("practice-1-4"));
    EXPECT_FALSE(j.available("practice-3-1"));

    ASSERT_TRUE(j.press("practice-1-3"));
    j.step(3);
    EXPECT_EQ(j.e().activeSceneIndex(), 1);
    EXPECT_TRUE(game::RunMode::current().practice());
    EXPECT_EQ(j.e().findComponent<game::LevelSystem>()->level, 3);
    eng::GameObject* line = j.e().find("AttemptText");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->getComponent<eng::UiLabel>()->text(), "Practice \u00b7 level 3");
}

TEST_F(MenuRecordsTest, TheStatisticsPageShowsTheRecordAsItStands) {
    const game::SaveData save = saveWithProgress(7);
    Journey j(&save, 0);
    game::RunStats& stats = game::RunStats::current();
    for (int i = 0; i < 12; ++i) stats.runStarted(2);
    game::RunStats::Ending end;
    end.death = game::RunStats::Death::Part;
    end.part = "Weight";
    stats.runEnded(2, end, {3725.0, 4, 7, 9, 1});
    // `end` is reused and its part still says "Weight", yet the totals below expect one spiked
    // weight: the part counts only when the death is Part.
    end.death = game::RunStats::Death::Hole;
    stats.runEnded(2, end, {0.0, 0, 0, 0, 0});
    end.death = game::RunStats::Death::Part;
    end.part = "RedStar";
    end.newBest = true;
    stats.runEnded(7, end, {50.0, 2, 1, 0, 0});
    stats.recordDaily("2027-01-01", 412);
    stats.recordDaily("2027-01-03", 99);

    ASSERT_TRUE(j.press("stats"));
    EXPECT_EQ(text(j, "StatsPage", "S2C0"), "12 / 2");
    EXPECT_EQ(text(j, "StatsPage", "S2C1"), "12");
    EXPECT_EQ(text(j, "StatsPage", "S2C2"), "4");
    // 3725 s is 1 h 2 min 5 s; the page drops the seconds.
    EXPECT_EQ(text(j, "StatsPage", "S2C3"), "1 h 02 min");
    EXPECT_EQ(text(j, "StatsPage", "S2C4"), "1 \u00b7 0 \u00b7 1");
    EXPECT_EQ(text(j, "StatsPage", "S1C0"), "0 / 0");
    EXPECT_EQ(text(j, "StatsPage", "S1C1"), "-");
    // Under a minute the time is shown in seconds.
    EXPECT_EQ(text(j, "StatsPage", "S7C3"), "50 s");
    // Sums over stages: 3725 + 0 + 50 s is still 1 h 02 min, and 7 + 1 smashes make 8. Runs count
    // starts, so stage 7's ending without a start leaves them at 12.
    EXPECT_EQ(text(j, "StatsPage", "Totals"),
              "Played 1 h 02 min in 12 runs \u00b7 8 smashes \u00b7 9 pickups \u00b7 1 continue");
    EXPECT_EQ(text(j, "StatsPage", "Ends"),
              "Ended by: holes 1 \u00b7 last heart 0 \u00b7 red star 1 \u00b7 spiked weight 1");
    // The later date comes first, although it was recorded last, and the year is left out.
    EXPECT_EQ(text(j, "StatsPage", "Daily"), "Daily runs: 01-03: 99 \u00b7 01-01: 412");

    // Shown again, it reads the record again.
    ASSERT_TRUE(j.press("stats-close"));
    stats.runStarted(2);
    ASSERT_TRUE(j.press("stats"));
    EXPECT_EQ(text(j, "StatsPage", "S2C0"), "13 / 2");
}
