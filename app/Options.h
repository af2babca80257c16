// Command-line options of the polyrun executable and the scripted input file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    int scene = 0;
    std::optional<uint64_t> seed;    // none: taken from the clock and logged
    float frameTime = 1.0f / 60.0f;  // headless fixed frame time
    std::optional<uint64_t> frames;  // stop after this many frames
    std::optional<double> seconds;   // stop after this much unscaled time
    bool untilGameOver = false;
    std::string inputFile;
    std::string dumpStateFile;
    std::string screenshotFile;
    std::string dataDir;  // empty: the platform's per-user folder
    std::string logFile;
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    float pixelRatio = 0.0f;  // surface pixels per CSS pixel; 0: measured (1 headless)
    int cssWidth = 0, cssHeight = 0;  // --css-size, folded into the two above
    bool unlockAll = false;
    std::optional<std::string> adUnit;  // none: POLYRUN_AD_UNIT or the default
    std::string adFill = "fill";
    std::string traceFile;          // one state line per traced frame
    uint64_t traceEvery = 1;        // trace every N-th frame
    uint64_t traceMaxMb = 256;      // the trace stops before it grows past this many MiB
    std::vector<std::string> settings;  // --setting NAME=VALUE, for this run only
    std::vector<std::string> firstStart;  // --first-start NAME=VALUE, while no settings file exists
    std::string replayFile;             // --replay: play this recorded run back
    std::string daily;                  // --daily YYYY-MM-DD: that day's course (the random stage)
    std::string challenge;              // --challenge CODE-or-FILE: race a friend's run
    std::string shareDir;               // --share-dir DIR: where Share writes (default <data dir>/Shared)
    bool checkInvariants = false;   // check the run's rules every frame; exit 3 when one broke
    bool autopilot = false;         // the built-in player plays the stage
    std::optional<int> practiceLevel;  // --practice: a practice run of --scene from this level
};

enum class ParseResult { Run, Help, Error };

// Parses argv. On Error, `error` holds one line saying what is wrong.
ParseResult parseOptions(int argc, const char* const* argv, Options& out, std::string& error);
std::string helpText();

// Checks the files the run writes before anything is written: each (--trace, --log,
// --dump-state, --screenshot) is refused when it lies in the data folder's SaveData/ or
// Replays/, where it would overwrite the player's record; the two written as the run goes
// (--trace, --log) also when something other than a regular file is there (a named pipe
// with no reader would hang the start, a device or a folder cannot hold them). False with
// one line in `error`.
bool checkOutputFiles(const Options& o, std::string& error);

// One scripted press: at the start of frame `frame` (counted from 0), press `control`;
// or a touch at a pixel of the window or headless surface (x to the right, y down from
// the top-left corner, as in a screenshot): a tap goes down and up before the frame, a
// hold goes down and stays until a release.
struct ScriptedPress {
    enum class Kind { Control, Tap, Hold, Release };
    uint64_t frame = 0;
    std::string control;
    Kind kind = Kind::Control;
    float x = 0.0f;
    float y = 0.0f;
};

// Reads "<frame> <control>", "<frame> tap <x> <y>", "<frame> hold <x> <y>" and
// "<frame> release" lines ('#' starts a comment, blank lines allowed). Returns
// the presses sorted by frame (file order within a frame); false with one line in
// `error` when the file cannot be read or a line is malformed.
bool parseInputScript(const std::string& text, const std::string& fileName, std::vector<ScriptedPress>& out,
                      std::string& error);
bool loadInputScript(const std::string& path, std::vector<ScriptedPress>& out, std::string& error);

}  // namespace app
