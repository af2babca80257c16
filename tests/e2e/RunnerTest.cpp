// End-to-end: the polyrun executable run headless, as automation and bug reports use it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "ProcessRun.h"

namespace fs = std::filesystem;

namespace {

fs::path scratch(const std::string& name) { return e2e::scratchFolder(name); }

// With `timeoutSeconds`, a run that hangs is stopped then (exit code 124).
int runPolyrun(const std::string& args, const fs::path& dir, int timeoutSeconds = 0) {
    // The paths are quoted for the shell, so a folder name with spaces stays one argument. The
    // prefix relies on the timeout command being on the path; with 0 seconds it is left out and
    // the run may take as long as it likes.
    std::string cmd = (timeoutSeconds ? "timeout " + std::to_string(timeoutSeconds) + " " : std::string()) + "\"" +
                      POLYRUN_EXE + "\" " + args + " >\"" + (dir / "stdout.txt").string() +
                      "\" 2>\"" + (dir / "stderr.txt").string() + "\"";
    int status = std::system(cmd.c_str());
    // A process ended by a signal has no exit code and gives -1, so a crash cannot pass for one of
    // the expected codes.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readFile(const fs::path& p) { return e2e::slurp(p); }
void writeFile(const fs::path& p, const std::string& text) { e2e::spill(p, text); }

}  // namespace

// Runs each command line twice in the same folder and compares the two dumps as raw bytes, so the
// order of members and the way numbers are written must match too, not just the values.
TEST(Runner, SameSeedAndInputGiveByteIdenticalDumps) {
    struct Case {
        const char* name;
        const char* args;
        const char* input;  // scripted presses, or none
    };
    const Case cases[] = {
        {"menu", "--frames 120 --seed 7", nullptr},
        {"stage", "--scene 1 --frames 400 --seed 11", "30 jump\n90 dash\n# a comment\n\n200 jump\n210 jump\n"},
        {"touches", "--scene 2 --frames 400 --seed 11 --size 900x900",
         "60 tap 450 450\n120 hold 450 450\n126 release\n200 tap 880 40\n230 tap 450 450\n"},
    };
    for (const Case& c : cases) {
        fs::path dir = scratch(std::string("determinism_") + c.name);
        std::string args = std::string("--headless ") + c.args;
        // The menu row has no script, and then the --input option is left out altogether instead
        // of naming an empty file.
        if (c.input) {
            writeFile(dir / "input.txt", c.input);
            args += " --input \"" + (dir / "input.txt").string() + "\"";
        }
        std::string dumps[2];
        for (int run = 0; run < 2; ++run) {
            fs::remove_all(dir / "data");  // both runs start without a save file
            fs::path out = dir / ("out" + std::to_string(run) + ".json");
            ASSERT_EQ(runPolyrun(args + " --data-dir \"" + (dir / "data").string() + "\" --dump-state \"" +
                                     out.string() + "\"",
                                 dir),
                      0)
                << c.name << ": " << readFile(dir / "stderr.txt");
            dumps[run] = readFile(out);
        }
        ASSERT_FALSE(dumps[0].empty()) << c.name;
        EXPECT_EQ(dumps[0], dumps[1]) << c.name;
        auto j = nlohmann::json::parse(dumps[0]);
        // The name is compared as a std::string, because comparing two char pointers would compare
        // addresses. The menu row runs with seed 7, the other two with 11.
        EXPECT_EQ(j["seed"], c.name == std::string("menu") ? 7 : 11);
        EXPECT_TRUE(j["log"].is_array());
        EXPECT_TRUE(j["Screen"]["ui"].is_array()) << c.name;
    }
}

TEST(Runner, AStageRunsForTheFramesAskedAndDumpsItsState) {
    fs::path dir = scratch("stage");
    ASSERT_EQ(runPolyrun("--headless --scene 1 --frames 300 --seed 5 --data-dir \"" + (dir / "data").string() +
                             "\" --dump-state \"" + (dir / "out.json").string() + "\"",
                         dir),
              0)
        << readFile(dir / "stderr.txt");
    // An ordered parse keeps the members as they stand in the file. The plain json type sorts its
    // keys, and begin() would then give the alphabetically first one instead of the first written.
    auto j = nlohmann::ordered_json::parse(readFile(dir / "out.json"));
    EXPECT_EQ(j["frame"], 300);
    EXPECT_EQ(j["scene"], 1);
    // 300 frames at the default 60 a second make 5.0 seconds; the tolerance takes up the rounding
    // of the summed frame times.
    EXPECT_NEAR(j["time"].get<double>(), 5.0, 1e-3);
    // The member order is fixed: the engine's fields first, the log last.
    auto first = j.begin();
    EXPECT_EQ(first.key(), "frame");
    std::string text = readFile(dir / "out.json");
    EXPECT_LT(text.find("\"sceneName\""), text.find("\"seed\""));
    // Searches from the end, since the text may hold the word earlier; the last "log" key has to
    // come after the seed.
    EXPECT_GT(text.rfind("\"log\""), text.find("\"seed\""));
}

TEST(Runner, ADrawnRunDumpsItsLastFramesTexturesWithTheirTexelsAndRectangles) {
    fs::path dir = scratch("render");
    const std::string common = "--headless --scene 1 --frames 120 --seed 5 --size 1280x720 --data-dir \"" +
                               (dir / "data").string() + "\"";
    // The screenshot is what makes this a drawn run. The run further down repeats the same options
    // without it, and there the Render member has to be absent.
    ASSERT_EQ(runPolyrun(common + " --screenshot \"" + (dir / "shot.png").string() + "\" --dump-state \"" +
                             (dir / "drawn.json").string() + "\"",
                         dir),
              0)
        << readFile(dir / "stderr.txt");
    auto j = nlohmann::json::parse(readFile(dir / "drawn.json"));
    ASSERT_TRUE(j.contains("Render"));
    const auto& render = j["Render"];
    EXPECT_EQ(render["width"], 1280);
    EXPECT_EQ(render["height"], 720);
    ASSERT_FALSE(render["textures"].empty());
    bool wholeView = false;
    std::set<std::string> names;
    for (const auto& t : render["textures"]) {
        const std::string name = t["name"];
        EXPECT_FALSE(name.empty());
        // Inserting into the set fails for a name already in it, so a texture split over two
        // entries is caught.
        EXPECT_TRUE(names.insert(name).second) << name << " listed twice";
        EXPECT_GT(t["texels"][0].get<int>(), 0) << name;
        EXPECT_GT(t["texels"][1].get<int>(), 0) << name;
        const auto& r = t["rect"];
        EXPECT_GE(r[0].get<int>(), 0) << name;
        EXPECT_GE(r[1].get<int>(), 0) << name;
        EXPECT_GT(r[2].get<int>(), 0) << name;
        // A rectangle is x, y, width and height, so its right edge is r[0] + r[2]. It may touch
        // 1280 but not pass it: rectangles have to be clipped to the surface, even for sprites
        // that reach beyond the view.
        EXPECT_LE(r[0].get<int>() + r[2].get<int>(), 1280) << name;
        EXPECT_LE(r[1].get<int>() + r[3].get<int>(), 720) << name;
        EXPECT_GE(t["quads"].get<int>(), 1) << name;
        wholeView = wholeView || (r[2] == 1280 && r[3] == 720);
    }
    EXPECT_TRUE(wholeView) << "the backdrop covers the view";

    // Nothing drawn, nothing to say: the dump is as it always was.
    ASSERT_EQ(runPolyrun(common + " --dump-state \"" + (dir / "undrawn.json").string() + "\"", dir), 0);
    EXPECT_FALSE(nlohmann::json::parse(readFile(dir / "undrawn.json")).contains("Render"));
}

TEST(Runner, SecondsAndFrameTimeDecideTheFrameCount) {
    fs::path dir = scratch("seconds");
    ASSERT_EQ(runPolyrun("--headless --seconds 1 --frame-time 0.1 --seed 1 --data-dir \"" + (dir / "data").string() +
                             "\" --dump-state \"" + (dir / "out.json").string() + "\"",
                         dir),
              0);
    auto j = nlohmann::json::parse(readFile(dir / "out.json"));
    // One second at 0.1 s a frame is 10 frames. If rounding in the summed tenths left the total
    // just short of a second, an extra frame would show here as 11.
    EXPECT_EQ(j["frame"], 10);
}

TEST(Runner, BadArgumentsAndInputFilesExitWithTwoAndOneMessage) {
    fs::path dir = scratch("bad");
    writeFile(dir / "malformed.txt", "10 jump\nten dash\n");
    writeFile(dir / "extra.txt", "10 jump now\n");
    writeFile(dir / "nul.bin", std::string(2u << 20, '\0'));  // one 2 MiB line of NUL bytes
    {
        // Comments only, but past any size a script of presses needs.
        std::ofstream huge(dir / "huge.txt", std::ios::binary);
        // A line is 1003 bytes with its "# " and line end, and 17 * 1024 of them make 17,460,224
        // bytes, a little over 16 MiB. The inner block closes the stream, so the file is complete
        // on disk before a run reads it.
        std::string comment = "# " + std::string(1000, 'x') + "\n";
        for (int i = 0; i < 17 * 1024; ++i) huge << comment;
    }
    writeFile(dir / "tap.txt", "10 tap 100\n");
    writeFile(dir / "taplost.txt", "10 jump\n20 tap -5 40\n");
    writeFile(dir / "release.txt", "10 release 3 4\n");
    struct Case {
        std::string args;
        const char* mentions;
    };
    // The rows on CSS sizes turn on simple products. 844x390 at 3 is 2532x1170, so a width of 800
    // fits no single ratio, and a ratio of 2 would give 1688x780. 3000x2000 at 3 asks for
    // 9000x6000, past the largest surface of 7680x4320.
    const Case cases[] = {
        {"--no-such-option", "--no-such-option"},
        {"--headless --scene 8", "--scene"},
        {"--headless --scene -1", "--scene"},
        {"--headless --frames", "--frames"},
        {"--headless --frames 12x", "--frames"},
        {"--headless --frame-time 0", "--frame-time"},
        {"--headless --size 1280", "--size"},
        {"--headless --ad-fill maybe", "--ad-fill"},
        {"--headless --frames 1 --input \"" + (dir / "missing.txt").string() + "\"", "missing.txt"},
        {"--headless --frames 1 --input \"" + dir.string() + "\"", "input file"},
        {"--headless --frames 1 --input \"" + (dir / "malformed.txt").string() + "\"", "malformed.txt:2"},
        {"--headless --frames 1 --input \"" + (dir / "extra.txt").string() + "\"", "extra.txt:1"},
        // Frame times a float cannot carry, or that no longer advance time, would make
        // --seconds and --until-game-over runs endless.
        {"--headless --seconds 1 --frame-time 1e-50", "--frame-time"},
        {"--headless --seconds 1 --frame-time 1e-45", "--frame-time"},
        {"--headless --seconds 1 --frame-time 0.0009", "--frame-time"},
        {"--headless --seconds 1 --frame-time 1.5", "--frame-time"},
        {"--headless --frames 1 --size 16384x16384", "--size"},
        {"--headless --frames 1 --size 7681x4320", "--size"},
        {"--headless --frames 1 --size 7680x4321", "--size"},
        {"--headless --frames 1 --pixel-ratio 9", "--pixel-ratio"},
        {"--headless --frames 1 --pixel-ratio 0.4", "--pixel-ratio"},
        {"--headless --frames 1 --css-size 844", "--css-size"},
        // A surface that is not the CSS size times the ratio is a mistake in the command.
        {"--headless --frames 1 --size 2532x1170 --css-size 800x390", "disagree"},
        {"--headless --frames 1 --size 2532x1170 --css-size 844x390 --pixel-ratio 2", "disagree"},
        {"--headless --frames 1 --css-size 3000x2000 --pixel-ratio 3", "7680x4320"},
        // An unset variable in a script must not land on the player's real save.
        {"--headless --frames 1 --data-dir \"\"", "--data-dir"},
        {"--headless --frames 1 --input \"" + (dir / "nul.bin").string() + "\"", "nul.bin:1"},
        {"--headless --frames 1 --input \"" + (dir / "huge.txt").string() + "\"", "huge.txt"},
        {"--headless --frames 1 --input \"" + (dir / "tap.txt").string() + "\"", "tap.txt:1"},
        {"--headless --frames 1 --input \"" + (dir / "taplost.txt").string() + "\"", "taplost.txt:2"},
        {"--headless --frames 1 --input \"" + (dir / "release.txt").string() + "\"", "release.txt:1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(runPolyrun(c.args, dir), 2) << c.args;
        std::string err = readFile(dir / "stderr.txt");
        EXPECT_NE(err.find(c.mentions), std::string::npos) << c.args << " said: " << err;
        // Exactly one line end means one message, with no usage text or second error after it.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.args << " said: " << err;
        // Keeps the message short even for the 2 MiB line: a runner that quoted the bad line in
        // full would fail here.
        EXPECT_LT(err.size(), 300u) << c.args << " said " << err.size() << " bytes";
    }
}

TEST(Runner, LimitsAcceptTheirBoundaryValues) {
    fs::path dir = scratch("limits");
    // These sit right on the limits whose far side is refused above: 0.001 against 0.0009, 1
    // against 1.5, and 7680x4320 against one pixel more either way. The first two rows are short
    // runs, of about 10 and 2 frames.
    for (const char* args : {"--seconds 0.01 --frame-time 0.001", "--seconds 2 --frame-time 1", "--frames 1 --size 7680x4320"}) {
        EXPECT_EQ(runPolyrun(std::string("--headless --seed 1 ") + args + " --data-dir \"" + (dir / "data").string() + "\"",
                             dir),
                  0)
            << args << ": " << readFile(dir / "stderr.txt");
    }
}

TEST(Runner, ACssSizeAndPixelRatioGiveTheSurfaceAPhoneHas) {
    fs::path dir = scratch("css-size");
    // 915 x 412 CSS pixels at 2.625: device pixels are whole, 2402 x 1082.
    ASSERT_EQ(runPolyrun("--headless --frames 2 --seed 1 --css-size 915x412 --pixel-ratio 2.625 --dump-state \"" +
                             (dir / "out.json").string() + "\" --data-dir \"" + (dir / "data").string() + "\"",
                         dir),
              0)
        << readFile(dir / "stderr.txt");
    auto j = nlohmann::json::parse(readFile(dir / "out.json"));
    // 915 * 2.625 is 2401.875 and 412 * 2.625 is 1081.5, so both sides are rounded to the nearest
    // pixel, the half upwards. Cutting off the fraction would give 2401 and 1081.
    EXPECT_EQ(j["Screen"]["width"], 2402);
    EXPECT_EQ(j["Screen"]["height"], 1082);
}

TEST(Runner, HelpListsEveryOptionAndExitsZero) {
    fs::path dir = scratch("help");
    ASSERT_EQ(runPolyrun("--help", dir), 0);
    // Help is read from stdout: it was asked for, unlike the error messages, which the other tests
    // look for in stderr.
    std::string out = readFile(dir / "stdout.txt");
    // The list is kept by hand, so a new option is covered here only once its name is added.
    for (const char* opt : {"--headless", "--scene", "--seed", "--frame-time", "--frames", "--seconds",
                            "--until-game-over", "--input", "--dump-state", "--screenshot", "--data-dir", "--log",
                            "--fullscreen", "--size", "--unlock-all", "--ad-unit", "--ad-fill", "--trace",
                            "--trace-every", "--trace-max-mb", "--check-invariants", "--autopilot",
                            "--pixel-ratio", "--css-size"})
        EXPECT_NE(out.find(opt), std::string::npos) << opt;
}

TEST(Runner, ScriptedPressesReachTheGameAtTheirFrame) {
    // The menu's stage button, pressed by name at frame 5, loads stage 1.
    fs::path dir = scratch("input");
    // The comment behind the press must be skipped. With four words or more on the line, a reader
    // that took them as arguments would refuse the file, as it does "10 jump now".
    writeFile(dir / "input.txt", "5 stage1   # the first stage\n");
    ASSERT_EQ(runPolyrun("--headless --frames 30 --seed 2 --input \"" + (dir / "input.txt").string() +
                             "\" --data-dir \"" + (dir / "data").string() + "\" --dump-state \"" +
                             (dir / "out.json").string() + "\" --log \"" + (dir / "log.txt").string() + "\"",
                         dir),
              0);
    auto j = nlohmann::json::parse(readFile(dir / "out.json"));
    // No --scene was given, so the run began in the menu, and scene 1 can only come from the
    // press.
    EXPECT_EQ(j["scene"], 1);
    EXPECT_NE(readFile(dir / "log.txt").find("Seed 2"), std::string::npos);
}

TEST(Runner, TraceLinesHoldTheDumpOfTheirFrame) {
    // A trace line must say what a dump taken at that frame says: compare the line of
    // frame 240 with the dump of a run stopped there, log aside (the trace carries the
    // lines of its own frames instead of the recent tail).
    fs::path dir = scratch("trace");
    const std::string common = "--headless --scene 7 --seed 6 --data-dir \"" + (dir / "data").string() + "\"";
    ASSERT_EQ(runPolyrun(common + " --frames 300 --trace-every 3 --trace \"" + (dir / "t.jsonl").string() + "\"", dir), 0)
        << readFile(dir / "stderr.txt");
    // The second run must start from an empty data folder as the first did, or the record the
    // first one left could make the two differ.
    fs::remove_all(dir / "data");
    ASSERT_EQ(runPolyrun(common + " --frames 240 --dump-state \"" + (dir / "d.json").string() + "\"", dir), 0);

    std::istringstream lines(readFile(dir / "t.jsonl"));
    std::string line;
    int count = 0;
    nlohmann::ordered_json at240;
    while (std::getline(lines, line)) {
        auto j = nlohmann::ordered_json::parse(line);
        ++count;
        EXPECT_EQ(j["frame"], 3 * count);
        EXPECT_TRUE(j["log"].is_array());
        if (j["frame"] == 240) at240 = j;
    }
    EXPECT_EQ(count, 100);
    // Stays null if no line had frame 240, and the lookups below would then have nothing to work
    // on.
    ASSERT_FALSE(at240.is_null());
    auto dump = nlohmann::ordered_json::parse(readFile(dir / "d.json"));
    dump.erase("log");
    at240.erase("log");
    // Both sides were parsed with their order kept and are compared as text, so the members must
    // also come in the same order.
    EXPECT_EQ(at240.dump(), dump.dump());
    // What outside checks could not see before: camera, floor segment, effect players,
    // per-frame events, and the groups' parts.
    for (const char* key : {"Camera", "Platform"}) EXPECT_TRUE(at240.contains(key)) << key;
    EXPECT_TRUE(at240["SoundManger"]["effect2"].contains("loop"));
    EXPECT_TRUE(at240["GameManager"]["eventsThisFrame"].contains("gravity"));
    EXPECT_TRUE(at240["LevelSystem"].contains("levelUpsThisFrame"));
    // Needs a group on screen at frame 240, which hangs on the stage and the seed. If spawning
    // changes, another seed or frame may be needed here, since the line below reads the first
    // group.
    ASSERT_FALSE(at240["ObstacleManager"]["activeGroups"].empty());
    const auto& group = at240["ObstacleManager"]["activeGroups"][0];
    for (const char* key : {"rotationZ", "posIndex", "coolTime", "hiddenAlternative", "parts", "projectiles"})
        EXPECT_TRUE(group.contains(key)) << key;
}

TEST(Runner, TraceOptionsAreCheckedAndAnUnwritableTraceFails) {
    fs::path dir = scratch("trace_bad");
    for (const char* bad : {"--trace-every 0", "--trace-every x", "--trace"}) {
        EXPECT_EQ(runPolyrun(std::string("--headless --frames 1 ") + bad, dir), 2) << bad;
        EXPECT_NE(readFile(dir / "stderr.txt").find("--trace"), std::string::npos) << bad;
    }
    // The folders on the way do not exist and are not created for the trace: the run is refused
    // with the same code as a bad option.
    EXPECT_EQ(runPolyrun("--headless --frames 1 --trace \"" + (dir / "no" / "such" / "t.jsonl").string() + "\"", dir), 2);
    EXPECT_NE(readFile(dir / "stderr.txt").find("trace"), std::string::npos);
}

// The trace and the log are written as the run goes: what cannot hold them is refused
// before the first frame, and so is every output file where the player's record lies;
// nothing of the record changes.
TEST(Runner, OutputFilesRefusePipesDevicesFoldersAndTheRecordsFolders) {
    fs::path dir = scratch("outputs");
    fs::path data = dir / "data";
    // An ordinary run first makes a real save and a replay, so the cases below aim at files that
    // exist and have contents to lose.
    ASSERT_EQ(runPolyrun("--headless --scene 1 --seed 1 --frames 60 --data-dir \"" + data.string() + "\"", dir), 0);
    const fs::path save = data / "SaveData" / "save.json";
    const std::string saved = readFile(save);
    ASSERT_FALSE(saved.empty());
    ASSERT_TRUE(fs::exists(data / "Replays" / "stage1-last.replay"));
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_directories(dir / "folder");
    fs::create_symlink(save, dir / "link-to-save");
    // A hard link is the same file under another name, with no link to follow. Comparing resolved
    // paths would catch the symbolic link above but not this one, so the file's identity has to be
    // compared.
    fs::create_hard_link(save, dir / "hard-link-to-save");
    struct Case {
        std::string option;
        fs::path path;
        const char* says;
    };
    // The path that enters Replays and leaves it by ".." must be reported as SaveData, so it is
    // resolved before it is judged. The two empty paths are refused with the name of their option.
    const Case cases[] = {
        {"--trace", dir / "fifo", "not a regular file"},  // no reader: opening it would wait forever
        {"--log", dir / "fifo", "not a regular file"},
        {"--trace", "/dev/null", "not a regular file"},
        {"--log", "/dev/zero", "not a regular file"},
        {"--trace", dir / "folder", "not a regular file"},
        {"--log", dir / "folder", "not a regular file"},
        {"--trace", save, "SaveData"},
        {"--log", save, "SaveData"},
        {"--trace", data / "SaveData" / "new.jsonl", "SaveData"},
        {"--log", data / "Replays" / "stage1-last.replay", "Replays"},
        {"--trace", data / "Replays" / ".." / "SaveData" / "save.json", "SaveData"},
        {"--trace", dir / "link-to-save", "SaveData"},
        {"--log", dir / "hard-link-to-save", "SaveData"},
        {"--trace", "", "--trace"},
        {"--log", "", "--log"},
        // Written at the end, but over the record all the same.
        {"--dump-state", save, "SaveData"},
        {"--screenshot", data / "Replays" / "stage1-last.replay", "Replays"},
        {"--dump-state", dir / "hard-link-to-save", "SaveData"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option + " " + c.path.string());
        // The 20 second limit turns a run stuck on the pipe or on an endless device into exit code
        // 124, which fails the comparison with 2 instead of hanging the suite.
        EXPECT_EQ(runPolyrun("--headless --scene 1 --frames 30 --data-dir \"" + data.string() + "\" " + c.option +
                                 " \"" + c.path.string() + "\"",
                             dir, 20),
                  2);
        std::string err = readFile(dir / "stderr.txt");
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        // Compared inside EXPECT_TRUE, so a failure does not print two whole saves.
        EXPECT_TRUE(readFile(save) == saved) << "the record was overwritten";
    }
    EXPECT_FALSE(fs::exists(data / "SaveData" / "new.jsonl"));
    // Still a pipe: a refusal must not have replaced it with an ordinary file.
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    // Beside the record is fine, and so is an existing file, which is replaced.
    writeFile(dir / "old.log", "old");
    EXPECT_EQ(runPolyrun("--headless --frames 5 --data-dir \"" + data.string() + "\" --trace \"" +
                             (data / "t.jsonl").string() + "\" --log \"" + (dir / "old.log").string() + "\"",
                         dir),
              0)
        << readFile(dir / "stderr.txt");
    // The earlier contents are gone, so the log starts afresh and is not appended to the file.
    EXPECT_EQ(readFile(dir / "old.log").find("old"), std::string::npos);
}

// A trace stops before it passes --trace-max-mb, with whole lines and one log line.
TEST(Runner, TheTraceStopsAtItsSizeBound) {
    fs::path dir = scratch("trace_max");
    // 1048577 is 1024 * 1024 + 1, a number that parses well but is too large; the other rows are
    // zero, not a number, and no value at all.
    for (const char* bad : {"--trace-max-mb 0", "--trace-max-mb x", "--trace-max-mb 1048577", "--trace-max-mb"}) {
        EXPECT_EQ(runPolyrun(std::string("--headless --frames 1 ") + bad, dir), 2) << bad;
        EXPECT_NE(readFile(dir / "stderr.txt").find("--trace-max-mb"), std::string::npos) << bad;
    }
    const fs::path trace = dir / "t.jsonl";
    // The run must be long enough to want more than 1 MiB of trace. If trace lines ever get much
    // shorter, 1500 frames may no longer reach the bound, and the checks on size and count below
    // would fail.
    ASSERT_EQ(runPolyrun("--headless --scene 1 --seed 4 --frames 1500 --data-dir \"" + (dir / "data").string() +
                             "\" --trace \"" + trace.string() + "\" --trace-max-mb 1 --log \"" +
                             (dir / "log.txt").string() + "\"",
                         dir),
              0)
        << readFile(dir / "stderr.txt");
    const std::string text = readFile(trace);
    // The bound counts in units of 1,048,576 bytes. The next check wants more than half of that,
    // so a trace that stopped far too early fails as well.
    EXPECT_LE(text.size(), 1u << 20);
    EXPECT_GT(text.size(), 1u << 19) << "it traced up to the bound";
    // Must hold before back() is called, which has no meaning on an empty string.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    std::istringstream lines(text);
    std::string line;
    int count = 0;
    // A line cut off at the bound would not parse. The loop also counts the lines, and fewer than
    // 1500 shows that tracing stopped before the run did.
    for (; std::getline(lines, line); ++count) EXPECT_NO_THROW((void)nlohmann::json::parse(line)) << count;
    EXPECT_LT(count, 1500) << "the run went on past the trace";
    const std::string log = readFile(dir / "log.txt");
    size_t said = 0;
    // Counts each place the option is named, going on one character after the last find. One
    // mention means the stop was reported once and not again for every later frame.
    for (size_t at = log.find("--trace-max-mb"); at != std::string::npos; at = log.find("--trace-max-mb", at + 1)) ++said;
    EXPECT_EQ(said, 1u) << log;
    EXPECT_NE(log.find("Run ended after 1500 frames"), std::string::npos);
}

TEST(Runner, CheckedRunSaysWhetherARuleBroke) {
    fs::path dir = scratch("rules");
    ASSERT_EQ(runPolyrun("--headless --scene 1 --seed 3 --frames 600 --check-invariants --data-dir \"" +
                             (dir / "data").string() + "\" --log \"" + (dir / "log.txt").string() + "\"",
                         dir),
              0)
        << readFile(dir / "stderr.txt");
    // Exit code 0 alone would not show that the rules were looked at; the line in the log does.
    EXPECT_NE(readFile(dir / "log.txt").find("Run rules: no rule broke"), std::string::npos);
}

namespace {

// The centre of a named element of a dump's Screen member, in surface pixels.
bool screenCentre(const nlohmann::json& dump, const std::string& name, int& x, int& y) {
    // Takes the first element of that name. If there is none, x and y keep the values they had, so
    // callers check the result before they use them.
    for (const auto& el : dump["Screen"]["ui"])
        if (el["name"] == name) {
            const auto& r = el["rect"];
            // Half the width is added to the left edge and the fraction dropped: an element at 100
            // that is 61 wide has its centre at 130.5 and is tapped at 130.
            x = static_cast<int>(r[0].get<double>() + r[2].get<double>() * 0.5);
            y = static_cast<int>(r[1].get<double>() + r[3].get<double>() * 0.5);
            return true;
        }
    return false;
}

}  // namespace

// Scripted taps take the touch screen's path: one on the open field jumps, one on a button
// does what the button says and nothing more, one on an open panel does nothing at all.
TEST(Runner, ScriptedTapsTouchTheScreenAtTheirPixel) {
    fs::path dir = scratch("taps");
    auto run = [&](const std::string& name, const std::string& script, int frames) {
        writeFile(dir / (name + ".txt"), script);
        fs::remove_all(dir / "data");
        // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has to
        // return the dump. If a run fails without writing one, the parse below throws and ends the
        // test.
        EXPECT_EQ(runPolyrun("--headless --scene 1 --seed 3 --size 1280x720 --frames " + std::to_string(frames) +
                                 " --input \"" + (dir / (name + ".txt")).string() + "\" --data-dir \"" +
                                 (dir / "data").string() + "\" --dump-state \"" + (dir / (name + ".json")).string() +
                                 "\"",
                             dir),
                  0)
            << readFile(dir / "stderr.txt");
        return nlohmann::json::parse(readFile(dir / (name + ".json")));
    };
    // A run without taps up to frame 100, the frame at which the other scripts tap first. Seed,
    // size and empty data folder are the same for all, so the button found here is where those
    // taps will meet it.
    nlohmann::json before = run("none", "", 100);
    EXPECT_EQ(before["Screen"]["width"], 1280);
    EXPECT_EQ(before["Screen"]["height"], 720);
    int px = 0, py = 0, rx = 0, ry = 0;
    ASSERT_TRUE(screenCentre(before, "HUD/PauseButton", px, py));
    const std::string field = "100 tap 640 300\n";

    // Six frames after the tap the figure must still be on its way up, so the speed is above 1 and
    // the ground flag is off.
    nlohmann::json jumped = run("field", field, 106);
    EXPECT_GT(jumped["PlayerController"]["velocity"][1].get<double>(), 1.0) << "a field tap jumps";
    EXPECT_FALSE(jumped["PlayerController"]["isGround"].get<bool>());

    nlohmann::json paused = run("pause", "100 tap " + std::to_string(px) + " " + std::to_string(py) + "\n", 106);
    EXPECT_TRUE(paused["GameManager"]["isPause"].get<bool>());
    EXPECT_EQ(paused["timeScale"], 0.0);
    EXPECT_TRUE(paused["PlayerController"]["isGround"].get<bool>()) << "the pause button does not also jump";

    // With the pause panel open, a tap beside its buttons does nothing; one on Resume resumes.
    ASSERT_TRUE(screenCentre(paused, "HUD/PausePanel/Box/Resume", rx, ry));
    // Pause at frame 100, a tap near the left edge at 102, Resume at 104, and the dump at 106.
    // Resume's place comes from the paused dump, where the panel is open.
    nlohmann::json panel = run("panel", "100 tap " + std::to_string(px) + " " + std::to_string(py) +
                                            "\n102 tap 40 360\n104 tap " + std::to_string(rx) + " " +
                                            std::to_string(ry) + "\n",
                               106);
    EXPECT_FALSE(panel["GameManager"]["isPause"].get<bool>());
    // Time runs again for the last frames, so a jump that the tap at 102 had left waiting would by
    // now have lifted the figure.
    EXPECT_TRUE(panel["PlayerController"]["isGround"].get<bool>()) << "a tap on the open panel must not jump";
}
