// The level system: score accrual, the score labels, the 40-second level timer, level-up
// effects and the two fade sequences that change the stage's look.
#include "game/run/LevelSystem.h"

#include <charconv>
#include <climits>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/extras/RunMode.h"
#include "game/extras/RunStats.h"
#include "game/save/DataManager.h"
#include "game/run/GameManager.h"
#include "game/sound/SoundManger.h"
#include "game/run/Stages.h"

namespace game {

namespace {
int truncated(float v) {
    if (v >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (!(v > static_cast<float>(INT_MIN))) return 0;
    return static_cast<int>(v);
}
}  // namespace

void LevelSystem::setLabel(eng::UiLabel* label, const std::string& prefix, int value, int& shown) {
    // Labels are rebuilt only when the shown integer changes, in a reused buffer.
    if (!label || value == shown) return;
    shown = value;
    char digits[16];
    auto res = std::to_chars(digits, digits + sizeof digits, value);
    labelBuffer_.assign(prefix);
    labelBuffer_.append(digits, res.ptr);
    label->setText(labelBuffer_);
}

void LevelSystem::onStart() {
    gm = GameManager::instance;
    level = 1;
    scoreValue = 3.0f;
    temp = 40;
    labelBuffer_.reserve(32);
    if (!gm) eng::Log::warn("LevelSystem: no run manager in this stage; the level system stays idle.");
    DataManager* data = DataManager::instance.get();
    int idx = gm ? gm->sceneIndex - 1 : -1;
    if (data && idx >= 0 && idx < kStageCount) bestScore = data->saveData.bestScore[static_cast<size_t>(idx)];
    // A daily run measures itself against the day's best, not the stage's.
    if (const RunMode& mode = RunMode::current(); mode.daily) {
        const auto& days = RunStats::current().record().daily;
        const auto day = days.find(mode.daily->text());
        bestScore = day != days.end() ? static_cast<float>(day->second.best) : 0.0f;
    }
    setLabel(bestscoreTextM.get(), bscoreText, truncated(bestScore), bestShown_);
    if (eng::GameObject* b = bg.get()) bgRenderer_ = b->getComponent<eng::SpriteRenderer>();
}

void LevelSystem::onFrame() {
    GameManager* g = gm.get();
    if (!g) return;
    if (g->nowLevelUp) return;
    if (!g->playerDie) {
        float dt = engine().deltaTime();
        g->gameScore += dt * static_cast<float>(level + 1);
        nowScore += dt;
    }
    int score = truncated(g->gameScore);
    setLabel(scoreTextM.get(), scoreText, score, scoreShown_);
    if (g->gameScore > bestScore) setLabel(bestscoreTextM.get(), bscoreText, score, bestShown_);
    if (nowScore >= static_cast<float>(temp)) {
        nowScore = 0.0f;
        LevelUp();
    }
}

void LevelSystem::LevelUp() { LevelStep(true); }

void LevelSystem::SkipToLevel(int target) {
    // Each level on the way takes effect as its level-up would have made it (speed, look,
    // music, and the spawner's share through `levelup`), only without the fade. Of the looks
    // only the last is shown: a fixed stage's build painted it already (the random stage's
    // is drawn here, so it is painted here), the ones passed on the way are never painted.
    skipping_ = true;
    while (gm && level < target && level < 5) LevelStep(false);
    skipping_ = false;
    if (eng::SpriteRenderer* r = bgRenderer_.get(); r && showLook) showLook(r->material.mainTexture);
}

void LevelSystem::LevelStep(bool fade) {
    GameManager* g = gm.get();
    if (!g) return;
    // Without a fade the look changes at once, to what the fade's peak would show.
    auto changeLook = [&](FadeLook look) {
        if (fade)
            startRoutine(look == FadeLook::RandomTexture ? StageRandom() : StageUp());
        else
            FadePeak(look, look == FadeLook::RandomTexture ? eng::Random::range(0, static_cast<int>(randomTex.size())) : 0);
    };
    if (level <= 4) level += 1;
    if (g->worldSpeed < 2.5f) {
        if (level == 4) {
            if (g->sceneIndex == kRandomStage) changeLook(FadeLook::RandomTexture);
            levelup.raise();
            return;
        }
        g->LevelSpeedUp();
    }
    if (g->sceneIndex == kRandomStage) {
        if (level == 2 || level == 3)
            if (SoundManger* s = SoundManger::instance.get()) s->BgmPitchUp();
        changeLook(FadeLook::RandomTexture);
    } else if (level == 2 || level == 3) {
        changeLook(FadeLook::LevelTexture);
    }
    levelup.raise();
}

void LevelSystem::showAlpha(float alpha) {
    if (eng::SpriteRenderer* f = fadeInOut.get()) f->color.a = alpha;
}

void LevelSystem::setBackground(eng::TextureId tex) {
    eng::SpriteRenderer* r = bgRenderer_.get();
    if (!r) return;
    // Under a fade's full cover (or in a practice run's skip to its level, where nothing is
    // drawn meanwhile): the look on show goes, the next one starts painting (not in the skip:
    // only the look it ends on is shown).
    if (r->material.mainTexture != tex && dropLook) dropLook(r->material.mainTexture);
    if (prepareLook && !skipping_) prepareLook(tex);
    r->material.mainTexture = tex;
}

// The look changes of the fixed and the random stage are the same fade; only what
// happens at its peak differs.
eng::Routine LevelSystem::StageUp() { return Fade(FadeLook::LevelTexture); }
eng::Routine LevelSystem::StageRandom() { return Fade(FadeLook::RandomTexture); }

eng::TextureId LevelSystem::FadePeak(FadeLook look, int r) {
    eng::TextureId tex = 0;
    if (look == FadeLook::RandomTexture) {
        if (r >= 0 && static_cast<size_t>(r) < randomTex.size()) tex = randomTex[static_cast<size_t>(r)];
        if (tex) setBackground(tex);
    } else if (level == 3 || level == 2) {
        // The level at the peak decides, not the level the fade began with.
        tex = levelTextures[static_cast<size_t>(lookAtLevel(level))];
        setBackground(tex);
        if (SoundManger* s = SoundManger::instance.get()) s->BgmPitchUp();
    }
    return tex;
}

eng::Routine LevelSystem::Fade(FadeLook look) {
    // Alpha in 32-bit float steps of 0.1: the tenth step up passes 1, the tenth step down
    // falls below 0, so the fade is 20 waits of `delay`, 2 seconds.
    if (GameManager* g = gm.get()) g->nowLevelUp = true;
    // Whatever stops the sequence before its end (its object switched off, its sequences
    // stopped) destroys it at a wait, and with it this guard: a look changed to at the peak
    // and not yet handed over would stay blank, the cover and the level-up's hold on the
    // run would stay for good. A scene's end needs none of it: the next paints its own.
    struct Cut {
        eng::Ref<LevelSystem> self;
        eng::TextureId unshown = 0;
        bool ended = false;
        ~Cut() {
            LevelSystem* ls = self.get();
            if (!ended && ls && !ls->gameObject().isBeingDestroyed()) ls->FadeCut(unshown);
        }
    } cut{this};
    // The random look is drawn as the fade begins; it may repeat the texture on show.
    int r = look == FadeLook::RandomTexture ? eng::Random::range(0, static_cast<int>(randomTex.size())) : 0;
    float alpha = 0.0f;
    showAlpha(alpha);
    co_await delay;
    for (;;) {
        alpha += 0.1f;
        if (alpha > 1.0f) break;
        showAlpha(alpha);
        co_await delay;
    }
    const eng::TextureId shown = FadePeak(look, r);
    cut.unshown = shown;
    alpha = 1.0f;
    showAlpha(alpha);
    co_await delay;
    // The new look is painted by the time the fade lets the first of it through.
    if (shown && showLook) showLook(shown);
    cut.unshown = 0;
    for (;;) {
        alpha -= 0.1f;
        if (alpha < 0.0f) break;
        showAlpha(alpha);
        co_await delay;
    }
    cut.ended = true;
    FadeCut(0);
}

void LevelSystem::FadeCut(eng::TextureId unshown) {
    // Handed over at once (waiting for the painter if it is not done), so the view the
    // cover leaves is whole.
    if (unshown && showLook) showLook(unshown);
    showAlpha(0.0f);
    if (GameManager* g = gm.get()) g->nowLevelUp = false;
}

void LevelSystem::dumpState(nlohmann::ordered_json& root) const {
    auto& o = root["LevelSystem"];
    o["level"] = level;
    o["nowScore"] = nowScore;
    o["bestScore"] = bestScore;
    o["temp"] = temp;
    o["fadeAlpha"] = fadeInOut ? fadeInOut->color.a : 0.0f;
    o["levelUpsThisFrame"] = levelup.raisesInFrame(engine().frameCount() - 1);
}

}  // namespace game
