// Each shape's dash timeline and the super dash's world-speed bookkeeping.
#include "PlayerFixture.h"

#include <vector>

using namespace player_test;

using ShapeDash = PlayerStage;

namespace {
eng::Rigidbody2D& body(game::PlayerController* p) { return *p->gameObject().getComponent<eng::Rigidbody2D>(); }
}  // namespace

TEST_F(ShapeDash, CircleVisitsItsWaypointsInOrderAndTurnsBackOnTheThird) {
    loadAndLand();
    const auto& root = content::player::kCircleRoot;
    const eng::Vec3 home = circle->gameObject().position();
    ASSERT_TRUE(press("dash"));
    // The press runs the first step; the frame of the press runs no second one.
    step();
    EXPECT_NEAR((circle->gameObject().position() - home).length(), content::player::kDashSpeed * kDt, 1e-4f);
    std::vector<int> visited;
    for (int i = 0; i < 300; ++i) {
        bool wasReturning = circle->dashReset;
        step();
        eng::Vec3 p = circle->gameObject().position();
        for (int k = 1; k <= 2; ++k)
            if (eng::reached(p, root[static_cast<size_t>(k)]) && (visited.empty() || visited.back() != k))
                visited.push_back(k);
        if (circle->dashReset && !wasReturning) {
            // The return began in the very frame point 3 was reached: its first step
            // already left from there.
            eng::Vec3 d = p - root[3];
            EXPECT_NEAR(d.length(), content::player::kDashSpeed * kDt, 1e-3f);
            EXPECT_FALSE(circle->isDash);
            visited.push_back(3);
        }
        if (!circle->dashReset && !visited.empty() && visited.back() == 3) break;
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3}));
    // Arrived home: on the floor, blinking for 0.8 s, no trail segment started by the circle.
    EXPECT_EQ(circle->gameObject().position().x, root[0].x);
    EXPECT_TRUE(circle->isGround);
    EXPECT_TRUE(circle->isInvincible);
    EXPECT_FALSE(gm->nowDash);
    EXPECT_FALSE(gm->isDraw);
    EXPECT_FLOAT_EQ(body(circle).gravityScale(), content::player::kOriginRigid);
    seconds(0.75f);
    EXPECT_TRUE(circle->isInvincible);
    seconds(0.1f);
    EXPECT_FALSE(circle->isInvincible);
}

TEST_F(ShapeDash, CircleStartingRightOfTheFirstPointHeadsForTheSecond) {
    loadAndLand();
    const auto& root = content::player::kCircleRoot;
    eng::Vec3 start{root[1].x + 0.5f, 1.0f, 0.0f};
    circle->gameObject().setPosition(start);
    ASSERT_TRUE(press("dash"));
    eng::Vec3 p = circle->gameObject().position();
    eng::Vec3 toSecond = root[2] - start;
    eng::Vec3 moved = p - start;
    EXPECT_NEAR(moved.x * toSecond.y - moved.y * toSecond.x, 0.0f, 1e-3f);  // along the line to point 2
    EXPECT_GT(moved.x, 0.0f);
}

TEST_F(ShapeDash, TriangleHoversOneSecondOnItsPointThenReturnsAndStartsATrail) {
    loadAndLand();
    press("triangle");
    seconds(4.2f);  // cooldown over, triangle landed
    for (int i = 0; i < 240 && !triangle->isGround; ++i) step();
    ASSERT_TRUE(triangle->gameObject().activeInHierarchy());
    triangle->dashCount = triangle->maxdashCount;
    ASSERT_TRUE(press("dash"));
    const eng::Vec3 top = content::player::kTriangleRoot[1];
    int arrive = -1, leave = -1;
    for (int i = 0; i < 300 && leave < 0; ++i) {
        step();
        bool at = eng::reached(triangle->gameObject().position(), top);
        if (at && arrive < 0) {
            arrive = i;
            EXPECT_FALSE(triangle->gameObject().getComponent<eng::ParticleEffect>()->isPlaying());
        }
        if (arrive >= 0 && !at) leave = i;
    }
    ASSERT_GE(arrive, 0);
    EXPECT_NEAR((leave - arrive) * kDt, 1.0f, 2.5f * kDt);
    for (int i = 0; i < 300 && triangle->dashReset; ++i) step();
    EXPECT_TRUE(gm->isDraw);  // the arrival started a trail segment
    EXPECT_TRUE(triangle->isInvincible);
}

TEST_F(ShapeDash, SquareDropsFliesFallsAndComesBackAtNormalScale) {
    loadAndLand();
    press("square");
    seconds(4.2f);
    for (int i = 0; i < 240 && !square->isGround; ++i) step();
    ASSERT_TRUE(square->gameObject().activeInHierarchy());
    square->gameObject().setPosition({-3.0f, 2.0f, 0.0f});  // in the air so the drop shows
    square->dashCount = square->maxdashCount;
    ASSERT_TRUE(press("dash"));
    EXPECT_FLOAT_EQ(body(square).gravityScale(), 2.0f);
    const float x0 = square->gameObject().position().x;
    seconds(0.15f);
    EXPECT_EQ(square->gameObject().position().x, x0);  // still dropping, not flying
    EXPECT_LT(square->gameObject().position().y, 2.0f);
    const eng::Vec3 point = content::player::kSquareRoot[1];
    ASSERT_GE(stepUntilAt(*square, point), 0);
    seconds(0.5f);
    EXPECT_LT(square->gameObject().position().y, point.y - 1.0f);  // falling under gravity 2
    EXPECT_TRUE(square->isDash);
    seconds(0.55f);
    EXPECT_TRUE(square->dashReset);
    EXPECT_FLOAT_EQ(body(square).gravityScale(), content::player::kOriginRigid);
    for (int i = 0; i < 300 && square->dashReset; ++i) step();
    EXPECT_EQ(square->gameObject().localScale(), (eng::Vec3{1.5f, 1.5f, 1.5f}));
    EXPECT_TRUE(gm->isDraw);
}

// The after-images are copies of the figure as it is drawn: turned as the figure is turned
// (the triangle tilts into its climb), and where its look is (the square's sits on its
// holder, a unit above the square's pivot).
TEST_F(ShapeDash, AfterImagesAreLeftWhereAndAsTheFigureIsDrawn) {
    loadAndLand();
    auto switchAndDash = [this](const char* control, game::PlayerController* figure) {
        seconds(4.2f);  // any earlier switch's cooldown
        ASSERT_TRUE(press(control));
        for (int i = 0; i < 240 && !figure->isGround; ++i) step();
        seconds(0.3f);  // the after-images of the landing have faded
        figure->dashCount = figure->maxdashCount;
        ASSERT_TRUE(press("dash"));
    };

    switchAndDash("triangle", triangle);
    seconds(0.35f);  // in flight, the dash clip's tilt settled
    ASSERT_TRUE(triangle->isDash);
    const float tilt = triangle->gameObject().worldRotationZ();
    ASSERT_NE(tilt, 0.0f);
    int recent = 0;
    for (const eng::Particle& p : triangle->gameObject().getComponent<eng::ParticleEffect>()->particles()) {
        if (!p.alive || p.age >= 0.1f) continue;
        EXPECT_FLOAT_EQ(p.rotation, tilt);
        ++recent;
    }
    EXPECT_GT(recent, 0);

    switchAndDash("square", square);
    seconds(0.1f);  // the drop before the flight: hardly moving yet
    eng::GameObject* look = square->gameObject().child(0);
    ASSERT_TRUE(look);
    auto* ghost = look->getComponent<eng::ParticleEffect>();
    ASSERT_TRUE(ghost);
    int alive = 0;
    for (const eng::Particle& p : ghost->particles()) {
        if (!p.alive) continue;
        EXPECT_LT((p.position - look->position()).length(), 0.25f);
        ++alive;
    }
    EXPECT_GT(alive, 0);
}

TEST_F(ShapeDash, ReturnUnderTheGravityEventUsesDoubleGravity) {
    loadAndLand();
    ASSERT_TRUE(press("dash"));
    gm->isgrEvent = true;
    gm->gravityEvent.raise();
    EXPECT_FLOAT_EQ(body(circle).gravityScale(), 0.0f);  // left alone during the dash
    for (int i = 0; i < 300 && !circle->dashReset; ++i) step();
    EXPECT_FLOAT_EQ(body(circle).gravityScale(), 2.0f * content::player::kOriginRigid);
}

// ---- super dash ----------------------------------------------------------------------------

using SuperDash = PlayerStage;

TEST_F(SuperDash, AddsThreeWorldSpeedUntilThreeSecondsAfterReachingTheTarget) {
    loadAndLand();
    gm->LevelSpeedUp();
    gm->LevelSpeedUp();  // running at 2.0
    touch("SDashItem", true);
    step();
    EXPECT_FLOAT_EQ(gm->worldSpeed, 5.0f);
    EXPECT_TRUE(circle->isSDash && circle->isDash && circle->isInvincible && gm->nowDash);
    const eng::Vec3 target = content::player::kCircleRoot.back();
    ASSERT_GE(stepUntilAt(*circle, target), 0);
    // A second item during the hold: one share taken back, one added, a fresh 3 s hold.
    seconds(2.0f);
    eng::GameObject& second = touch("SDashItem", true);
    eng::Ref<eng::GameObject> secondRef = &second;
    step();
    EXPECT_FALSE(secondRef);  // taken
    EXPECT_FLOAT_EQ(gm->worldSpeed, 5.0f);
    seconds(2.9f);
    EXPECT_FLOAT_EQ(gm->worldSpeed, 5.0f);
    EXPECT_TRUE(circle->isSDash);
    seconds(0.2f);
    EXPECT_FLOAT_EQ(gm->worldSpeed, 2.0f);
    EXPECT_FALSE(circle->isSDash);
    EXPECT_TRUE(circle->dashReset);
    for (int i = 0; i < 300 && circle->dashReset; ++i) step();
    EXPECT_FALSE(gm->nowDash);
    EXPECT_FLOAT_EQ(gm->worldSpeed, 2.0f);
}

TEST_F(SuperDash, TakesOverADashAndIsRefusedInAHoleOrDead) {
    loadAndLand();
    ASSERT_TRUE(press("dash"));
    step(3);
    touch("SDashItem", true);
    step();
    EXPECT_TRUE(circle->isSDash);
    EXPECT_FLOAT_EQ(gm->worldSpeed, 4.0f);
    // The replaced dash does not return on its own: only the super dash's return follows.
    for (int i = 0; i < 120; ++i) {
        step();
        ASSERT_FALSE(circle->dashReset) << "frame " << i;
    }

    struct Case {
        const char* what;
        bool hole;
        bool dead;
    };
    for (Case c : {Case{"hole", true, false}, Case{"dead", false, true}}) {
        SCOPED_TRACE(c.what);
        circle->isHole = c.hole;
        circle->isDie = c.dead;
        float ws = gm->worldSpeed;
        eng::Ref<eng::GameObject> item = &touch("SDashItem", true);
        step();
        EXPECT_TRUE(item);  // left where it is
        EXPECT_FLOAT_EQ(gm->worldSpeed, ws);
        e.destroy(item.get());
        step();
        circle->isHole = circle->isDie = false;
    }
}

// After the return arrives, a sliver of sideways speed left on the body must not keep the
// figure pinned to its home point: the next jump has to leave the ground.
TEST_F(ShapeDash, ReturnEndsAtArrivalEvenIfTheBodyDriftsRightOfHome) {
    loadAndLand();
    press("dash");
    bool returning = false;
    for (int i = 0; i < 600; ++i) {
        step();
        if (circle->dashReset) returning = true;
        if (returning && !circle->dashReset) break;
    }
    ASSERT_TRUE(returning);
    ASSERT_FALSE(circle->dashReset);
    eng::Vec2 v = body(circle).velocity();
    body(circle).setVelocity({0.08f, v.y});  // the drift a contact can leave behind
    step(2);
    const float y = circle->gameObject().position().y;
    ASSERT_TRUE(circle->isGround);
    press("jump");
    step(12);
    EXPECT_GT(circle->gameObject().position().y, y + 0.5f) << "the figure stays pinned at its home point";
}

// The dash and super dash clips squash and stretch the figure; whatever frame they are cut
// at, the figure (and so its collider) is back at its normal size once it is home, and stays
// so through the blink and the run that follow.
TEST_F(ShapeDash, EveryFigureIsBackToItsNormalScaleWhenItsDashOrSuperDashEnds) {
    loadAndLand();
    const eng::Vec3 normal{content::player::kFigureScale, content::player::kFigureScale, content::player::kFigureScale};
    struct Case {
        const char* shape;  // the control that brings it on the field ("" for the circle)
        bool superDash;
    };
    const Case cases[] = {{"", false}, {"", true}, {"triangle", true}, {"square", false}, {"square", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape[0] ? c.shape : "circle") + (c.superDash ? " super dash" : " dash"));
        if (c.shape[0] && active()->gameObject().name.find(c.shape[0] == 't' ? "Triangle" : "Square") != 0) {
            ASSERT_TRUE(press(c.shape));
            seconds(4.2f);
        }
        game::PlayerController* pc = active();
        for (int i = 0; i < 240 && !pc->isGround; ++i) step();
        ASSERT_TRUE(pc->isGround);
        if (c.superDash) {
            touch("SDashItem", true);
        } else {
            pc->dashCount = pc->maxdashCount;
            ASSERT_TRUE(press("dash"));
        }
        step();
        ASSERT_TRUE(pc->isDash);
        for (int i = 0; i < 600 && (pc->isDash || pc->dashReset); ++i) step();
        ASSERT_FALSE(pc->isDash || pc->dashReset);
        for (int i = 0; i < 60; ++i) {
            ASSERT_EQ(pc->gameObject().localScale(), normal) << "frame " << i << " after the arrival";
            step();
        }
    }
}

// Arriving home, every figure stands on the floor at once and has exactly one jump: a press
// on the arrival frame, or a few frames later, jumps as high as any jump, and a second press
// in the next frame adds nothing. (The triangle used to arrive still tilted by its dash clip,
// its corner in the floor; the floor threw it up, so presses were refused for some frames
// and a press on the arrival frame could stack with one in the next.)
TEST_F(ShapeDash, ArrivalLeavesEveryFigureStandingWithOneJump) {
    loadAndLand();
    for (const char* shape : {"circle", "triangle", "square"}) {
        SCOPED_TRACE(shape);
        if (shape[0] != 'c') {
            ASSERT_TRUE(press(shape));
            seconds(4.2f);
        }
        game::PlayerController* pc = active();
        auto apexOfJump = [&](int delay) {
            float base = pc->gameObject().position().y;
            step(delay);
            press("jump");
            step();
            press("jump");  // the next frame's press must find the figure in the air
            float apex = base;
            for (int i = 0; i < 90; ++i) {
                step();
                apex = std::max(apex, pc->gameObject().position().y);
            }
            for (int i = 0; i < 240 && !pc->isGround; ++i) step();
            step(10);
            return apex - base;
        };
        for (int i = 0; i < 240 && !pc->isGround; ++i) step();
        step(10);
        const float single = apexOfJump(0);
        ASSERT_GT(single, 2.0f);
        for (int delay : {0, 3}) {
            SCOPED_TRACE(delay);
            pc->dashCount = pc->maxdashCount;
            ASSERT_TRUE(press("dash"));
            for (int i = 0; i < 600 && (pc->isDash || pc->dashReset); ++i) step();
            ASSERT_FALSE(pc->isDash || pc->dashReset);
            const float home = pc->dashRoot[0].y;
            if (delay > 0) {
                for (int i = 0; i < 8; ++i) {
                    step();
                    EXPECT_TRUE(pc->isGround) << "frame " << i << " after arrival";
                    EXPECT_NEAR(pc->gameObject().position().y, home, 0.02f) << "frame " << i << " after arrival";
                }
            }
            EXPECT_NEAR(apexOfJump(0), single, 0.05f);
        }
    }
}

TEST_F(ShapeDash, SquareDashedFromAJumpStillEndsAndComesHome) {
    // Pulled down between its steps, a square that dashed from high in a jump came level
    // with its waypoint's x below the point itself, took no further step and never counted
    // as arrived: it lay on the floor right of home with its dash flag set, for good.
    loadAndLand(1);
    ASSERT_TRUE(press("square"));
    for (int i = 0; i < 240 && !square->isGround; ++i) step();
    seconds(4.5f);
    for (int delay : {2, 6, 10, 14, 18, 22, 26, 30}) {
        SCOPED_TRACE(delay);
        ASSERT_TRUE(square->isGround);
        square->dashCount = square->maxdashCount;
        press("jump");
        step(delay);
        ASSERT_TRUE(press("dash"));
        bool home = false;
        for (int i = 0; i < 6 * 60 && !home; ++i) {
            step();
            home = !square->isDash && !square->dashReset && square->isGround;
        }
        EXPECT_TRUE(home) << "still dashing at " << square->gameObject().position().x << ", "
                          << square->gameObject().position().y;
        if (!home) return;
        seconds(1.0f);  // the blink after the arrival
    }
}

// A super dash taken while frozen stops the freeze's sequence, the only thing that would
// ever thaw the figure; the freeze must not outlive it, or after the return the figure can
// neither jump nor dash for the rest of the run.
TEST_F(SuperDash, AFreezeItCutsShortDoesNotOutliveIt) {
    loadAndLand();
    eng::GameObject& ice = touch("Ice", true);
    step();
    e.destroy(&ice);
    ASSERT_TRUE(circle->isIce);
    touch("SDashItem", true);
    step();
    ASSERT_TRUE(circle->isSDash);
    for (int i = 0; i < 900 && (circle->isDash || circle->dashReset); ++i) step();
    ASSERT_FALSE(circle->isDash || circle->dashReset);
    seconds(3.0f);  // longer than any freeze
    EXPECT_FALSE(circle->isIce);
    ASSERT_TRUE(circle->isGround);
    const float y = circle->gameObject().position().y;
    press("jump");
    step(10);
    EXPECT_GT(circle->gameObject().position().y, y + 1.0f) << "the figure is still frozen";
}
