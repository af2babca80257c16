// The runner's seam into the game.
#include "content/GameSession.h"

#include "content/AutopilotSetup.h"
#include "content/Bindings.h"
#include "content/DevOptions.h"
#include "content/RunRulesSetup.h"
#include "content/SoundSetup.h"
#include "content/Scenes.h"
#include "engine/core/Log.h"
#include "game/extras/AttractMode.h"
#include "game/extras/Autopilot.h"
#include "game/extras/ReplayRecorder.h"
#include "engine/platform/Storage.h"
#include "game/extras/RunInvariants.h"
#include "game/extras/RunMode.h"
#include "game/extras/RunTally.h"
#include "game/extras/SettingsStore.h"
#include "game/extras/ShareOffer.h"
#include "game/run/GameManager.h"
#include "game/save/DataManager.h"
#include "game/save/SaveFile.h"

namespace content {

// Passes the runner's settings into the game and follows a session from start to finish.
// configure() has to come first: startPractice() uses the data directory it sets, and begin() the
// two switches it keeps. From then on the autopilot acts before a frame and the rule checks after
// it. At the end the saves are flushed, the rule checks give their verdict, and the tally and the
// replay are closed.
GameSession::GameSession() = default;
GameSession::~GameSession() = default;

void GameSession::configure(const SessionSettings& s) {
    DevOptions& dev = devOptions();
    dev.headless = s.headless;
    // With a window the sounds wait for firstPictureShown(); a headless session does not put them
    // off.
    dev.soundsAfterFirstPicture = !s.headless;
    dev.unlockAll = s.unlockAll;
    dev.adFill = s.adFill;
    dev.adUnitId = s.adUnitId;
    game::DataManager::setDataDirectory(s.dataDirectory);
    game::DataManager::setBackgroundSaves(true);
    game::SettingsStore::setOverrides(s.settings);
    game::SettingsStore::setFirstStartValues(s.firstStart);
    game::ReplayRecorder::adFill = s.adFill;
    game::ReplayRecorder::enabled = s.recordReplays;
    game::ShareOffer::folder = s.shareFolder;
    checkRules_ = s.checkRules;
    autopilotOn_ = s.autopilot;
}

bool GameSession::startPractice(int stage, int level, std::string& why) {
    // The save store is made with the first scene; the unlock level is read from its file.
    game::SaveData record;
    std::string text;
    const std::string path = game::DataManager::dataDirectory() + "/SaveData/save.json";
    // With no save file the record keeps its default progress, and setPractice() decides from
    // that.
    if (eng::Storage::exists(path) && eng::Storage::readWholeFile(path, text, nullptr, game::SaveFile::kMaxBytes))
        game::SaveFile::read(text, record);
    return game::RunMode::current().setPractice(stage, level, record.gameProgress, &why);
}

void GameSession::install(eng::Engine& engine) {
    bindControls(engine.controls());
    registerScenes(engine);
}

void GameSession::begin() {
    // The rule checks and the autopilot stay null unless configure() asked for them, so the frame
    // calls test them first.
    if (checkRules_) rules_ = std::make_unique<game::RunInvariants>(runRules());
    if (autopilotOn_) {
        autopilot_ = std::make_unique<game::Autopilot>(autopilotTuning());
        autopilot_->setRestarts(true);
    }
    // The counter is static and may already be above zero, so only its growth counts: 2 here and 3
    // later means a game over, 2 and still 2 does not.
    gameOversAtBegin_ = game::GameManager::gameOverCount;
}

void GameSession::beforeFrame(eng::Engine& engine) {
    if (autopilot_) autopilot_->beforeFrame(engine);
    game::AttractMode::beforeFrame(engine);
}

void GameSession::afterFrame(const eng::Engine& engine) {
    if (rules_) rules_->afterFrame(engine);
}

void GameSession::firstPictureShown() { readWaitingSounds(); }

bool GameSession::gameOverSinceBegin() const { return game::GameManager::gameOverCount > gameOversAtBegin_; }

void GameSession::beforeFinish() {
    // configure() turned background saves on, so one may still be waiting. The store is null until
    // it has been made with the first scene.
    if (game::DataManager* store = game::DataManager::instance.get()) store->flushSaves();
}

// True means that a rule was broken; a session without checks gives false and logs nothing.
bool GameSession::reportRules() const {
    if (!rules_) return false;
    // Said in the log and on stderr, so a soak run shows it whatever it keeps.
    const bool broke = rules_->totalBreaks() > 0;
    eng::Log::write(broke ? eng::LogLevel::Error : eng::LogLevel::Info, rules_->summary());
    return broke;
}

void GameSession::finish() {
    // After the dump, like the replay: a dump shows what a trace line of that frame shows.
    if (game::RunTally* tally = game::RunTally::instance.get()) tally->Flush();
    if (game::ReplayRecorder* rec = game::ReplayRecorder::instance.get()) rec->Finish();
}

}  // namespace content
