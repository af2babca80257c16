// The settings store: what survives a relaunch, damaged files, overrides, flags and keys.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "content/SoundSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Storage.h"
#include "game/save/DataManager.h"
#include "game/extras/SettingsStore.h"
#include "support/TempDataDir.h"

using test_support::readFile;
using test_support::TempDataDir;

namespace {

std::string settingsFile(const TempDataDir& dir) { return dir.saveFolder() + "/settings.json"; }

// Puts the bytes down exactly as given, so a test can plant a damaged file. The folder is created
// first because a stream cannot open a file in a missing one, and the temporary stream closes at
// the end of the statement, so the store can read the file straight away.
void writeSettings(const TempDataDir& dir, const std::string& bytes) {
    std::filesystem::create_directories(dir.saveFolder());
    std::ofstream(settingsFile(dir), std::ios::binary | std::ios::trunc) << bytes;
}

// Each test starts without overrides and reads its own data folder.
struct SettingsStoreTest : ::testing::Test {
    // Overrides and first-start values belong to the store's class and not to a test, so they
    // would otherwise carry over from one test to the next.
    void SetUp() override {
        game::SettingsStore::setOverrides({});
        game::SettingsStore::setFirstStartValues({});
    }
    // Runs after a failed assertion too, so a write fault left switched on cannot make later tests
    // fail.
    void TearDown() override {
        game::SettingsStore::setOverrides({});
        game::SettingsStore::setFirstStartValues({});
        eng::Storage::setFaultForTests(eng::Storage::FaultPoint::None);
    }
    // Goes through current() on each call: the first call after a test makes its TempDataDir reads
    // that folder, so a file must be planted before it.
    game::SettingsStore& store() { return game::SettingsStore::current(); }
};

}  // namespace

TEST_F(SettingsStoreTest, EveryValueFlagAndKeySurvivesARelaunch) {
    TempDataDir dir;
    EXPECT_EQ(store().values(), game::GameSettings{});
    EXPECT_FALSE(eng::Storage::exists(settingsFile(dir)));  // nothing written until something changes

    // The callback changes a set of values in place and the store saves the result. Values such as
    // 35 for the music differ from the defaults, so falling back to those after the reload would
    // be noticed.
    store().edit([](game::GameSettings& s) {
        s.musicVolume = 35;
        s.effectsVolume = 0;
        s.shake = 60;
        s.reducedFlashing = true;
        s.leftHanded = true;
        s.showGhost = false;
        s.haptics = game::kHapticsHigh;
        s.clearShapes = true;
        s.frameCap = 30;
        s.renderScale = 75;
    });
    store().setFlag("guide.jump");
    store().setFlag("guide.dash-seen_2");
    store().setKeys("jump", {SDLK_k, SDLK_KP_8});
    // An empty list is a binding of its own, meaning no key at all. It must come back as an entry,
    // which is why two bindings are expected below and not one.
    store().setKeys("dash", {});
    // The temporary file beside the settings must be gone once a save is done.
    EXPECT_FALSE(eng::Storage::exists(settingsFile(dir) + ".tmp"));

    // From here on the checks see what was read back from the file, not what the edits left in
    // memory.
    store().reload();
    game::GameSettings expected{35, 0, 60, true, true, false, game::kHapticsHigh, true, 30, 75};
    EXPECT_EQ(store().values(), expected);
    // The strength by name, the rates as the numbers they are.
    EXPECT_NE(readFile(settingsFile(dir)).find(R"("haptics": "high")"), std::string::npos);
    EXPECT_NE(readFile(settingsFile(dir)).find(R"("frameCap": 30)"), std::string::npos);
    EXPECT_TRUE(store().flag("guide.jump"));
    EXPECT_TRUE(store().flag("guide.dash-seen_2"));
    // A flag that was not set reads as false rather than as an error.
    EXPECT_FALSE(store().flag("guide.other"));
    ASSERT_EQ(store().keyBindings().size(), 2u);
    EXPECT_EQ(store().keyBindings().at("jump"), (std::vector<int>{SDLK_k, SDLK_KP_8}));
    EXPECT_TRUE(store().keyBindings().at("dash").empty());
    // Keys are written by name, so the file can be read and mended by hand.
    EXPECT_NE(readFile(settingsFile(dir)).find(R"("jump": [)"), std::string::npos);
    EXPECT_NE(readFile(settingsFile(dir)).find(R"("Keypad 8")"), std::string::npos);

    store().setFlag("guide.jump", false);
    // Removes every binding, the empty one for dash included, but leaves the flags alone: only the
    // one cleared above is gone.
    store().resetKeys();
    store().reload();
    EXPECT_FALSE(store().flag("guide.jump"));
    EXPECT_TRUE(store().flag("guide.dash-seen_2"));
    EXPECT_TRUE(store().keyBindings().empty());
}

TEST_F(SettingsStoreTest, UnchangedValuesAndFlagsDoNotRewriteTheFile) {
    TempDataDir dir;
    store().setFlag("guide.jump");
    // Counted after the first flag is written, so the three calls below must add nothing: setting
    // a flag that is set, clearing one that was not, and an edit that changes no value.
    int writes = store().saveCount();
    store().setFlag("guide.jump");
    store().setFlag("never.set", false);
    store().edit([](game::GameSettings&) {});
    EXPECT_EQ(store().saveCount(), writes);
}

TEST_F(SettingsStoreTest, DamagedFilesAreKeptAsideWithOneWarningAndTheSaveIsUntouched) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Some of these are valid JSON and must still be refused. The array and the number are not
    // objects, and the oversized one is an empty object behind 71,680 spaces, so its length alone
    // is the reason.
    const Case cases[] = {
        {"garbage", "\x01\xff not json at all"},
        {"empty", ""},
        {"truncated", R"({"version":1,"musicVolume":40,)"},
        {"array", "[1,2,3]"},
        {"number", "42"},
        {"oversized", std::string(70 * 1024, ' ') + "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so a .bad file kept by one cannot satisfy the checks of the
        // next.
        TempDataDir dir;
        const std::string save =
            R"({"bestScore":[812.0,0.0,0.0,0.0,0.0,0.0,0.0],"colors":[{"r":1.0,"g":0.5,"b":1.0,"a":1.0},)"
            R"({"r":1.0,"g":1.0,"b":1.0,"a":1.0},{"r":1.0,"g":1.0,"b":1.0,"a":1.0}],"gameProgress":1,)"
            R"("unlockeds":[true,false,false,false,false,false,false]})";
        dir.writeSave(save);
        writeSettings(dir, c.bytes);

        // The capture starts before the engine and the scene load, so the single warning expected
        // below covers everything logged from there on.
        eng::ScopedLogCapture log;
        eng::Engine e;
        // This scene holds only the save store, which is enough to load the save that lies beside
        // the damaged settings.
        e.registerScene(0, "Menu", [](eng::Engine& en) { content::createSaveStore(en); });
        e.loadScene(0);
        e.applyPendingLoad();
        EXPECT_EQ(store().values(), game::GameSettings{});
        EXPECT_EQ(log.sink.count(eng::LogLevel::Warning), 1u);
        EXPECT_EQ(log.sink.count(eng::LogLevel::Error), 0u);
        // The damaged bytes move to the .bad name unchanged and the settings name is left free, so
        // a later save overwrites nothing the player might want back.
        EXPECT_EQ(readFile(settingsFile(dir) + ".bad"), c.bytes);
        EXPECT_FALSE(eng::Storage::exists(settingsFile(dir)));
        // The best score comes from the planted save, which shows that damaged settings do not
        // stop it from loading.
        EXPECT_EQ(game::DataManager::instance->saveData.bestScore[0], 812.0f);

        // The next change writes a fresh file; the save file never changes for settings.
        store().edit([](game::GameSettings& s) { s.shake = 10; });
        store().reload();
        EXPECT_EQ(store().values().shake, 10);
        // Compared byte for byte, so even rewriting the save with the same content in another
        // layout would fail.
        EXPECT_EQ(readFile(dir.saveFile()), save);
    }
}

TEST_F(SettingsStoreTest, InvalidMembersAreIgnoredOneByOneAndTheRestIsKept) {
    TempDataDir dir;
    writeSettings(dir, R"({"version":1,"musicVolume":140,"effectsVolume":25,"shake":"loud",)"
                       R"("reducedFlashing":true,"leftHanded":1,"showGhost":false,"future":3,)"
                       R"("controlSize":90,"controlOpacity":30,)"
                       R"("keys":{"jump":["Q"],"dash":["No Such Key"],"BAD NAME":["E"]},)"
                       R"("flags":{"guide.jump":true,"guide.dash":"yes","bad name!":true}})");
    eng::ScopedLogCapture log;
    store();  // a new data folder: read now
    // The music at 140 is out of range and the shake is text, so both stay at 100. The left-handed
    // value is 1 and not a boolean, so it stays false. The other three are taken from the file.
    game::GameSettings want{100, 25, 100, true, false, false};
    want.controlOpacity = 30;  // a size of 90 is under the range: the default stays
    EXPECT_EQ(store().values(), want);
    // Only jump is left: the one key listed for dash is unknown, and "BAD NAME" cannot name a
    // control.
    EXPECT_EQ(store().keyBindings().size(), 1u);
    EXPECT_EQ(store().keyBindings().at("jump"), std::vector<int>{SDLK_q});
    EXPECT_TRUE(store().flag("guide.jump"));
    EXPECT_FALSE(store().flag("guide.dash"));
    // All ignored members share one warning, so the loop below looks for every name in the same
    // captured log.
    ASSERT_EQ(log.sink.count(eng::LogLevel::Warning), 1u);
    for (const char* named : {"musicVolume", "shake", "leftHanded", "future", "controlSize", "No Such Key",
                              "guide.dash"})
        EXPECT_TRUE(log.sink.contains(named)) << named;
    EXPECT_FALSE(eng::Storage::exists(settingsFile(dir) + ".bad"));  // readable: nothing set aside
}

TEST_F(SettingsStoreTest, SettingsOfAFewValuesTakeOnlyThoseValues) {
    TempDataDir dir;
    // A number where a name belongs, a name where a number belongs, a rate not offered.
    writeSettings(dir, R"({"version":1,"haptics":2,"frameCap":45,"renderScale":75,"clearShapes":"yes"})");
    eng::ScopedLogCapture log;
    store();
    EXPECT_EQ(store().values().haptics, game::kHapticsLow);
    EXPECT_EQ(store().values().frameCap, 60);
    // A valid member is kept although its neighbours are refused.
    EXPECT_EQ(store().values().renderScale, 75);
    EXPECT_FALSE(store().values().clearShapes);
    for (const char* named : {"\"haptics\" (expected off, low or high)", "\"frameCap\" (expected 60 or 30)", "clearShapes"})
        EXPECT_TRUE(log.sink.contains(named)) << named;
    // Nor does a change to a value not offered reach the file.
    store().edit([](game::GameSettings& s) { s.frameCap = 144; });
    // The refused 144 leaves the value at 60 and does not fall back to anything else.
    EXPECT_EQ(store().values().frameCap, 60);
    // This valid change makes the store write its file, so the next lines can check that 60 stands
    // there, and neither the 45 read at first nor the 144.
    store().edit([](game::GameSettings& s) { s.haptics = game::kHapticsOff; });
    EXPECT_NE(readFile(settingsFile(dir)).find(R"("haptics": "off")"), std::string::npos);
    EXPECT_NE(readFile(settingsFile(dir)).find(R"("frameCap": 60)"), std::string::npos);
}

TEST_F(SettingsStoreTest, FirstStartValuesHoldOnlyUntilASettingsFileExists) {
    TempDataDir dir;
    // The texts use the NAME=VALUE form of the overrides, but unlike overrides these values are
    // saved with the first change.
    game::SettingsStore::setFirstStartValues({"reducedFlashing=true", "shake=25"});
    EXPECT_TRUE(store().values().reducedFlashing);
    EXPECT_EQ(store().values().shake, 25);
    // The player's first change keeps them in the file beside the change.
    store().edit([](game::GameSettings& s) { s.musicVolume = 70; });
    std::string file = readFile(settingsFile(dir));
    EXPECT_NE(file.find(R"("reducedFlashing": true)"), std::string::npos) << file;
    EXPECT_NE(file.find(R"("shake": 25)"), std::string::npos) << file;
    // Once the file exists it decides, whatever the first-start values say.
    store().edit([](game::GameSettings& s) { s.shake = 100; s.reducedFlashing = false; });
    // The first-start values are still set during this reload, so getting 100 and not 25 shows
    // that the file wins.
    store().reload();
    EXPECT_FALSE(store().values().reducedFlashing);
    EXPECT_EQ(store().values().shake, 100);
}

TEST_F(SettingsStoreTest, CommandLineOverridesLastOneRunAndYieldToThePlayersChange) {
    TempDataDir dir;
    store().edit([](game::GameSettings& s) { s.musicVolume = 80; });
    // Set after 80 was saved, so the file and this run now disagree about the music. Keys are
    // given as key names separated by commas, and "on" counts as true.
    game::SettingsStore::setOverrides({"musicVolume=10", "leftHanded=on", "key.jump=J,Space", "flag.guide.jump=true"});
    EXPECT_EQ(store().values().musicVolume, 10);
    EXPECT_TRUE(store().values().leftHanded);
    EXPECT_EQ(store().keyBindings().at("jump"), (std::vector<int>{SDLK_j, SDLK_SPACE}));
    EXPECT_TRUE(store().flag("guide.jump"));

    // Another change is saved without the overridden values.
    store().edit([](game::GameSettings& s) { s.shake = 50; });
    // The file must hold the player's own 80 and not the 10 in use, or an option meant for one run
    // would become permanent.
    std::string file = readFile(settingsFile(dir));
    EXPECT_NE(file.find(R"("musicVolume": 80)"), std::string::npos);
    EXPECT_NE(file.find(R"("leftHanded": false)"), std::string::npos);
    EXPECT_EQ(file.find("guide.jump"), std::string::npos);
    EXPECT_EQ(store().values().musicVolume, 10);  // still overridden for this run

    // The player moving the slider wins over the command line and is saved.
    store().edit([](game::GameSettings& s) { s.musicVolume = 55; });
    EXPECT_EQ(store().values().musicVolume, 55);
    // With the overrides gone, the reload shows what was really saved: 55 and 50 from the two
    // edits, and defaults for the rest, the left-handed override included.
    game::SettingsStore::setOverrides({});
    store().reload();
    EXPECT_EQ(store().values(), (game::GameSettings{55, 100, 50, false, false, true}));
}

TEST_F(SettingsStoreTest, BadOverridesAreRefusedWithTheReason) {
    struct Case {
        const char* text;
        const char* says;
    };
    // Pairs a text with a part of the reason it must give. Many sit just outside a range, such as
    // 101 and -1 for 0 to 100, or 99 and 151 for 100 to 150. "key.Jump" fails on its capital
    // letter, before its key matters.
    const Case bad[] = {
        {"musicVolume", "NAME=VALUE"},      {"=5", "NAME=VALUE"},
        {"musicVolume=101", "0 to 100"},    {"shake=-1", "0 to 100"},
        {"shake=half", "0 to 100"},         {"leftHanded=maybe", "true or false"},
        {"volume=3", "unknown setting"},    {"key.jump=NotAKey", "not a key name"},
        {"key.Jump=Space", "control name"}, {"flag.a b=true", "flag name"},
        {"haptics=strong", "off, low or high"}, {"haptics=1", "off, low or high"},
        {"frameCap=45", "60 or 30"},        {"renderScale=50", "100 or 75"},
        {"frameCap=fast", "60 or 30"},
        {"controlSize=99", "100 to 150"},   {"controlSize=151", "100 to 150"},
        {"controlOpacity=29", "30 to 100"},
    };
    for (const Case& c : bad) {
        std::string why;
        EXPECT_FALSE(game::SettingsStore::checkOverride(c.text, &why)) << c.text;
        // Looks for a part of the reason, so the wording around it can change without breaking the
        // test.
        EXPECT_NE(why.find(c.says), std::string::npos) << c.text << ": " << why;
    }
    // The accepted side of the same limits, with both ends of the volume range and the lowest
    // opacity. "Left Shift,X" shows that a key name may contain a space, since only the comma
    // separates keys.
    for (const char* good : {"musicVolume=0", "effectsVolume=100", "showGhost=false", "key.dash=Left Shift,X",
                             "flag.guide.jump=0", "haptics=off", "frameCap=30", "renderScale=75", "clearShapes=on",
                             "controlSize=150", "controlOpacity=30"})
        EXPECT_TRUE(game::SettingsStore::checkOverride(good, nullptr)) << good;
}

TEST_F(SettingsStoreTest, AFailedWriteKeepsTheOldFileAndTheNewValueForThisRun) {
    TempDataDir dir;
    store().edit([](game::GameSettings& s) { s.effectsVolume = 70; });
    std::string before = readFile(settingsFile(dir));
    eng::ScopedLogCapture log;
    // The fault covers just the one edit below. It is lifted before the checks, so the later save
    // can succeed.
    eng::Storage::setFaultForTests(eng::Storage::FaultPoint::FailWrite);
    store().edit([](game::GameSettings& s) { s.effectsVolume = 20; });
    eng::Storage::setFaultForTests(eng::Storage::FaultPoint::None);
    EXPECT_EQ(store().values().effectsVolume, 20);
    // The old file must survive a failed write whole, not cut short or emptied.
    EXPECT_EQ(readFile(settingsFile(dir)), before);
    EXPECT_TRUE(log.sink.contains("Saving the settings failed"));
    // The flag has nothing to do with the volume, yet saving it writes all values. The reload then
    // finds the 20 that could not be saved before.
    store().setFlag("guide.jump");  // the next change writes everything
    store().reload();
    EXPECT_EQ(store().values().effectsVolume, 20);
}
