// The figure's status on its own: each timed state's length, and the combinations the
// transitions make, with the time left in each.
#include "game/player/FigureStatus.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using game::FigureStatus;
using Phase = FigureStatus::DashPhase;
constexpr double kNever = FigureStatus::kUntilEvent;
constexpr double kTol = 1e-6;

// Time left as expected: exactly "until an event", or within rounding of a number of seconds.
void expectLeft(double left, double expected, const char* which) {
    if (expected == kNever) EXPECT_EQ(left, kNever) << which;
    else EXPECT_NEAR(left, expected, kTol) << which;
}

// ---- each timed state lasts its time, and its end turns it off -------------------------------

struct Timed {
    const char* what;
    double seconds;
    std::function<double(FigureStatus&, double now)> start;  // the deadline, or the start time
    std::function<double(const FigureStatus&, double now)> left;
    std::function<bool(const FigureStatus&)> on;
    std::function<void(FigureStatus&, double deadline)> end;
};

TEST(FigureStatus, EachTimedStateLastsItsTimeAndItsEndTurnsItOff) {
    const Timed cases[] = {
        {"hurt blink", 0.8, [](FigureStatus& s, double t) { return s.BlinkStarted(t, FigureStatus::kHurtBlinks); },
         [](const FigureStatus& s, double t) { return s.InvincibleLeft(t); },
         [](const FigureStatus& s) { return s.Invincible(); }, [](FigureStatus& s, double d) { s.BlinkEnded(d); }},
        {"continue blink", 3.4,
         [](FigureStatus& s, double t) { return s.BlinkStarted(t, FigureStatus::kContinueBlinks); },
         [](const FigureStatus& s, double t) { return s.InvincibleLeft(t); },
         [](const FigureStatus& s) { return s.Invincible(); }, [](FigureStatus& s, double d) { s.BlinkEnded(d); }},
        {"switch blink", 0.4, [](FigureStatus& s, double t) { return s.BlinkStarted(t, FigureStatus::kSwitchBlinks); },
         [](const FigureStatus& s, double t) { return s.InvincibleLeft(t); },
         [](const FigureStatus& s) { return s.Invincible(); }, [](FigureStatus& s, double d) { s.BlinkEnded(d); }},
        {"freeze", 2.5,
         [](FigureStatus& s, double t) {
             s.Froze();
             return s.ThawStarted(t, FigureStatus::kIceSeconds);
         },
         [](const FigureStatus& s, double t) { return s.FrozenLeft(t); },
         [](const FigureStatus& s) { return s.Frozen(); }, [](FigureStatus& s, double d) { s.Thawed(d); }},
        {"square's drop", 0.2,
         [](FigureStatus& s, double t) {
             s.DashStarted();
             s.DropStarted(t, FigureStatus::kSquareDropSeconds);
             return t;
         },
         [](const FigureStatus& s, double t) { return s.PhaseLeft(t); },
         [](const FigureStatus& s) { return s.Phase() == Phase::Drop && s.Dashing(); },
         [](FigureStatus& s, double) { s.FlightResumed(); }},
        {"triangle's hover", 1.0,
         [](FigureStatus& s, double t) {
             s.DashStarted();
             s.HoldStarted(t, FigureStatus::kTriangleHoverSeconds);
             return t;
         },
         [](const FigureStatus& s, double t) { return s.PhaseLeft(t); },
         [](const FigureStatus& s) { return s.Phase() == Phase::Hold && s.Dashing(); },
         [](FigureStatus& s, double) { s.FlightEnded(); }},
        {"square's fall", 1.0,
         [](FigureStatus& s, double t) {
             s.DashStarted();
             s.HoldStarted(t, FigureStatus::kSquareFallSeconds);
             return t;
         },
         [](const FigureStatus& s, double t) { return s.PhaseLeft(t); },
         [](const FigureStatus& s) { return s.Phase() == Phase::Hold && s.Dashing(); },
         [](FigureStatus& s, double) { s.FlightEnded(); }},
        {"super dash hold", 3.0,
         [](FigureStatus& s, double t) {
             s.SuperDashStarted();
             s.SuperHoldStarted(t, FigureStatus::kSuperDashHoldSeconds);
             return t;
         },
         [](const FigureStatus& s, double t) { return s.PhaseLeft(t); },
         [](const FigureStatus& s) { return s.Phase() == Phase::SuperHold && s.SuperDashing(); },
         [](FigureStatus& s, double) { s.SuperDashEnded(); }},
    };
    for (const Timed& c : cases) {
        SCOPED_TRACE(c.what);
        FigureStatus s;
        const double t0 = 12.5;
        const double deadline = c.start(s, t0);
        EXPECT_TRUE(c.on(s));
        EXPECT_NEAR(c.left(s, t0), c.seconds, kTol);
        EXPECT_NEAR(c.left(s, t0 + c.seconds / 2), c.seconds / 2, kTol);
        EXPECT_NEAR(c.left(s, t0 + c.seconds + 1.0), 0.0, kTol) << "an overdue state has no time left";
        c.end(s, deadline);
        EXPECT_FALSE(c.on(s));
    }
}

TEST(FigureStatus, WeightlessHoldCountsFrameTimeUpToOneAndAHalfSeconds) {
    FigureStatus s;
    EXPECT_EQ(s.WeightlessLeft(), 0.0);
    s.WeightlessStarted();
    EXPECT_TRUE(s.Weightless());
    EXPECT_NEAR(s.WeightlessLeft(), 1.5, kTol);
    // A frame time that float sums exactly: 96 frames of 1/64 s are the 1.5 s.
    int frames = 0;
    while (s.WeightlessStep(1.0f / 64.0f)) {
        ++frames;
        if (frames == 32) EXPECT_NEAR(s.WeightlessLeft(), 1.0, kTol);
    }
    EXPECT_EQ(frames, 96);
    EXPECT_EQ(s.WeightlessLeft(), 0.0);
    s.WeightlessEnded();
    EXPECT_FALSE(s.Weightless());
}

// ---- how the states combine -------------------------------------------------------------------

struct Flags {
    bool ground, dash, sdash, ret, invincible, hole, die, ice;
};

Flags flagsOf(const FigureStatus& s) {
    return {s.isGround, s.isDash, s.isSDash, s.dashReset, s.isInvincible, s.isHole, s.isDie, s.isIce};
}

std::string text(const Flags& f) {
    std::string t;
    auto add = [&](bool on, const char* name) {
        if (on) t += std::string(t.empty() ? "" : " ") + name;
    };
    add(f.ground, "ground");
    add(f.dash, "dash");
    add(f.sdash, "sdash");
    add(f.ret, "return");
    add(f.invincible, "invincible");
    add(f.hole, "hole");
    add(f.die, "die");
    add(f.ice, "ice");
    return t.empty() ? "none" : t;
}

struct Combination {
    const char* what;
    std::function<void(FigureStatus&)> steps;  // all at the times given inside, ending at `now`
    double now;
    Flags flags;
    Phase phase;
    double phaseLeft, invincibleLeft, frozenLeft;
};

TEST(FigureStatus, StatesCombineAsTheFlagsDoWithTheTimeLeftInEach) {
    const Combination cases[] = {
        // A dash may start while a hit's blink runs: the blink keeps its own end.
        {"dash under a blink",
         [](FigureStatus& s) {
             s.Landed();
             s.BlinkStarted(0.0, FigureStatus::kHurtBlinks);
             s.DashStarted();
             s.LeftGround();
         },
         0.3, {false, true, false, false, true, false, false, false}, Phase::Flight, kNever, 0.5, 0.0},
        // The blink that ran on through the dash ends the invincibility of the return's own
        // blink early: any blink's end clears the flag.
        {"return home while an earlier blink runs",
         [](FigureStatus& s) {
             s.BlinkStarted(0.0, FigureStatus::kHurtBlinks);  // ends at 0.8
             s.DashStarted();
             s.FlightEnded();
             s.ReturnStarted();
             s.ReturnArrived();
             s.BlinkStarted(0.5, FigureStatus::kHurtBlinks);  // would end at 1.3
         },
         0.5, {true, false, false, false, true, false, false, false}, Phase::None, 0.0, 0.3, 0.0},
        {"returning: invincible until the arrival",
         [](FigureStatus& s) {
             s.DashStarted();
             s.FlightEnded();
             s.ReturnStarted();
         },
         1.0, {false, false, false, true, true, false, false, false}, Phase::Return, kNever, kNever, 0.0},
        // Ice takes a figure that is not shielded; a hit then blinks it while it stays frozen.
        {"frozen and hurt",
         [](FigureStatus& s) {
             s.Froze();
             s.ThawStarted(0.0, FigureStatus::kIceSeconds);
             s.BlinkStarted(1.0, FigureStatus::kHurtBlinks);
         },
         1.0, {false, false, false, false, true, false, false, true}, Phase::None, 0.0, 0.8, 1.5},
        // A second freeze does not lengthen the first; once the first has thawed the figure, a
        // third one is thawed early by the second's end.
        {"freezes overlapping",
         [](FigureStatus& s) {
             s.Froze();
             const double first = s.ThawStarted(0.0, FigureStatus::kIceSeconds);
             s.Froze();
             s.ThawStarted(1.0, FigureStatus::kIceSeconds);  // 3.5
             s.Thawed(first);
             s.Froze();
             s.ThawStarted(3.0, FigureStatus::kIceSeconds);  // 5.5
         },
         3.0, {false, false, false, false, false, false, false, true}, Phase::None, 0.0, 0.0, 0.5},
        // The item's touch stops everything, thaws the figure and takes the return's place.
        {"super dash taken while frozen, blinking and returning",
         [](FigureStatus& s) {
             s.Froze();
             s.ThawStarted(0.0, FigureStatus::kIceSeconds);
             s.BlinkStarted(0.0, FigureStatus::kHurtBlinks);
             s.ReturnStarted();
             s.SequencesStopped();
             s.SuperDashTaken();
             s.SuperDashStarted();
         },
         0.5, {false, true, true, false, true, false, false, false}, Phase::SuperFlight, kNever, kNever, 0.0},
        {"super dash holding at its target",
         [](FigureStatus& s) {
             s.SuperDashStarted();
             s.SuperHoldStarted(2.0, FigureStatus::kSuperDashHoldSeconds);
         },
         4.0, {false, true, true, false, true, false, false, false}, Phase::SuperHold, 1.0, kNever, 0.0},
        {"after the super dash's hold: its return holds the invincibility",
         [](FigureStatus& s) {
             s.SuperDashStarted();
             s.SuperHoldStarted(2.0, FigureStatus::kSuperDashHoldSeconds);
             s.SuperDashEnded();
             s.ReturnStarted();
         },
         5.0, {false, false, false, true, true, false, false, false}, Phase::Return, kNever, kNever, 0.0},
        // A drop mid super dash ends it for good and keeps the invincibility it cut short.
        {"dropped into a hole mid super dash",
         [](FigureStatus& s) {
             s.SuperDashStarted();
             s.SequencesStopped();
             s.DroppedInHole();
         },
         1.0, {false, false, false, false, true, true, false, false}, Phase::None, 0.0, kNever, 0.0},
        // Frozen in the air over a hole: nothing is left to thaw it.
        {"frozen in a hole",
         [](FigureStatus& s) {
             s.Froze();
             s.ThawStarted(0.0, FigureStatus::kIceSeconds);
             s.BlinkStarted(0.0, FigureStatus::kHurtBlinks);
             s.SequencesStopped();
             s.DroppedInHole();
         },
         0.2, {false, false, false, false, true, true, false, true}, Phase::None, 0.0, kNever, kNever},
        {"caught by a floor on the way down, coming home",
         [](FigureStatus& s) {
             s.SequencesStopped();
             s.DroppedInHole();
             s.OutOfHole();
             s.ReturnStarted();
         },
         0.0, {false, false, false, true, true, false, false, false}, Phase::Return, kNever, kNever, 0.0},
        // A deadly object kills whatever the figure was doing and stops nothing.
        {"direct death mid super dash",
         [](FigureStatus& s) {
             s.SuperDashStarted();
             s.Died();
         },
         0.0, {false, true, true, false, true, false, true, false}, Phase::SuperFlight, kNever, kNever, 0.0},
        // A heart death stops the sequences: a freeze then has no end but a reset.
        {"heart death while frozen",
         [](FigureStatus& s) {
             s.Landed();
             s.Froze();
             s.ThawStarted(0.0, FigureStatus::kIceSeconds);
             s.Died();
             s.SequencesStopped();
         },
         1.0, {true, false, false, false, false, false, true, true}, Phase::None, 0.0, 0.0, kNever},
        // The square's hold stopped by a heart death: still dashing, with no time to end it.
        {"a hold stopped before its end",
         [](FigureStatus& s) {
             s.DashStarted();
             s.HoldStarted(0.0, FigureStatus::kSquareFallSeconds);
             s.SequencesStopped();
         },
         0.5, {false, true, false, false, false, false, false, false}, Phase::Hold, kNever, 0.0, 0.0},
        // The reset clears all but the floor and death; the continue then revives in the air.
        {"reset keeps the floor and death",
         [](FigureStatus& s) {
             s.Landed();
             s.SuperDashStarted();
             s.Froze();
             s.ThawStarted(0.0, FigureStatus::kIceSeconds);
             s.Died();
             s.DroppedInHole();
             s.WeightlessStarted();
             s.Reset();
         },
         0.0, {true, false, false, false, false, false, true, false}, Phase::None, 0.0, 0.0, 0.0},
        {"continue: alive and in the air, blinking",
         [](FigureStatus& s) {
             s.Landed();
             s.Died();
             s.Reset();
             s.Revived();
             s.BlinkStarted(0.0, FigureStatus::kContinueBlinks);
         },
         1.0, {false, false, false, false, true, false, false, false}, Phase::None, 0.0, 2.4, 0.0},
    };
    for (const Combination& c : cases) {
        SCOPED_TRACE(c.what);
        FigureStatus s;
        c.steps(s);
        EXPECT_EQ(text(flagsOf(s)), text(c.flags));
        EXPECT_EQ(s.Phase(), c.phase);
        expectLeft(s.PhaseLeft(c.now), c.phaseLeft, "phase");
        expectLeft(s.InvincibleLeft(c.now), c.invincibleLeft, "invincibility");
        expectLeft(s.FrozenLeft(c.now), c.frozenLeft, "freeze");
    }
}

}  // namespace
