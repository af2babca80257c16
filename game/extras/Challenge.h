// A challenge a friend can race: a run's course (its stage, or the day of a daily run,
// and the random generator's state at the stage's load), its score as the target and,
// from a shared replay, the run itself as a ghost.
//
// Two ways to pass one on. The code is short, printable text for a chat message:
//     P1-S3-<course>-<score>-<check>        a run on stage 3
//     P1-D20270101-<course>-<score>-<check> a daily run of 2027-01-01
// (course: the generator's state, 13 base-32 digits; score: decimal; check: 4 base-32
// digits of a hash of the rest and the game version). The replay file is the run whole,
// the ghost included. Both are outside input: a code or file that is damaged, made up or
// from another version is refused with one message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/extras/CalendarDate.h"
#include "game/extras/Replay.h"
#include "game/save/SaveData.h"

namespace game {

struct Challenge {
    int stage = 1;                      // 7 for a daily run
    std::optional<CalendarDate> daily;  // the day of a daily run's course
    uint64_t courseState = 0;           // the generator's state at the stage's load
    int score = 0;                      // the target
    std::vector<GhostSample> ghost;     // the run, from a shared replay (a code has none)
};

// The one message for whatever is wrong with a code or a shared file.
inline constexpr const char* kChallengeRefused =
    "This challenge is damaged or comes from another version of the game.";
// A shared replay is one run: far below this.
inline constexpr size_t kMaxSharedReplayBytes = 4u * 1024u * 1024u;
// The score a code can carry (seven digits keep it under 40 characters; no run scores more).
inline constexpr int kMaxCodeScore = 9'999'999;

// The code of a challenge; none when its score is out of the code's range.
std::optional<std::string> challengeCode(const Challenge& c);
// Reads a code (spaces around it and lower case allowed); false with kChallengeRefused.
bool readChallengeCode(std::string_view text, Challenge& out, std::string& error);
// Reads a shared replay's text or file: a whole replay of this version, within the size.
bool readSharedReplay(std::string_view text, Challenge& out, std::string& error);
bool loadSharedReplay(const std::string& path, Challenge& out, std::string& error);
// A code, or else the path of a shared replay.
bool readChallenge(const std::string& codeOrPath, Challenge& out, std::string& error);

// Whether the player has opened the challenge's stage (a daily run is open to everyone);
// false with a message that names the stage to open first.
bool challengeStageOpen(const Challenge& c, const SaveData& save, std::string& why);
// The run mode for racing it: set before its stage is loaded.
void startChallenge(const Challenge& c);

// A run as a challenge to pass on: the code and the replay file's name and text.
struct SharedChallenge {
    std::optional<std::string> code;
    std::string fileName;
    std::string replayText;
};
SharedChallenge shareChallenge(const Replay& attempt);

}  // namespace game
