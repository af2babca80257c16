// The run's feedback in a real stage: hazard captions the first time only, the level-up
// line, the hit flash, the smash popup over the figure, and the gauge hint once a run.
#include "LookFixture.h"

#include "engine/core/Controls.h"
#include "engine/physics/Physics.h"
#include "game/run/GameManager.h"
#include "game/run/LevelSystem.h"
#include "game/obstacles/ObstacleManager.h"
#include "game/player/PlayerController.h"
#include "game/extras/RunFeedback.h"
#include "game/extras/SettingsStore.h"

using namespace look_test;

namespace {

struct LiveRun : Scene {
    explicit LiveRun(int stage) : Scene(stage) {
        step(70);  // the circle has dropped in and landed
        if (auto* spawner = e.findComponent<game::ObstacleManager>()) spawner->setEnabled(false);
    }
    game::GameManager& gm() { return *game::GameManager::instance; }
    game::LevelSystem& levels() { return *e.findComponent<game::LevelSystem>(); }
    game::PlayerController& circle() {
        for (game::PlayerController* p : e.findComponents<game::PlayerController>())
            if (p->modelIndex == 0) return *p;
        return *e.findComponents<game::PlayerController>().front();
    }
    // The caption on show, or "" when none is.
    std::string caption() {
        auto* fb = e.findComponent<game::RunFeedback>();
        eng::GameObject* box = fb ? fb->captionBox.get() : nullptr;
        return box && box->activeInHierarchy() && fb->caption ? fb->caption->text() : "";
    }
    bool shown(const char* name) {
        eng::GameObject* o = e.find(name);
        return o && o->activeInHierarchy();
    }
    // An obstacle part where the figure stands.
    void touchObstacle() {
        eng::GameObject& part = e.createObject("TestPart");
        part.tag = "Obstacle";
        part.setPosition(circle().gameObject().position());
        auto& box = part.addComponent<eng::BoxCollider2D>();
        box.size = {1.0f, 1.0f};
        box.isTrigger = true;
        step(2);
        e.destroy(&part);
        step(1);
    }
};

}  // namespace

TEST(RunFeedback, GravityAndDarknessAnnounceThemselvesTheFirstTimeOnly) {
    LiveRun r(3);
    auto* fb = r.e.findComponent<game::RunFeedback>();
    ASSERT_NE(fb, nullptr);
    EXPECT_EQ(r.caption(), "");
    struct Case {
        bool game::GameManager::*flag;
        const std::string* text;
    } cases[] = {{&game::GameManager::isgrEvent, &fb->gravityText}, {&game::GameManager::isvsEvent, &fb->darknessText}};
    for (const Case& c : cases) {
        r.gm().*c.flag = true;
        r.step(1);
        EXPECT_EQ(r.caption(), *c.text);
        r.gm().*c.flag = false;
        r.step(static_cast<int>(fb->captionSeconds * 60) + 2);
        EXPECT_EQ(r.caption(), "") << "the caption goes after its time";
        r.gm().*c.flag = true;
        r.step(1);
        EXPECT_EQ(r.caption(), "") << "the second time the hazard says nothing";
        r.gm().*c.flag = false;
        r.step(1);
    }
}

TEST(RunFeedback, LevelUpsSayTheLevelAndWhetherTheWorldSpeedsUp) {
    LiveRun r(1);
    const std::string dash = "\u2014";
    // The real level timer: 40 s of live play, shortened here by starting near its end.
    r.levels().nowScore = 39.9f;
    r.step(10);
    EXPECT_EQ(r.levels().level, 2);
    EXPECT_EQ(r.caption(), "Level 2 " + dash + " faster");
    r.step(200);  // the fade
    r.levels().LevelUp();
    r.step(1);
    EXPECT_EQ(r.caption(), "Level 3 " + dash + " faster");
    r.step(200);
    r.levels().LevelUp();  // a fixed stage's fourth level brings no speed
    r.step(1);
    EXPECT_EQ(r.caption(), "Level 4");
}

TEST(RunFeedback, AHitFlashesTheFigureAndASmashShowsItsPointsAboveIt) {
    LiveRun r(1);
    auto* flash = r.e.find("HitFlash")->getComponent<eng::SpriteRenderer>();
    EXPECT_EQ(flash->color.a, 0.0f);
    r.touchObstacle();
    EXPECT_EQ(r.gm().hp, 2);
    EXPECT_GT(flash->color.a, 0.3f);
    eng::Vec3 at = flash->gameObject().position(), figure = r.circle().gameObject().position();
    EXPECT_NEAR(at.x, figure.x, 0.6f);
    r.step(30);
    EXPECT_EQ(flash->color.a, 0.0f) << "a brief flash";

    r.step(60);  // past the blink
    EXPECT_FALSE(r.shown("SmashPopup"));
    const float score = r.gm().gameScore;
    r.circle().isDash = true;  // as during a dash
    r.touchObstacle();
    r.circle().isDash = false;
    EXPECT_GE(r.gm().gameScore - score, 30.0f);
    ASSERT_TRUE(r.shown("SmashPopup"));
    auto* popup = r.e.find("SmashPopup")->getComponent<eng::UiLabel>();
    EXPECT_EQ(popup->text(), "+30");
    // Above the figure on the canvas: left of centre (the figure runs at x -3) and in the
    // lower half of the screen, where the figure is.
    eng::Vec2 p = popup->gameObject().getComponent<eng::UiRect>()->canvasPosition();
    eng::Rect canvas = eng::UiRect::parentRectOf(popup->gameObject());
    EXPECT_LT(p.x, canvas.w * 0.5f);
    EXPECT_GT(p.x, canvas.w * 0.1f);
    EXPECT_LT(p.y, canvas.h * 0.6f);
    r.step(60);
    EXPECT_FALSE(r.shown("SmashPopup"));
    EXPECT_EQ(r.gm().hp, 2) << "a smash costs no heart";

    // With less flashing asked for, a hit leaves the figure's own blink alone.
    game::SettingsStore::current().edit([](game::GameSettings& s) { s.reducedFlashing = true; });
    r.touchObstacle();
    EXPECT_EQ(r.gm().hp, 1);
    EXPECT_EQ(flash->color.a, 0.0f);
}

TEST(RunFeedback, TheFirstSpentGaugeOfARunSaysJumpsRefillIt) {
    LiveRun r(1);
    EXPECT_TRUE(r.shown("DashGaugeName"));
    EXPECT_FALSE(r.shown("DashGaugeHint"));
    ASSERT_TRUE(r.e.controls().press("dash"));
    r.step(1);
    EXPECT_TRUE(r.shown("DashGaugeHint"));
    r.step(4 * 60);
    EXPECT_FALSE(r.shown("DashGaugeHint"));
    // Refilled by jumps and spent again: the hint has said its piece.
    r.circle().dashCount = r.circle().maxdashCount;
    r.step(30);
    r.e.controls().press("dash");
    r.step(1);
    EXPECT_LT(r.circle().dashCount, r.circle().maxdashCount);
    EXPECT_FALSE(r.shown("DashGaugeHint"));
}
