// The game-over panel says what ended the run and how far the next unlock is, in lines of
// their own beside the score and the unlock notices.
#include <gtest/gtest.h>

#include <string>

#include "JourneyFixture.h"
#include "engine/ui/Ui.h"

using namespace journey;

namespace {

std::string lineText(Journey& j, const char* name) {
    eng::GameObject* box = j.gm()->gameOverUi->findChild("Box");
    eng::GameObject* line = box ? box->findChild(name) : nullptr;
    if (!line || !line->activeInHierarchy()) return "(hidden)";
    return line->getComponent<eng::UiLabel>()->text();
}

// Ends the run on a deadly part with the given name, where the figure stands; the part
// is gone afterwards.
void dieOn(Journey& j, const char* partName) {
    eng::GameObject& part = j.placeDeadlyPart();
    part.name = partName;
    j.stepUntil([&j] { return j.gameOverShown(); }, 5 * kSecond);
    j.step(1);
    part.setActive(false);
}

// A record whose unlock level its best scores bear out, as the game itself writes them:
// Stage 1 at 1200 opens level 2, each further stage at 1200 one more.
game::SaveData recordAt(int progress) {
    game::SaveData s = saveWithProgress(progress);
    for (int stage = 2; stage <= 6 && stage + 1 <= progress; ++stage) s.bestScore[static_cast<size_t>(stage - 1)] = 1200;
    return s;
}

TEST(GameOverWords, SayWhatEndedTheRun) {
    struct Case {
        const char* how;
        const char* part;  // nullptr: the hearts run out
        const char* says;
    };
    const Case cases[] = {
        {"the last heart", nullptr, "Out of hearts"},
        {"the pit's bottom", "PitFloor", "Fell into a hole"},
        {"a spiked weight", "Weight", "Hit by a spiked weight"},
        {"a red star", "RedStar", "Hit by a red star"},
        {"a deadly part without words of its own", "Unnamed", "Hit by a deadly part"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        const game::SaveData save = saveWithProgress(7);
        Journey j(&save, 1);
        ASSERT_TRUE(j.waitForLanding());
        if (c.part) dieOn(j, c.part);
        else ASSERT_TRUE(j.loseByHearts());
        j.step(1);
        ASSERT_TRUE(j.gameOverShown());
        EXPECT_EQ(lineText(j, "Cause"), c.says);
    }
}

// A second run's game over tells its own cause, not the first one's.
TEST(GameOverWords, AContinuedRunTellsItsOwnEnd) {
    const game::SaveData save = saveWithProgress(7);
    Journey j(&save, 1);
    ASSERT_TRUE(j.waitForLanding());
    dieOn(j, "RedStar");
    EXPECT_EQ(lineText(j, "Cause"), "Hit by a red star");
    j.press("continue");
    j.step(4 * kSecond);
    ASSERT_TRUE(j.loseByHearts());
    j.step(1);
    EXPECT_EQ(lineText(j, "Cause"), "Out of hearts");
}

// The distance is measured after the game over's own progress check, on the stage whose
// best the next rule reads; the random stage's best opens nothing, and at the top level
// nothing is next.
TEST(GameOverWords, TellHowFarTheNextUnlockIs) {
    struct Case {
        const char* what;
        int progress;
        int scene;
        float score;          // the run's score before its game over
        int ruleStage;        // whose best the next rule reads (0: none)
        float ruleScore;
        const char* opens;    // what the line ends with
    };
    const Case cases[] = {
        {"a first run", 0, 1, 100, 1, 500, "more points to open colours and shapes"},
        {"colours open, stage 2 next", 1, 1, 700, 1, 1000, "more points to open Stage 2 and mixed colours"},
        {"a run that opens two levels at once", 0, 1, 1200, 2, 1000, "more points on Stage 2 to open Stage 3"},
        {"the random stage counts for no rule", 5, 7, 5000, 5, 1000, "more points on Stage 5 to open Stage 6"},
        {"stage 6 opens the random stage", 6, 6, 300, 6, 1000, "more points to open the random stage"},
        {"everything open", 7, 1, 100, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const game::SaveData save = recordAt(c.progress);
        Journey j(&save, c.scene);
        ASSERT_TRUE(j.waitForLanding());
        j.gm()->gameScore = c.score;
        ASSERT_TRUE(j.loseByHearts());
        j.step(1);
        const std::string line = lineText(j, "NextUnlock");
        if (!c.opens) {
            EXPECT_EQ(line, "(hidden)");
            continue;
        }
        const float best = j.data()->saveData.bestScore[static_cast<size_t>(c.ruleStage - 1)];
        const int points = static_cast<int>(c.ruleScore - best);
        EXPECT_GT(points, 0);
        EXPECT_EQ(line, std::to_string(points) + " " + c.opens);
    }
}

}  // namespace
