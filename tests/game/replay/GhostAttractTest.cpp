// The ghost of the best run and the attract mode, in the real game.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/Bindings.h"
#include "content/Scenes.h"
#include "engine/core/Controls.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "game/extras/AttractMode.h"
#include "game/extras/BestRunGhost.h"
#include "game/run/GameManager.h"
#include "game/extras/Replay.h"
#include "game/extras/ReplayRecorder.h"
#include "game/extras/SettingsStore.h"
#include "game/save/DataManager.h"
#include "game/save/SaveFile.h"
#include "support/TempDataDir.h"
#include "ReplayGame.h"

namespace fs = std::filesystem;
using test_support::readFile;

namespace {

struct Game : replay_test::ReplayGame {
    // A visit to stage 1 that jumps now and then, then stops and ends in a game over:
    // its replay is the stage's best.
    void recordAVisit() {
        load(1);
        for (int f = 0; f < 2400; ++f) {
            if (f % 50 == 49 && f < 600) e.controls().press("jump");
            frames(1);
        }
        game::ReplayRecorder::instance->Finish();
        e.setTimeScale(1.0f);  // leaving the game-over panel, as its menu button does
    }
    // The same, but the visit ends in the frame of its game over (as a run stopped by
    // --until-game-over does): a show of it ends in the frame its game over comes.
    void recordAVisitToItsGameOver() {
        load(1);
        const int overs = game::GameManager::gameOverCount;
        for (int f = 0; f < 6000 && game::GameManager::gameOverCount == overs; ++f) {
            if (f % 50 == 49 && f < 600) e.controls().press("jump");
            frames(1);
        }
        ASSERT_GT(game::GameManager::gameOverCount, overs);
        game::ReplayRecorder::instance->Finish();
        e.setTimeScale(1.0f);
    }
};

std::map<std::string, std::string> filesUnder(const std::string& root) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) out[entry.path().string()] = readFile(entry.path().string());
    return out;
}

}  // namespace

TEST(BestRunGhost, FollowsTheTrackOfLiveFramesAndTouchesNothing) {
    Game g;
    g.load(1);
    game::BestRunGhost* ghost = g.e.findComponent<game::BestRunGhost>();
    ASSERT_TRUE(ghost);
    // No best run yet: nothing to show.
    g.frames(3);
    EXPECT_FALSE(ghost->visible());

    ghost->SetTrack({{0, -3.0f, 0.0f, 0}, {6, -3.0f, 3.0f, 0}, {12, -3.0f, 3.0f, 1}, {18, -2.0f, 1.0f, 1}});
    g.frames(1);  // frame 0
    EXPECT_TRUE(ghost->visible());
    g.frames(3);  // frame 3: half way up
    EXPECT_NEAR(ghost->gameObject().position().y, 1.5f, 1e-4f);
    g.frames(9);  // frame 12: now the triangle
    EXPECT_TRUE(ghost->looks[1]->gameObject().activeSelf());
    EXPECT_FALSE(ghost->looks[0]->gameObject().activeSelf());

    // A pause holds the ghost where it is.
    g.e.controls().press("pause");
    uint64_t held = ghost->liveFrames();
    g.frames(30);
    EXPECT_EQ(ghost->liveFrames(), held);
    g.e.controls().press("resume");

    // Turned off in the settings, it goes at once.
    game::SettingsStore::current().edit([](game::GameSettings& s) { s.showGhost = false; });
    g.frames(1);
    EXPECT_FALSE(ghost->visible());
    game::SettingsStore::current().edit([](game::GameSettings& s) { s.showGhost = true; });
    g.frames(20);
    EXPECT_FALSE(ghost->visible()) << "past the end of the best run";

    // No body and no collider anywhere in it: it can touch nothing.
    std::vector<eng::Collider2D*> colliders;
    ghost->gameObject().getComponentsInChildren(colliders);
    EXPECT_TRUE(colliders.empty());
    EXPECT_EQ(ghost->gameObject().getComponent<eng::Rigidbody2D>(), nullptr);
}

TEST(BestRunGhost, TheNextVisitShowsTheBestRunWhereItWent) {
    Game g;
    g.recordAVisit();
    game::Replay best;
    std::string error;
    ASSERT_TRUE(game::loadReplay(game::bestReplayPath(1), best, error)) << error;
    ASSERT_GT(best.ghost.size(), 20u);

    g.load(1);
    game::BestRunGhost* ghost = g.e.findComponent<game::BestRunGhost>();
    ASSERT_TRUE(ghost);
    g.frames(1 + static_cast<int>(best.ghost[20].frame));  // to the frame of sample 20
    ASSERT_TRUE(ghost->visible());
    eng::Vec3 p = ghost->gameObject().position();
    EXPECT_FLOAT_EQ(p.x, best.ghost[20].x + ghost->offsetX);
    EXPECT_FLOAT_EQ(p.y, best.ghost[20].y);
}

TEST(AttractMode, PlaysTheBestReplayAfterTwentyQuietSecondsAndAnyInputReturnsAtOnce) {
    Game g;
    g.recordAVisit();
    g.load(0);
    const auto before = filesUnder(g.dir.path);
    ASSERT_FALSE(before.empty());

    g.frames(60 * 19);
    EXPECT_EQ(g.e.activeSceneIndex(), 0) << "not yet";
    g.e.controls().noteInput();  // a touch restarts the wait
    g.frames(60 * 19);
    EXPECT_EQ(g.e.activeSceneIndex(), 0);
    g.frames(60 * 2);
    ASSERT_EQ(g.e.activeSceneIndex(), 1);
    game::AttractMode* attract = game::AttractMode::instance.get();
    ASSERT_TRUE(attract && attract->running());
    EXPECT_FALSE(attract->piloted());
    // The caption promises what a tap does, and the tap below does just that.
    eng::GameObject* caption = g.e.find("AttractCaption");
    ASSERT_TRUE(caption);
    std::vector<eng::UiLabel*> labels;
    caption->getComponentsInChildren(labels);
    std::string captionText;
    for (eng::UiLabel* l : labels) captionText += l->text();
    EXPECT_NE(captionText.find("menu"), std::string::npos) << captionText;
    EXPECT_FALSE(game::ReplayRecorder::instance->recording());

    // It plays the recorded presses: the same run, to its end and a game over or not.
    g.frames(300);
    EXPECT_TRUE(attract->running());
    g.e.controls().noteInput();
    g.frames(1);
    EXPECT_EQ(g.e.activeSceneIndex(), 0) << "back in the menu at once";
    EXPECT_FALSE(attract->running());
    EXPECT_EQ(filesUnder(g.dir.path), before) << "the save, the settings and the replays are untouched";
}

TEST(AttractMode, AShowThatEndsInAGameOverChangesNoFileAndNoRecord) {
    // The show ends two seconds after its game over, or in the very frame of it (the
    // replay's last frame), while the stage still runs.
    for (bool endsAtGameOver : {false, true}) {
        SCOPED_TRACE(endsAtGameOver ? "ends at its game over" : "ends after its game over");
        Game g;
        if (endsAtGameOver)
            g.recordAVisitToItsGameOver();
        else
            g.recordAVisit();
        g.load(0);
        // A record below the show's score, so that a show's game over reaching it would show.
        game::DataManager::instance->saveData.bestScore[0] = 1.0f;
        game::DataManager::instance->DataSave();
        const auto before = filesUnder(g.dir.path);
        const game::SaveData record = game::DataManager::instance->saveData;
        g.frames(60 * 21);
        ASSERT_TRUE(game::AttractMode::instance->running());
        int overs = game::GameManager::gameOverCount;
        for (int i = 0; i < 60 * 60 && game::AttractMode::instance->running(); ++i) g.frames(1);
        EXPECT_GT(game::GameManager::gameOverCount, overs) << "the recorded visit ended in a game over";
        g.frames(2);
        EXPECT_EQ(g.e.activeSceneIndex(), 0);
        EXPECT_TRUE(filesUnder(g.dir.path) == before) << "a file changed: " << readFile(game::DataManager::instance->savePath());
        const game::SaveData& now = game::DataManager::instance->saveData;
        EXPECT_EQ(now.bestScore, record.bestScore);
        EXPECT_EQ(now.gameProgress, record.gameProgress);
    }
}

// A best replay whose save line is larger than any save file may be: the show does not
// read it (a 30 MiB line once took gigabytes and seconds inside one menu frame).
TEST(AttractMode, ABestReplayWithAnOversizedSaveLineIsNotRead) {
    Game g;
    g.recordAVisit();
    const std::string path = game::bestReplayPath(1);
    std::string text = readFile(path);
    const size_t from = text.find("\nsave ");
    const size_t to = text.find('\n', from + 1);
    ASSERT_NE(from, std::string::npos);
    const std::string huge = R"({"bestScore":[999,0,0,0,0,0,0],"gameProgress":2)" +
                             std::string(game::SaveFile::kMaxBytes, ' ') + "}";
    text.replace(from, to - from, "\nsave " + huge);
    test_support::writeFile(path, text);

    g.load(0);
    g.frames(60 * 21);
    game::AttractMode* attract = game::AttractMode::instance.get();
    ASSERT_TRUE(attract && attract->running());
    EXPECT_TRUE(attract->piloted()) << "the only replay is not one the game reads";
    EXPECT_NE(game::DataManager::instance->saveData.bestScore[0], 999.0f);
}

// After Reset on the menu nothing of the old record comes back: the show plays nothing
// recorded before the reset, its game overs never reach save.json, and the next visit's
// ghost has no old best run to show.
TEST(AttractMode, AfterAResetNothingRecordedBeforeItPlaysOrComesBack) {
    Game g;
    g.recordAVisitToItsGameOver();
    g.load(0);
    ASSERT_GT(game::DataManager::instance->saveData.bestScore[0], 0.0f);
    g.e.controls().press("reset");
    g.frames(1);
    g.e.controls().press("confirm");
    g.frames(2);
    const std::string fresh = readFile(game::DataManager::instance->savePath());
    ASSERT_EQ(game::DataManager::instance->saveData.bestScore[0], 0.0f) << fresh;

    // A minute and a half idle on the menu: shows start, end and start again.
    int shows = 0;
    for (int f = 0; f < 60 * 90; ++f) {
        game::AttractMode* attract = game::AttractMode::instance.get();
        const bool before = attract->running();
        g.frames(1);
        if (!before && attract->running()) {
            ++shows;
            EXPECT_TRUE(attract->piloted()) << "a show of a run recorded before the reset";
        }
    }
    EXPECT_GT(shows, 0);
    EXPECT_EQ(readFile(game::DataManager::instance->savePath()), fresh);
    EXPECT_EQ(game::DataManager::instance->saveData.bestScore[0], 0.0f);

    g.e.controls().noteInput();
    g.frames(1);
    g.load(1);
    game::BestRunGhost* ghost = g.e.findComponent<game::BestRunGhost>();
    ASSERT_TRUE(ghost);
    g.frames(30);
    EXPECT_FALSE(ghost->visible()) << "the ghost of a best run from before the reset";
}

TEST(AttractMode, WithoutAReplayTheAutopilotPlaysTheFirstStage) {
    Game g;
    g.load(0);
    g.frames(60 * 21);
    ASSERT_EQ(g.e.activeSceneIndex(), 1);
    ASSERT_TRUE(game::AttractMode::instance->piloted());
    g.frames(600);
    EXPECT_FALSE(fs::exists(game::replayFolder()));
    g.e.controls().noteInput();
    g.frames(1);
    EXPECT_EQ(g.e.activeSceneIndex(), 0);
}
