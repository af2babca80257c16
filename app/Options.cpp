// Option parsing: every value is checked here, so the runner only sees sound settings.
#include "app/Options.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include "engine/core/FrameTime.h"
#include "engine/core/NumberText.h"
#include "engine/core/PrintableText.h"
#include "engine/platform/Storage.h"
#include "game/extras/CalendarDate.h"
#include "game/extras/SettingsStore.h"

namespace app {

namespace {

bool parseUnsigned(std::string_view s, uint64_t& out) { return eng::parseWhole(s, out); }
bool parseInt(std::string_view s, int& out) { return eng::parseWhole(s, out); }

bool parseDouble(std::string_view s, double& out) {
    // A NaN would slip through range checks such as r < 0.5 || r > 8.0, because every comparison
    // with it is false. Refusing non-finite numbers here lets the callers test only their own
    // limits.
    return eng::parseDouble(s, out) && std::isfinite(out);
}

// Larger surfaces only cost memory and time (16384x16384 is 1 GiB of pixels per buffer):
// no screen the game runs on is beyond 8K.
constexpr int kMaxWidth = 7680;
// The messages and the help text spell 7680x4320 out by hand, so a change to either limit has to
// be made in those strings too.
constexpr int kMaxHeight = 4320;

// A trace bound beyond a tebibyte is no bound.
constexpr uint64_t kMaxTraceMb = 1024u * 1024u;

// Splits at the first 'x': "1280x720" gives 1280 and 720. The results go straight into w and h,
// which may already hold a new value when this returns false, so a caller must give up on failure,
// as parseOptions does.
bool parseSize(std::string_view s, int& w, int& h) {
    size_t x = s.find('x');
    if (x == std::string_view::npos) return false;
    // The range tests stand last because they read what the two parses wrote. Refusing 0 matters
    // beyond the surface itself: resolveCssSize divides by the CSS size, and parseOptions takes a
    // CSS width above 0 as the sign that --css-size was given.
    return parseInt(s.substr(0, x), w) && parseInt(s.substr(x + 1), h) && w > 0 && h > 0 && w <= kMaxWidth &&
           h <= kMaxHeight;
}

// --css-size with --size gives the ratio; with --pixel-ratio (or neither) the surface size.
bool resolveCssSize(Options& o, bool sawSize, std::string& error) {
    if (sawSize) {
        const float rx = static_cast<float>(o.width) / static_cast<float>(o.cssWidth);
        const float ry = static_cast<float>(o.height) / static_cast<float>(o.cssHeight);
        // A ratio given by the user wins and both axes are checked against it. Without one the
        // width decides and only the height can disagree: 2402x1082 over 915x412 gives 2.6251
        // across and 2.6262 down.
        const float ratio = o.pixelRatio > 0.0f ? o.pixelRatio : rx;
        // Device pixels are whole: a ratio of 2.625 rounds 915 x 412 to 2402 x 1082.
        if (std::abs(rx - ratio) * o.cssWidth > 1.0f || std::abs(ry - ratio) * o.cssHeight > 1.0f) {
            error = "--size, --css-size and --pixel-ratio disagree: the surface must be the CSS size times the ratio.";
            return false;
        }
        // Needed for a ratio worked out from the two sizes, which has passed no range check yet:
        // 1600x800 over 100x50 agrees on both axes but gives 16.
        if (ratio < 0.5f || ratio > 8.0f) {
            error = "--size and --css-size give a pixel ratio outside 0.5 to 8.";
            return false;
        }
        o.pixelRatio = ratio;
        return true;
    }
    // No surface size was given, so it is computed: 844x390 at a ratio of 3 becomes 2532x1170.
    // With no ratio either, 1 is used and stored, so the ratio no longer stands at 0, which means
    // "measured".
    const float ratio = o.pixelRatio > 0.0f ? o.pixelRatio : 1.0f;
    // lround takes halves away from zero, so even one CSS pixel at the smallest ratio, 0.5, gives
    // a surface one pixel wide and not an empty one.
    const int w = static_cast<int>(std::lround(o.cssWidth * ratio)), h = static_cast<int>(std::lround(o.cssHeight * ratio));
    // Both CSS sides are within the limits by now, but the product may not be: 3840 CSS pixels at
    // a ratio of 3 would be 11520 wide.
    if (w > kMaxWidth || h > kMaxHeight) {
        error = "--css-size times --pixel-ratio is larger than 7680x4320.";
        return false;
    }
    o.width = w;
    o.height = h;
    o.pixelRatio = ratio;
    return true;
}

}  // namespace

// One string literal joined from its lines, so each line needs its own "\n". Defaults and ranges
// are plain text here and follow neither the Options defaults nor the checks in parseOptions;
// change them together.
std::string helpText() {
    return "Usage: polyrun [options]\n"
           "\n"
           "Runs the game in a window; with --headless, without window or sound, as fast as possible.\n"
           "\n"
           "  --help                 print this text and exit\n"
           "  --headless             no window, no audio device, fixed frame time\n"
           "  --scene N              scene to start in: 0 main menu, 1-6 the stages, 7 the random stage (default 0)\n"
           "  --seed S               random seed (default: from the clock, written to the log)\n"
           "  --frame-time SEC       the fixed frame time in seconds, 0.001 to 1 (default 1/60)\n"
           "  --frames N             stop after N frames\n"
           "  --seconds S            stop after S seconds of unscaled time\n"
           "  --until-game-over      stop at the end of the frame in which a run ends\n"
           "  --input FILE           scripted input, one per line ('#' comments): '<frame> <control>', or a touch at\n"
           "                         a surface pixel from the top left: '<frame> tap <x> <y>', '<frame> hold <x> <y>',\n"
           "                         '<frame> release'\n"
           "  --dump-state FILE      write the game state as JSON at the end\n"
           "  --screenshot FILE      draw the last frame and save it as PNG\n"
           "  --data-dir DIR         folder holding SaveData/save.json (default: the per-user data folder)\n"
           "  --log FILE             also write the diagnostic log to FILE\n"
           "  --fullscreen           start in fullscreen\n"
           "  --size WxH             window or headless surface size, up to 7680x4320 (default 1280x720)\n"
           "  --pixel-ratio R        surface pixels per CSS pixel, 0.5 to 8 (a phone browser's device pixel\n"
           "                         ratio; default: measured in a window, 1 headless)\n"
           "  --css-size WxH         the screen's size in CSS pixels: with --size it gives the pixel ratio,\n"
           "                         with --pixel-ratio the surface size\n"
           "  --practice LEVEL       with --scene: a practice run from LEVEL (1-5), which the player must\n"
           "                         have reached on that open stage; it keeps no score, unlock or replay\n"
           "  --unlock-all           developer: open the menu's unlockable set for this visit (not saved)\n"
           "  --ad-unit ID           rewarded ad unit (default: $POLYRUN_AD_UNIT, else the test unit)\n"
           "  --ad-fill MODE         simulated ad network: fill, nofill or fail (default fill)\n"
           "  --trace FILE           write the game state as one JSON line after every frame\n"
           "  --trace-every N        with --trace: only after every N-th frame (default 1)\n"
           "  --trace-max-mb N       with --trace: stop tracing before the file passes N MiB (default 256)\n"
           "  --setting NAME=VALUE   override a setting for this run, not saved (see docs/controls.md);\n"
           "                         may be given several times\n"
           "  --first-start NAME=VALUE  a setting's value while no settings file exists yet\n"
           "                         (saved with the player's first change); may be given several times\n"
           "  --replay FILE          play a recorded run back (see docs/replays.md); it brings its own\n"
           "                         stage, seed, frame time, input, settings and save\n"
           "  --daily YYYY-MM-DD     play that day's daily run (the random stage on the day's course; the\n"
           "                         results go to the day's record, never to the save file)\n"
           "  --challenge CODE|FILE  race a friend's run: a challenge code or a shared .replay file (its stage\n"
           "                         must be open; a damaged one or one from another version is refused)\n"
           "  --share-dir DIR        where Share on the game-over panel writes (default <data dir>/Shared)\n"
           "  --check-invariants     check the rules of a fair run every frame; log each break\n"
           "  --autopilot            the built-in player plays the stage (jumps, dashes, pickups); when a\n"
           "                         run ends it takes the free continue once, then retries\n"
           "\n"
           "Exit codes: 0 done, 1 no display, font or output file, 2 bad arguments, input file, trace or log,\n"
           "3 a run rule broke (--check-invariants).\n";
}

// Works in two stages. The loop checks each option by itself and stores it; rules between options
// wait until the loop is over, because options may come in any order. On Error `o` can be partly
// filled in and should not be used.
ParseResult parseOptions(int argc, const char* const* argv, Options& o, std::string& error) {
    // A replay decides these itself; giving them too would make a different run.
    static constexpr std::string_view kDecidedByReplay[] = {"--scene",   "--seed",    "--frame-time", "--input",
                                                            "--setting", "--ad-fill", "--data-dir", "--daily",
                                                            "--challenge", "--practice"};
    // Needed because 0 is both the default scene and a valid choice: o.scene alone cannot tell
    // "--scene 0" from no --scene at all, and --challenge and --daily must know.
    bool sceneGiven = false;
    std::string_view clashing;
    bool sawSize = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Only arguments in option position get here, since value() moves i past the values. The
        // clash is just noted, as --replay may still follow; with several clashing options the
        // last one is the one named in the message.
        for (std::string_view d : kDecidedByReplay)
            if (arg == d) clashing = d;
        // Options that take a value read it here; a missing value is an error, not the next option.
        auto value = [&](std::string_view& v) {
            if (i + 1 >= argc) {
                error = "Option " + std::string(arg) + " needs a value (see --help).";
                return false;
            }
            // Advancing the loop's own i is what keeps the value from being read as an option on
            // the next turn. Each branch must therefore call value() no more than once.
            v = argv[++i];
            return true;
        };
        // Returns ParseResult::Error itself, so that a branch can set the message and leave in a
        // single return statement.
        auto bad = [&](std::string_view v, const char* what) {
            error = "Bad value \"" + std::string(v) + "\" for " + std::string(arg) + ": expected " + what + ".";
            return ParseResult::Error;
        };
        std::string_view v;
        // Ends the parse at once: mistakes after --help go unnoticed, while one before it has
        // already returned an error.
        if (arg == "--help" || arg == "-h") return ParseResult::Help;
        if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--until-game-over") {
            o.untilGameOver = true;
        } else if (arg == "--fullscreen") {
            o.fullscreen = true;
        } else if (arg == "--unlock-all") {
            o.unlockAll = true;
        } else if (arg == "--check-invariants") {
            o.checkInvariants = true;
        } else if (arg == "--autopilot") {
            o.autopilot = true;
        } else if (arg == "--trace") {
            if (!value(v)) return ParseResult::Error;
            if (v.empty()) return bad(v, "a file name");
            o.traceFile = v;
        } else if (arg == "--trace-max-mb") {
            if (!value(v)) return ParseResult::Error;
            uint64_t n = 0;
            // The number stays in a local until it has passed, so the option keeps its default on
            // a bad value. The bounds are repeated as text in the message and must follow
            // kMaxTraceMb.
            if (!parseUnsigned(v, n) || n == 0 || n > kMaxTraceMb) return bad(v, "MiB, from 1 to 1048576");
            o.traceMaxMb = n;
        } else if (arg == "--trace-every") {
            if (!value(v)) return ParseResult::Error;
            uint64_t n = 0;
            // Zero is refused because "every 0th frame" has no meaning; 1 traces each frame.
            if (!parseUnsigned(v, n) || n == 0) return bad(v, "a positive whole number of frames");
            o.traceEvery = n;
        } else if (arg == "--practice") {
            if (!value(v)) return ParseResult::Error;
            int level = 0;
            if (!parseInt(v, level) || level < 1 || level > 5) return bad(v, "a level from 1 to 5");
            o.practiceLevel = level;
        } else if (arg == "--scene") {
            if (!value(v)) return ParseResult::Error;
            if (!parseInt(v, o.scene) || o.scene < 0 || o.scene > 7) return bad(v, "a scene index from 0 to 7");
            sceneGiven = true;
        } else if (arg == "--seed") {
            if (!value(v)) return ParseResult::Error;
            uint64_t s = 0;
            if (!parseUnsigned(v, s)) return bad(v, "a non-negative integer");
            // Any value counts as a seed, 0 included. Only an empty optional means "take it from
            // the clock".
            o.seed = s;
        } else if (arg == "--frame-time") {
            if (!value(v)) return ParseResult::Error;
            double d = 0;
            // The range is tested on the double as typed; it is narrowed to float only after that.
            if (!parseDouble(v, d) || !eng::frameTimeAllowed(d))
                return bad(v, "seconds, from 0.001 to 1");
            o.frameTime = static_cast<float>(d);
        } else if (arg == "--frames") {
            if (!value(v)) return ParseResult::Error;
            uint64_t n = 0;
            if (!parseUnsigned(v, n)) return bad(v, "a non-negative integer");
            o.frames = n;
        } else if (arg == "--seconds") {
            if (!value(v)) return ParseResult::Error;
            double d = 0;
            if (!parseDouble(v, d) || d < 0.0) return bad(v, "a non-negative number of seconds");
            o.seconds = d;
        } else if (arg == "--input") {
            if (!value(v)) return ParseResult::Error;
            o.inputFile = v;
        } else if (arg == "--dump-state") {
            if (!value(v)) return ParseResult::Error;
            o.dumpStateFile = v;
        } else if (arg == "--screenshot") {
            if (!value(v)) return ParseResult::Error;
            o.screenshotFile = v;
        } else if (arg == "--data-dir") {
            if (!value(v)) return ParseResult::Error;
            // An empty folder name would mean the player's own data folder: a script passing
            // an unset variable must not overwrite the real save.
            if (v.empty()) return bad(v, "a folder name");
            o.dataDir = v;
        } else if (arg == "--log") {
            if (!value(v)) return ParseResult::Error;
            if (v.empty()) return bad(v, "a file name");
            o.logFile = v;
        } else if (arg == "--size") {
            if (!value(v)) return ParseResult::Error;
            if (!parseSize(v, o.width, o.height)) return bad(v, "WIDTHxHEIGHT up to 7680x4320, for example 1280x720");
            sawSize = true;
        } else if (arg == "--pixel-ratio") {
            if (!value(v)) return ParseResult::Error;
            double r = 0;
            if (!parseDouble(v, r) || r < 0.5 || r > 8.0) return bad(v, "a ratio from 0.5 to 8, for example 2.625");
            o.pixelRatio = static_cast<float>(r);
        } else if (arg == "--css-size") {
            if (!value(v)) return ParseResult::Error;
            if (!parseSize(v, o.cssWidth, o.cssHeight)) return bad(v, "WIDTHxHEIGHT, for example 844x390");
        } else if (arg == "--ad-unit") {
            if (!value(v)) return ParseResult::Error;
            // Any text is taken as it is. An empty ID still counts as given, since the optional
            // then holds an empty string and is not none.
            o.adUnit = std::string(v);
        } else if (arg == "--ad-fill") {
            if (!value(v)) return ParseResult::Error;
            if (v != "fill" && v != "nofill" && v != "fail") return bad(v, "fill, nofill or fail");
            o.adFill = v;
        } else if (arg == "--setting") {
            if (!value(v)) return ParseResult::Error;
            std::string why;
            // The text is only checked here and then kept whole as NAME=VALUE. Repeated options
            // are appended in command-line order, including several for the same name.
            if (!game::SettingsStore::checkOverride(v, &why)) {
                error = "Bad value for --setting: " + why + ".";
                return ParseResult::Error;
            }
            o.settings.emplace_back(v);
        } else if (arg == "--first-start") {
            if (!value(v)) return ParseResult::Error;
            std::string why;
            if (!game::SettingsStore::checkOverride(v, &why)) {
                error = "Bad value for --first-start: " + why + ".";
                return ParseResult::Error;
            }
            o.firstStart.emplace_back(v);
        } else if (arg == "--daily") {
            if (!value(v)) return ParseResult::Error;
            // The parsed date is thrown away: this call only proves that the text is a valid date,
            // and Options carries the text.
            if (!game::CalendarDate::parse(v)) return bad(v, "a date YYYY-MM-DD from the year 2000 on");
            o.daily = v;
        } else if (arg == "--challenge") {
            if (!value(v)) return ParseResult::Error;
            if (v.empty()) return bad(v, "a challenge code or a file name");
            o.challenge = v;
        } else if (arg == "--share-dir") {
            if (!value(v)) return ParseResult::Error;
            if (v.empty()) return bad(v, "a folder name");
            o.shareDir = v;
        } else if (arg == "--replay") {
            if (!value(v)) return ParseResult::Error;
            o.replayFile = v;
        } else {
            error = "Unknown option \"" + std::string(arg) + "\" (see --help).";
            return ParseResult::Error;
        }
    }
    // Has to wait for the end of the loop, because --size and --pixel-ratio may follow --css-size.
    // A CSS width above 0 means the option was given, as parseSize accepts nothing smaller.
    if (o.cssWidth > 0 && !resolveCssSize(o, sawSize, error)) return ParseResult::Error;
    if (o.practiceLevel && (!o.daily.empty() || !o.challenge.empty())) {
        error = "--practice is a run of its own: leave out " + std::string(o.daily.empty() ? "--challenge" : "--daily") + ".";
        return ParseResult::Error;
    }
    // The default scene 0 is the menu, so --practice without --scene ends here too. Scene 7, the
    // random stage, is allowed.
    if (o.practiceLevel && (o.scene < 1 || o.scene > 7)) {
        error = "--practice needs the stage to practise on: --scene 1 to 7.";
        return ParseResult::Error;
    }
    // This comes before the daily rules below, so --replay together with --daily is refused before
    // o.scene is touched.
    if (!o.replayFile.empty() && !clashing.empty()) {
        error = "--replay brings its own stage, seed, frame time, input, settings and save: leave out " +
                std::string(clashing) + ".";
        return ParseResult::Error;
    }
    // A --scene is refused whatever its value, even 0. When both --scene and --daily were given,
    // the message names --scene.
    if (!o.challenge.empty() && (sceneGiven || !o.daily.empty())) {
        error = "--challenge brings its own stage or day: leave out " + std::string(sceneGiven ? "--scene" : "--daily") + ".";
        return ParseResult::Error;
    }
    if (!o.daily.empty()) {
        // The daily run is the random stage's.
        if (sceneGiven && o.scene != 7) {
            error = "--daily plays the random stage (scene 7): leave out --scene " + std::to_string(o.scene) + ".";
            return ParseResult::Error;
        }
        o.scene = 7;
    }
    return ParseResult::Run;
}

namespace {

namespace fs = std::filesystem;

// True when `path` names `folder` or something inside it (both made absolute, links and
// ".." resolved as far as they exist).
bool isInside(const fs::path& path, const fs::path& folder) {
    // Compares whole path components, not characters: the folder is a prefix when the comparison
    // reaches its end. So /d/SaveData/a.json is inside /d/SaveData, but /d/SaveData2/a.json is
    // not. Passing both end iterators keeps it in bounds when `path` is the shorter one.
    return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first == folder.end();
}

// `growing`: written as the run goes, so that what is there must be a regular file.
bool checkOutputFile(std::string_view option, const std::string& path, bool growing, const std::string& dataDir,
                     std::string& error) {
    const std::string what = std::string(option) + " \"" + path + "\"";
    std::error_code ec;
    // status follows links, so a link to a pipe counts as a pipe. A file that does not exist yet
    // is the normal case for an output and passes the test below.
    const fs::file_status status = fs::status(path, ec);
    if (growing && fs::exists(status) && !fs::is_regular_file(status)) {
        error = "Refused " + what + ": not a regular file (a named pipe, a device or a folder).";
        return false;
    }
    // weakly_canonical is used because the output usually does not exist yet: it resolves links
    // and ".." in the part that does exist and keeps the rest. That way a path through a linked
    // folder into SaveData is recognised as well.
    const fs::path target = fs::weakly_canonical(fs::absolute(path, ec), ec);
    for (const char* sub : {"SaveData", "Replays"}) {
        const fs::path guarded = fs::weakly_canonical(fs::absolute(fs::path(dataDir) / sub, ec), ec);
        if (guarded.empty()) continue;  // a folder that cannot be examined holds nothing to overwrite
        bool inside = isInside(target, guarded);
        // A hard link elsewhere to one of the record's files is the file itself.
        if (!inside && fs::exists(status)) {
            // Comparing paths cannot reveal a hard link, as both names are equally real, so each
            // entry directly in the folder is compared by file identity. An output that does not
            // exist yet cannot be one, hence the exists test.
            for (const auto& entry : fs::directory_iterator(guarded, ec))
                if (fs::equivalent(entry.path(), path, ec)) inside = true;
        }
        if (inside) {
            error = "Refused " + what + ": it lies in the data folder's " + sub +
                    "/, where it would overwrite the player's record.";
            return false;
        }
    }
    return true;
}

}  // namespace

// Stops at the first output that is refused, so `error` names just one option. Run it after
// parseOptions and while o.dataDir still is the player's folder: Playback::prepare points it at a
// scratch folder, and the real record would then go unchecked.
bool checkOutputFiles(const Options& o, std::string& error) {
    struct Output {
        const char* option;
        const std::string& path;
        bool growing;
    };
    // The flag marks the files written during the run. The state dump and the screenshot are
    // written at the end, so for them only the place matters and not the kind of file.
    const Output outputs[] = {{"--trace", o.traceFile, true},
                              {"--log", o.logFile, true},
                              {"--dump-state", o.dumpStateFile, false},
                              {"--screenshot", o.screenshotFile, false}};
    std::string dataDir;
    for (const Output& out : outputs) {
        // An empty path means the option was not used. The data folder is looked up below only
        // once an output is named, so a run without outputs never asks for it.
        if (out.path.empty()) continue;
        // A replay plays in a scratch folder, but the folder to keep safe is the player's own.
        if (dataDir.empty()) dataDir = o.dataDir.empty() ? eng::Storage::defaultDataDirectory() : o.dataDir;
        if (!checkOutputFile(out.option, out.path, out.growing, dataDir, error)) return false;
    }
    return true;
}

namespace {

// A script of presses is a few bytes per frame: an hour of a press every frame is under
// 3 MiB. Anything far larger, or a line longer than any press, is not a script.
constexpr uintmax_t kMaxInputBytes = 16u * 1024u * 1024u;
// Counts the bytes of one line without its line break; a line of exactly 4096 bytes still passes.
// Comments count too, as the length is tested before they are cut off.
constexpr size_t kMaxInputLine = 4096;
// How much of a bad line the error message quotes.
constexpr size_t kQuotedChars = 40;

// A bad line goes into a one-line message: cut it short and keep it printable.
std::string quoteLine(std::string_view line) { return "\"" + eng::printableText(line, kQuotedChars) + "\""; }

// Parses one line (without its line break) into `out`; false with the message in `error`.
bool parseInputLine(std::string_view line, const std::string& where, std::vector<ScriptedPress>& out,
                    std::string& error) {
    // Cuts the comment off first, so a line quoted in a message appears without it.
    if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::istringstream words{std::string(line)};
    std::vector<std::string> w;
    // Splitting at white space also drops the '\r' that files with Windows line ends leave at the
    // end of each line.
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) return true;  // blank or comment only
    ScriptedPress p;
    // A frame number alone is an error, and from here on w[1] is sure to exist.
    if (!parseUnsigned(w[0], p.frame) || w.size() < 2) {
        error = where + ": expected \"<frame> <control>\" or \"<frame> tap <x> <y>\", got " + quoteLine(line) + ".";
        return false;
    }
    const std::string& verb = w[1];
    if (verb == "tap" || verb == "hold") {
        double x = 0, y = 0;
        // The word count is tested first, so that w[2] and w[3] are read only when they exist.
        // Fractions of a pixel are allowed; negative positions are not.
        if (w.size() != 4 || !parseDouble(w[2], x) || !parseDouble(w[3], y) || x < 0 || y < 0) {
            error = where + ": expected \"<frame> " + verb + " <x> <y>\" with pixel coordinates, got " +
                    quoteLine(line) + ".";
            return false;
        }
        p.kind = verb == "tap" ? ScriptedPress::Kind::Tap : ScriptedPress::Kind::Hold;
        p.x = static_cast<float>(x);
        p.y = static_cast<float>(y);
    } else if (verb == "release") {
        // Must be exactly two words: "90 release" is fine, "90 release jump" is not.
        if (w.size() != 2) {
            error = where + ": expected \"<frame> release\", got " + quoteLine(line) + ".";
            return false;
        }
        p.kind = ScriptedPress::Kind::Release;
    } else if (w.size() == 2) {
        // The kind stays Control, its default. The name is stored unchecked, so a misspelt control
        // passes this parser. "tap", "hold" and "release" are taken by the branches above and can
        // never be control names.
        p.control = verb;
    } else {
        error = where + ": expected \"<frame> <control>\", got " + quoteLine(line) + ".";
        return false;
    }
    // Reached only by a complete press, so a bad line adds nothing to `out`.
    out.push_back(std::move(p));
    return true;
}

// The sort must be stable: two presses in one frame keep their file order. With "5 hold 10 10", "3
// jump", "5 release" the jump moves to the front and the hold still comes before its release,
// where the reverse order would leave the touch down.
void sortByFrame(std::vector<ScriptedPress>& presses) {
    std::stable_sort(presses.begin(), presses.end(),
                     [](const ScriptedPress& a, const ScriptedPress& b) { return a.frame < b.frame; });
}

}  // namespace

// Takes a script already in memory and, unlike loadInputScript, sets no size limits. On failure
// `out` keeps the presses of the lines before the bad one, unsorted, so it should be ignored.
bool parseInputScript(const std::string& text, const std::string& fileName, std::vector<ScriptedPress>& out,
                      std::string& error) {
    out.clear();
    std::string_view rest = text;
    for (int lineNo = 1; !rest.empty(); ++lineNo) {
        size_t end = rest.find('\n');
        // On the last line `end` is npos, and substr then takes all that is left. A final line
        // break leaves `rest` empty, so it does not count as one more line.
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!parseInputLine(line, fileName + ":" + std::to_string(lineNo), out, error)) return false;
    }
    sortByFrame(out);
    return true;
}

bool loadInputScript(const std::string& path, std::vector<ScriptedPress>& out, std::string& error) {
    out.clear();
    std::error_code ec;
    std::ifstream f;
    // The kind of file is checked before opening, because opening a named pipe that nobody writes
    // to would block. When the check fails the stream stays closed and the test below reports it.
    if (std::filesystem::is_regular_file(path, ec)) f.open(path, std::ios::binary);
    if (!f.is_open()) {
        error = "Cannot read the input file \"" + path + "\".";
        return false;
    }
    if (std::filesystem::file_size(path, ec) > kMaxInputBytes) {
        error = "The input file \"" + path + "\" is larger than 16 MiB; a script of presses is far smaller.";
        return false;
    }
    // Line by line through a fixed buffer: neither a long line nor a file that grows while
    // we read can make us hold more than one line and the presses.
    std::string line;
    char buf[64 * 1024];
    uintmax_t total = 0;
    int lineNo = 1;
    // Captures by reference, so each call gives the line number reached at that moment.
    auto where = [&] { return path + ":" + std::to_string(lineNo); };
    while (f) {
        f.read(buf, sizeof buf);
        // The last read usually comes up short and sets the fail bit although it delivered bytes.
        // So gcount decides how much to handle, and the loop condition ends the loop only
        // afterwards.
        std::streamsize got = f.gcount();
        if (f.bad()) break;
        total += static_cast<uintmax_t>(got);
        // The size test before the loop saw the file at one moment; counting the bytes really read
        // also stops a file that grows meanwhile.
        if (total > kMaxInputBytes) {
            error = "The input file \"" + path + "\" is larger than 16 MiB; a script of presses is far smaller.";
            return false;
        }
        std::string_view chunk(buf, static_cast<size_t>(got));
        while (!chunk.empty()) {
            size_t end = chunk.find('\n');
            // A line may be spread over two reads: "12 ju" at the end of one and "mp" at the start
            // of the next are joined here into "12 jump".
            line.append(chunk.substr(0, end));
            if (line.size() > kMaxInputLine) {
                error = where() + ": a line longer than " + std::to_string(kMaxInputLine) + " bytes: " +
                        quoteLine(line) + ".";
                return false;
            }
            // No line break left in this chunk: the piece stays in `line`, uncleared, for the next
            // read to continue.
            if (end == std::string_view::npos) break;
            chunk.remove_prefix(end + 1);
            if (!parseInputLine(line, where(), out, error)) return false;
            line.clear();
            ++lineNo;
        }
    }
    // A read error must be caught before the leftover text is parsed, or half a line could pass
    // for a whole one.
    if (f.bad()) {
        error = "Cannot read the input file \"" + path + "\".";
        return false;
    }
    // The last line may lack a line break; the loop has then only collected it, and it is parsed
    // here.
    if (!line.empty() && !parseInputLine(line, where(), out, error)) return false;
    sortByFrame(out);
    return true;
}

}  // namespace app
