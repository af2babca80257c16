// The save store: file format, unlock rules, damaged files and interrupted writes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <limits>

#include "SpineFixture.h"
#include "engine/core/Log.h"
#include "content/SaveTroubleSetup.h"
#include "engine/platform/Application.h"
#include "engine/ui/Ui.h"
#include "game/extras/SaveTroubleNotice.h"

using namespace spine_test;

namespace {

// A scene holding only the save store; returns the live store after its creation.
game::DataManager& bootStore(eng::Engine& e) {
    if (!e.hasScene(0)) e.registerScene(0, "Menu", [](eng::Engine& en) { content::createSaveStore(en); });
    e.loadScene(0);
    e.applyPendingLoad();
    return *game::DataManager::instance.get();
}

const char* const kFreshFile =
    R"({"bestScore":[0.0,0.0,0.0,0.0,0.0,0.0,0.0],)"
    R"("colors":[{"r":1.0,"g":1.0,"b":1.0,"a":1.0},{"r":1.0,"g":1.0,"b":1.0,"a":1.0},{"r":1.0,"g":1.0,"b":1.0,"a":1.0}],)"
    R"("gameProgress":0,"unlockeds":[false,false,false,false,false,false,false]})";

// Temporary files of atomic writes in the save folder.
int temporaryFiles(const TempDataDir& dir) {
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.saveFolder()))
        if (entry.path().filename().string().find(".tmp") != std::string::npos) ++n;
    return n;
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool isFresh(const game::SaveData& d) {
    game::SaveData f;
    return d.bestScore == f.bestScore && d.colors == f.colors && d.gameProgress == f.gameProgress &&
           d.unlockeds == f.unlockeds;
}

}  // namespace

TEST(DataManager, FirstLaunchCreatesFolderAndFileWithConstructionValues) {
    TempDataDir dir;
    eng::Engine e;
    game::DataManager& store = bootStore(e);
    EXPECT_TRUE(isFresh(store.saveData));
    ASSERT_TRUE(eng::Storage::isDirectory(dir.saveFolder()));
    EXPECT_EQ(readFile(dir.saveFile()), kFreshFile);
    EXPECT_EQ(game::DataManager::serialize(game::SaveData{}), kFreshFile);
    EXPECT_EQ(temporaryFiles(dir), 0);
}

TEST(DataManager, EveryFloatReadsBackToTheSameBits) {
    TempDataDir dir;
    // Best scores are whole numbers, the colours' channels any float from 0 to 2.
    const std::array<float, 7> best = {0.0f, 1.0f, 8388607.0f, 16777217.0f, 123456.0f, 2147483520.0f, 3.4028235e38f};
    const eng::Color awkward(0.1f, 1.9999999f, 1e-38f, 1.0f);
    const eng::Color tiny(1e-45f, 0.5f + 235.0f / 255.0f, 0.3f, 1.0f);
    {
        eng::Engine e;
        game::DataManager& store = bootStore(e);
        store.saveData.bestScore = best;
        store.saveData.colors[0] = awkward;
        store.saveData.colors[1] = tiny;
        store.saveData.colors[2] = {2.0f, 1.5f, 0.25f, 1.0f};
        store.saveData.gameProgress = 5;
        store.saveData.unlockeds = {true, false, true, true, false, false, true};
        store.DataSave();
    }
    std::string text = readFile(dir.saveFile());
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_LT(text.find("\"bestScore\""), text.find("\"colors\""));
    EXPECT_LT(text.find("\"colors\""), text.find("\"gameProgress\""));
    EXPECT_LT(text.find("\"gameProgress\""), text.find("\"unlockeds\""));
    EXPECT_NE(text.find(R"({"r":2.0,"g":1.5,"b":0.25,"a":1.0})"), std::string::npos);

    eng::Engine e;
    eng::ScopedLogCapture log;
    game::DataManager& store = bootStore(e);
    for (size_t i = 0; i < 7; ++i) EXPECT_TRUE(sameBits(store.saveData.bestScore[i], best[i])) << i;
    for (size_t i = 0; i < 2; ++i) {
        const eng::Color& want = i == 0 ? awkward : tiny;
        const eng::Color& got = store.saveData.colors[i];
        EXPECT_TRUE(sameBits(got.r, want.r) && sameBits(got.g, want.g) && sameBits(got.b, want.b)) << i;
    }
    EXPECT_EQ(store.saveData.colors[2], eng::Color(2.0f, 1.5f, 0.25f, 1.0f));
    EXPECT_EQ(store.saveData.gameProgress, 5);
    EXPECT_EQ(store.saveData.unlockeds, (std::array<bool, 7>{true, false, true, true, false, false, true}));
    EXPECT_EQ(log.sink.count(eng::LogLevel::Warning), 0u);
}

TEST(DataManager, SaveScoreOnlyRaisesTheStagesBest) {
    TempDataDir dir;
    eng::Engine e;
    game::DataManager& store = bootStore(e);
    struct Case {
        int scene, score;
        float expectAtIndex;
    } cases[] = {{1, 700, 700}, {1, 650, 700}, {1, 700, 700}, {1, 701, 701}, {7, 5, 5}, {3, 0, 0}};
    for (const Case& c : cases) {
        store.SaveScore(c.scene, c.score);
        EXPECT_EQ(store.saveData.bestScore[static_cast<size_t>(c.scene - 1)], c.expectAtIndex)
            << c.scene << " " << c.score;
    }
    eng::ScopedLogCapture log;
    store.SaveScore(0, 999);
    store.SaveScore(8, 999);
    EXPECT_EQ(log.sink.count(eng::LogLevel::Warning), 2u);
    EXPECT_EQ(store.saveData.bestScore[0], 701);
}

TEST(DataManager, ProgressCheckLastHoldingRuleDecides) {
    TempDataDir dir;
    eng::Engine e;
    game::DataManager& store = bootStore(e);
    struct Case {
        std::array<float, 7> best;
        int stored;
        int expected;
    } cases[] = {
        {{499, 0, 0, 0, 0, 0, 0}, 0, 0},
        {{500, 0, 0, 0, 0, 0, 0}, 0, 1},
        {{1000, 0, 0, 0, 0, 0, 0}, 0, 2},
        {{1200, 999, 0, 0, 0, 0, 0}, 0, 2},
        {{1200, 1000, 0, 0, 0, 0, 0}, 0, 3},
        {{1000, 1000, 1000, 1000, 1000, 1000, 0}, 0, 7},
        {{0, 0, 0, 0, 0, 0, 99999}, 0, 0},      // the random stage opens nothing
        {{600, 0, 0, 0, 0, 0, 0}, 6, 1},        // hand-edited level above the scores: lowered
        {{100, 0, 0, 0, 0, 0, 0}, 6, 6},        // no rule holds: left alone
        {{0, 1000, 0, 0, 0, 0, 0}, 0, 3},       // rules are independent of each other
    };
    for (const Case& c : cases) {
        store.saveData.bestScore = c.best;
        store.saveData.gameProgress = c.stored;
        store.ProgressCheck();
        EXPECT_EQ(store.saveData.gameProgress, c.expected) << c.best[0] << "/" << c.best[1] << " stored " << c.stored;
    }
}

TEST(DataManager, ResetDataSavesAFreshRecord) {
    TempDataDir dir;
    eng::Engine e;
    game::DataManager& store = bootStore(e);
    store.saveData.bestScore[2] = 40;
    store.saveData.colors[0] = {2, 0, 0, 1};
    store.saveData.gameProgress = 4;
    store.saveData.unlockeds[3] = true;
    store.DataSave();
    store.ResetData();
    EXPECT_TRUE(isFresh(store.saveData));
    EXPECT_EQ(readFile(dir.saveFile()), kFreshFile);
}

// Files a player, a crash or a hostile hand can leave behind. None may crash the game;
// each valid member is taken, and one warning (or one error for an unreadable file)
// says what was dropped.
TEST(DataManager, DamagedFilesKeepWhatIsValid) {
    struct Case {
        const char* name;
        std::string bytes;
        bool unreadable;  // kept as save.json.bad, record fresh
        std::function<void(const game::SaveData&)> check;
    };
    std::string deep = std::string(20000, '[') + std::string(20000, ']');
    std::string binary;
    for (int i = 0; i < 512; ++i) binary += static_cast<char>((i * 37 + 11) & 0xff);
    std::string fresh = kFreshFile;
    auto freshCheck = [](const game::SaveData& d) { EXPECT_TRUE(isFresh(d)); };
    std::vector<Case> cases = {
        {"empty", "", true, freshCheck},
        {"truncated", fresh.substr(0, fresh.size() / 2), true, freshCheck},
        {"binary", binary, true, freshCheck},
        {"not an object", "[1,2,3]", true, freshCheck},
        {"NaN literal", R"({"bestScore":[NaN,0,0,0,0,0,0]})", true, freshCheck},
        {"deep nesting", deep, true, freshCheck},
        {"oversized", std::string(100000, ' ') + "{}", true, freshCheck},
        {"wrong types", R"({"bestScore":"x","colors":5,"gameProgress":"2","unlockeds":{}})", false, freshCheck},
        {"short and long arrays",
         R"({"bestScore":[10,20],"colors":[{"r":0.5,"g":0.5,"b":0.5,"a":1}],"gameProgress":1,"unlockeds":[true,true,true,true,true,true,true,true,true]})",
         false,
         [](const game::SaveData& d) {
             EXPECT_EQ(d.bestScore[0], 10);
             EXPECT_EQ(d.bestScore[1], 20);
             EXPECT_EQ(d.bestScore[2], 0);
             EXPECT_EQ(d.colors[0], eng::Color(0.5f, 0.5f, 0.5f, 1));
             EXPECT_EQ(d.colors[1], eng::Color::white());
             EXPECT_EQ(d.gameProgress, 1);
             EXPECT_EQ(d.unlockeds, (std::array<bool, 7>{true, true, true, true, true, true, true}));
         }},
        {"huge and out-of-range numbers",
         R"({"bestScore":[1e300,5,-1e39,3.4e38,0,0,0],"gameProgress":99999999999999999999999,"colors":[{"r":1e99,"g":0.25,"b":1,"a":1}]})",
         false,
         [](const game::SaveData& d) {
             EXPECT_EQ(d.bestScore[0], 0);
             EXPECT_EQ(d.bestScore[1], 5);
             EXPECT_EQ(d.bestScore[2], 0);
             EXPECT_EQ(d.bestScore[3], 3.4e38f);
             EXPECT_EQ(d.gameProgress, 0);
             EXPECT_EQ(d.colors[0], eng::Color(1, 0.25f, 1, 1));
         }},
        {"progress above 7", R"({"gameProgress":9})", false,
         [](const game::SaveData& d) { EXPECT_EQ(d.gameProgress, 0); }},
        {"negative progress", R"({"gameProgress":-1,"unlockeds":[1,true,"yes",null]})", false,
         [](const game::SaveData& d) {
             EXPECT_EQ(d.gameProgress, 0);
             EXPECT_EQ(d.unlockeds, (std::array<bool, 7>{false, true, false, false, false, false, false}));
         }},
        {"colour members missing, mistyped and extra",
         R"({"colors":[{"r":0.5,"g":"x","b":2.0,"zz":1},7,{"a":0.5}]})", false,
         [](const game::SaveData& d) {
             EXPECT_EQ(d.colors[0], eng::Color(0.5f, 1, 2, 1));
             EXPECT_EQ(d.colors[1], eng::Color::white());
             EXPECT_EQ(d.colors[2], eng::Color::white());  // a translucent figure is not the game's
         }},
        {"extra members", fresh.substr(0, fresh.size() - 1) + R"(,"hack":{"x":[1,2]},"gameProgress2":3})", false,
         freshCheck},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataDir dir;
        dir.writeSave(c.bytes);
        eng::Engine e;
        eng::ScopedLogCapture log;
        game::DataManager& store = bootStore(e);
        c.check(store.saveData);
        size_t complaints = log.sink.count(eng::LogLevel::Warning) + log.sink.count(eng::LogLevel::Error);
        EXPECT_EQ(complaints, 1u);
        EXPECT_EQ(eng::Storage::exists(dir.saveFile() + ".bad"), c.unreadable);
        if (c.unreadable) {
            EXPECT_EQ(readFile(dir.saveFile() + ".bad"), c.bytes);  // nothing of the player's is lost
        }
        // The next save writes a whole, clean file that loads without complaint.
        store.saveData.bestScore[0] = 42;
        store.DataSave();
        eng::Engine e2;
        eng::ScopedLogCapture log2;
        game::DataManager& again = bootStore(e2);
        EXPECT_EQ(again.saveData.bestScore[0], 42);
        EXPECT_EQ(log2.sink.count(eng::LogLevel::Warning) + log2.sink.count(eng::LogLevel::Error), 0u);
    }
}

TEST(DataManager, CrashBetweenWritingAndRenamingKeepsThePreviousFile) {
    TempDataDir dir;
    {
        eng::Engine e;
        game::DataManager& store = bootStore(e);
        store.saveData.bestScore[0] = 700;
        store.DataSave();
        std::string before = readFile(dir.saveFile());

        store.saveData.bestScore[0] = 900;
        eng::Storage::setFaultForTests(eng::Storage::FaultPoint::StopBeforeRename);
        eng::ScopedLogCapture log;
        store.DataSave();
        eng::Storage::setFaultForTests(eng::Storage::FaultPoint::None);
        EXPECT_EQ(log.sink.count(eng::LogLevel::Error), 1u);
        EXPECT_EQ(readFile(dir.saveFile()), before);
        EXPECT_EQ(temporaryFiles(dir), 1);                           // what a power cut leaves
        EXPECT_EQ(store.saveData.bestScore[0], 900);                   // memory keeps the new record
    }
    // What other crashes left: the settings file's temporary, an older build's single name;
    // and a file that is no temporary at all.
    for (const char* name : {"settings.json.tmp-Ab12Cd", "save.json.tmp", "notes.txt"})
        std::ofstream(dir.saveFolder() + "/" + name) << "{\"half";
    eng::Engine e;
    game::DataManager& store = bootStore(e);
    EXPECT_EQ(store.saveData.bestScore[0], 700);
    EXPECT_EQ(temporaryFiles(dir), 0);  // cleared by the folder's owner at start
    EXPECT_TRUE(eng::Storage::exists(dir.saveFolder() + "/notes.txt"));
    store.DataSave();  // and a new save leaves none behind
    EXPECT_EQ(temporaryFiles(dir), 0);
}

TEST(DataManager, FailedWriteIsLoggedAndTheRecordGoesOutWithTheNextSave) {
    TempDataDir dir;
    eng::Engine e;
    game::DataManager& store = bootStore(e);
    store.saveData.bestScore[4] = 321;
    eng::Storage::setFaultForTests(eng::Storage::FaultPoint::FailWrite);
    {
        eng::ScopedLogCapture log;
        store.DataSave();
        EXPECT_TRUE(log.sink.contains("Saving failed"));
    }
    eng::Storage::setFaultForTests(eng::Storage::FaultPoint::None);
    EXPECT_EQ(readFile(dir.saveFile()), kFreshFile);
    EXPECT_EQ(store.saveData.bestScore[4], 321);
    EXPECT_EQ(temporaryFiles(dir), 0);
    EXPECT_EQ(store.saveTrouble(), game::DataManager::SaveTrouble::Full);  // the player is told
    store.DataSave();
    EXPECT_NE(readFile(dir.saveFile()).find("321.0"), std::string::npos);
    EXPECT_EQ(store.saveTrouble(), game::DataManager::SaveTrouble::None);
}

TEST(DataManager, SecondCopyDestroysItselfAndTheRecordSurvivesLoads) {
    TempDataDir dir;
    eng::Engine e;
    e.registerScene(0, "A", [](eng::Engine& en) { content::createSaveStore(en); });
    e.registerScene(1, "B", [](eng::Engine& en) { content::createSaveStore(en); });
    game::DataManager& first = bootStore(e);
    first.saveData.bestScore[1] = 55;  // in memory only
    e.loadScene(1);
    e.applyPendingLoad();
    e.frame(kDt);
    EXPECT_EQ(game::DataManager::instance.get(), &first);
    EXPECT_EQ(e.findComponents<game::DataManager>().size(), 1u);
    EXPECT_EQ(first.saveData.bestScore[1], 55);
}

TEST(DataManager, UnusableDataFolderLeavesAWorkingFreshRecord) {
    TempDataDir dir;
    std::string blocker = dir.path + "/not-a-folder";
    std::ofstream(blocker) << "x";
    game::DataManager::setDataDirectory(blocker);  // SaveData cannot be made inside a file
    eng::Engine e;
    eng::ScopedLogCapture log;
    game::DataManager& store = bootStore(e);
    EXPECT_TRUE(isFresh(store.saveData));
    EXPECT_GE(log.sink.count(eng::LogLevel::Error), 1u);
    store.SaveScore(1, 10);
    store.DataSave();  // logged again, the record stays
    EXPECT_EQ(store.saveData.bestScore[0], 10);
    EXPECT_EQ(readFile(blocker), "x");
}

// A second copy of the game on the same data folder finds it locked: it reads the record
// but never writes, so the two cannot overwrite each other's progress.
TEST(DataManager, ASecondInstanceOnTheFolderPlaysWithoutSaving) {
    TempDataDir dir;
    std::string saved = kFreshFile;
    saved.replace(saved.find("0.0"), 3, "700.0");
    dir.writeSave(saved);
    int other = ::open(dir.saveFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);  // the first instance

    eng::Engine e;
    eng::ScopedLogCapture log;
    game::DataManager& store = bootStore(e);
    EXPECT_EQ(store.saveData.bestScore[0], 700);
    EXPECT_TRUE(log.sink.contains("in use")) << testing::PrintToString(log.sink.texts());
    EXPECT_EQ(log.sink.count(eng::LogLevel::Error), 1u);
    store.saveData.bestScore[0] = 900;
    store.DataSave();
    store.ResetData();
    EXPECT_EQ(readFile(dir.saveFile()), saved);
    EXPECT_EQ(store.saveCount(), 0);
    EXPECT_EQ(store.saveTrouble(), game::DataManager::SaveTrouble::OtherCopy);
    ::close(other);
}

// A named pipe, a folder or a device where the save file belongs: reading must neither
// hang nor crash; the thing is set aside as save.json.bad like any unreadable file.
TEST(DataManager, ANonRegularSaveFileIsSetAsideWithoutHanging) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        std::filesystem::file_type type;
    };
    const Case cases[] = {
        {"named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         std::filesystem::file_type::fifo},
        {"folder", [](const std::string& p) { std::filesystem::create_directory(p); },
         std::filesystem::file_type::directory},
        {"link to a device", [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); },
         std::filesystem::file_type::symlink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataDir dir;
        std::filesystem::create_directories(dir.saveFolder());
        c.make(dir.saveFile());
        struct Outcome {
            bool fresh = false;
            size_t errors = 0;
            int saves = 0;
        };
        auto boot = std::async(std::launch::async, [&] {
            eng::Engine e;
            eng::ScopedLogCapture log;
            game::DataManager& store = bootStore(e);
            Outcome o{isFresh(store.saveData), log.sink.count(eng::LogLevel::Error), 0};
            store.DataSave();
            o.saves = store.saveCount();
            return o;
        });
        if (boot.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Let the stuck reader go (it sees an empty pipe), then report the hang.
            int w = ::open(dir.saveFile().c_str(), O_WRONLY | O_NONBLOCK);
            if (w >= 0) ::close(w);
            boot.wait();
            ADD_FAILURE() << "loading hung on the " << c.name;
            continue;
        }
        Outcome o = boot.get();
        EXPECT_TRUE(o.fresh);
        EXPECT_EQ(o.errors, 1u);
        EXPECT_EQ(o.saves, 1);
        EXPECT_EQ(std::filesystem::symlink_status(dir.saveFile() + ".bad").type(), c.type);
        EXPECT_EQ(readFile(dir.saveFile()), kFreshFile);
    }
}

// When the unreadable file cannot be kept as save.json.bad, the next save would be the
// end of the player's old bytes: the game plays on without saving and says so.
TEST(DataManager, AnUnreadableFileThatCannotBeKeptIsNeverReplaced) {
    struct Case {
        const char* name;
        std::function<void(const TempDataDir&)> make;
    };
    const Case cases[] = {
        {"not JSON", [](const TempDataDir& d) { d.writeSave("{\"bestScore\":[1200,"); }},
        {"too large to read", [](const TempDataDir& d) { d.writeSave(std::string(100000, ' ') + "{}"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDataDir dir;
        c.make(dir);
        // Something in the way of the copy: a folder with a file in it.
        std::filesystem::create_directories(dir.saveFile() + ".bad/x");
        std::string before = readFile(dir.saveFile());

        eng::Engine e;
        eng::ScopedLogCapture log;
        game::DataManager& store = bootStore(e);
        EXPECT_TRUE(isFresh(store.saveData));
        for (const std::string& line : log.sink.texts())
            EXPECT_EQ(line.find("is kept as"), std::string::npos) << "claims a copy that was never made: " << line;
        EXPECT_TRUE(log.sink.contains("without saving")) << testing::PrintToString(log.sink.texts());
        store.SaveScore(1, 50);
        store.DataSave();
        store.ResetData();
        EXPECT_EQ(readFile(dir.saveFile()), before);
        EXPECT_EQ(store.saveCount(), 0);
        EXPECT_EQ(store.saveTrouble(), game::DataManager::SaveTrouble::Unreadable);
    }
}

// Hand-edited values the game itself can never write are pulled back into its range
// (best scores from 0, colour channels as fixed colours and mixing make them), with one
// warning; every value the game does write comes back exactly.
TEST(DataManager, ValuesTheGameCannotWriteAreClampedWithOneWarning) {
    TempDataDir dir;
    dir.writeSave(R"({"bestScore":[-5,700,-0.5,2345.5,0.75,8388607.5,-1e30],)"
                  R"("colors":[{"r":-1,"g":3,"b":2.5,"a":0.3},{"r":2,"g":0,"b":0.5,"a":1},{"r":0.5,"g":1.9215686,"b":0.015686275,"a":5}],)"
                  R"("gameProgress":2,"unlockeds":[true,true,false,false,false,false,false]})");
    eng::Engine e;
    eng::ScopedLogCapture log;
    game::DataManager& store = bootStore(e);
    const game::SaveData& d = store.saveData;
    // Scores are whole numbers: a fraction is cut off, as the game truncates every score.
    EXPECT_EQ(d.bestScore, (std::array<float, 7>{0, 700, 0, 2345, 0, 8388607, 0}));
    EXPECT_FALSE(std::signbit(d.bestScore[0]));
    EXPECT_EQ(d.colors[0], eng::Color(0, 2, 2, 1));
    EXPECT_EQ(d.colors[1], eng::Color(2, 0, 0.5f, 1));
    EXPECT_EQ(d.colors[2], eng::Color(0.5f, 1.9215686f, 0.015686275f, 1));
    EXPECT_EQ(d.gameProgress, 2);
    EXPECT_EQ(log.sink.count(eng::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.sink.contains("bestScore")) << testing::PrintToString(log.sink.texts());
    EXPECT_EQ(log.sink.count(eng::LogLevel::Error), 0u);
}

TEST(DataManager, EveryColourTheMenuCanMakeReadsBackExactly) {
    // The panel's own table, mixed pairwise as the mixing panel adds them (alpha 2 - 1).
    const eng::Color table[] = {{1, 0, 0, 1}, {0, 0, 1, 1}, {0, 0.5f, 0, 1}, {1, 235.0f / 255.0f, 4.0f / 255.0f, 1},
                                {1, 0.5f, 0, 1}, {0, 0, 0.5f, 1}, {0.5f, 0, 0.5f, 1}, {1, 1, 1, 1},
                                {254.0f / 255.0f, 0, 1.0f / 255.0f, 1}};
    std::vector<eng::Color> made(std::begin(table), std::end(table));
    for (const eng::Color& a : table)
        for (const eng::Color& b : table)
            made.push_back({a.r + b.r, a.g + b.g, a.b + b.b, (a.a + b.a) + -1.0f});
    TempDataDir dir;
    for (size_t i = 0; i < made.size(); i += 3) {
        SCOPED_TRACE(i);
        game::SaveData record;
        for (size_t k = 0; k < 3 && i + k < made.size(); ++k) record.colors[k] = made[i + k];
        record.bestScore = {0, 1, 499, 500, 1000, 16777216, 2147483648.0f};
        dir.writeSave(game::DataManager::serialize(record));
        eng::Engine e;
        eng::ScopedLogCapture log;
        game::DataManager& store = bootStore(e);
        EXPECT_EQ(log.sink.count(eng::LogLevel::Warning), 0u);
        EXPECT_EQ(game::DataManager::serialize(store.saveData), game::DataManager::serialize(record));
    }
}

// Background saves, as the game runs them: DataSave returns before the disk is touched,
// yet the file is whole when the app goes to the background and when the store ends, and
// a failed write still reaches the log on the frame thread.
TEST(DataManager, BackgroundSavesAreOnDiskBeforeTheAppGoesAway) {
    TempDataDir dir;
    game::DataManager::setBackgroundSaves(true);
    {
        eng::Engine e;
        game::DataManager& store = bootStore(e);
        store.flushSaves();
        EXPECT_EQ(readFile(dir.saveFile()), kFreshFile);
        EXPECT_EQ(store.saveCount(), 1);

        store.saveData.bestScore[0] = 700;
        store.DataSave();
        eng::Application::raise(eng::AppEvent::Background);
        EXPECT_NE(readFile(dir.saveFile()).find("[700.0,"), std::string::npos);
        EXPECT_EQ(store.saveCount(), 2);

        eng::Storage::setFaultForTests(eng::Storage::FaultPoint::FailWrite);
        eng::ScopedLogCapture log;
        store.saveData.bestScore[0] = 800;
        store.DataSave();
        store.flushSaves();
        eng::Storage::setFaultForTests(eng::Storage::FaultPoint::None);
        EXPECT_TRUE(log.sink.contains("Saving failed"));
        EXPECT_EQ(store.saveCount(), 2);
        EXPECT_NE(readFile(dir.saveFile()).find("[700.0,"), std::string::npos);
        EXPECT_EQ(store.saveTrouble(), game::DataManager::SaveTrouble::Full);

        store.saveData.bestScore[0] = 900;  // still on its way when the store goes
        store.DataSave();
    }
    game::DataManager::setBackgroundSaves(false);
    EXPECT_NE(readFile(dir.saveFile()).find("[900.0,"), std::string::npos);
    EXPECT_EQ(temporaryFiles(dir), 0);
}

// In a browser a write reaches lasting storage a moment after it is made, and that copy can
// fail (storage blocked or full). The game-over panel and the menu then say so in words,
// and the new-best badge stops claiming a best that was not kept; once a copy lands again
// the line goes.
TEST(DataManager, StorageThatCannotKeepTheRecordIsSaidInWords) {
    TempDataDir dir;
    eng::Engine e;
    game::DataManager& store = bootStore(e);
    eng::GameObject& canvas = e.createObject("Canvas");
    eng::GameObject& badge = e.createObject("Badge");
    eng::UiLabel& badgeText = badge.addComponent<eng::UiLabel>();
    badgeText.setText("NEW BEST!");
    content::buildSaveTroubleNotice(e, &canvas, {0.5f, 0}, {0, 0}, &badgeText);
    eng::GameObject* line = canvas.findChild("SaveTrouble")->findChild("Text");
    ASSERT_NE(line, nullptr);
    e.frame(kDt);
    EXPECT_FALSE(line->activeSelf());
    EXPECT_EQ(badgeText.text(), "NEW BEST!");

    using P = eng::Storage::Persistence;
    struct Case {
        P reported;
        game::DataManager::SaveTrouble trouble;
        const char* says;
    };
    for (const Case& c : {Case{P::Unavailable, game::DataManager::SaveTrouble::Unavailable, "unavailable"},
                          Case{P::Full, game::DataManager::SaveTrouble::Full, "full"}}) {
        eng::Storage::reportPersistence(c.reported);
        e.frame(kDt);
        EXPECT_EQ(store.saveTrouble(), c.trouble);
        EXPECT_TRUE(line->activeSelf());
        EXPECT_NE(line->getComponent<eng::UiLabel>()->text().find(c.says), std::string::npos);
        EXPECT_EQ(badgeText.text(), "NOT SAVED");
    }
    eng::Storage::reportPersistence(P::Kept);
    e.frame(kDt);
    EXPECT_EQ(store.saveTrouble(), game::DataManager::SaveTrouble::None);
    EXPECT_FALSE(line->activeSelf());
    EXPECT_EQ(badgeText.text(), "NEW BEST!");
}
