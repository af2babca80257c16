// The whole game in-process, built the way the runner builds it: default key bindings, the
// real scene table, a fresh data folder, a fixed seed and the desktop's simulated ad
// network with short delays. Everything a journey does goes through the named controls,
// the same gate a finger or a key passes; state is read from the components.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/Bindings.h"
#include "content/Scenes.h"
#include "engine/core/Controls.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/ui/Ui.h"
#include "game/save/DataManager.h"
#include "game/run/GameManager.h"
#include "game/player/PlayerController.h"
#include "game/screen/RewardsAdManager.h"
#include "support/TempDataDir.h"

namespace journey {

inline constexpr float kDt = 1.0f / 60.0f;
inline constexpr uint64_t kSeed = 20240611;
inline constexpr int kSecond = 60;  // frames

// Loads in a fifth of a second, rewards after half a second: a journey waits briefly.
inline eng::SimulatedAdConfig fastAds() {
    eng::SimulatedAdConfig cfg;
    cfg.fill = eng::AdFill::Fill;
    cfg.loadDelay = 0.2f;
    cfg.adLength = 0.5f;
    return cfg;
}

inline game::SaveData saveWithProgress(int progress) {
    game::SaveData s;
    s.gameProgress = progress;
    if (progress >= 1) s.bestScore[0] = 600.0f;
    if (progress >= 2) s.bestScore[0] = 1200.0f;
    for (int i = 0; i < progress && i < 7; ++i) s.unlockeds[static_cast<size_t>(i)] = true;
    return s;
}

class Journey {
public:
    // Declaration order is teardown order reversed: the engine goes first (its scene may
    // hold an advertisement overlay of the network), the data folder last.
    test_support::TempDataDir dir{"polyrun-journey"};
    eng::SimulatedAdNetwork ads{fastAds()};
    std::unique_ptr<eng::Engine> engine;

    explicit Journey(const game::SaveData* save = nullptr, int firstScene = 0) {
        if (save) dir.writeSave(game::DataManager::serialize(*save));
        eng::Random::seed(kSeed);
        eng::AdNetwork::setCurrent(&ads);
        engine = std::make_unique<eng::Engine>();
        content::bindDefaultControls(engine->controls());
        content::registerScenes(*engine);
        engine->loadScene(firstScene);
        engine->applyPendingLoad();
        step(2);
    }
    ~Journey() {
        engine.reset();
        eng::AdNetwork::setCurrent(nullptr);
        eng::FrameQueue::shared().clear();
    }
    Journey(const Journey&) = delete;
    Journey& operator=(const Journey&) = delete;

    eng::Engine& e() { return *engine; }

    void step(int frames) {
        for (int i = 0; i < frames; ++i) engine->frame(kDt);
    }
    // Frames until `done` holds (checked after each frame); false if it never did.
    bool stepUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            engine->frame(kDt);
            if (done()) return true;
        }
        return false;
    }
    // A press as a finger makes it, then one frame for the scene to answer.
    bool press(const char* control) {
        bool ok = engine->controls().press(control);
        step(1);
        return ok;
    }
    bool available(const char* control) const { return engine->controls().available(control); }

    game::GameManager* gm() const { return game::GameManager::instance.get(); }
    game::DataManager* data() const { return game::DataManager::instance.get(); }
    game::RewardsAdManager* adService() const { return game::RewardsAdManager::instance.get(); }

    game::PlayerController* figure(int modelIndex) const {
        for (game::PlayerController* p : engine->findComponents<game::PlayerController>())
            if (p->modelIndex == modelIndex) return p;
        return nullptr;
    }
    // The figure on the field, if any.
    game::PlayerController* activeFigure() const {
        for (game::PlayerController* p : engine->findComponents<game::PlayerController>())
            if (p->gameObject().activeInHierarchy()) return p;
        return nullptr;
    }

    bool gameOverShown() const {
        game::GameManager* g = gm();
        return g && g->gameOverUi && g->gameOverUi->activeSelf();
    }
    static bool shown(const eng::Ref<eng::GameObject>& o) { return o && o->activeInHierarchy(); }

    // The start sequence: the circle drops in and lands on the floor.
    bool waitForLanding() {
        return stepUntil(
            [this] {
                game::PlayerController* c = figure(0);
                return c && c->gameObject().activeInHierarchy() && c->isGround;
            },
            8 * kSecond);
    }

    // A run ended by the hearts: down to the last one, an obstacle of the stage does the rest.
    bool loseByHearts() {
        if (!gm()) return false;
        gm()->hp = 1;
        gm()->HpCheck();
        return stepUntil([this] { return gameOverShown(); }, 90 * kSecond);
    }

    // A stage part that kills at the touch, put where the figure on the field stands.
    eng::GameObject& placeDeadlyPart() {
        eng::GameObject& part = engine->createObject("JourneySpike");
        part.tag = "Die";
        game::PlayerController* p = activeFigure();
        eng::Vec3 at = p ? p->gameObject().position() : eng::Vec3{-3.0f, -1.0f, 0.0f};
        part.setPosition(at);
        part.addComponent<eng::BoxCollider2D>().size = {1.0f, 1.0f};
        return part;
    }

    eng::GameObject* adOverlay() const { return engine->find("AdOverlay"); }
    // The countdown line of the advertisement on screen (empty without one).
    std::string adCountdown() const {
        eng::GameObject* o = adOverlay();
        if (!o) return {};
        std::vector<eng::UiLabel*> labels;
        o->getComponentsInChildren(labels);
        for (eng::UiLabel* l : labels)
            if (l->gameObject().name == "Countdown") return l->text();
        return {};
    }
};

inline void expectColor(const eng::Color& actual, const eng::Color& want, const std::string& what) {
    EXPECT_NEAR(actual.r, want.r, 1e-5f) << what;
    EXPECT_NEAR(actual.g, want.g, 1e-5f) << what;
    EXPECT_NEAR(actual.b, want.b, 1e-5f) << what;
    EXPECT_NEAR(actual.a, want.a, 1e-5f) << what;
}

}  // namespace journey
