// Shape selection (start sequence, cooldown, refusals, locked shapes) and the trail pool.
#include "PlayerFixture.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/Ui.h"
#include "game/look/DrawColor.h"

using namespace player_test;

using Switching = PlayerStage;

TEST_F(Switching, StartSequenceHidesAllThenDropsTheCircleIn) {
    load();
    step();
    // The waits stop on either side of each mark: this one just short of 0.5 s, the next two at
    // about 0.55 s and 0.85 s.
    seconds(0.45f);
    EXPECT_TRUE(circle->gameObject().activeSelf());
    seconds(0.1f);  // past 0.5 s
    EXPECT_FALSE(circle->gameObject().activeSelf() || triangle->gameObject().activeSelf() ||
                 square->gameObject().activeSelf());
    EXPECT_FALSE(gm->shapes2[0]->gameObject().activeSelf());
    seconds(0.3f);  // past 0.8 s
    EXPECT_TRUE(circle->gameObject().activeSelf());
    EXPECT_FALSE(triangle->gameObject().activeSelf() || square->gameObject().activeSelf());
    EXPECT_TRUE(gm->shapes2[0]->gameObject().activeSelf());
    EXPECT_FALSE(e.find("LoadingUi")->activeSelf());
    EXPECT_NEAR(circle->gameObject().position().x, -3.0f, 1e-4f);
    EXPECT_GT(circle->gameObject().position().y, 4.0f);
}

TEST_F(Switching, SwitchPlacesTheNewFigureAboveAndCountsDown) {
    loadAndLand();
    // Both values are copied before the press, because the press hides the circle and swaps the
    // buttons. The later checks compare with where things stood before it.
    eng::Vec3 old = circle->gameObject().position();
    eng::Vec2 slot = sw->buttons[1]->gameObject().getComponent<eng::UiRect>()->canvasPosition();
    ASSERT_TRUE(press("triangle"));
    EXPECT_TRUE(triangle->gameObject().activeSelf());
    EXPECT_FALSE(circle->gameObject().activeSelf());
    EXPECT_EQ(gm->modelIndex, 1);
    EXPECT_NEAR(triangle->gameObject().position().y, old.y + 1.0f, 1e-4f);
    EXPECT_EQ(triangle->gameObject().eulerAngles().z, 0.0f);
    EXPECT_FALSE(sw->buttons[1]->gameObject().activeSelf());
    EXPECT_TRUE(sw->buttons[0]->gameObject().activeSelf());
    // The circle's button takes over the very slot the triangle's button held, so the shape in
    // play is the one without a button.
    EXPECT_EQ(sw->buttons[0]->gameObject().getComponent<eng::UiRect>()->canvasPosition(), slot);
    // Labels 3, 2, 1, 0 in turn; a press meanwhile does nothing.
    std::vector<std::string> seen;
    eng::ScopedLogCapture quiet;
    // A label is stored only when it differs from the last one stored, so frames reading 3, 3, 2
    // give {"3", "2"}. A label that came back later would be stored again and fail the comparison.
    // The limit of 300 steps keeps a countdown that never ends from hanging the test.
    for (int i = 0; i < 300 && !sw->switchAllowed(); ++i) {
        const std::string& t = sw->texts[0]->text();
        if (sw->texts[0]->gameObject().activeSelf() && (seen.empty() || seen.back() != t)) seen.push_back(t);
        if (i == 60) press("square");
        step();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1", "0"}));
    EXPECT_EQ(gm->modelIndex, 1);
    EXPECT_FALSE(sw->texts[0]->gameObject().activeSelf());
    // To the square: its sprite holder sits one unit above its pivot.
    ASSERT_TRUE(press("square"));
    eng::GameObject& sq = square->gameObject();
    EXPECT_NEAR(sq.child(0)->position().y - sq.position().y, 1.0f, 1e-4f);
}

TEST_F(Switching, RefusedWhileDashingPausedDeadOrCoolingAndLockedWithoutProgress) {
    loadAndLand();
    struct Case {
        const char* what;
        // A plain function pointer is enough here, since the lambdas in the table capture nothing.
        void (*set)(game::GameManager&, bool);
    };
    const Case cases[] = {
        {"dash", [](game::GameManager& g, bool on) { g.nowDash = on; }},
        {"pause", [](game::GameManager& g, bool on) { g.isPause = on; }},
        {"dead", [](game::GameManager& g, bool on) { g.playerDie = on; }},
    };
    // Each flag is raised alone and lowered again before the next case, so a refusal can come only
    // from the flag under test. switchAllowed() staying true shows that a refused press does not
    // start the countdown.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(*gm, true);
        press("triangle");
        EXPECT_EQ(gm->modelIndex, 0);
        EXPECT_TRUE(sw->switchAllowed());
        c.set(*gm, false);
    }
    // With the flags down again the same figure can switch, which shows that the refusals left
    // nothing behind. The step goes from index 0 to 1.
    press("shape-next");
    EXPECT_EQ(gm->modelIndex, 1);
}

TEST_F(Switching, FreshSaveHidesTheTriangleAndSquareButtons) {
    loadAndLand(0);
    EXPECT_FALSE(sw->buttons[1]->gameObject().activeSelf());
    EXPECT_FALSE(sw->buttons[2]->gameObject().activeSelf());
    eng::ScopedLogCapture quiet;
    // Neither the shape's own control nor stepping to the next shape gets past the lock, so both
    // presses report false.
    EXPECT_FALSE(press("triangle"));
    EXPECT_FALSE(press("shape-next"));
    EXPECT_EQ(gm->modelIndex, 0);
}

using Trail = PlayerStage;

TEST_F(Trail, SegmentGrowsSlidesAndReturnsInTheShapeColour) {
    loadAndLand();
    ASSERT_TRUE(gm->isDraw);
    const auto& segs = pool->segments();
    ASSERT_EQ(segs.size(), 10u);
    // Borrowed from the pool, which keeps ownership of its segments.
    eng::GameObject* seg = nullptr;
    for (auto& s : segs)
        if (s->activeSelf()) seg = s.get();
    ASSERT_TRUE(seg);
    EXPECT_EQ(seg->child(0)->getComponent<eng::SpriteRenderer>()->color, gm->colors[0]);
    float before = seg->localScale().x;
    step(30);
    // Growth is measured as a difference, so the length already drawn since the landing does not
    // matter. Thirty steps are the 0.5 s in the formula: at a worldSpeed of 1 the segment would
    // gain 3.75.
    EXPECT_NEAR(seg->localScale().x - before, 7.5f * gm->worldSpeed * 0.5f, 0.2f);
    // Leaving the ground ends the segment. From then on it stops growing and slides left at 4
    // units per second times worldSpeed, which would be 2 units in thirty steps at a worldSpeed of
    // 1.
    press("jump");
    step();
    ASSERT_TRUE(seg->getComponent<game::DrawColor>()->noDraw);
    float x = seg->position().x;
    step(30);
    EXPECT_NEAR(x - seg->position().x, 4.0f * gm->worldSpeed * 0.5f, 0.1f);
    for (int i = 0; i < 300 && seg->activeSelf(); ++i) step();
    EXPECT_FALSE(seg->activeSelf());
    // The length is back at 1 once the segment is inactive, so its next use does not begin with
    // the old stretch.
    EXPECT_EQ(seg->localScale().x, 1.0f);
}

TEST_F(Trail, ElevenSegmentsOutGrowThePoolToEleven) {
    loadAndLand();
    gm->worldSpeed = 0.0f;  // nothing slides home meanwhile
    ASSERT_TRUE(gm->isDraw);  // the landing's segment is the first one out
    // The landing's segment and these ten make eleven, one more than the ten the pool starts with,
    // so the pool has to add one.
    for (int i = 0; i < 10; ++i) {
        pool->SetDraw();
        pool->MoveDraw();
    }
    EXPECT_EQ(pool->poolSize(), 11u);
    EXPECT_FALSE(gm->isDraw);
}
