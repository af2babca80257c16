// The one seam between the program that runs the game (window or headless, scripted
// input, trace, state dump) and the game: the runner configures a session before the
// engine exists, begins it once the first scene has loaded, calls it around every frame
// and finishes it at the end. Everything the game keeps process-wide is set from here.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace game {
class Autopilot;
class RunInvariants;
}  // namespace game

namespace content {

struct SessionSettings {
    std::string dataDirectory;          // holds SaveData/ and Replays/
    std::vector<std::string> settings;  // NAME=VALUE overrides for this run, not saved
    std::vector<std::string> firstStart;  // NAME=VALUE values a first start takes (no settings file yet)
    bool recordReplays = true;          // off while a recorded run plays back
    bool checkRules = false;            // check the rules of a fair run every frame
    bool autopilot = false;             // the built-in player plays, continues once and retries
    bool headless = false;              // no window, no audio device
    bool unlockAll = false;             // developer: the menu opens its unlockable set
    std::string adFill = "fill";        // how the simulated ad network answers
    std::string adUnitId;               // empty: the documented test unit
    std::string shareFolder;            // where Share writes; empty: <data dir>/Shared
};

class GameSession {
public:
    GameSession();
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Before the engine is made: where the game keeps its files and how this run differs.
    void configure(const SessionSettings& settings);
    // After configure, before the first scene: the run is a practice of `stage` from
    // `level`. False, with the reason, when the stage is not open in the data folder's save
    // or the level has not been reached there.
    bool startPractice(int stage, int level, std::string& why);
    // The game's controls and scenes, on a new engine.
    void install(eng::Engine& engine);
    // Once the first scene has loaded: the rule checks and the autopilot, when asked for.
    void begin();
    void beforeFrame(eng::Engine& engine);
    void afterFrame(const eng::Engine& engine);
    // A window's first picture is shown: the sounds it did not wait for are read.
    void firstPictureShown();
    // Whether a run has ended (a game over) since begin().
    bool gameOverSinceBegin() const;
    // Quitting: the last save reaches the disk before anything else is written.
    void beforeFinish();
    // Logs what the rule checks found; true when a rule broke.
    bool reportRules() const;
    // The visit in progress becomes its stage's last replay. After the state dump, which
    // it does not change.
    void finish();

private:
    std::unique_ptr<game::RunInvariants> rules_;
    std::unique_ptr<game::Autopilot> autopilot_;
    bool checkRules_ = false;
    bool autopilotOn_ = false;
    int gameOversAtBegin_ = 0;
};

}  // namespace content
