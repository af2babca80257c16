// Challenges: codes and shared replays read strictly, and racing one inside the real game
// on the sender's course, beside their ghost, without touching the player's own files.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/core/Random.h"
#include "game/extras/BestRunGhost.h"
#include "game/extras/Challenge.h"
#include "game/extras/ChallengeEntry.h"
#include "game/extras/ChallengeTarget.h"
#include "game/extras/RunMode.h"
#include "game/extras/ShareOffer.h"
#include "game/obstacles/Obstacle.h"
#include "game/run/GameManager.h"
#include "game/run/Stages.h"
#include "support/TempDataDir.h"
#include "ReplayGame.h"

namespace fs = std::filesystem;
using game::Challenge;

namespace {

// Leaves daily empty, which marks an ordinary stage run. Nothing is checked here, so tests can
// also build stages and scores that challengeCode must refuse.
Challenge stageRun(int stage, uint64_t state, int score) {
    Challenge c;
    c.stage = stage;
    c.courseState = state;
    c.score = score;
    return c;
}

// The course state is derived from the date, because a daily challenge is accepted only when the
// two agree. The text must be a real date, since the parsed value is dereferenced at once.
Challenge dailyRun(const char* day, int score) {
    Challenge c;
    c.stage = game::kRandomStage;
    c.daily = game::CalendarDate::parse(day);
    c.courseState = game::dailyCourseState(*c.daily);
    c.score = score;
    return c;
}

// Maps the path of each regular file to its bytes, so two snapshots show changed contents as well
// as files that came or went. The root must exist, or the iterator throws.
std::map<std::string, std::string> filesUnder(const std::string& root) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) out[entry.path().string()] = test_support::readFile(entry.path().string());
    return out;
}

}  // namespace

TEST(ChallengeCode, EveryCourseAndScoreRoundTripsInUnderFortyPrintableCharacters) {
    // The cases reach the ends of the ranges: stage 1 with state 0 and score 0, and stage 7 with
    // all 64 bits of the state set and the highest score a code can hold.
    const Challenge cases[] = {
        stageRun(1, 0, 0),
        stageRun(3, 0x853c49e6748fea9bULL, 1234),
        stageRun(7, ~0ULL, game::kMaxCodeScore),
        dailyRun("2027-01-01", 560),
        dailyRun("2099-12-31", game::kMaxCodeScore),
    };
    for (const Challenge& c : cases) {
        const std::optional<std::string> code = game::challengeCode(c);
        ASSERT_TRUE(code);
        SCOPED_TRACE(*code);
        EXPECT_LT(code->size(), 40u);
        // Leaves the characters 33 to 126, so a space, a control character or a byte outside ASCII
        // fails.
        for (char ch : *code) EXPECT_TRUE(ch > ' ' && ch < 127);
        Challenge back;
        std::string error;
        ASSERT_TRUE(game::readChallengeCode(*code, back, error)) << error;
        EXPECT_EQ(back.stage, c.stage);
        EXPECT_EQ(back.daily, c.daily);
        EXPECT_EQ(back.courseState, c.courseState);
        EXPECT_EQ(back.score, c.score);
        // Pasted with spaces around it, or typed in lower case, it still reads.
        std::string typed = "  " + *code + "\n";
        // The cast to unsigned char comes first because tolower is undefined for negative values
        // other than EOF.
        for (char& ch : typed) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_TRUE(game::readChallengeCode(typed, back, error)) << typed;
    }
    // No code for what the game cannot have played.
    EXPECT_FALSE(game::challengeCode(stageRun(8, 1, 1)));
    // One above the limit; the limit itself has to round trip in the cases above.
    EXPECT_FALSE(game::challengeCode(stageRun(2, 1, game::kMaxCodeScore + 1)));
    Challenge forgedDay = dailyRun("2027-01-01", 5);
    // Flipping the lowest bit leaves the date real but the course no longer the one derived from
    // it.
    forgedDay.courseState ^= 1;
    EXPECT_FALSE(game::challengeCode(forgedDay));
}

TEST(ChallengeCode, DamagedOrForgedCodesAreRefusedWithOneMessage) {
    const std::string code = *game::challengeCode(stageRun(2, 0x0123456789abcdefULL, 4321));
    const std::string daily = *game::challengeCode(dailyRun("2027-01-01", 77));
    // Takes the string by value, so each row damages its own copy. The position must lie inside
    // the string.
    auto with = [](std::string s, size_t at, char ch) {
        s[at] = ch;
        return s;
    };
    // The check follows the last dash, so the character just before that dash is the last one of
    // the score. Changing it while keeping the check must make the two disagree.
    const size_t scoreAt = code.rfind('-') - 1;
    struct Bad {
        const char* what;
        std::string text;
    };
    // Where the present character could already be the replacement, the row picks another one, so
    // the text really changes: a 9 becomes 8 and anything else becomes 9. The padded row is filled
    // to exactly forty characters, the first length that the round-trip test rules out. The
    // subtraction there needs a code shorter than that.
    const Bad bad[] = {
        {"a higher score, the check kept", with(code, scoreAt, code[scoreAt] == '9' ? '8' : '9')},
        {"another stage", with(code, 4, '5')},
        {"another course", with(code, 7, code[7] == 'A' ? 'B' : 'A')},
        {"another day", with(daily, 11, daily[11] == '1' ? '2' : '1')},
        {"the check changed", with(code, code.size() - 1, code.back() == 'Z' ? 'Y' : 'Z')},
        {"cut short", code.substr(0, code.size() - 1)},
        {"a letter read as a digit", with(code, code.size() - 2, 'U')},
        {"another format", "P2" + code.substr(2)},
        {"forty characters", code + std::string(40 - code.size(), '0')},
        {"empty", ""},
        {"not a code", "hello"},
        {"a control character", with(code, 6, '\x01')},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.what);
        Challenge out;
        // Declared inside the loop so that a message left by one row cannot satisfy the check of
        // the next.
        std::string error;
        EXPECT_FALSE(game::readChallengeCode(b.text, out, error)) << b.text;
        EXPECT_EQ(error, game::kChallengeRefused);
    }
}

TEST(ChallengeCode, AStageNotOpenedYetSaysWhichToOpenFirstAndADailyIsOpenToAll) {
    game::SaveData fresh;
    std::string why;
    EXPECT_TRUE(game::challengeStageOpen(stageRun(1, 5, 5), fresh, why));
    // The daily runs on the random stage, which this save has not opened, yet it passes: the date
    // exempts it from the progress check.
    EXPECT_TRUE(game::challengeStageOpen(dailyRun("2027-01-01", 5), fresh, why));
    EXPECT_FALSE(game::challengeStageOpen(stageRun(3, 5, 5), fresh, why));
    EXPECT_EQ(why, "Open Stage 3 first: this challenge is a run on it.");
    game::SaveData progressed;
    // Progress 3 opens stages up to and including 3, so stage 3 passes and stage 4 is the first
    // refused.
    progressed.gameProgress = 3;
    EXPECT_TRUE(game::challengeStageOpen(stageRun(3, 5, 5), progressed, why));
    EXPECT_FALSE(game::challengeStageOpen(stageRun(4, 5, 5), progressed, why));
    EXPECT_FALSE(game::challengeStageOpen(stageRun(7, 5, 5), progressed, why));
    // Each refusal overwrites the text, so this is the message for stage 7, not the one for stage
    // 4. The random stage is named in words instead of by its number.
    EXPECT_EQ(why, "Open the random stage first: this challenge is a run on it.");
}

TEST(SharedReplay, HostileFilesAreRefusedWithOneMessage) {
    game::Replay r;
    r.version = game::gameVersion();
    r.stage = 1;
    r.rngState = 42;
    r.score = 100;
    r.ghost = {{0, -3.0f, 1.0f, 0}, {6, -3.0f, 1.2f, 0}};
    const std::string good = game::writeReplay(r);
    Challenge out;
    std::string error;
    // The unaltered text has to read first. Otherwise the refusals below could come from a fault
    // in the sample and not from the change each row makes.
    ASSERT_TRUE(game::readSharedReplay(good, out, error)) << error;
    EXPECT_EQ(out.score, 100);
    EXPECT_EQ(out.ghost, r.ghost);

    game::Replay other = r;
    other.version = "0.0.1-elsewhere";
    game::Replay forgedDaily = r;
    forgedDaily.stage = 7;
    forgedDaily.mode = "daily";
    forgedDaily.date = "2027-01-01";  // and a course that is not that day's
    std::string binary(3000, '\0');
    // 7919 is odd, so the first 256 positions already hold each byte value once, zero included,
    // and the text is the same on each run.
    for (size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 7919 % 256);
    std::string oversized = good;
    // The padding goes in ahead of the end line, so the file still closes properly while its size
    // passes the limit.
    oversized.insert(oversized.find("\nend"), std::string(game::kMaxSharedReplayBytes, '\n'));
    const std::pair<const char*, std::string> bad[] = {
        {"another version", game::writeReplay(other)},
        {"a made-up daily course", game::writeReplay(forgedDaily)},
        {"binary", binary},
        {"cut short", good.substr(0, good.size() / 2)},
        {"larger than a shared run may be", oversized},
        {"empty", ""},
    };
    for (const auto& [what, text] : bad) {
        SCOPED_TRACE(what);
        EXPECT_FALSE(game::readSharedReplay(text, out, error));
        EXPECT_EQ(error, game::kChallengeRefused);
    }
}

namespace {

struct ChallengeGame : replay_test::ReplayGame {
    // The run mode outlives the game object. Resetting it in the destructor also covers a test
    // that leaves early on a failed ASSERT.
    ~ChallengeGame() { game::RunMode::current().setNormal(); }
    // Plays until a game over (no jumps after the first few), then presses Share.
    std::string playAndShare(int stage) {
        load(stage);
        const int overs = game::GameManager::gameOverCount;
        for (int f = 0; f < 12000 && game::GameManager::gameOverCount == overs; ++f) {
            if (f % 45 == 44 && f < 900) e.controls().press("jump");
            frames(1);
        }
        EXPECT_GT(game::GameManager::gameOverCount, overs);
        e.controls().press("share");
        frames(1);
        game::ShareOffer* offer = e.findComponent<game::ShareOffer>();
        return offer ? offer->lastPath() : std::string();
    }
    std::vector<int> draws(int frameCount) {
        std::vector<int> drawn;
        // A missing entry reads as false, so an obstacle already active when first seen counts as
        // drawn. One that goes inactive and comes back is recorded again, which gives the sequence
        // of draws and not a set of obstacles.
        std::map<const game::Obstacle*, bool> was;
        for (int f = 0; f < frameCount; ++f) {
            frames(1);
            for (game::Obstacle* o : e.findComponents<game::Obstacle>()) {
                // Also false while a parent is inactive, so switching on a whole group records the
                // obstacles inside it.
                const bool active = o->gameObject().activeInHierarchy();
                if (active && !was[o]) drawn.push_back(o->obsIndex);
                was[o] = active;
            }
        }
        return drawn;
    }
};

}  // namespace

TEST(SharedReplay, RacesAsASecondGhostOnTheSendersCourseAndLeavesThePlayersFilesAlone) {
    std::string shared;
    std::vector<int> sendersCourse;
    {
        // The inner block destroys the sender's game and resets the run mode before the friend's
        // game is built. Only the replay text is carried over.
        ChallengeGame sender;
        eng::Random::seed(1234);
        sendersCourse = [&] {
            sender.load(1);
            return sender.draws(600);
        }();
        sender.e.controls().press("pause");
        sender.frames(2);
        sender.e.controls().press("retry");  // the shared run is a retry: its own course
        sender.frames(1);
        // Read after the retry has reloaded the stage, so it is the state of the shared run and
        // not of the first one. The replay must carry exactly this value.
        const uint64_t retryState = sender.e.randomStateAtLoad();
        const std::string path = [&] {
            sender.e.setTimeScale(1.0f);
            // The count runs on across loads, so the end of this run shows as a change from the
            // value read here. The cap of 12000 frames stops a run that never ends.
            const int overs = game::GameManager::gameOverCount;
            for (int f = 0; f < 12000 && game::GameManager::gameOverCount == overs; ++f) sender.frames(1);
            sender.e.controls().press("share");
            sender.frames(1);
            return sender.e.findComponent<game::ShareOffer>()->lastPath();
        }();
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(fs::path(path).parent_path(), fs::path(sender.dir.path) / "Shared");
        shared = test_support::readFile(path);
        Challenge c;
        std::string error;
        ASSERT_TRUE(game::readSharedReplay(shared, c, error)) << error;
        EXPECT_EQ(c.courseState, retryState);
        // The check on the ghost's position further down reads sample 10, so at least eleven are
        // needed.
        EXPECT_GT(c.ghost.size(), 10u);
    }

    ChallengeGame friendGame;
    friendGame.load(game::kMenuScene);
    friendGame.frames(2);
    // Lies beside the friend's folder, not in it: a folder /tmp/abc gives /tmp/abc/../abc.replay.
    // Inside the folder, the file itself would trip the final search for the sender's bytes.
    const std::string inbox = friendGame.dir.path + "/../" + fs::path(friendGame.dir.path).filename().string() + ".replay";
    test_support::writeFile(inbox, shared);
    // Taken after the menu has run and before the challenge is opened, so files written at startup
    // belong to the starting state.
    const std::map<std::string, std::string> before = filesUnder(friendGame.dir.path);
    game::ChallengeEntry* entry = friendGame.e.findComponent<game::ChallengeEntry>();
    ASSERT_TRUE(entry);
    // OpenText accepts the path of a replay file here; the test below hands it a code.
    ASSERT_TRUE(entry->OpenText(inbox));
    friendGame.frames(2);
    ASSERT_EQ(friendGame.e.activeSceneIndex(), 1);
    EXPECT_EQ(game::RunMode::current().kind, game::RunKind::Challenge);

    // Both ghosts run, the friend's drawn apart from the player's own.
    game::BestRunGhost* theirs = nullptr;
    // Both ghosts are components of the same type, so the challenge flag is what tells the
    // friend's from the player's own.
    for (game::BestRunGhost* g : friendGame.e.findComponents<game::BestRunGhost>())
        if (g->challenge) theirs = g;
    ASSERT_TRUE(theirs);
    friendGame.frames(60);
    EXPECT_TRUE(theirs->visible());
    Challenge c;
    std::string error;
    ASSERT_TRUE(game::readSharedReplay(shared, c, error));
    const eng::Vec3 at = theirs->gameObject().position();
    // Samples lie six frames apart, so after 60 frames the ghost should be near sample 60 / 6 =
    // 10. offsetX is the shift that sets it apart, and the tolerance leaves room for the frames
    // already run.
    EXPECT_NEAR(at.x, c.ghost[10].x + theirs->offsetX, 0.5f);

    // Nothing of the sender's reached the player's folder: no save, settings or replay of theirs.
    std::map<std::string, std::string> after = filesUnder(friendGame.dir.path);
    // Indexing a path that is gone yields an empty string, so a deleted file that had contents
    // fails just as a changed one does.
    for (const auto& [path, bytes] : before) EXPECT_EQ(after[path], bytes) << path;
    // Compares whole contents under any name, so a copy of the replay is caught wherever it was
    // saved, while new files of the player's own are allowed.
    for (const auto& [path, bytes] : after) EXPECT_NE(bytes, shared) << path;
    fs::remove(inbox);
}

TEST(SharedReplay, ACodeStartsTheSendersCourseWithItsTargetOnTheHud) {
    ChallengeGame g;
    g.load(game::kMenuScene);
    g.frames(2);
    eng::Random::seed(99);
    // Read right after seeding and before anything draws from the generator. The code carries this
    // state, and the ordinary run below starts from it again.
    const uint64_t state = eng::Random::state();
    game::ChallengeEntry* entry = g.e.findComponent<game::ChallengeEntry>();
    ASSERT_TRUE(entry->OpenText(*game::challengeCode(stageRun(1, state, 50))));
    g.frames(1);
    ASSERT_EQ(g.e.activeSceneIndex(), 1);
    g.frames(1);
    game::ChallengeTarget* target = g.e.findComponent<game::ChallengeTarget>();
    ASSERT_TRUE(target && target->text);
    EXPECT_TRUE(target->gameObject().activeInHierarchy());
    EXPECT_EQ(target->text->text(), "Target: 50");
    // One frame of the stage has already run, so 899 more match the 900 of the ordinary run. An
    // obstacle that became active in that frame is still recorded, because draws starts with
    // nothing marked active.
    const std::vector<int> raced = g.draws(899);
    game::RunMode::current().setNormal();
    // The race may have ended in a game over, so time is set running again before the second run.
    g.e.setTimeScale(1.0f);
    // Set directly before the load, because the stage takes its course from the state the
    // generator has then.
    eng::Random::setState(state);
    g.load(1);
    EXPECT_EQ(g.draws(900), raced);  // the same course, as an ordinary run from that state
    EXPECT_FALSE(g.e.findComponent<game::ChallengeTarget>()->gameObject().activeInHierarchy());
}
