// The run rules on a real stage: a clean stretch of play keeps every rule, and each kind
// of broken state, made by hand on the live figure and run manager, breaks its own rule.
#include <gtest/gtest.h>

#include <functional>

#include "JourneyFixture.h"
#include "content/RunRulesSetup.h"
#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "game/extras/RunInvariants.h"
#include "game/obstacles/Obstacle.h"
#include "game/obstacles/ObstacleManager.h"
#include "game/screen/CameraFollow.h"
#include "game/run/LevelSystem.h"
#include "game/sound/SoundManger.h"

namespace {

using journey::Journey;
using journey::kSecond;
using game::RunRule;

// Hands the engine to the rules after each single frame, so a state that lasts one frame is still
// seen. A plain step over all the frames would show them only the last one.
void stepChecked(Journey& j, game::RunInvariants& rules, int frames) {
    for (int i = 0; i < frames; ++i) {
        j.step(1);
        rules.afterFrame(j.e());
    }
}

// A dash, checked frame by frame until the figure is back on its home column.
void dashAndComeHome(Journey& j, game::RunInvariants& rules, game::PlayerController& pc) {
    ASSERT_TRUE(j.press("dash"));
    rules.afterFrame(j.e());
    // The flag is still false right after the press, so the first loop waits for it to rise and
    // the second for it to fall. With the second loop alone the wait would end at once, in the
    // middle of the dash. Each wait gives up after five seconds of frames.
    for (int i = 0; i < 5 * kSecond && !pc.dashReset; ++i) stepChecked(j, rules, 1);
    for (int i = 0; i < 5 * kSecond && pc.dashReset; ++i) stepChecked(j, rules, 1);
    // A failed ASSERT returns from this helper only, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    ASSERT_FALSE(pc.dashReset);
}

// The figure must carry a Rigidbody2D, as the component pointer is dereferenced without a check.
eng::Rigidbody2D& bodyOf(game::PlayerController& pc) { return *pc.gameObject().getComponent<eng::Rigidbody2D>(); }

}  // namespace

// Every row gets its own game and rules. After 30 frames without a break, make sets up the state
// and the row's frames are stepped under the rules. A row with a rule needs at least one break of
// that rule, whatever else breaks beside it; a Count row needs a total of zero.
TEST(RunInvariants, EachBrokenStateBreaksItsRule) {
    struct Case {
        const char* name;
        RunRule rule;  // RunRule::Count: nothing may break
        // Takes the rules too, because some set-ups play frames of their own, and those frames
        // must be checked like the rest.
        std::function<void(Journey&, game::RunInvariants&, game::PlayerController&)> make;
        int frames;
    };
    const Case cases[] = {
        {"clean play", RunRule::Count, [](Journey&, game::RunInvariants&, game::PlayerController&) {}, 3 * kSecond},
        {"off the right edge", RunRule::InsideField,
         [](Journey&, game::RunInvariants&, game::PlayerController& pc) {
             pc.isDash = true;  // out of a dash's hands the figure is held on its home column
             pc.gameObject().setPosition({12.0f, -0.9f, 0.0f});
         },
         10},
        {"thrown above the view with the camera held", RunRule::InsideField,
         [](Journey&, game::RunInvariants&, game::PlayerController& pc) {
             // With the follow component off the camera does not rise with the figure, so the
             // upward throw takes it out of the view.
             eng::Camera::main()->gameObject().getComponent<game::CameraFollow>()->setEnabled(false);
             bodyOf(pc).setVelocity({0.0f, 31.0f});
         },
         kSecond},
        {"a jump on a bounce pad, rising fast long after the pad", RunRule::Count,
         [](Journey& j, game::RunInvariants& rules, game::PlayerController& pc) {
             // The pad rides an obstacle group in from the right, as the stages' pads do.
             auto* spawner = j.e().findComponent<game::ObstacleManager>();
             game::Obstacle* group = nullptr;
             for (int i = 0; i < 10 * kSecond && !group; ++i) {
                 stepChecked(j, rules, 1);
                 // Empty slots, inactive groups and groups with no current model are passed over,
                 // since the pad needs a live model as its parent. There is no break, so of
                 // several fitting groups the last is used.
                 for (auto& g : spawner->_obstacles)
                     if (g && g->gameObject().activeSelf() && g->currentModel()) group = g.get();
             }
             ASSERT_NE(group, nullptr);
             eng::GameObject& pad = j.e().createObject("TestPad", group->currentModel());
             pad.tag = "Up";
             pad.setPosition(pc.gameObject().position());
             pad.addComponent<eng::BoxCollider2D>().isTrigger = true;
             ASSERT_TRUE(j.e().controls().press("jump"));
             stepChecked(j, rules, 1);
             // The case of two stacked jumps sets 26.2 by hand to break OneJump. Here a speed
             // above 25 comes from a jump on a pad, and the rules must let it pass.
             ASSERT_GT(bodyOf(pc).velocity().y, 25.0f) << "the pad and the jump did not both push";
         },
         3 * kSecond},
        {"weightless out of a dash", RunRule::GravityRestored,
         [](Journey&, game::RunInvariants&, game::PlayerController& pc) { bodyOf(pc).setGravityScale(0.0f); }, 10},
        {"squashed at rest", RunRule::NormalScale,
         [](Journey&, game::RunInvariants&, game::PlayerController& pc) {
             // With the clips stopped: the running clip would put the size right again.
             pc.gameObject().getComponent<eng::Animator>()->setEnabled(false);
             pc.gameObject().setLocalScale({1.65f, 1.4f, 1.5f});
         },
         10},
        {"points from nowhere", RunRule::ScoreRate,
         [](Journey& j, game::RunInvariants&, game::PlayerController&) { j.gm()->gameScore += 5.0f; }, 2},
        {"a super dash's speed left behind", RunRule::WorldSpeed,
         [](Journey& j, game::RunInvariants&, game::PlayerController&) { j.gm()->worldSpeed += 3.0f; }, 2},
        {"a super dash cut by a death keeps its 3 through the continue", RunRule::Count,
         [](Journey& j, game::RunInvariants& rules, game::PlayerController& pc) {
             eng::GameObject& item = j.e().createObject("SuperDashItem");
             item.tag = "SDashItem";
             item.setPosition(pc.gameObject().position());
             item.addComponent<eng::BoxCollider2D>().isTrigger = true;
             // The item lies on the figure as a trigger, so the touch comes from the physics and
             // not from setting isSDash by hand. The next line stops the case if no super dash
             // began.
             for (int i = 0; i < kSecond && !pc.isSDash; ++i) stepChecked(j, rules, 1);
             ASSERT_TRUE(pc.isSDash);
             j.placeDeadlyPart();
             for (int i = 0; i < kSecond && !j.gameOverShown(); ++i) stepChecked(j, rules, 1);
             ASSERT_TRUE(j.gameOverShown());
             ASSERT_TRUE(j.e().controls().press("continue"));
             stepChecked(j, rules, 1);
             ASSERT_FALSE(j.activeFigure()->isSDash);
             // Stage 1 starts at 1.0 and the super dash adds 3, which gives 4.0 although the dash
             // itself is over.
             ASSERT_FLOAT_EQ(j.gm()->worldSpeed, 4.0f) << "the continue restores the raised speed";
         },
         2 * kSecond},
        {"a level-up in the frame a continue resumes", RunRule::Count,
         [](Journey& j, game::RunInvariants& rules, game::PlayerController&) {
             j.placeDeadlyPart();
             for (int i = 0; i < kSecond && !j.gameOverShown(); ++i) stepChecked(j, rules, 1);
             ASSERT_TRUE(j.gameOverShown());
             auto* level = j.e().findComponent<game::LevelSystem>();
             level->nowScore = static_cast<float>(level->temp) - 1e-4f;  // due in the next frame of play
             ASSERT_TRUE(j.e().controls().press("continue"));
             stepChecked(j, rules, 1);
             ASSERT_EQ(level->level, 2);
             // The first level's 1.0 plus half a unit for the level-up. Resume and level-up share
             // the one frame stepped above, so a speed put back after the level-up would show here
             // as 1.0.
             ASSERT_FLOAT_EQ(j.gm()->worldSpeed, 1.5f);
         },
         kSecond},
        {"shut out of every action", RunRule::CanAct,
         // Frozen with no thaw coming (a figure in a hole standing on the floor is let out).
         [](Journey&, game::RunInvariants&, game::PlayerController& pc) { pc.isIce = true; }, 6 * kSecond},
        {"two jumps stacked", RunRule::OneJump,
         [](Journey&, game::RunInvariants&, game::PlayerController& pc) { bodyOf(pc).setVelocity({0.0f, 26.2f}); }, 2},
        {"a sound over the pause panel", RunRule::PauseSilence,
         [](Journey& j, game::RunInvariants& rules, game::PlayerController&) {
             ASSERT_TRUE(j.press("pause"));
             // Shows the rules a silent paused frame first, so the sound that follows starts while
             // the pause is already on.
             rules.afterFrame(j.e());
             game::SoundManger::instance->PlayObjectEffect(1, true);
         },
         2},
        {"two dash steps in one frame", RunRule::DashSpeed,
         [](Journey& j, game::RunInvariants& rules, game::PlayerController& pc) {
             ASSERT_TRUE(j.press("dash"));
             rules.afterFrame(j.e());
             eng::Vec3 p = pc.gameObject().position();
             // Moves the figure by about 0.36 units (0.3 across, 0.2 up) on top of the step the
             // dash makes in the next frame. That one frame is all the row plays, and its total is
             // more than one dash step.
             pc.gameObject().setPosition({p.x + 0.3f, p.y + 0.2f, 0.0f});
         },
         1},
        {"a dash pressed as a super dash's item is touched: two first steps in one frame", RunRule::Count,
         [](Journey& j, game::RunInvariants&, game::PlayerController& pc) {
             eng::GameObject& item = j.e().createObject("SuperDashItem");
             item.tag = "SDashItem";
             item.setPosition(pc.gameObject().position());
             item.addComponent<eng::BoxCollider2D>().isTrigger = true;
             // Only queued here: no frame is stepped before make returns, so the press and the
             // touch of the item meet in the first frame of the row.
             ASSERT_TRUE(j.e().controls().press("dash"));
         },
         kSecond},
        {"a hop on arriving home", RunRule::RestsAfterDash,
         [](Journey& j, game::RunInvariants& rules, game::PlayerController& pc) {
             ASSERT_NO_FATAL_FAILURE(dashAndComeHome(j, rules, pc));
             bodyOf(pc).setVelocity({0.0f, 3.0f});
         },
         10},
        {"arriving home as another floor piece slides from under it", RunRule::Count,
         [](Journey& j, game::RunInvariants& rules, game::PlayerController& pc) {
             ASSERT_NO_FATAL_FAILURE(dashAndComeHome(j, rules, pc));
             // The end of that piece's contact clears the floor flag; the next step's
             // contact with the floor it still stands on sets it again.
             pc.isGround = false;
             // Called without a step, so the rules see the cleared flag before physics can set it
             // again.
             rules.afterFrame(j.e());
         },
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Journey j(nullptr, 1);
        game::RunInvariants rules(content::runRules());
        ASSERT_TRUE(j.waitForLanding());
        stepChecked(j, rules, 30);  // the rules see a little normal play first
        // Checked before the state is touched, so a break counted later belongs to the row. A
        // failure here ends the whole test, not just this row.
        ASSERT_EQ(rules.totalBreaks(), 0) << rules.summary();
        game::PlayerController* pc = j.activeFigure();
        ASSERT_NE(pc, nullptr);
        c.make(j, rules, *pc);
        stepChecked(j, rules, c.frames);
        if (c.rule == RunRule::Count) {
            EXPECT_EQ(rules.totalBreaks(), 0) << rules.summary();
        } else {
            EXPECT_GT(rules.breaks(c.rule), 0) << rules.summary();
        }
    }
}

TEST(RunInvariants, ABreakIsLoggedWithItsFrameOnceARun) {
    eng::ScopedLogCapture log;
    Journey j(nullptr, 1);
    game::RunInvariants rules(content::runRules());
    ASSERT_TRUE(j.waitForLanding());
    j.activeFigure()->isDash = true;  // out of a dash's hands the figure is held on its home column
    j.activeFigure()->gameObject().setPosition({-15.0f, 0.0f, 0.0f});
    stepChecked(j, rules, 5);
    // Five frames outside the field count as five breaks, while the log below holds a single line
    // for them: counting goes on after the first report.
    EXPECT_EQ(rules.breaks(RunRule::InsideField), 5);
    int lines = 0;
    for (const auto& entry : log.sink.entries)
        if (entry.level == eng::LogLevel::Error && entry.text.find("inside-field") != std::string::npos) {
            ++lines;
            EXPECT_NE(entry.text.find("at frame "), std::string::npos) << entry.text;
        }
    EXPECT_EQ(lines, 1);
    EXPECT_NE(rules.summary().find("inside-field 5"), std::string::npos) << rules.summary();
}
