// A recorded run: what it needs to be played again exactly (the game version, the stage,
// the random generator's state, the frame time, the save and settings it started from,
// the frame-stamped presses of named controls) and the ghost's track of its best attempt.
// The text format is documented in docs/replays.md.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The version that recorded a replay; another version refuses to play it.
const char* gameVersion();

// The longest run a replay holds: a day of simulated time. Anything longer is no visit a
// player made, and playing it back would never end.
constexpr double kMaxReplaySeconds = 24.0 * 3600.0;
bool replayLengthAllowed(uint64_t frames, float frameTime);

struct ReplayPress {
    uint64_t frame = 0;  // counted from the stage's first frame
    std::string control;
    bool operator==(const ReplayPress&) const = default;
};

// Where the player's figure was, every few frames of the best attempt.
struct GhostSample {
    uint32_t frame = 0;  // counted from the attempt's first frame
    float x = 0.0f;
    float y = 0.0f;
    int shape = 0;  // 0 circle, 1 triangle, 2 square
    bool operator==(const GhostSample&) const = default;
};

struct Replay {
    std::string version;
    int stage = 1;
    uint64_t seed = 0;       // the seed the recording process was given (the dump shows it)
    uint64_t rngState = 0;   // the random generator's state as the stage began to load
    float frameTime = 1.0f / 60.0f;
    uint64_t frames = 0;     // frames run in the stage
    int score = 0;           // the best score reached
    std::string adFill = "fill";
    std::string save;        // the save file's text at the start, empty when there was none
    std::string settings;    // the settings in effect at the start, as the settings file holds them
    std::vector<ReplayPress> presses;
    uint32_t ghostEvery = 6;
    std::vector<GhostSample> ghost;
    // How the visit was entered: empty for an ordinary run, "daily" (the day's course) or
    // "challenge" (a friend's course and target). Both replay every load of the stage from
    // `rngState`, as the run did.
    std::string mode;
    std::string date;  // YYYY-MM-DD: the day whose course a daily run (or a challenge on it) is
    int target = 0;    // a challenge's score to beat
    bool operator==(const Replay&) const = default;
};

std::string writeReplay(const Replay& r);
// Reads what writeReplay wrote; false with one line in `error` when the text is not a
// replay, is damaged or names a control badly. The version is not checked here.
bool readReplay(std::string_view text, Replay& out, std::string& error);
bool loadReplay(const std::string& path, Replay& out, std::string& error);

// <data dir>/Replays/stage<N>-last.replay and stage<N>-best.replay
std::string replayFolder();
std::string lastReplayPath(int stage);
std::string bestReplayPath(int stage);
// <data dir>/Replays/daily-<YYYY-MM-DD>.replay: the best visit of that day's course.
std::string dailyReplayPath(const std::string& date);
// Deletes every stage's best replay: after a reset of the record they are stale, and kept
// they would bring the old best runs back as the ghost and in the attract mode. The last
// replays stay: nothing plays them by itself.
void removeBestReplays();

}  // namespace game
