// End-to-end: every stage visit is recorded, and --replay plays it back to the very state
// the original run ended in.
#include <gtest/gtest.h>

#include <regex>

#include "ProcessRun.h"

using namespace e2e;

namespace {

// Presses a control at every frame of a range with a step: whichever comes while the
// control is available acts (a continue offered at a game over whose frame we do not know).
std::string every(int from, int to, int step, const char* control) {
    // Both ends are inclusive: every(700, 2400, 10, "continue") gives 171 lines, frames 700 to
    // 2400. A range that starts past its end gives an empty string, and step must be positive or
    // the loop cannot reach `to`.
    std::string s;
    for (int f = from; f <= to; f += step) s += std::to_string(f) + " " + control + "\n";
    return s;
}

// Both paths lie inside the scratch folder, so a second record() with the same name in this
// process wipes the files an earlier Recorded points to.
struct Recorded {
    fs::path dir;
    fs::path replay;
    std::string dump;
};

// Runs the original (fresh data folder) and returns its dump and its last replay.
Recorded record(const std::string& name, int stage, const std::string& args, const std::string& input) {
    Recorded r;
    r.dir = scratchFolder("replay_" + name);
    spill(r.dir / "input.txt", input);
    int rc = polyrun("--headless --scene " + std::to_string(stage) + " " + args + " --input " +
                         quoted(r.dir / "input.txt") + " --data-dir " + quoted(r.dir / "data") + " --dump-state " +
                         quoted(r.dir / "original.json"),
                     r.dir);
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void. A failed run
    // therefore still returns, with an empty dump if no file was written, and callers have to
    // check for that.
    EXPECT_EQ(rc, 0) << slurp(r.dir / "stderr.txt");
    r.dump = slurp(r.dir / "original.json");
    // The file name follows the stage number: stage 7 is looked for at
    // data/Replays/stage7-last.replay.
    r.replay = r.dir / "data" / "Replays" / ("stage" + std::to_string(stage) + "-last.replay");
    return r;
}

// Returns the dump only when the run exits with 0. Otherwise the result is empty, so a
// replayed.json left by an earlier playback in the same folder is not mistaken for this one's.
std::string playBack(const fs::path& replay, const fs::path& dir, int* rc = nullptr) {
    int code = polyrun("--headless --replay " + quoted(replay) + " --dump-state " + quoted(dir / "replayed.json"), dir);
    if (rc) *rc = code;
    return code == 0 ? slurp(dir / "replayed.json") : std::string();
}

}  // namespace

TEST(ReplayRun, RecordedRunsReplayToByteIdenticalDumps) {
    struct Case {
        const char* name;
        int stage;
        std::string args;
        std::string input;
    };
    // Presses shared by most cases, with more lines appended per case. The appended lines need not
    // be later: the shapes case puts frame 90 after frame 500, so the input file is not in frame
    // order.
    const std::string jumps = "60 jump\n130 jump\n200 dash\n260 jump\n330 jump\n420 dash\n500 jump\n";
    const Case cases[] = {
        {"stage1_until_game_over", 1, "--seed 11 --until-game-over --frames 20000", jumps},
        {"stage2_free_continue", 2, "--seed 5 --frames 2600", jumps + every(700, 2400, 10, "continue")},
        {"stage3_pause_and_retry", 3, "--seed 77 --frames 1500", jumps + "600 pause\n610 retry\n700 jump\n800 jump\n"},
        {"stage4_ad_continue", 4, "--seed 9 --frames 3000 --ad-fill fill", jumps + every(700, 2600, 10, "continue-ad")},
        {"random_no_ad_fill", 7, "--seed 3 --frames 3000 --ad-fill nofill",
         jumps + every(700, 2000, 10, "continue-ad") + every(2005, 2600, 10, "continue")},
        {"stage5_shapes_keys", 5, "--seed 21 --frames 1200 --setting shake=30", jumps + "90 triangle\n300 square\n"},
        {"stage1_taps_on_the_field", 1, "--seed 8 --frames 900", "240 tap 640 300\n300 tap 640 300\n420 tap 640 300\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case name goes into the scratch folder's name, which keeps the files of a failing
        // case from being wiped by the next one.
        Recorded r = record(c.name, c.stage, c.args, c.input);
        ASSERT_TRUE(fs::exists(r.replay));
        // Touches are recorded as the named controls they pressed.
        std::string text = slurp(r.replay);
        // The leading space matches a control called exactly tap, as in "240 tap". The hyphenated
        // field-tap would slip past that search, hence the second check.
        EXPECT_EQ(text.find(" tap"), std::string::npos);
        EXPECT_EQ(text.find("field-tap"), std::string::npos);
        // A failed recording and a failed playback both give an empty string, and two empty
        // strings would compare equal below.
        ASSERT_FALSE(r.dump.empty());
        std::string replayed = playBack(r.replay, r.dir);
        // Compared inside EXPECT_TRUE so that a mismatch prints the two paths to diff instead of
        // two whole dumps.
        EXPECT_TRUE(replayed == r.dump) << "the dumps differ: diff " << (r.dir / "original.json") << " "
                                        << (r.dir / "replayed.json");
    }
}

TEST(ReplayRun, AReplayEditedByOnePressReachesADifferentState) {
    Recorded r = record("edited", 1, "--seed 11 --frames 900", "300 jump\n400 dash\n");
    std::string text = slurp(r.replay);
    // Shows first that the untouched recording matches, so a difference found later can be put
    // down to the edit alone.
    ASSERT_TRUE(playBack(r.replay, r.dir) == r.dump) << "unedited it matches";
    // The dash goes: it empties the gauge, so without it the state must differ.
    size_t at = text.find("\np 400 dash\n");
    ASSERT_NE(at, std::string::npos) << text.substr(0, 400);
    // The 12 characters are the whole match, both newlines included. One newline goes back in so
    // that the lines before and after the removed press stay separate.
    text.replace(at, 12, "\n");
    spill(r.dir / "edited.replay", text);
    std::string edited = playBack(r.dir / "edited.replay", r.dir);
    // A refused replay gives an empty string, which also differs from the original dump. Without
    // this check a refusal would pass as a changed state.
    ASSERT_FALSE(edited.empty());
    EXPECT_FALSE(edited == r.dump);
}

TEST(ReplayRun, AnotherVersionOrADamagedFileIsRefusedWithExitTwo) {
    Recorded r = record("refused", 1, "--seed 11 --frames 300", "60 jump\n");
    std::string text = slurp(r.replay);
    std::string other = std::regex_replace(text, std::regex("\nversion [^\n]*\n"), "\nversion 0.0.1-older\n");
    // Proves that the pattern found a version line. Had it matched nothing, the file would be an
    // unedited replay and the exit code below would mean something else.
    ASSERT_NE(other, text);
    spill(r.dir / "other.replay", other);
    int rc = 0;
    playBack(r.dir / "other.replay", r.dir, &rc);
    EXPECT_EQ(rc, 2);
    std::string err = slurp(r.dir / "stderr.txt");
    EXPECT_NE(err.find("recorded by version 0.0.1-older"), std::string::npos) << err;
    // One newline means the refusal is a single line, with no usage text or second error behind
    // it.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

    struct Bad {
        const char* name;
        std::string text;
        const char* says;
    };
    const Bad bad[] = {
        {"cut", text.substr(0, text.size() / 2), "line"},
        {"not_a_replay", "hello\n", "not a Polyrun replay"},
        {"bad_control", std::regex_replace(text, std::regex("\np 60 jump\n"), "\np 60 j;rm -rf\n"), "bad \"p\""},
        {"missing", "", "cannot"},
    };
    for (const Bad& b : bad) {
        fs::path file = r.dir / (std::string(b.name) + ".replay");
        // The "missing" case is left unwritten so that its path names no file. The others differ
        // in content only.
        if (std::string(b.name) != "missing") spill(file, b.text);
        playBack(file, r.dir, &rc);
        EXPECT_EQ(rc, 2) << b.name;
        // The shell empties stderr.txt when it starts a run, so the text read here belongs to this
        // playback alone.
        err = slurp(r.dir / "stderr.txt");
        EXPECT_NE(err.find(b.says), std::string::npos) << b.name << ": " << err;
    }
    // A replay decides its own stage, seed and input.
    EXPECT_EQ(polyrun("--headless --replay " + quoted(r.replay) + " --seed 4", r.dir), 2);
    EXPECT_NE(slurp(r.dir / "stderr.txt").find("--seed"), std::string::npos);
}

TEST(ReplayRun, TheBestReplayIsKeptUntilALaterVisitScoresHigher) {
    fs::path dir = scratchFolder("replay_best");
    fs::path data = dir / "data";
    // The visits share one data folder that is not emptied between them, since the best replay has
    // to survive from one to the next. A failed ASSERT leaves only this lambda, not the test.
    auto visit = [&](const std::string& args) {
        ASSERT_EQ(polyrun("--headless --scene 1 --data-dir " + quoted(data) + " " + args, dir), 0);
    };
    // Gives -1 when the file is missing or has no score line of its own, because slurp returns an
    // empty string for a file it cannot open.
    auto scoreOf = [&](const char* file) {
        std::smatch m;
        std::string text = slurp(data / "Replays" / file);
        return std::regex_search(text, m, std::regex("\nscore ([0-9]+)\n")) ? std::stoi(m[1]) : -1;
    };
    visit("--seed 1 --frames 1200");
    int first = scoreOf("stage1-best.replay");
    ASSERT_GT(first, 0);
    visit("--seed 1 --frames 300");  // a shorter visit scores less
    EXPECT_LT(scoreOf("stage1-last.replay"), first);
    EXPECT_EQ(scoreOf("stage1-best.replay"), first);
    visit("--seed 1 --frames 1500");
    EXPECT_GE(scoreOf("stage1-best.replay"), first);
    // After the longest visit both files must hold the same score, which shows that the best
    // replay was replaced and not merely kept.
    EXPECT_EQ(scoreOf("stage1-best.replay"), scoreOf("stage1-last.replay"));
}
