// End-to-end: settings given on the command line last one run and are checked like every option.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ProcessRun.h"

using namespace e2e;

// Both tests run the game headless through polyrun, compare its exit code, and then read what the
// run left in its scratch folder: a JSON state dump in the first test, the error text in the
// second.
TEST(SettingsRun, CommandLineSettingsApplyToTheRunAndAreNotSaved) {
    fs::path dir = scratchFolder("settings_override");
    fs::path data = dir / "data";
    ASSERT_EQ(polyrun("--headless --frames 5 --seed 1 --data-dir " + quoted(data) +
                          " --setting shake=0 --setting leftHanded=true --setting key.jump=K --dump-state " +
                          quoted(dir / "dump.json"),
                      dir),
              0)
        << slurp(dir / "stderr.txt");
    nlohmann::json dump = nlohmann::json::parse(slurp(dir / "dump.json"));
    EXPECT_EQ(dump["Settings"]["shake"], 0);
    EXPECT_EQ(dump["Settings"]["leftHanded"], true);
    // The list holds K alone, so a key given this way replaces the bound keys and is not added to
    // them.
    EXPECT_EQ(dump["Settings"]["keys"]["jump"], nlohmann::json::array({"K"}));
    EXPECT_FALSE(fs::exists(data / "SaveData" / "settings.json"));
}

TEST(SettingsRun, BadSettingsExitWithTwoAndSayWhy) {
    fs::path dir = scratchFolder("settings_bad");
    // Four ways to fail: a number out of range, no equals sign, an unknown setting, an unknown
    // key.
    for (const char* bad : {"musicVolume=101", "shake", "noSuchSetting=1", "key.jump=NoSuchKey"}) {
        EXPECT_EQ(polyrun(std::string("--headless --frames 1 --setting ") + bad, dir), 2) << bad;
        EXPECT_NE(slurp(dir / "stderr.txt").find("Bad value for --setting"), std::string::npos) << bad;
    }
}
