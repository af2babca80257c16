// Practice: a run from a level reached before, as that level's rules make it, that leaves
// the save, the replays and the unlock notices exactly as they were.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "JourneyFixture.h"
#include "ProcessRun.h"
#include "engine/audio/Audio.h"
#include "engine/render/Sprite.h"
#include "game/extras/RunMode.h"
#include "game/extras/RunStats.h"
#include "game/obstacles/ObstacleManager.h"
#include "game/run/LevelSystem.h"
#include "game/sound/SoundManger.h"

using namespace journey;
namespace fs = std::filesystem;

namespace {

// Every test leaves the next one an ordinary run.
struct PracticeTest : ::testing::Test {
    void TearDown() override { game::RunMode::current().setNormal(); }
};

struct LevelState {
    int level = 0;
    float worldSpeed = 0;
    eng::TextureId look = 0;
    float spawnCool = 0;
    int obsTypes = 0;
    float pitch = 0;
};

LevelState stateOf(Journey& j) {
    LevelState s;
    auto* ls = j.e().findComponent<game::LevelSystem>();
    auto* om = j.e().findComponent<game::ObstacleManager>();
    s.level = ls ? ls->level : -1;
    s.worldSpeed = j.gm()->worldSpeed;
    if (eng::GameObject* bg = j.e().find("Background")) s.look = bg->getComponent<eng::SpriteRenderer>()->material.mainTexture;
    s.spawnCool = om ? om->spawnCool : -1;
    s.obsTypes = om ? om->obsTypes : -1;
    if (game::SoundManger* sm = game::SoundManger::instance.get()) s.pitch = sm->bgm->pitch();
    return s;
}

// Starts a practice of `stage` from `level` out of the menu, with every level seen there.
void practise(Journey& j, int stage, int level) {
    game::RunStats::current().addPlay(stage, {0.0, 5, 0, 0, 0});
    std::string why;
    ASSERT_TRUE(game::RunMode::current().setPractice(stage, level, j.data()->saveData.gameProgress, &why)) << why;
    j.e().loadScene(stage);
    j.step(3);
}

std::map<std::string, std::string> filesUnder(const fs::path& folder) {
    std::map<std::string, std::string> out;
    if (!fs::exists(folder)) return out;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) out[entry.path().filename().string()] = test_support::readFile(entry.path().string());
    return out;
}

}  // namespace

// The level tables: a fixed stage from 1.0 and the random stage from 1.5, half a unit per
// level-up while under 2.5 except the one to level 4; the spawn interval half a second
// shorter per level down to 1.5; two more obstacle types per level up to the stage's cap;
// the music a step higher at levels 2 and 3.
TEST_F(PracticeTest, EachLevelStartsWithItsSpeedLookSpawnIntervalAndTypes) {
    struct Row {
        int stage, level;
        float speed;
        int look;  // fixed stage: the level texture shown; -1: one of the random stage's
        float spawnCool;
        int obsTypes;
        float pitch;
    };
    const Row rows[] = {
        {1, 1, 1.0f, 0, 3.5f, 2, 1.0f},    {1, 2, 1.5f, 1, 3.0f, 4, 1.05f},  {1, 3, 2.0f, 2, 2.5f, 6, 1.10f},
        {1, 4, 2.0f, 2, 2.0f, 6, 1.10f},   {1, 5, 2.5f, 2, 1.5f, 6, 1.10f},  {7, 1, 1.5f, 0, 3.0f, 13, 1.0f},
        {7, 2, 2.0f, -1, 2.5f, 15, 1.05f}, {7, 3, 2.5f, -1, 2.0f, 17, 1.10f}, {7, 4, 2.5f, -1, 1.5f, 17, 1.10f},
        {7, 5, 2.5f, -1, 1.5f, 17, 1.10f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("stage " + std::to_string(r.stage) + " level " + std::to_string(r.level));
        const game::SaveData save = saveWithProgress(7);
        Journey j(&save, 0);
        practise(j, r.stage, r.level);
        const LevelState s = stateOf(j);
        auto* ls = j.e().findComponent<game::LevelSystem>();
        ASSERT_TRUE(ls);
        EXPECT_EQ(s.level, r.level);
        EXPECT_FLOAT_EQ(s.worldSpeed, r.speed);
        if (r.look >= 0) {
            EXPECT_EQ(s.look, ls->levelTextures[static_cast<size_t>(r.look)]);
        } else {
            EXPECT_NE(std::find(ls->randomTex.begin(), ls->randomTex.end(), s.look), ls->randomTex.end());
        }
        EXPECT_FLOAT_EQ(s.spawnCool, r.spawnCool);
        EXPECT_EQ(s.obsTypes, r.obsTypes);
        EXPECT_NEAR(s.pitch, r.pitch, 1e-5f);
        // No fade is under way: the run is on at once.
        EXPECT_FALSE(j.gm()->nowLevelUp);
    }
}

// The same state as an ordinary run that levelled up to it, fades and all.
TEST_F(PracticeTest, APracticeLevelIsWhereTheLevelUpsOfPlayLeadTo) {
    for (int level = 2; level <= 5; ++level) {
        SCOPED_TRACE(level);
        const game::SaveData save = saveWithProgress(7);
        LevelState want;
        game::RunMode::current().setNormal();
        {
            // One game at a time: its single instances are process-wide.
            Journey played(&save, 1);
            auto* ls = played.e().findComponent<game::LevelSystem>();
            for (int l = 2; l <= level; ++l) {
                ls->LevelUp();
                ASSERT_TRUE(played.stepUntil([&] { return !played.gm()->nowLevelUp; }, 4 * kSecond));
            }
            want = stateOf(played);
        }
        Journey practised(&save, 0);
        practise(practised, 1, level);
        const LevelState got = stateOf(practised);
        EXPECT_EQ(got.level, want.level);
        EXPECT_FLOAT_EQ(got.worldSpeed, want.worldSpeed);
        EXPECT_EQ(got.look, want.look);
        EXPECT_FLOAT_EQ(got.spawnCool, want.spawnCool);
        EXPECT_EQ(got.obsTypes, want.obsTypes);
        EXPECT_FLOAT_EQ(got.pitch, want.pitch);
    }
}

TEST_F(PracticeTest, LeavesTheSaveTheReplaysAndTheNoticesAsTheyWere) {
    // Progress 1 on a best of 600: a score of 1500 would open the next level in a real run.
    const game::SaveData save = saveWithProgress(1);
    Journey j(&save, 1);
    ASSERT_TRUE(j.waitForLanding());
    ASSERT_TRUE(j.loseByHearts());
    j.press("menu");  // the ordinary visit becomes the stage's replays
    j.step(2);
    const std::string saveBefore = test_support::readFile(j.dir.saveFile());
    const auto replaysBefore = filesUnder(fs::path(j.dir.path) / "Replays");
    ASSERT_FALSE(replaysBefore.empty());
    const game::SaveData recordBefore = j.data()->saveData;

    practise(j, 1, 1);
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_TRUE(j.waitForLanding());
        j.gm()->gameScore = 1500.0f;
        ASSERT_TRUE(j.loseByHearts());
        j.step(2);
        EXPECT_FALSE(Journey::shown(j.gm()->bestImage));
        EXPECT_FALSE(j.gm()->noticeText->gameObject().activeInHierarchy());
        EXPECT_FALSE(j.gm()->noticeText2->gameObject().activeInHierarchy());
        EXPECT_EQ(j.data()->saveData.bestScore, recordBefore.bestScore);
        EXPECT_EQ(j.data()->saveData.gameProgress, recordBefore.gameProgress);
        EXPECT_EQ(j.data()->saveData.unlockeds, recordBefore.unlockeds);
        // Quick restart: the retry stays a practice from the same level.
        j.press("retry");
        j.step(2);
        EXPECT_TRUE(game::RunMode::current().practice());
        EXPECT_EQ(j.e().findComponent<game::LevelSystem>()->level, 1);
    }
    j.press("pause");
    j.press("menu");
    j.step(2);
    EXPECT_FALSE(game::RunMode::current().practice());
    j.data()->flushSaves();
    EXPECT_EQ(test_support::readFile(j.dir.saveFile()), saveBefore);
    EXPECT_EQ(filesUnder(fs::path(j.dir.path) / "Replays"), replaysBefore);
    const game::RunStats::StageStats& s = game::RunStats::current().stage(1);
    EXPECT_EQ(s.started, 1);  // the practice runs are no attempts
    EXPECT_EQ(s.practiceRuns, 3);
    EXPECT_EQ(s.finished, 1);
    EXPECT_EQ(s.heartDeaths, 1);
}

TEST_F(PracticeTest, OnlyAnOpenStageAndALevelReachedThereArePractised) {
    test_support::TempDataDir dir;
    game::RunStats& stats = game::RunStats::current();
    stats.addPlay(1, {0.0, 3, 0, 0, 0});
    stats.addPlay(2, {0.0, 2, 0, 0, 0});
    struct Case {
        int stage, level, progress;
        bool allowed;
    };
    const Case cases[] = {
        {1, 1, 0, true},  {1, 3, 0, true},  {1, 4, 0, false},  // level 4 never seen
        {1, 0, 0, false}, {1, 6, 7, false},                    // no such level
        {2, 2, 2, true},  {2, 2, 1, false},                    // stage 2 opens at progress 2
        {3, 1, 7, false},                                      // open, but never played
        {0, 1, 7, false}, {8, 1, 7, false},                    // not a stage
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stage " + std::to_string(c.stage) + " level " + std::to_string(c.level) + " progress " +
                     std::to_string(c.progress));
        game::RunMode::current().setNormal();
        std::string why;
        EXPECT_EQ(game::RunMode::current().setPractice(c.stage, c.level, c.progress, &why), c.allowed) << why;
        EXPECT_EQ(game::RunMode::current().practice(), c.allowed);
        EXPECT_EQ(why.empty(), c.allowed);
    }
}

// The runner: a practice the data folder does not allow is refused before anything runs,
// one it allows plays under the level's rules and says so in the dump.
TEST_F(PracticeTest, TheRunnerRefusesALevelNotReachedAndPlaysOneThatWas) {
    const fs::path dir = e2e::scratchFolder("practice");
    const std::string data = " --data-dir " + e2e::quoted(dir / "data");
    struct Case {
        const char* args;
        int exit;
        const char* says;
    };
    const Case refused[] = {
        {"--headless --scene 1 --practice 1 --frames 5", 2, "has not been reached"},  // never played
        {"--headless --practice 1 --frames 5", 2, "--scene 1 to 7"},
        {"--headless --scene 1 --practice 6 --frames 5", 2, "a level from 1 to 5"},
        {"--headless --scene 2 --practice 1 --frames 5", 2, "not open"},
        {"--headless --daily 2027-01-01 --practice 1 --frames 5", 2, "leave out --daily"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(e2e::polyrun(std::string(c.args) + data, dir), c.exit);
        EXPECT_NE(e2e::slurp(dir / "stderr.txt").find(c.says), std::string::npos) << e2e::slurp(dir / "stderr.txt");
    }
    EXPECT_FALSE(fs::exists(dir / "data" / "SaveData" / "stats.json"));

    // One ordinary run that reaches level 2 (80 s of play with the autopilot), then its practice.
    ASSERT_EQ(e2e::polyrun("--headless --scene 1 --seed 3 --autopilot --frames 6000" + data, dir), 0);
    const std::string save = e2e::slurp(dir / "data" / "SaveData" / "save.json");
    ASSERT_EQ(e2e::polyrun("--headless --scene 1 --seed 3 --practice 2 --frames 30 --check-invariants --dump-state " +
                               e2e::quoted(dir / "d.json") + data,
                           dir),
              0)
        << e2e::slurp(dir / "stderr.txt");
    const auto dump = nlohmann::json::parse(e2e::slurp(dir / "d.json"));
    EXPECT_EQ(dump["RunMode"]["mode"], "practice");
    EXPECT_EQ(dump["RunMode"]["practiceLevel"], 2);
    EXPECT_EQ(dump["LevelSystem"]["level"], 2);
    EXPECT_EQ(dump["Stats"]["stages"]["1"]["practiceRuns"], 1);
    EXPECT_EQ(e2e::slurp(dir / "data" / "SaveData" / "save.json"), save);
}
