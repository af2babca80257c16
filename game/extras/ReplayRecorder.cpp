// Recording stage visits: start state, presses, score and the ghost track.
#include "game/extras/ReplayRecorder.h"

#include <cstring>

#include "engine/core/Controls.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Storage.h"
#include "engine/ui/UiPointer.h"
#include "game/player/CircleM.h"
#include "game/save/DataFolderLock.h"
#include "game/save/DataManager.h"
#include "game/run/GameManager.h"
#include "game/extras/RunMode.h"
#include "game/extras/SettingsStore.h"
#include "game/player/SquareM.h"
#include "game/player/TriangleM.h"
#include "game/run/Stages.h"

namespace game {

namespace {
constexpr size_t kGhostReserve = 8192;  // samples: about 13 minutes at one every 6 frames
constexpr size_t kPressReserve = 4096;  // a press every 40 frames for over 40 minutes
}

void ReplayRecorder::onCreate() {
    if (!keepAsSingleInstance(instance && instance.get() != this)) return;
    instance = this;
    attempt_.reserve(kGhostReserve);
    // The first scene's own load notice reaches the listener set up in onEnable.
}

void ReplayRecorder::onEnable() {
    if (instance.get() != this) return;
    eng::Ref<ReplayRecorder> self = this;
    engine().addSceneLoadedListener(this, [self](int index, const std::string&) {
        if (self) self->OnSceneLoaded(index);
    });
    engine().controls().setPressObserver([self](std::string_view control) {
        if (self) self->OnPress(control);
    });
}

void ReplayRecorder::onDisable() {
    engine().removeSceneLoadedListeners(this);
    if (instance.get() == this) engine().controls().setPressObserver(nullptr);
}

// Files are written by Finish (the runner, or leaving the stage), never while the engine is
// torn down: by then the data folder may be gone.
void ReplayRecorder::onDestroy() { Discard(); }

void ReplayRecorder::OnSceneLoaded(int sceneIndex) {
    if (recording_ && sceneIndex == rec_.stage) {
        // A retry: the same visit goes on with a new attempt.
        EndAttempt();
        BeginAttempt();
        return;
    }
    Finish();
    // A practice run is no visit to keep: it starts where no replay could, and it must not
    // become the stage's last or best.
    if (enabled && isStage(sceneIndex) && !RunMode::current().practice()) Begin(sceneIndex);
}

void ReplayRecorder::Begin(int stage) {
    rec_ = Replay{};
    rec_.presses.reserve(kPressReserve);
    rec_.version = gameVersion();
    rec_.stage = stage;
    rec_.seed = eng::Random::currentSeed();
    const RunMode& mode = RunMode::current();
    rec_.rngState = mode.stateAtLoad(engine().randomStateAtLoad());
    if (mode.kind == RunKind::Daily || mode.kind == RunKind::Challenge) {
        rec_.mode = RunMode::kindName(mode.kind);
        if (mode.daily) rec_.date = mode.daily->text();
        rec_.target = mode.target.value_or(0);
    }
    rec_.adFill = adFill;
    if (DataManager* dm = DataManager::instance.get()) {
        // A store made with this very scene that had to write a fresh file found none: the
        // playback starts from no file either, so that it writes the same way.
        bool freshFile = engine().sceneGeneration() == 1 && dm->startedWithoutFile();
        rec_.save = freshFile ? std::string() : DataManager::serialize(dm->saveData);
    }
    rec_.settings = SettingsStore::current().serializeInEffect();
    startFrame_ = engine().nextFrameIndex();
    steadyFrames_ = true;
    sawFrame_ = false;
    bestAttemptScore_ = -1;
    recording_ = true;
    BeginAttempt();
}

void ReplayRecorder::BeginAttempt() {
    attemptStart_ = engine().nextFrameIndex();
    attemptRng_ = RunMode::current().stateAtLoad(engine().randomStateAtLoad());
    attemptFirstPress_ = rec_.presses.size();
    // The first attempt starts from the visit's save (none when there was no file); a retry
    // from the record as the last game over left it.
    if (attemptStart_ == startFrame_) {
        attemptSave_ = rec_.save;
        attemptSettings_ = rec_.settings;
    } else {
        if (DataManager* dm = DataManager::instance.get()) attemptSave_ = DataManager::serialize(dm->saveData);
        attemptSettings_ = SettingsStore::current().serializeInEffect();
    }
    attemptLive_ = 0;
    attemptScore_ = 0;
    attempt_.clear();
    FindFigures();
}

void ReplayRecorder::EndAttempt() {
    if (attemptScore_ > bestAttemptScore_) {
        bestAttemptScore_ = attemptScore_;
        rec_.ghost = attempt_;
    }
}

void ReplayRecorder::FindFigures() {
    figures_ = {engine().findComponent<CircleM>(), engine().findComponent<TriangleM>(),
                engine().findComponent<SquareM>()};
}

void ReplayRecorder::OnPress(std::string_view control) {
    // A press made inside a frame comes from the game itself and happens again on playback.
    if (!recording_ || engine().inFrame()) return;
    // A tap on the open field is the stage's jump: recorded as the jump control itself.
    if (control == eng::kFieldTapControl) control = "jump";
    rec_.presses.push_back({engine().frameCount() - startFrame_, std::string(control)});
}

void ReplayRecorder::onFrame() {
    if (!recording_) return;
    float dt = engine().unscaledDeltaTime();
    if (!sawFrame_) {
        rec_.frameTime = dt;
        sawFrame_ = true;
    } else if (std::memcmp(&dt, &rec_.frameTime, sizeof dt) != 0) {
        steadyFrames_ = false;
    }
    if (GameManager* gm = GameManager::instance.get())
        attemptScore_ = std::max(attemptScore_, static_cast<int>(gm->gameScore));
    // The ghost runs on live frames: a pause or a game over holds it as it held the run.
    if (engine().timeScale() <= 0.0f) return;
    const uint64_t f = attemptLive_++;
    if (f % rec_.ghostEvery != 0) return;
    for (size_t i = 0; i < figures_.size(); ++i) {
        PlayerController* pc = figures_[i].get();
        if (!pc || !pc->gameObject().activeInHierarchy()) continue;
        eng::Vec3 p = pc->gameObject().position();
        attempt_.push_back({static_cast<uint32_t>(f), p.x, p.y, static_cast<int>(i)});
        break;
    }
}

void ReplayRecorder::Finish() {
    if (!recording_) return;
    recording_ = false;
    EndAttempt();
    rec_.frames = engine().nextFrameIndex() - startFrame_;
    rec_.score = std::max(bestAttemptScore_, 0);
    if (!steadyFrames_) {
        eng::Log::warn("Replay of stage " + std::to_string(rec_.stage) +
                       " not kept: its frames did not all take the same time.");
        return;
    }
    if (!replayLengthAllowed(rec_.frames, rec_.frameTime)) {
        eng::Log::warn("Replay of stage " + std::to_string(rec_.stage) +
                       " not kept: longer than a replay may be (a day of simulated time).");
        return;
    }
    Write();
}

Replay ReplayRecorder::attemptReplay() const {
    Replay r = rec_;
    r.rngState = attemptRng_;
    r.save = attemptSave_;
    r.settings = attemptSettings_;
    r.frames = engine().nextFrameIndex() - attemptStart_;
    r.score = attemptScore_;
    r.ghost = attempt_;
    r.presses.clear();
    const uint64_t offset = attemptStart_ - startFrame_;
    for (size_t i = attemptFirstPress_; i < rec_.presses.size(); ++i)
        r.presses.push_back({rec_.presses[i].frame - offset, rec_.presses[i].control});
    return r;
}

void ReplayRecorder::Write() {
    if (!DataFolderLock::mayWrite(DataManager::dataDirectory())) return;  // a second copy: said once
    std::string error;
    const std::string folder = replayFolder();
    if (!eng::Storage::isDirectory(folder) && !eng::Storage::createDirectories(folder, &error)) {
        eng::Log::error("Replays: " + error);
        return;
    }
    const std::string text = writeReplay(rec_);
    // A daily visit keeps the day's best in a file of its own: the random stage's last and
    // best replays (its ghost, the attract mode) are the ordinary game's.
    const bool daily = !rec_.date.empty();
    if (!daily && !eng::Storage::writeFileAtomic(lastReplayPath(rec_.stage), text, &error))
        eng::Log::error("Saving the replay failed: " + error);
    const std::string bestPath = daily ? dailyReplayPath(rec_.date) : bestReplayPath(rec_.stage);
    Replay best;
    std::string why;
    bool better = !eng::Storage::exists(bestPath) || !loadReplay(bestPath, best, why) ||
                  best.version != rec_.version || rec_.score > best.score;
    if (better && !eng::Storage::writeFileAtomic(bestPath, text, &error))
        eng::Log::error("Saving the best replay failed: " + error);
}

}  // namespace game
