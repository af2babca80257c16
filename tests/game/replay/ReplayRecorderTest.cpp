// The replay file format and the recorder inside the real game: what is recorded, when a
// visit ends, and which files are kept.
#include <gtest/gtest.h>

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "content/Bindings.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/PrintableText.h"
#include "engine/core/Random.h"
#include "engine/platform/Storage.h"
#include "engine/ui/UiPointer.h"
#include "game/run/GameManager.h"
#include "game/extras/Replay.h"
#include "game/extras/ReplayRecorder.h"
#include "game/extras/SettingsStore.h"
#include "support/TempDataDir.h"
#include "ReplayGame.h"

TEST(ReplayFormat, WhatIsWrittenReadsBackTheSame) {
    game::Replay r;
    r.version = game::gameVersion();
    r.stage = 6;
    r.seed = 18446744073709551615ull;
    r.rngState = 1234567890123ull;
    r.frameTime = 1.0f / 60.0f;
    r.frames = 36000;
    r.score = 4321;
    r.adFill = "nofill";
    r.save = R"({"bestScore":[1.0]})";
    r.settings = R"({"version":1,"shake":0})";
    r.presses = {{0, "jump"}, {0, "dash"}, {35999, "continue-ad"}};
    r.ghost = {{0, -3.0f, 0.1f, 0}, {6, -2.9999998f, 1e-7f, 2}};
    std::string text = game::writeReplay(r);
    game::Replay back;
    std::string error;
    ASSERT_TRUE(game::readReplay(text, back, error)) << error;
    EXPECT_EQ(back, r);

    struct Bad {
        const char* what;
        std::string text;
    };
    auto with = [&](const std::string& from, const std::string& to) {
        std::string t = text;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    const Bad bad[] = {
        {"stage out of range", with("\nstage 6\n", "\nstage 9\n")},
        {"frame time zero", with("\nframe-time ", "\nframe-time 0\nx ")},
        {"presses out of order", with("\np 0 dash\n", "\np 99999 dash\n")},
        {"control with a space", with("\np 0 dash\n", "\np 0 da sh\n")},
        {"shape out of range", with(" 1e-07 2\n", " 1e-07 3\n")},
        {"no end", text.substr(0, text.size() - 4)},
        {"unknown line", with("\nend\n", "\nwhat 1\nend\n")},
        // Limits: the same frame times as the command line's, a day of frames at most, every
        // line bounded, and nothing that is not printable in a message.
        {"frame time below a millisecond", with("\nframe-time 0.016666668\n", "\nframe-time 1e-40\n")},
        {"frame time just below a millisecond", with("\nframe-time 0.016666668\n", "\nframe-time 0.00099\n")},
        {"frame time above a second", with("\nframe-time 0.016666668\n", "\nframe-time 1.5\n")},
        {"frames without end", with("\nframes 36000\n", "\nframes 18446744073709551615\n")},
        {"a day and one frame", with("\nframes 36000\n", "\nframes 5184001\n")},
        {"escape bytes in the version", with("\nversion ", "\nversion \x1b]0;owned\x07\x1b[2J")},
        {"escape bytes in an unknown line", with("\nend\n", "\n\x1b[2Jwhat\nend\n")},
        {"a ghost line of 300 bytes", with("\nend\n", "\ng 99 -3." + std::string(300, '0') + " 0 0\nend\n")},
        {"a press line of 300 bytes", with("\nend\n", "\np " + std::string(300, '0') + "36000 jump\nend\n")},
        {"a save line over 64 KiB", with(R"(save {"bestScore":[1.0]})", "save {" + std::string(64 * 1024, ' ') + "}")},
        {"a settings line over 64 KiB",
         with(R"(settings {"version":1,"shake":0})", "settings {" + std::string(64 * 1024, ' ') + "}")},
    };
    for (const Bad& b : bad) {
        game::Replay out;
        EXPECT_FALSE(game::readReplay(b.text, out, error)) << b.what;
        EXPECT_NE(error.find("line"), std::string::npos) << b.what << ": " << error;
        EXPECT_TRUE(eng::isPrintableText(error)) << b.what << ": " << error;
        EXPECT_LT(error.size(), 200u) << b.what;
    }
    // The limits themselves are allowed.
    const std::string good[] = {
        with("\nframes 36000\n", "\nframes 5184000\n"),  // a day of frames of 1/60 s
        with("\nframe-time 0.016666668\nframes 36000\n", "\nframe-time 0.001\nframes 86000000\n"),
        with("\nframe-time 0.016666668\n", "\nframe-time 1\n"),
        with(R"(save {"bestScore":[1.0]})", "save {" + std::string(64 * 1024 - 2, ' ') + "}"),
    };
    for (const std::string& t : good) {
        game::Replay out;
        EXPECT_TRUE(game::readReplay(t, out, error)) << error;
    }
}

namespace {

// The game from its menu.
struct Game : replay_test::ReplayGame {
    Game() { load(0); }
};

}  // namespace

TEST(ReplayRecorder, AVisitRecordsItsInputAsNamedControlsAndEndsWhenTheStageIsLeft) {
    Game g;
    g.frames(5);
    g.e.controls().press("stage1");  // from the menu: the visit starts at the stage's first frame
    g.frames(1);
    ASSERT_EQ(g.e.activeSceneIndex(), 1);
    game::ReplayRecorder& rec = *game::ReplayRecorder::instance.get();
    ASSERT_TRUE(rec.recording());
    const uint64_t rng = g.e.randomStateAtLoad();
    EXPECT_EQ(rec.current().rngState, rng);

    g.frames(100);
    g.e.controls().pressKey(SDLK_SPACE, 0);       // a key: recorded as its control
    g.frames(20);
    g.e.controls().press("no-such-control");      // refused, but played back it warns the same
    g.frames(30);
    g.e.controls().pressKey(SDLK_ESCAPE, 0);      // back, which pauses
    g.frames(10);
    g.e.controls().press("retry");                // a retry goes on in the same visit
    g.frames(5);
    EXPECT_TRUE(rec.recording());
    EXPECT_EQ(rec.current().stage, 1);
    g.frames(60);
    g.leaveForTheMenu();
    EXPECT_EQ(g.e.activeSceneIndex(), 0);
    EXPECT_FALSE(rec.recording());

    game::Replay r;
    std::string error;
    ASSERT_TRUE(game::loadReplay(game::lastReplayPath(1), r, error)) << error;
    std::vector<game::ReplayPress> want = {
        {100, "jump"}, {120, "no-such-control"}, {150, "back"}, {160, "retry"}, {225, "pause"}, {227, "menu"}};
    EXPECT_EQ(r.presses, want);
    EXPECT_EQ(r.frames, 228u);  // up to the frame whose end loaded the menu
    EXPECT_EQ(r.rngState, rng);
    EXPECT_FALSE(r.save.empty()) << "started after the menu: the save as it stood";
    EXPECT_FALSE(r.ghost.empty());
    EXPECT_TRUE(eng::Storage::exists(game::bestReplayPath(1)));
}

TEST(ReplayRecorder, NothingIsRecordedWhileDisabledOrOutsideAStage) {
    Game g;
    g.frames(30);
    EXPECT_FALSE(game::ReplayRecorder::instance->recording());
    // Must follow the construction of Game, which sets the flag to true.
    game::ReplayRecorder::enabled = false;
    g.e.controls().press("stage1");
    g.frames(60);
    EXPECT_FALSE(game::ReplayRecorder::instance->recording());
    // Finishing with no visit under way must write nothing, not even the folder.
    game::ReplayRecorder::instance->Finish();
    EXPECT_FALSE(eng::Storage::exists(game::replayFolder()));
    game::ReplayRecorder::enabled = true;
}

namespace {

std::set<std::string> filesIn(const std::string& root) {
    std::set<std::string> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.is_regular_file()) out.insert(std::filesystem::relative(entry.path(), root).string());
    return out;
}

// What writes cut short by a crash leave: the save's, the settings' and the replays'
// temporary files, beside a replay that is whole.
void leaveCrashRemains(const std::string& data) {
    std::filesystem::create_directories(data + "/SaveData");
    std::filesystem::create_directories(data + "/Replays");
    for (const char* name : {"SaveData/save.json.tmp-a1B2c3", "SaveData/settings.json.tmp-Zz9y8X",
                             "Replays/stage1-last.replay.tmp-q1w2e3", "Replays/stage3-best.replay.tmp-Rt5Yu6",
                             "Replays/stage2-best.replay"})
        test_support::writeFile(data + "/" + name, "remains");
}

}  // namespace

// The copy that holds the data folder clears what crashed writes left there, the replays'
// temporary files too; a second copy on the folder writes nothing at all: no save, no
// settings, no replays, no temporary files, and it clears nothing of the other's.
TEST(DataFolderLock, OnlyTheHolderWritesAndClearsCrashRemains) {
    {
        replay_test::ReplayGame g;
        leaveCrashRemains(g.dir.path);
        g.load(0);
        EXPECT_EQ(filesIn(g.dir.path), (std::set<std::string>{"Replays/stage2-best.replay", "SaveData/save.json"}));
    }
    replay_test::ReplayGame g;
    leaveCrashRemains(g.dir.path);
    const std::set<std::string> before = filesIn(g.dir.path);
    int other = ::open((g.dir.path + "/SaveData").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);  // the first copy
    eng::ScopedLogCapture log;
    g.load(0);
    game::SettingsStore::current().edit([](game::GameSettings& s) { s.shake = 30; });
    g.frames(5);
    g.e.controls().press("stage1");
    g.frames(300);
    g.leaveForTheMenu();
    ASSERT_EQ(g.e.activeSceneIndex(), 0);
    game::ReplayRecorder::instance->Finish();
    EXPECT_EQ(filesIn(g.dir.path), before) << "the second copy wrote or removed something";
    EXPECT_EQ(game::SettingsStore::current().values().shake, 30) << "the change holds for this run";
    EXPECT_TRUE(log.sink.contains("in use")) << testing::PrintToString(log.sink.texts());
    ::close(other);
}
