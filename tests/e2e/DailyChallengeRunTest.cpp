// End-to-end: the runner's --daily and --challenge, their refusals, and what they keep.
#include <gtest/gtest.h>

#include <regex>

#include "ProcessRun.h"

using namespace e2e;

namespace {

// The dump without what differs between two processes by design: the seed each was given
// and the log lines that say it.
std::string withoutSeed(std::string dump) {
    dump = std::regex_replace(dump, std::regex("\"seed\": [0-9]+"), "\"seed\": 0");
    return std::regex_replace(dump, std::regex("INFO Seed [0-9]+"), "INFO Seed 0");
}

// `before`, then Share pressed every 20 frames from frame 600: whichever press finds the
// game-over panel up shares the run (its frame is not known beforehand).
std::string thenShare(std::string before) {
    for (int f = 600; f <= 6000; f += 20) before += std::to_string(f) + " share\n";
    return before;
}

}  // namespace

TEST(DailyRunProcess, TwoPlayersOnOneDateRunOneCourseAndItsReplayPlaysBack) {
    const fs::path dir = scratchFolder("daily_course");
    spill(dir / "input.txt", "60 jump\n200 jump\n340 dash\n500 jump\n");
    auto daily = [&](const char* day, int seed, const char* name) {
        int rc = polyrun("--headless --daily " + std::string(day) + " --seed " + std::to_string(seed) +
                             " --frames 9000 --until-game-over --input " + quoted(dir / "input.txt") + " --data-dir " +
                             quoted(dir / name) + " --dump-state " + quoted(dir / (std::string(name) + ".json")),
                         dir);
        EXPECT_EQ(rc, 0) << slurp(dir / "stderr.txt");
        return slurp(dir / (std::string(name) + ".json"));
    };
    const std::string one = daily("2027-01-01", 1, "one");
    const std::string two = daily("2027-01-01", 2, "two");
    const std::string other = daily("2027-01-02", 1, "other");
    EXPECT_NE(one.find("\"mode\": \"daily\""), std::string::npos);
    EXPECT_NE(one.find("INFO Game Over"), std::string::npos);  // the run was recorded
    EXPECT_EQ(withoutSeed(one), withoutSeed(two));
    EXPECT_NE(withoutSeed(one), withoutSeed(other));
    // Nothing of it in the save file: a fresh one stays fresh.
    EXPECT_EQ(slurp(dir / "one" / "SaveData" / "save.json"), slurp(dir / "other" / "SaveData" / "save.json"));
    EXPECT_NE(slurp(dir / "one" / "SaveData" / "save.json").find("\"bestScore\":[0.0,0.0,0.0,0.0,0.0,0.0,0.0]"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "one" / "Replays" / "stage7-last.replay"));
    const fs::path replay = dir / "one" / "Replays" / "daily-2027-01-01.replay";
    ASSERT_TRUE(fs::exists(replay));
    ASSERT_EQ(polyrun("--headless --replay " + quoted(replay) + " --dump-state " + quoted(dir / "replayed.json"), dir),
              0)
        << slurp(dir / "stderr.txt");
    EXPECT_EQ(withoutSeed(slurp(dir / "replayed.json")), withoutSeed(one));
}

TEST(DailyRunProcess, BadDatesAndClashingOptionsAreRefusedWithExitTwo) {
    const fs::path dir = scratchFolder("daily_refused");
    for (const char* args : {"--daily 2027-02-30", "--daily 27-01-01", "--daily", "--daily 2027-01-01 --scene 3",
                             "--daily 2027-01-01 --replay x.replay"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(polyrun(std::string("--headless --frames 1 ") + args + " --data-dir " + quoted(dir / "data"), dir), 2);
        EXPECT_FALSE(slurp(dir / "stderr.txt").empty());
    }
}

TEST(ChallengeProcess, ASharedRunRacesInAnotherFolderAndHostileFilesExitTwoWithOneLine) {
    const fs::path dir = scratchFolder("challenge_share");
    // Play stage 1 to its game over and press Share on the panel.
    spill(dir / "input.txt", thenShare("60 jump\n200 jump\n"));
    ASSERT_EQ(polyrun("--headless --scene 1 --seed 4 --frames 6001 --input " + quoted(dir / "input.txt") +
                          " --data-dir " + quoted(dir / "sender") + " --share-dir " + quoted(dir / "out"),
                      dir),
              0)
        << slurp(dir / "stderr.txt");
    fs::path shared;
    for (const auto& entry : fs::directory_iterator(dir / "out")) shared = entry.path();
    ASSERT_FALSE(shared.empty());
    EXPECT_EQ(shared.extension(), ".replay");

    // The friend races it: a challenge run of stage 1, the sender's score as the target and
    // their run as the second ghost.
    ASSERT_EQ(polyrun("--headless --challenge " + quoted(shared) + " --frames 300 --data-dir " +
                          quoted(dir / "friend") + " --dump-state " + quoted(dir / "friend.json"),
                      dir),
              0)
        << slurp(dir / "stderr.txt");
    const std::string dump = slurp(dir / "friend.json");
    EXPECT_NE(dump.find("\"mode\": \"challenge\""), std::string::npos);
    EXPECT_NE(dump.find("\"target\": "), std::string::npos);
    EXPECT_EQ(dump.find("\"challengeGhost\": 0"), std::string::npos);
    EXPECT_NE(dump.find("\"scene\": 1"), std::string::npos);

    // Hostile files: one line on stderr and exit 2, before anything is written.
    std::string text = slurp(shared);
    std::string otherVersion = std::regex_replace(text, std::regex("\nversion [^\n]*"), "\nversion 9.9.9");
    std::string binary(2048, '\0');
    for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 31 % 256);
    const std::pair<const char*, std::string> hostile[] = {
        {"other-version", otherVersion},
        {"binary", binary},
        {"cut", text.substr(0, text.size() / 3)},
        {"oversized", text + std::string(5u << 20, '#')},
    };
    for (const auto& [name, bytes] : hostile) {
        SCOPED_TRACE(name);
        const fs::path file = dir / (std::string(name) + ".replay");
        spill(file, bytes);
        EXPECT_EQ(polyrun("--headless --frames 5 --challenge " + quoted(file) + " --data-dir " + quoted(dir / "h"), dir),
                  2);
        EXPECT_EQ(slurp(dir / "stderr.txt"),
                  "polyrun: This challenge is damaged or comes from another version of the game.\n");
        EXPECT_FALSE(fs::exists(dir / "h"));
    }
}

TEST(ChallengeProcess, ACodeForAStageNotOpenedSaysWhichStageAndAForgedCodeIsRefused) {
    const fs::path dir = scratchFolder("challenge_code");
    // A run on stage 3 shared as a code (the log says it), then raced from the code.
    spill(dir / "input.txt", thenShare("60 jump\n"));
    ASSERT_EQ(polyrun("--headless --scene 3 --seed 8 --frames 6001 --input " + quoted(dir / "input.txt") +
                          " --data-dir " + quoted(dir / "sender") + " --log " + quoted(dir / "log.txt"),
                      dir),
              0);
    std::smatch m;
    const std::string log = slurp(dir / "log.txt");
    ASSERT_TRUE(std::regex_search(log, m, std::regex("Shared challenge: [^ ]+ (P1-S3-[0-9A-Z]+-[0-9]+-[0-9A-Z]{4})")));
    const std::string code = m[1];
    // A fresh player has not opened stage 3: told so, exit 2.
    EXPECT_EQ(polyrun("--headless --frames 5 --challenge " + code + " --data-dir " + quoted(dir / "fresh"), dir), 2);
    EXPECT_EQ(slurp(dir / "stderr.txt"), "polyrun: Open Stage 3 first: this challenge is a run on it.\n");
    // One who has races it.
    fs::create_directories(dir / "opened" / "SaveData");
    std::string save = slurp(dir / "sender" / "SaveData" / "save.json");
    save = std::regex_replace(save, std::regex("\"gameProgress\":[0-9]+"), "\"gameProgress\":3");
    spill(dir / "opened" / "SaveData" / "save.json", save);
    EXPECT_EQ(polyrun("--headless --frames 5 --challenge " + code + " --data-dir " + quoted(dir / "opened") +
                          " --dump-state " + quoted(dir / "opened.json"),
                      dir),
              0)
        << slurp(dir / "stderr.txt");
    EXPECT_NE(slurp(dir / "opened.json").find("\"scene\": 3"), std::string::npos);
    // A higher score with the old check is refused.
    std::string forged = code;
    const size_t last = forged.rfind('-') - 1;
    forged[last] = forged[last] == '9' ? '8' : '9';
    EXPECT_EQ(polyrun("--headless --frames 5 --challenge " + forged + " --data-dir " + quoted(dir / "opened"), dir), 2);
    EXPECT_EQ(slurp(dir / "stderr.txt"), "polyrun: This challenge is damaged or comes from another version of the game.\n");
    // The challenge decides the stage.
    EXPECT_EQ(polyrun("--headless --frames 5 --challenge " + code + " --scene 2 --data-dir " + quoted(dir / "f"), dir), 2);
}
