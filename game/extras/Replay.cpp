// The replay text format: one "key value" header line each, then ghost and press lines.
#include "game/extras/Replay.h"

#include <cmath>
#include <cstdio>

#include "engine/core/FrameTime.h"
#include "engine/core/Log.h"
#include "engine/core/NumberText.h"
#include "engine/core/PrintableText.h"
#include "engine/platform/Storage.h"
#include "game/extras/CalendarDate.h"
#include "game/extras/SettingsStore.h"
#include "game/save/DataFolderLock.h"
#include "game/save/DataManager.h"
#include "game/save/SaveFile.h"
#include "game/run/Stages.h"

#ifndef POLYRUN_VERSION
// Turns a Replay into line-based text and back, and names, loads and deletes the files that hold
// it. The reader checks lines as they come and stops at the first fault with one message, so after
// a failure the output may be partly filled and must not be used. Loading from disk puts a size
// cap in front of that reader and the path in front of its message. Writer and reader have to
// change together, because an unknown key makes the whole text fail.
#define POLYRUN_VERSION "dev"
#endif

namespace game {

namespace {

constexpr const char* kMagic = "polyrun-replay 1";
constexpr size_t kMaxReplayBytes = 32u * 1024u * 1024u;  // a 10-minute run is far below this
constexpr size_t kMaxControlName = 32;
constexpr size_t kMaxVersion = 64;
// Every line but the save and the settings (each as long as its own file may be) is a
// key and a few numbers or words.
constexpr size_t kMaxLine = 256;
// How much of a bad line a message quotes.
constexpr size_t kQuotedChars = 40;

// The limit applies to what follows the key, not to the whole line.
size_t lineLimit(std::string_view key) {
    if (key == "save") return SaveFile::kMaxBytes;
    if (key == "settings") return SettingsStore::kMaxBytes;
    return kMaxLine;
}

// Spaces and line breaks are refused because they separate fields and lines in the format.
bool validControl(std::string_view s) {
    if (s.empty() || s.size() > kMaxControlName) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}


// The finite check keeps infinities and NaN out of the frame time and the ghost's positions,
// whatever the parser itself accepts.
bool parseFloat(std::string_view s, float& out) {
    return eng::parseFloat(s, out) && std::isfinite(out);
}

// Shortest text that reads back to the same float.
std::string floatText(float v) { return eng::shortestText(v); }

// Cuts the first word off `line` in place: "12 3.5 0" returns "12" and leaves "3.5 0". With no
// space left the whole text is the word and `line` becomes empty. Just one space is skipped, so
// two in a row yield an empty word next time.
std::string_view nextWord(std::string_view& line) {
    size_t sp = line.find(' ');
    std::string_view w = line.substr(0, sp);
    line = sp == std::string_view::npos ? std::string_view() : line.substr(sp + 1);
    return w;
}

}  // namespace

const char* gameVersion() { return POLYRUN_VERSION; }

// With the float nearest 1/60 the quotient falls just below 5,184,000 and the ceiling lifts it
// back, so 5,184,000 frames pass and one more does not. The frame time must be above zero for the
// division to mean anything.
bool replayLengthAllowed(uint64_t frames, float frameTime) {
    // Counted in whole frames of this length, so that a day of frames of 1/60 s (which as a
    // float is a little longer) still counts as a day.
    return static_cast<double>(frames) <= std::ceil(kMaxReplaySeconds / static_cast<double>(frameTime));
}

std::string writeReplay(const Replay& r) {
    std::string out;
    // Only an estimate to save reallocations; a long save text simply makes the string grow.
    out.reserve(512 + r.presses.size() * 16 + r.ghost.size() * 24);
    out += kMagic;
    out += "\nversion " + r.version;
    out += "\nstage " + std::to_string(r.stage);
    out += "\nseed " + std::to_string(r.seed);
    out += "\nrng " + std::to_string(r.rngState);
    out += "\nframe-time " + floatText(r.frameTime);
    out += "\nframes " + std::to_string(r.frames);
    out += "\nscore " + std::to_string(r.score);
    out += "\nad-fill " + r.adFill;
    // "none" stands for an empty text and is turned back on reading. Save and settings must each
    // be a single line, since the reader splits at line breaks.
    out += "\nsave " + (r.save.empty() ? std::string("none") : r.save);
    out += "\nsettings " + (r.settings.empty() ? std::string("none") : r.settings);
    // An ordinary run writes no mode line and so reads back with an empty mode. A challenge puts
    // its target before the optional date; a daily run has the date alone.
    if (!r.mode.empty()) {
        out += "\nmode " + r.mode;
        if (r.mode == "challenge") out += ' ' + std::to_string(r.target);
        if (!r.date.empty()) out += ' ' + r.date;
    }
    out += "\nghost-every " + std::to_string(r.ghostEvery);
    for (const GhostSample& g : r.ghost)
        out += "\ng " + std::to_string(g.frame) + ' ' + floatText(g.x) + ' ' + floatText(g.y) + ' ' +
               std::to_string(g.shape);
    for (const ReplayPress& p : r.presses) out += "\np " + std::to_string(p.frame) + ' ' + p.control;
    out += "\nend\n";
    return out;
}

bool readReplay(std::string_view text, Replay& out, std::string& error) {
    // Header lines that are absent leave the defaults set here; only the version is demanded at
    // the end. A repeated header line overwrites the earlier value.
    out = Replay{};
    int lineNo = 0;
    bool sawMagic = false, sawEnd = false;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(lineNo) + ": " + what;
        return false;
    };
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        ++lineNo;
        // Lets text with CRLF line ends read the same; otherwise even the first line would not
        // match.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!sawMagic) {
            if (line != kMagic) return fail("not a Polyrun replay (expected \"" + std::string(kMagic) + "\")");
            sawMagic = true;
            continue;
        }
        // Blank lines are accepted after "end", but before it they fail as unknown lines.
        if (sawEnd) {
            if (!line.empty()) return fail("text after \"end\"");
            continue;
        }
        std::string_view rest = line;
        std::string_view key = nextWord(rest);
        // Checked before any branch copies or parses the value.
        if (size_t limit = lineLimit(key); rest.size() > limit)
            return fail("a \"" + eng::printableText(key, kQuotedChars) + "\" line longer than " +
                        std::to_string(limit) + " bytes");
        bool ok = true;
        if (key == "version") {
            // Shown in messages (another version is refused by name): printable only.
            out.version = std::string(rest);
            ok = !rest.empty() && rest.size() <= kMaxVersion && eng::isPrintableText(rest);
        } else if (key == "stage") {
            ok = eng::parseWhole(rest, out.stage) && isStage(out.stage);
        } else if (key == "seed") {
            ok = eng::parseWhole(rest, out.seed);
        } else if (key == "rng") {
            ok = eng::parseWhole(rest, out.rngState);
        } else if (key == "frame-time") {
            ok = parseFloat(rest, out.frameTime) && eng::frameTimeAllowed(out.frameTime);
        } else if (key == "frames") {
            ok = eng::parseWhole(rest, out.frames);
        } else if (key == "score") {
            ok = eng::parseWhole(rest, out.score);
        } else if (key == "ad-fill") {
            out.adFill = std::string(rest);
            ok = rest == "fill" || rest == "nofill" || rest == "fail";
        } else if (key == "save") {
            out.save = rest == "none" ? std::string() : std::string(rest);
        } else if (key == "settings") {
            out.settings = rest == "none" ? std::string() : std::string(rest);
        } else if (key == "mode") {
            out.mode = std::string(nextWord(rest));
            // Taking the target off first leaves just the optional date in `rest`.
            if (out.mode == "challenge") ok = eng::parseWhole(nextWord(rest), out.target) && out.target >= 0;
            else ok = out.mode == "daily";
            out.date = std::string(rest);
            // A daily run must have a valid date; a challenge may leave it out, but one that is
            // given must parse.
            if (ok && (out.mode == "daily" || !rest.empty())) ok = CalendarDate::parse(rest).has_value();
        } else if (key == "ghost-every") {
            ok = eng::parseWhole(rest, out.ghostEvery) && out.ghostEvery > 0;
        } else if (key == "g") {
            GhostSample g;
            // The order of these calls matters, as each nextWord shortens `rest`; the shape is
            // whatever remains after the frame, x and y.
            ok = eng::parseWhole(nextWord(rest), g.frame) && parseFloat(nextWord(rest), g.x) &&
                 parseFloat(nextWord(rest), g.y) && eng::parseWhole(rest, g.shape) && g.shape >= 0 && g.shape <= 2;
            // Strictly rising: a second sample for the same frame is refused.
            if (ok && !out.ghost.empty() && g.frame <= out.ghost.back().frame) return fail("ghost frames must rise");
            out.ghost.push_back(g);
        } else if (key == "p") {
            ReplayPress p;
            ok = eng::parseWhole(nextWord(rest), p.frame) && validControl(rest);
            // Unlike ghost samples, presses may share a frame, since two controls can be pressed
            // in it: frames 40, 40, 52 pass, while 40, 39 fails.
            if (ok && !out.presses.empty() && p.frame < out.presses.back().frame)
                return fail("presses must be in frame order");
            p.control = std::string(rest);
            out.presses.push_back(std::move(p));
        } else if (key == "end") {
            sawEnd = true;
        } else {
            return fail("unknown line \"" + eng::printableText(line, kQuotedChars) + "\"");
        }
        // The key can be quoted as it stands, because only the known keys get this far.
        if (!ok) return fail("bad \"" + std::string(key) + "\" line");
    }
    if (!sawMagic) return fail("empty file");
    // The marker exposes a file cut off between two lines, whose remaining lines would all be
    // valid by themselves.
    if (!sawEnd) return fail("the replay is cut short (no \"end\" line)");
    // A version line with no value has already failed above, so empty here means there was no such
    // line.
    if (out.version.empty()) return fail("no version line");
    // Waits until all lines are read, because the frame count and the frame time may come in
    // either order.
    if (!replayLengthAllowed(out.frames, out.frameTime)) {
        error = "the \"frames\" line asks for " + std::to_string(out.frames) + " frames, longer than " +
                std::to_string(static_cast<int>(kMaxReplaySeconds / 3600)) + " simulated hours";
        return false;
    }
    return true;
}

bool loadReplay(const std::string& path, Replay& out, std::string& error) {
    std::string text;
    // The cap bounds how much is read into memory before any line is checked.
    if (!eng::Storage::readWholeFile(path, text, &error, kMaxReplayBytes)) return false;
    if (!readReplay(text, out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

std::string replayFolder() { return DataManager::dataDirectory() + "/Replays"; }
std::string lastReplayPath(int stage) { return replayFolder() + "/stage" + std::to_string(stage) + "-last.replay"; }
std::string bestReplayPath(int stage) { return replayFolder() + "/stage" + std::to_string(stage) + "-best.replay"; }
std::string dailyReplayPath(const std::string& date) { return replayFolder() + "/daily-" + date + ".replay"; }

void removeBestReplays() {
    if (!DataFolderLock::mayWrite(DataManager::dataDirectory())) return;  // they belong to the other copy
    for (int stage = 1; stage <= 7; ++stage) {
        const std::string path = bestReplayPath(stage);
        // A stage without a best replay is skipped quietly, and a failed removal is logged without
        // stopping the remaining stages.
        if (eng::Storage::exists(path) && !eng::Storage::remove(path))
            eng::Log::error("Reset: the stale best replay " + path + " could not be removed.");
    }
}

}  // namespace game
