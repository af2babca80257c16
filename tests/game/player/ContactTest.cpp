// Contacts by tag through real colliders, damage and status effects, the heart death
// through its animation to the game over and the save file.
#include "PlayerFixture.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"

using namespace player_test;

using Contacts = PlayerStage;

namespace {
eng::Rigidbody2D& body(game::PlayerController* p) { return *p->gameObject().getComponent<eng::Rigidbody2D>(); }
}  // namespace

TEST_F(Contacts, ObstacleHurtsOnceThenBlinksAndTwoInOneStepCostOneHeart) {
    loadAndLand();
    touch("Obstacle", true);
    touch("Obstacle", true, {0.2f, 0.0f});
    step();
    EXPECT_EQ(gm->hp, 2);
    EXPECT_TRUE(circle->isInvincible);
    EXPECT_TRUE(circle->gameObject().getComponent<eng::Animator>()->getBool("Die"));
    EXPECT_EQ(circle->gameObject().getComponent<eng::SpriteRenderer>()->color.a, 0.0f);
    seconds(0.1f);
    EXPECT_EQ(circle->gameObject().getComponent<eng::SpriteRenderer>()->color.a, 1.0f);
    // Another part within the 0.8 s does nothing.
    touch("Obstacle", true, {0.0f, 0.1f});
    step();
    EXPECT_EQ(gm->hp, 2);
    seconds(0.7f);
    EXPECT_FALSE(circle->isInvincible);
    EXPECT_FALSE(circle->gameObject().getComponent<eng::Animator>()->getBool("Die"));
}

TEST_F(Contacts, ObstacleDuringADashIsSmashedForThirtyPoints) {
    loadAndLand();
    ASSERT_TRUE(press("dash"));
    step(2);
    float score = gm->gameScore;
    eng::GameObject& part = touch("Obstacle", true);
    step();
    EXPECT_FALSE(part.activeSelf());
    EXPECT_EQ(gm->hp, 3);
    EXPECT_GE(gm->gameScore, score + 30.0f);
    EXPECT_LT(gm->gameScore, score + 31.0f);
}

TEST_F(Contacts, EachTagDoesItsOwnThing) {
    loadAndLand();
    // Bounce pad on the run: thrown up by (jumpforce + 20) / mass.
    float vy = body(circle).velocity().y;
    eng::GameObject& pad = touch("Up", true);
    step();
    e.destroy(&pad);  // a real pad moves on; this one would throw the figure again on its way down
    EXPECT_NEAR(body(circle).velocity().y - vy,
                (content::player::kJumpForce + 20.0f) / content::player::kBodyMass, 0.5f);
    step(5);
    ASSERT_FALSE(circle->isGround);
    for (int i = 0; i < 300 && !circle->isGround; ++i) step();
    step(10);

    // A hole touched on the floor does nothing.
    eng::GameObject& floorHole = touch("Hole", true);
    step();
    EXPECT_FALSE(circle->isHole);
    e.destroy(&floorHole);

    // Ice: 2.5 s without jump or dash, then running again.
    eng::GameObject& iceBlock = touch("Ice", true);
    step();
    e.destroy(&iceBlock);
    EXPECT_TRUE(circle->isIce);
    EXPECT_FALSE(gm->isDraw);
    eng::ScopedLogCapture quiet;
    press("jump");
    press("dash");
    EXPECT_FALSE(circle->isDash);
    seconds(2.45f);
    EXPECT_TRUE(circle->isIce);
    seconds(0.1f);
    EXPECT_FALSE(circle->isIce);
    EXPECT_TRUE(circle->gameObject().getComponent<eng::Animator>()->getBool("Run"));

    // Heart item at 2 hearts heals and is used up; at 3 it is used up with no change.
    gm->hp = 2;
    eng::Ref<eng::GameObject> heart = &touch("HItem", true);
    step(2);
    EXPECT_EQ(gm->hp, 3);
    EXPECT_FALSE(heart);
    touch("HItem", true);
    step(2);
    EXPECT_EQ(gm->hp, 3);

    // Vanishing object: solid, deactivated at the touch.
    eng::GameObject& trap = touch("HoleTrap", false, {0.0f, 0.2f});
    step(2);
    EXPECT_FALSE(trap.activeSelf());

    // A hole touched in the air over solid floor does not take the figure: it lands again.
    press("jump");
    step(10);
    ASSERT_FALSE(circle->isGround);
    eng::GameObject& overFloor = touch("Hole", true);
    step();
    EXPECT_FALSE(circle->isHole);
    e.destroy(&overFloor);
    for (int i = 0; i < 240 && !circle->isGround; ++i) step();
    step(10);

    // Over the open pit it drops the figure and closes the gate.
    press("jump");
    step(10);
    ASSERT_FALSE(circle->isGround);
    openPit();
    float before = body(circle).velocity().y;
    touch("Hole", true);
    step();
    EXPECT_TRUE(circle->isHole);
    EXPECT_LT(body(circle).velocity().y, before - 10.0f);
    circle->dashCount = circle->maxdashCount;
    press("dash");
    EXPECT_FALSE(circle->isDash);
}

TEST_F(Contacts, HoleTouchedMidDashStillFallsUnderNormalGravity) {
    loadAndLand();
    press("dash");
    for (int i = 0; i < 120 && circle->gameObject().position().y < 1.5f; ++i) step();
    ASSERT_TRUE(circle->isDash);
    ASSERT_GE(circle->gameObject().position().y, 1.5f);   // up in the air, over the lane
    ASSERT_EQ(body(circle).gravityScale(), 0.0f);  // the dash holds it weightless
    openPit();
    touch("Hole", true);
    step();
    ASSERT_TRUE(circle->isHole);
    EXPECT_EQ(body(circle).gravityScale(), circle->originRigid);
    float y = circle->gameObject().position().y;
    step(30);
    EXPECT_LT(circle->gameObject().position().y, y - 1.0f);  // it drops instead of hanging there
}

// A dash or super dash into the open hole trap: the hole takes the figure only once no part
// of it is over the floor, the dash ends there, and the figure falls to the pit's bottom,
// which ends the run. Taken while still over the lip, it used to land there, in the hole
// for good, still dashing: smashing everything for points, never hurt, never ending.
TEST_F(Contacts, DashIntoTheOpenHoleFallsIntoThePitAndTheRunEnds) {
    struct Case {
        const char* shape;
        bool superDash;
    };
    const Case cases[] = {{"circle", false}, {"circle", true}, {"triangle", false}, {"square", false}, {"square", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + (c.superDash ? " super dash" : " dash"));
        e.setTimeScale(1.0f);  // as the retry does after the last case's game over
        loadAndLand(3);
        if (c.shape[0] != 'c') {
            ASSERT_TRUE(press(c.shape));
            seconds(4.2f);
        }
        game::PlayerController* pc = active();
        for (int i = 0; i < 240 && !pc->isGround; ++i) step();
        openHoleTrap();
        ASSERT_TRUE(pc->isGround);
        const float levelSpeed = gm->worldSpeed;
        if (c.superDash) {
            touch("SDashItem", true);
        } else {
            pc->dashCount = pc->maxdashCount;
            ASSERT_TRUE(press("dash"));
        }
        auto* collider = pc->gameObject().getComponent<eng::Collider2D>();
        int taken = -1;
        for (int i = 0; i < 600 && !gm->playerDie; ++i) {
            step();
            if (taken < 0 && pc->isHole) {
                taken = i;
                eng::Vec2 lo, hi;
                ASSERT_TRUE(collider->worldBounds(lo, hi));
                EXPECT_GT(lo.x, content::layout::kHoleSegmentLeft) << "taken over the lip";
                EXPECT_LT(hi.x, content::layout::kHoleSegmentRight) << "taken over the far side";
                EXPECT_FALSE(pc->isDash || pc->isSDash || pc->dashReset) << "the dash goes on in the pit";
                EXPECT_FLOAT_EQ(gm->worldSpeed, levelSpeed);
            }
        }
        ASSERT_GE(taken, 0) << "never taken; x " << pc->gameObject().position().x;
        EXPECT_TRUE(gm->playerDie && gm->directDie) << "still in the hole at " << pc->gameObject().position().x << ", "
                                                    << pc->gameObject().position().y;
        EXPECT_TRUE(gm->gameOverUi->activeSelf());
        EXPECT_FLOAT_EQ(gm->tempSpeed, levelSpeed);
    }
}

// Over solid floor the hole does not take the figure: with the slot still covered, a dash
// through the hole zone comes home as any dash does.
TEST_F(Contacts, HoleOverSolidFloorLetsTheDashComeHome) {
    loadAndLand();
    openHoleTrap(true);
    ASSERT_TRUE(press("dash"));
    for (int i = 0; i < 600 && (circle->isDash || circle->dashReset); ++i) {
        step();
        ASSERT_FALSE(circle->isHole) << "frame " << i;
    }
    EXPECT_FALSE(circle->isDash || circle->dashReset);
    EXPECT_EQ(circle->gameObject().position().x, content::layout::kPlayerHomeX);
    EXPECT_TRUE(circle->isGround);
}

// The hole's segment slides home from the right while the trap is still open, and can come
// in under a figure the hole has just taken. Caught by it, the figure is out of the hole and
// comes home; left in the hole it was pushed along by the segment, across the field and off it.
TEST_F(Contacts, AFigureTheReturningSegmentCatchesComesHome) {
    loadAndLand();
    openHoleTrap();
    ASSERT_TRUE(press("dash"));
    for (int i = 0; i < 300 && !circle->isHole; ++i) step();
    ASSERT_TRUE(circle->isHole);
    // The segment arrives under it, from the right.
    namespace L = content::layout;
    const float x = circle->gameObject().position().x;
    eng::GameObject& segment = e.createObject("HoleFloor");
    segment.tag = "Ground";
    segment.setPosition({x + 3.4f, L::kFloorCentreY, 0.0f});
    segment.addComponent<eng::BoxCollider2D>().size = {L::kHoleSegmentRight - L::kHoleSegmentLeft, L::kFloorThickness};
    for (int i = 0; i < 300 && (circle->isHole || circle->dashReset || !circle->isGround); ++i) {
        eng::Vec3 p = segment.position();
        segment.setPosition({std::max(p.x - 0.1f, 4.0f), p.y, 0.0f});
        step();
        ASSERT_FALSE(gm->playerDie);
    }
    EXPECT_FALSE(circle->isHole);
    EXPECT_FALSE(circle->dashReset);
    EXPECT_TRUE(circle->isGround);
    EXPECT_EQ(circle->gameObject().position().x, L::kPlayerHomeX);
}

TEST_F(Contacts, DeadlyObjectEndsTheRunAtOnceEvenInASuperDash) {
    loadAndLand();
    touch("SDashItem", true);
    step();
    ASSERT_TRUE(circle->isSDash);
    touch("Die", false);
    step();
    EXPECT_TRUE(circle->isDie);
    EXPECT_TRUE(gm->playerDie && gm->directDie);
    EXPECT_FLOAT_EQ(gm->tempSpeed, 4.0f);
    EXPECT_TRUE(gm->gameOverUi->activeSelf());
    EXPECT_EQ(e.timeScale(), 0.0f);
}

// A direct death changes no animation flag: a figure killed in its hurt pose must not
// slide into the death clip, whose end would end the already ended run a second time.
TEST_F(Contacts, DirectDeathInTheHurtPoseLeavesTheAnimationAlone) {
    loadAndLand();
    touch("Obstacle", true);
    step();
    auto* anim = circle->gameObject().getComponent<eng::Animator>();
    ASSERT_EQ(anim->currentState(), "Hurt");
    const int overs = gm->gameOverCount;
    touch("Die", false);
    step();
    ASSERT_TRUE(circle->isDie && gm->directDie);
    EXPECT_EQ(gm->gameOverCount, overs + 1);
    step(30);
    EXPECT_FALSE(anim->getBool(game::PlayerController::kDeadFlag));
    EXPECT_NE(anim->currentState(), "Death");
    e.setTimeScale(1.0f);  // as if the panel stayed open while time ran on
    seconds(1.5f);
    EXPECT_EQ(gm->gameOverCount, overs + 1);
}

// Done when: an obstacle part takes the last heart, the death clip plays and its end
// ends the run with the game-over panel and a saved best score.
TEST_F(Contacts, HeartDeathPlaysTheDeathClipThenEndsTheRunAndSaves) {
    loadAndLand();
    gm->hp = 1;
    gm->gameScore = 123.0f;
    const float ws = gm->worldSpeed;
    touch("Obstacle", true);
    step();
    EXPECT_EQ(gm->hp, 0);
    EXPECT_TRUE(circle->isDie && gm->playerDie);
    EXPECT_FALSE(gm->directDie);
    EXPECT_EQ(gm->worldSpeed, 0.0f);
    EXPECT_FLOAT_EQ(gm->tempSpeed, ws);
    auto* anim = circle->gameObject().getComponent<eng::Animator>();
    EXPECT_EQ(anim->currentState(), "Death");
    // The run is not over until the clip ends.
    seconds(0.6f);
    EXPECT_FALSE(gm->gameOverUi->activeSelf());
    EXPECT_EQ(e.timeScale(), 1.0f);
    for (int i = 0; i < 120 && e.timeScale() != 0.0f; ++i) step();
    EXPECT_TRUE(gm->gameOverUi->activeSelf());
    EXPECT_EQ(e.timeScale(), 0.0f);
    auto saved = nlohmann::json::parse(readFile(dir.saveFile()));
    EXPECT_GE(saved["bestScore"][0].get<float>(), 123.0f);
    EXPECT_LT(saved["bestScore"][0].get<float>(), 125.0f);
}

TEST_F(Contacts, ContinueAfterAHeartDeathPutsTheFigureBackBlinking) {
    loadAndLand();
    gm->hp = 1;
    touch("Obstacle", true);
    step();
    for (int i = 0; i < 120 && e.timeScale() != 0.0f; ++i) step();
    ASSERT_EQ(e.timeScale(), 0.0f);
    gm->NoAdsContinue();
    step();
    EXPECT_FALSE(circle->isDie);
    EXPECT_FALSE(circle->isGround && circle->gameObject().position().y > 2.0f);
    EXPECT_TRUE(circle->isInvincible);
    seconds(3.3f);
    EXPECT_TRUE(circle->isInvincible);
    seconds(0.15f);
    EXPECT_FALSE(circle->isInvincible);
    EXPECT_EQ(gm->hp, 1);
}

// A dash holds the figure weightless and a death cuts the dash short; the free continue
// starts no weightless hold, so it must give the figure its gravity back itself, or the
// figure hangs where it was put back, unable to jump (not on the floor) or dash (empty gauge).
TEST_F(Contacts, FreeContinueAfterADeathMidDashFallsAndCanJump) {
    for (bool superDash : {false, true}) {
        SCOPED_TRACE(superDash ? "super dash" : "dash");
        loadAndLand();
        if (superDash) touch("SDashItem", true);
        else ASSERT_TRUE(press("dash"));
        step(8);
        ASSERT_TRUE(circle->isDash);
        ASSERT_EQ(body(circle).gravityScale(), 0.0f);
        touch("Die", false);
        step();
        ASSERT_TRUE(gm->playerDie && gm->directDie);
        gm->NoAdsContinue();
        EXPECT_FLOAT_EQ(body(circle).gravityScale(), circle->originRigid);
        for (int i = 0; i < 120 && !circle->isGround; ++i) step();
        EXPECT_TRUE(circle->isGround) << "the figure hangs at " << circle->gameObject().position().y;
        EXPECT_LT(circle->gameObject().position().y, 0.0f);
        step(3);
        EXPECT_EQ(circle->gameObject().localScale().y, content::player::kFigureScale) << "squashed by the cut clip";
        const float y = circle->gameObject().position().y;
        press("jump");
        step(10);
        EXPECT_GT(circle->gameObject().position().y, y + 1.0f);
    }
}

TEST_F(Contacts, VisionEventShowsTheMaskOnlyThroughTheActiveFigure) {
    loadAndLand();
    auto* mask = circle->vison.get();
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->color.a, 0.0f);
    gm->isvsEvent = true;
    gm->visionEvent.raise();
    EXPECT_EQ(mask->color.a, 1.0f);
    // The mask sits on the figure.
    step();
    EXPECT_NEAR(mask->gameObject().position().x, circle->gameObject().position().x, 1e-4f);
    // On the square it is centred on the drawn body, a unit above the square's pivot.
    seconds(4.2f);
    ASSERT_TRUE(press("square"));
    step(2);
    eng::GameObject* look = square->gameObject().child(0);
    ASSERT_TRUE(look);
    EXPECT_NEAR(mask->gameObject().position().x, look->position().x, 1e-4f);
    EXPECT_NEAR(mask->gameObject().position().y, look->position().y, 1e-4f);
    gm->isvsEvent = false;
    gm->visionEvent.raise();
    EXPECT_EQ(mask->color.a, 0.0f);
}

TEST_F(Contacts, AHitInTheMiddleOfAJumpLandsEveryFigureAtItsNormalSize) {
    // The jump stretches the figure for a moment; a hit then cut the stretch short and the
    // figure landed and ran on stretched, its collider too, until its next jump.
    loadAndLand(1);
    for (const char* shape : {"circle", "triangle", "square"}) {
        SCOPED_TRACE(shape);
        if (std::string(shape) != "circle") {
            ASSERT_TRUE(press(shape));
            for (int i = 0; i < 240 && !active()->isGround; ++i) step();
            seconds(4.5f);  // the switch's cooldown and the new figure's landing
        }
        game::PlayerController* pc = active();
        ASSERT_TRUE(pc->isGround);
        gm->hp = 3;
        press("jump");
        step(4);  // in the air, the stretch still running
        ASSERT_NE(pc->gameObject().localScale().y, content::player::kFigureScale);
        eng::GameObject& part = touch("Obstacle", true);
        step();
        ASSERT_EQ(gm->hp, 2);
        part.setActive(false);
        for (int i = 0; i < 240 && !pc->isGround; ++i) step();
        ASSERT_TRUE(pc->isGround);
        step(3);
        EXPECT_FLOAT_EQ(pc->gameObject().localScale().x, content::player::kFigureScale);
        EXPECT_FLOAT_EQ(pc->gameObject().localScale().y, content::player::kFigureScale);
        seconds(1.0f);  // the blink is over
    }
}

// The figure keeps its home column: nothing in play is meant to move it sideways, but a
// solid part that runs into it (a vanishing wall, gone at the touch) leaves the frictionless
// body a sideways speed it would keep for good, drifting off the field while the run went on.
TEST_F(Contacts, FigureKeepsItsHomeColumnAfterASidewaysKnock) {
    struct Case {
        const char* what;
        bool wall;      // a vanishing wall runs into it; otherwise a sideways speed is left on it
        bool inTheAir;
    };
    const Case cases[] = {{"vanishing wall", true, false}, {"vanishing wall mid-jump", true, true},
                          {"speed left after a super dash", false, false}};
    loadAndLand();
    const float home = content::layout::kPlayerHomeX;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 240 && !circle->isGround; ++i) step();
        step(10);
        if (c.inTheAir) {
            press("jump");
            step(8);
        }
        eng::Ref<eng::GameObject> wall;
        if (c.wall) {
            eng::GameObject& w = e.createObject("Wall");
            w.tag = "HoleTrap";
            w.setPosition({home + 1.4f, circle->gameObject().position().y, 0.0f});
            w.addComponent<eng::BoxCollider2D>().size = {0.6f, 1.6f};
            wall = &w;
        } else {
            body(circle).setVelocity({2.2f, 0.0f});
        }
        for (int i = 0; i < 120; ++i) {
            if (wall && wall->activeSelf()) {
                eng::Vec3 p = wall->position();
                wall->setPosition({p.x - 0.1f, p.y, 0.0f});  // runs in from the right
            }
            step();
        }
        if (wall) {
            EXPECT_FALSE(wall->activeSelf()) << "the wall never reached the figure";
            e.destroy(wall.get());
        }
        EXPECT_NEAR(circle->gameObject().position().x, home, 1e-4f);
        EXPECT_EQ(body(circle).velocity().x, 0.0f);
    }
}
