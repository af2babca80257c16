// The run manager: start of a run, game over with its record and notices, pause, retry,
// heart icons, mute icons and the single continue after a game over.
#include "game/run/GameManager.h"

#include <climits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "game/extras/RunMode.h"
#include "game/extras/RunStats.h"
#include "game/save/DataManager.h"
#include "game/screen/RewardsAdManager.h"
#include "game/sound/SoundIcons.h"
#include "game/sound/SoundManger.h"
#include "game/run/Stages.h"

namespace game {

namespace {
void setActive(const eng::Ref<eng::GameObject>& obj, bool on) {
    if (eng::GameObject* o = obj.get()) o->setActive(on);
}

int truncatedScore(float score) {
    // Scores are shown and stored truncated toward zero; keep absurd values in range.
    if (!(score > static_cast<float>(INT_MIN))) return score != score ? 0 : INT_MIN;
    if (score >= static_cast<float>(INT_MAX)) return INT_MAX;
    return static_cast<int>(score);
}
}  // namespace

void GameManager::onCreate() {
    if (instance && instance.get() != this) {
        engine().destroy(this);  // the component alone; the stage keeps its object
        return;
    }
    instance = this;
    // Losing focus, minimising or going to the background pauses a run in progress, so
    // the player does not come back to a death.
    eng::Ref<GameManager> self = this;
    eng::Application::addListener(this, [self](eng::AppEvent e) {
        GameManager* gm = self.get();
        if (!gm || !gm->isActiveAndEnabled()) return;
        if (e != eng::AppEvent::FocusLost && e != eng::AppEvent::Minimised && e != eng::AppEvent::Background) return;
        bool running = gm->engine().timeScale() == 1.0f && !gm->playerDie && !gm->isPause;
        if (running) gm->PauseGame();
    });
}

void GameManager::onStart() {
    gameScore = 0.0f;
    continueCheck = false;
    playerDie = false;
    earthquakeActive = false;
    isgrEvent = false;
    isvsEvent = false;
    isDraw = false;
    modelIndex = 0;
    hp = 3;

    DataManager* data = DataManager::instance.get();
    if (!data) eng::Log::warn("GameManager: no save store; the run uses white shapes.");
    for (size_t i = 0; i < shapes.size(); ++i) {
        if (data) colors[i] = data->saveData.colors[i];
        if (auto* s = shapes[i].get()) s->color = colors[i];
        if (auto* s = shapes2[i].get()) s->color = colors[i];
        if (auto* b = buttonsshapes[i].get()) b->color = colors[i];
    }
    sceneIndex = engine().activeSceneIndex();
    SoundCheck();
    speed_.start(sceneIndex);
    ApplySpeed();
}

void GameManager::GameOver() {
    ++gameOverCount;
    if (continueCheck) {
        setActive(gOverButtons[0], false);
        setActive(gOverButtons[1], true);
    }
    eng::Log::info("Game Over");
    engine().setTimeScale(0.0f);
    setActive(gameOverUi, true);

    int score = truncatedScore(gameScore);
    if (eng::UiLabel* label = scoreText.get()) {
        scoreLine_ = "Score: ";
        scoreLine_ += std::to_string(score);
        label->setText(scoreLine_);
    }
    if (const RunMode& mode = RunMode::current(); mode.daily) {
        // A daily run keeps its result in the day's own record; the save file never hears
        // of it (no best score, no unlock, no notice).
        RunStats& stats = RunStats::current();
        const std::string day = mode.daily->text();
        const auto before = stats.record().daily.find(day);
        if (before == stats.record().daily.end() || gameScore >= static_cast<float>(before->second.best))
            setActive(bestImage, true);
        stats.recordDaily(day, score, /*newRun=*/!continueCheck);  // a continued run counts once
        return;
    }
    // A practice run leaves no trace: no best, no unlock, no notice, no save.
    if (!RunMode::current().keepsRecords()) return;

    DataManager* data = DataManager::instance.get();
    bool stage = isStage(sceneIndex);
    if (data && stage && gameScore >= data->saveData.bestScore[static_cast<size_t>(sceneIndex - 1)])
        setActive(bestImage, true);
    if (!data || !stage) {
        eng::Log::warn("GameManager: no save store or not a stage; the score is not recorded.");
        return;
    }
    data->SaveScore(sceneIndex, score);
    data->ProgressCheck();
    UnlockNotice();
    data->DataSave();
}

void GameManager::ShowLine(eng::UiLabel* label, int line) {
    if (!dialogTexts || line < 0 || static_cast<size_t>(line) >= dialogTexts->Texts.size()) {
        eng::Log::warn("GameManager: dialogue line " + std::to_string(line) + " is missing; no notice shown.");
        return;
    }
    if (!label) return;
    label->setText(dialogTexts->Texts[static_cast<size_t>(line)].scripts);
    label->gameObject().setActive(true);
}

void GameManager::UnlockNotice() {
    DataManager* data = DataManager::instance.get();
    if (!data) return;
    SaveData& s = data->saveData;
    int p = s.gameProgress;
    if (p < 1 || p > 7) return;
    size_t flag = static_cast<size_t>(p - 1);
    if (s.unlockeds[flag]) return;
    if (p == 2 && !s.unlockeds[0]) {
        // Progress rose from 0 to 2 in one run: both notices.
        ShowLine(noticeText.get(), 4);
        s.unlockeds[0] = true;
        ShowLine(noticeText2.get(), 5);
        s.unlockeds[1] = true;
        return;
    }
    ShowLine(noticeText.get(), p + 3);  // progress 1 -> line 4 ... progress 7 -> line 10
    s.unlockeds[flag] = true;
}

void GameManager::ReTry() {
    engine().setTimeScale(1.0f);
    engine().loadScene(engine().activeSceneName());
}

void GameManager::LoadMain() {
    engine().setTimeScale(1.0f);
    engine().loadScene(kMenuScene);
}

void GameManager::PauseGame() {
    if (isPause) return;
    setActive(pauseUi, true);
    TimeSet();
}

void GameManager::TimeSet() {
    SoundManger* sound = SoundManger::instance.get();
    if (engine().timeScale() == 1.0f) {
        isPause = true;
        engine().setTimeScale(0.0f);
        if (sound) sound->PauseSound(true);  // every sound of the run, not only the music
    } else {
        isPause = false;
        engine().setTimeScale(1.0f);
        if (sound) sound->PauseSound(false);
    }
}

void GameManager::HpCheck() {
    if (hp < 0 || hp > 3) return;
    for (int i = 0; i < 3; ++i) setActive(hpImages[static_cast<size_t>(i)], i < hp);
}

void GameManager::ColorAReset(int _alpha) {
    for (auto& s : shapes2)
        if (eng::SpriteRenderer* r = s.get()) r->gameObject().setActive(_alpha != 0);
}

void GameManager::GravityEvent() { gravityEvent.raise(); }

void GameManager::SoundCheck() { ShowSoundIcons(SoundButtons); }

void GameManager::_BgmOnOff() {
    if (SoundManger* sound = SoundManger::instance.get()) sound->BgmOnOff();
}

void GameManager::_EffectOnOff() {
    if (SoundManger* sound = SoundManger::instance.get()) sound->EffectOnOff();
}

// ---- the continue ---------------------------------------------------------------------

void GameManager::ContinueGame() {
    if (continueCheck) return;
    setActive(tempImage, true);
    eng::Log::info("Continue");
    RewardsAdManager* ads = RewardsAdManager::instance.get();
    if (!ads) {
        // Stays in Continue pending: retry, menu and the free continue still work.
        eng::Log::warn("GameManager: no rewarded ad service in this stage; the continue waits.");
        return;
    }
    eng::Ref<GameManager> self = this;
    ads->LoadRewardedAd([self] {
        if (GameManager* gm = self.get()) gm->ContinueComplete(true);
    });
}

void GameManager::NoAdsContinue() {
    if (continueCheck) return;
    setActive(tempImage, true);
    ContinueComplete(false);
}

void GameManager::ContinueComplete(bool withAdvertisement) {
    // A run has one continue. An advertisement that closes after the free continue was
    // taken (or a second completion) must not hand out another heart or a second return.
    if (continueCheck) {
        eng::Log::warn("GameManager: the continue was already used; the late completion is ignored.");
        return;
    }
    if (!directDie) {
        hp += 1;
        setActive(hpImages[0], true);
    }
    setActive(tempImage, false);
    engine().setTimeScale(1.0f);
    setActive(gameOverUi, false);
    if (SoundManger* sound = SoundManger::instance.get()) sound->GameOverSound(false);
    if (!withAdvertisement) directDie = false;
    continueCheck = true;
    playerDie = false;
    // Back to the speed of the moment of death (tempSpeed): nothing changes its causes
    // while the run is over.
    speed_.resume();
    ApplySpeed();
    continueEvent.raise();
}

void GameManager::ApplySpeed() { worldSpeed = speed_.value(); }

void GameManager::LevelSpeedUp() {
    speed_.levelUp();
    ApplySpeed();
}

void GameManager::SuperDashSpeedOn() {
    speed_.superDashBegins();
    ApplySpeed();
}

void GameManager::SuperDashSpeedOff() {
    speed_.superDashEnds();
    ApplySpeed();
}

void GameManager::StopWorld() {
    tempSpeed = worldSpeed;
    speed_.stop();
    ApplySpeed();
}

void GameManager::dumpState(nlohmann::ordered_json& root) const {
    auto& o = root["GameManager"];
    o["modelIndex"] = modelIndex;
    o["hp"] = hp;
    o["worldSpeed"] = worldSpeed;
    o["tempSpeed"] = tempSpeed;
    o["gameScore"] = gameScore;
    auto& cs = o["colors"];
    cs = nlohmann::ordered_json::array();
    for (const eng::Color& c : colors) cs.push_back({{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}});
    o["nowDash"] = nowDash;
    o["holeTrapActive"] = holeTrapActive;
    o["earthquakeActive"] = earthquakeActive;
    o["nowLevelUp"] = nowLevelUp;
    o["continueCheck"] = continueCheck;
    o["playerDie"] = playerDie;
    o["directDie"] = directDie;
    o["isPause"] = isPause;
    o["isgrEvent"] = isgrEvent;
    o["isvsEvent"] = isvsEvent;
    o["isDraw"] = isDraw;
    o["sceneIndex"] = sceneIndex;
    o["gameOverCount"] = gameOverCount;
    o["gameOverShown"] = gameOverUi && gameOverUi->activeSelf();
    // The events raised in the frame just run, not only the flags they follow.
    const uint64_t frame = engine().frameCount() - 1;
    o["eventsThisFrame"] = {{"continue", continueEvent.raisesInFrame(frame)},
                            {"gravity", gravityEvent.raisesInFrame(frame)},
                            {"vision", visionEvent.raisesInFrame(frame)}};
}

}  // namespace game
