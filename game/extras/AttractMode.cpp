// The menu's idle timer and the self-playing stage behind the caption.
#include "game/extras/AttractMode.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Controls.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/platform/Storage.h"
#include "game/extras/Autopilot.h"
#include "game/extras/BestRunGhost.h"
#include "game/save/DataManager.h"
#include "game/run/GameManager.h"
#include "game/extras/ReplayRecorder.h"
#include "game/save/SaveFile.h"
#include "game/extras/RunStats.h"
#include "game/extras/SettingsStore.h"
#include "game/run/Stages.h"

namespace game {

namespace {
constexpr int kCaptionCanvasOrder = 90;  // over the HUD and its panels
}  // namespace

AttractMode::AttractMode() = default;
AttractMode::~AttractMode() = default;

void AttractMode::onCreate() {
    if (!keepAsSingleInstance(instance && instance.get() != this)) return;
    instance = this;
    inputSeen_ = engine().controls().inputCount();
}

void AttractMode::onEnable() {
    if (instance.get() != this) return;
    eng::Ref<AttractMode> self = this;
    engine().addSceneLoadedListener(this, [self](int index, const std::string&) {
        if (self) self->OnSceneLoaded(index);
    });
}

void AttractMode::onDisable() { engine().removeSceneLoadedListeners(this); }

void AttractMode::OnSceneLoaded(int sceneIndex) {
    idle_ = 0.0f;
    if (!running_) {
        if (restorePending_) Restore();  // the show's stage is gone with this load
        return;
    }
    if (sceneIndex != show_.stage) {
        // The show's stage was left some other way (its menu button): the show is over.
        End();
        return;
    }
    inStage_ = true;
    startFrame_ = engine().nextFrameIndex();
    next_ = 0;
    gameOversAtStart_ = GameManager::gameOverCount;
    sinceGameOver_ = -1.0f;
    shownFor_ = 0.0f;
    BuildCaption();
}

void AttractMode::BuildCaption() {
    eng::Engine& e = engine();
    eng::GameObject& canvas = e.createObject("AttractCaption");
    canvas.addComponent<eng::Canvas>().sortOrder = kCaptionCanvasOrder;
    auto& cr = canvas.addComponent<eng::UiRect>();
    cr.anchorMin = {0, 0};
    cr.anchorMax = {1, 1};
    cr.size = {0, 0};
    // A touch anywhere ends the show: nothing under the caption may take it meanwhile.
    auto& cover = canvas.addComponent<eng::UiImage>();
    cover.color = {0, 0, 0, 0};
    cover.blocksTouches = true;
    eng::GameObject& band = e.createObject("Band", &canvas);
    auto& br = band.addComponent<eng::UiRect>();
    br.anchorMin = br.anchorMax = {0.5f, 0.5f};
    br.size = {1100, 170};
    br.anchoredPosition = {0, 40};
    auto& bi = band.addComponent<eng::UiImage>();
    bi.color = {0.03f, 0.04f, 0.09f, 0.72f};
    bi.shape.kind = eng::ShapeKind::RoundedRect;
    bi.shape.cornerRadius = 0.3f;
    eng::GameObject& text = e.createObject("Text", &band);
    auto& tr = text.addComponent<eng::UiRect>();
    tr.anchorMin = {0, 0};
    tr.anchorMax = {1, 1};
    tr.size = {0, 0};
    auto& label = text.addComponent<eng::UiLabel>();
    label.setText(kCaptionText);
    label.fontSize = 96.0f;
    label.bold = true;
    caption_ = &label;
}

void AttractMode::Begin() {
    if (running_) return;
    Replay best;
    bool found = false;
    for (int stage = kFirstStage; stage <= kRandomStage; ++stage) {
        Replay r;
        std::string error;
        const std::string path = bestReplayPath(stage);
        if (!eng::Storage::exists(path) || !loadReplay(path, r, error) || r.version != gameVersion()) continue;
        if (!found || r.score > best.score) {
            best = std::move(r);
            found = true;
        }
    }
    idle_ = 0.0f;
    pilot_.reset();
    if (found) {
        show_ = std::move(best);
    } else {
        // No replay yet: the built-in player shows the first stage.
        show_ = Replay{};
        show_.stage = 1;
        show_.rngState = eng::Random::state();
        pilot_ = std::make_unique<Autopilot>();
    }
    running_ = true;
    inStage_ = false;
    inputSeen_ = engine().controls().inputCount();
    // Nothing the show does may reach a file; the record in memory goes back afterwards.
    if (DataManager* dm = DataManager::instance.get()) {
        kept_ = dm->saveData;
        // The replay plays as it was recorded: from the record it started with (the
        // figures it could use, its colours), not the player's.
        if (!pilot_) {
            dm->saveData = SaveData{};
            if (!show_.save.empty()) SaveFile::read(show_.save, dm->saveData);
        }
    }
    DataManager::savingSuspended = true;
    SettingsStore::writesSuspended = true;
    RunStats::writesSuspended = true;
    ReplayRecorder::enabled = false;
    if (ReplayRecorder* rec = ReplayRecorder::instance.get()) rec->Discard();
    BestRunGhost::suppressed = true;
    eng::Random::setState(show_.rngState);
    engine().setTimeScale(1.0f);  // as a stage is entered from the menu
    engine().loadScene(show_.stage);
}

void AttractMode::End() {
    if (!running_) return;
    running_ = false;
    inStage_ = false;
    caption_.reset();
    pilot_.reset();
    idle_ = 0.0f;
    inputSeen_ = engine().controls().inputCount();
    engine().setTimeScale(1.0f);  // the show may have ended at its game over
    restorePending_ = true;
    if (engine().activeSceneIndex() == kMenuScene) {
        Restore();
        return;
    }
    // The show's stage lives to the end of this frame, and its game over may come in it
    // (the replay's last frame is its game over): until the menu has replaced it, what the
    // stage does must still reach no file, nor the player's record.
    engine().loadScene(kMenuScene);
}

void AttractMode::Restore() {
    restorePending_ = false;
    if (DataManager* dm = DataManager::instance.get()) dm->saveData = kept_;
    DataManager::savingSuspended = false;
    SettingsStore::writesSuspended = false;
    RunStats::writesSuspended = false;
    SettingsStore::current().reload();  // drops whatever the show changed in memory
    ReplayRecorder::enabled = true;
    BestRunGhost::suppressed = false;
}

void AttractMode::beforeFrame(eng::Engine& engine) {
    AttractMode* a = instance.get();
    if (!a || !a->running_ || !a->inStage_) return;
    if (a->pilot_) {
        a->pilot_->beforeFrame(engine);
        return;
    }
    const uint64_t f = engine.frameCount() - a->startFrame_;
    const std::vector<ReplayPress>& presses = a->show_.presses;
    while (a->next_ < presses.size() && presses[a->next_].frame < f) ++a->next_;
    while (a->next_ < presses.size() && presses[a->next_].frame == f) engine.controls().press(presses[a->next_++].control);
}

void AttractMode::onFrame() {
    const uint64_t inputs = engine().controls().inputCount();
    const bool touched = inputs != inputSeen_;
    inputSeen_ = inputs;
    if (running_) {
        if (touched) {
            End();  // any input: back to the menu at once
            return;
        }
        if (!inStage_) return;
        const float dt = engine().unscaledDeltaTime();
        if (eng::UiLabel* l = caption_.get()) {
            pulse_ += dt;
            l->setColor({1.0f, 0.95f, 0.75f, 0.65f + 0.35f * std::cos(pulse_ * 3.0f)});
        }
        if (GameManager::gameOverCount != gameOversAtStart_ && sinceGameOver_ < 0.0f) sinceGameOver_ = 0.0f;
        if (sinceGameOver_ >= 0.0f) sinceGameOver_ += dt;
        shownFor_ += dt;
        const uint64_t f = engine().frameCount() + 1 - startFrame_;
        const bool over = pilot_ ? shownFor_ >= autopilotSeconds : f >= show_.frames;
        if (over || sinceGameOver_ >= afterGameOver) End();
        return;
    }
    if (engine().activeSceneIndex() != kMenuScene || touched) {
        idle_ = 0.0f;
        return;
    }
    idle_ += engine().unscaledDeltaTime();
    if (idle_ >= idleSeconds) Begin();
}

void AttractMode::dumpState(nlohmann::ordered_json& root) const {
    auto& o = root["AttractMode"];
    o["running"] = running_;
    o["stage"] = running_ ? show_.stage : 0;
    o["autopilot"] = static_cast<bool>(pilot_);
    o["idle"] = idle_;
}

}  // namespace game
