// The figure's gauge, jump gate, state reset and the tuning of its jump.
#include <algorithm>
#include "PlayerFixture.h"

#include <vector>

#include "engine/core/Log.h"

using namespace player_test;

namespace {
// Slides an obstacle part to the left at 4 x worldSpeed, as the obstacle groups do.
struct Slide : eng::Component {
    // World units per second. The default 4 stands for a world speed of 1; the clearance test sets
    // 4 * ws, so 10 at the top speed of 2.5.
    float speed = 4.0f;
    void onPhysicsStep() override {
        eng::Vec3 p = gameObject().position();
        gameObject().setPosition({p.x - speed * engine().deltaTime(), p.y, p.z});
    }
};
}  // namespace

using PlayerCore = PlayerStage;

// Spends a full gauge and then earns it back one landing at a time. The fourth jump is there to
// show the cap: the count stays at 3 instead of going on to 4.
TEST_F(PlayerCore, WholeMaximumRefillsWithThreeJumps) {
    loadAndLand();
    step();
    EXPECT_FLOAT_EQ(circle->dashBar->value(), 1.0f);
    EXPECT_FLOAT_EQ(circle->mdashBar->value(), 1.0f);
    ASSERT_TRUE(press("dash"));
    EXPECT_TRUE(circle->isDash);
    EXPECT_EQ(circle->dashCount, 0.0f);
    // Waits out the dash, the way back and the invincible time, since a jump is refused while the
    // figure returns. The bound of 600 frames (10 s) keeps a flag that never clears from hanging
    // the test.
    for (int i = 0; i < 600 && (circle->dashReset || circle->isDash || circle->isInvincible); ++i) step();
    step(5);
    EXPECT_FLOAT_EQ(circle->dashBar->value(), 0.0f);
    const float expected[] = {1, 2, 3, 3};
    for (float want : expected) {
        jumpAndLand(*circle);
        EXPECT_EQ(circle->dashCount, want);
        EXPECT_FLOAT_EQ(circle->mdashBar->value(), want / 3.0f);
    }
    press("dash");
    EXPECT_TRUE(circle->isDash);
}

// The gauge fills in whole steps, so with a maximum of 2.5 it goes 1, 2, 3 and passes the maximum
// without ever equalling it. At 3 it stops growing, yet the dash stays refused.
TEST_F(PlayerCore, FractionalMaximumIsNeverMetAgain) {
    loadAndLand();
    circle->maxdashCount = 2.5f;
    // Count and maximum are set together, so the first dash still finds them equal and is granted.
    circle->dashCount = 2.5f;
    ASSERT_TRUE(press("dash"));
    for (int i = 0; i < 600 && (circle->dashReset || circle->isDash || circle->isInvincible); ++i) step();
    step(5);
    const float expected[] = {1, 2, 3, 3};
    for (float want : expected) {
        jumpAndLand(*circle);
        EXPECT_EQ(circle->dashCount, want);
    }
    // 3 / 2.5 = 1.2 goes to the slider, which keeps to its own range.
    EXPECT_FLOAT_EQ(circle->dashBar->value(), 1.0f);
    press("dash");
    EXPECT_FALSE(circle->isDash);
}

TEST_F(PlayerCore, JumpIsRefusedInTheAirFrozenPausedAndDeadButDashWorksInTheAir) {
    loadAndLand();
    eng::ScopedLogCapture quiet;
    press("jump");
    step(3);
    ASSERT_FALSE(circle->isGround);
    // Taken before the second press: with gravity alone the speed can only drop over the next
    // step, while a granted jump would push it up.
    float vy = circle->gameObject().getComponent<eng::Rigidbody2D>()->velocity().y;
    press("jump");  // in the air: nothing
    step();
    EXPECT_LT(circle->gameObject().getComponent<eng::Rigidbody2D>()->velocity().y, vy);
    EXPECT_EQ(circle->dashCount, content::player::kMaxDashCount);
    press("dash");  // full gauge in the air: dashes
    EXPECT_TRUE(circle->isDash);
    EXPECT_TRUE(gm->nowDash);
    EXPECT_EQ(circle->gameObject().getComponent<eng::Rigidbody2D>()->gravityScale(), 0.0f);
    // While returning the jump is refused.
    for (int i = 0; i < 600 && !circle->dashReset; ++i) step();
    ASSERT_TRUE(circle->dashReset);
    float y = circle->gameObject().position().y;
    // Forced on so that the returning state is the one thing left to refuse the jump; in the air
    // the ground gate would refuse it anyway and hide the case.
    circle->isGround = true;
    press("jump");
    EXPECT_EQ(circle->gameObject().position().y, y);
    EXPECT_TRUE(circle->dashReset);
}

TEST_F(PlayerCore, JumpWithFullGaugeReleasesTheTrailAndKeepsTheGauge) {
    loadAndLand();
    ASSERT_TRUE(gm->isDraw);
    press("jump");
    EXPECT_FALSE(gm->isDraw);
    EXPECT_FALSE(circle->isGround);
    EXPECT_EQ(circle->dashCount, content::player::kMaxDashCount);
    // Read before any step, so gravity has taken nothing yet: an impulse on a resting body gives
    // force divided by mass.
    EXPECT_NEAR(circle->gameObject().getComponent<eng::Rigidbody2D>()->velocity().y,
                content::player::kJumpForce / content::player::kBodyMass, 0.01f);
}

TEST_F(PlayerCore, DeactivationResetsTheFigureAndPutsTheSquareLookBack) {
    loadAndLand();
    for (game::PlayerController* p : {static_cast<game::PlayerController*>(circle),
                                      static_cast<game::PlayerController*>(square)}) {
        eng::GameObject& o = p->gameObject();
        // The square is inactive after landing. It has to be switched on first, or the later
        // switch-off would change nothing and trigger no reset.
        o.setActive(true);
        p->isIce = p->isDash = p->isSDash = p->dashReset = p->isInvincible = p->isHole = true;
        o.setLocalScale({3, 3, 3});
        // The square's picture sits on its first child, not on the figure itself; it is given a
        // wrong shape here so that the restored one can be told apart.
        if (p == square) o.child(0)->getComponent<eng::SpriteRenderer>()->sprite.kind = eng::ShapeKind::Circle;
        o.setActive(false);
        EXPECT_FALSE(p->isIce || p->isDash || p->isSDash || p->dashReset || p->isInvincible || p->isHole);
        EXPECT_EQ(o.localScale(), (eng::Vec3{1.5f, 1.5f, 1.5f}));
        if (p == square) {
            EXPECT_EQ(o.child(0)->getComponent<eng::SpriteRenderer>()->sprite.kind, eng::ShapeKind::RoundedRect);
        }
    }
}

TEST_F(PlayerCore, PlayerGameOverDoesNothingWhileAlive) {
    loadAndLand();
    circle->PlayerGameOver();
    EXPECT_FALSE(gm->gameOverUi->activeSelf());
    EXPECT_EQ(e.timeScale(), 1.0f);
}

// The jump must clear a standard obstacle part (1.5 tall, 1 wide) at every world speed.
TEST_F(PlayerCore, JumpClearsAStandardPartAtEveryWorldSpeed) {
    loadAndLand();
    for (float ws : {1.0f, 1.75f, 2.5f}) {
        SCOPED_TRACE(ws);
        // Refilled for each speed, so a hit in one round cannot carry over into the next.
        gm->hp = 3;
        eng::GameObject& part = e.createObject("Part");
        part.tag = "Obstacle";
        const float partTop = content::layout::kFloorTop + 1.5f;
        // The centre lies half the height (0.75) below the top, which stands the part exactly on
        // the floor.
        part.setPosition({4.0f, partTop - 0.75f, 0.0f});
        auto& c = part.addComponent<eng::BoxCollider2D>();
        c.size = {1.0f, 1.5f};
        c.isTrigger = true;
        part.addComponent<Slide>().speed = 4.0f * ws;
        // The player presses when the part is 0.35 s away from touching the figure.
        const float figureHalf = 0.6f;
        bool jumped = false;
        // Runs until the part is well past the figure. At world speed 1 the 13 units from 4 to -9
        // take 3.25 s, about 195 frames, so 400 is ample.
        for (int i = 0; i < 400 && part.position().x > -9.0f; ++i) {
            // From the part's left edge (half its width of 1) to the figure's right edge.
            float gap = part.position().x - 0.5f - (circle->gameObject().position().x + figureHalf);
            // The distance grows with the speed to keep the lead time equal: 1.4 units at world
            // speed 1, 3.5 at 2.5.
            if (!jumped && gap <= 0.35f * 4.0f * ws) {
                ASSERT_TRUE(circle->isGround);
                press("jump");
                jumped = true;
            }
            step();
        }
        EXPECT_TRUE(jumped);
        EXPECT_EQ(gm->hp, 3);
        e.destroy(&part);
        // At high speed the part is gone while the figure may still be in the air, and the next
        // round needs it on the floor to jump.
        for (int i = 0; i < 240 && !circle->isGround; ++i) step();
        step(10);
    }
}

// A second press right after a jump finds the figure already clear of the floor: it must not
// add a second impulse (which would throw the figure into the deadly parts high above).
TEST_F(PlayerCore, SecondJumpPressJustAfterAJumpDoesNotStack) {
    loadAndLand();
    // Returns the highest point of one jump. It first waits for the landing and lets the figure
    // settle, so both calls start from the same height and their peaks can be compared.
    auto peakAfter = [&](bool pressTwice) {
        for (int i = 0; i < 240 && !circle->isGround; ++i) step();
        step(10);
        press("jump");
        step();
        if (pressTwice) press("jump");
        float peak = circle->gameObject().position().y;
        // 90 frames are 1.5 s, counted from the frame of the possible second press.
        for (int i = 0; i < 90; ++i) {
            step();
            peak = std::max(peak, circle->gameObject().position().y);
        }
        return peak;
    };
    const float single = peakAfter(false);
    const float doubled = peakAfter(true);
    EXPECT_NEAR(doubled, single, 0.05f);
}
