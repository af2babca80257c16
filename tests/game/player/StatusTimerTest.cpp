// The live figure's status names when each timed state ends, and its sequence ends it in the
// first frame at or after that moment.
#include "PlayerFixture.h"

#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace player_test;
using Phase = game::FigureStatus::DashPhase;

class PlayerStageTimers;

namespace {

struct TimerCase {
    const char* what;
    int shape;  // 0 circle, 1 triangle, 2 square
    // Starts the state on the figure, stepping until it is on.
    std::function<void(PlayerStageTimers&, game::PlayerController&)> start;
    std::function<bool(const game::PlayerController&)> on;
    std::function<double(const game::PlayerController&, double now)> left;
    double seconds;
};

void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.what; }

}  // namespace

class PlayerStageTimers : public PlayerStage, public ::testing::WithParamInterface<TimerCase> {
public:
    using PlayerStage::press;
    using PlayerStage::step;
    using PlayerStage::touch;
    game::PlayerController& figure(int shape) {
        if (shape == 1) return *triangle;
        if (shape == 2) return *square;
        return *circle;
    }
    void stepUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit && !done(); ++i) step();
        ASSERT_TRUE(done());
    }
    // Switches to the shape and waits until it stands with a full gauge.
    void standAs(int shape) {
        if (shape == 0) return;
        press(shape == 1 ? "triangle" : "square");
        seconds(4.2f);  // the switch's countdown over, the figure landed
        game::PlayerController& pc = figure(shape);
        stepUntil([&] { return pc.isGround; });
        pc.dashCount = pc.maxdashCount;
    }
};

namespace {

bool inPhase(const game::PlayerController& pc, Phase p) { return pc.Phase() == p; }

const TimerCase kCases[] = {
    {"hurt blink", 0,
     [](PlayerStageTimers& t, game::PlayerController& pc) {
         t.touch("Obstacle", true);
         t.stepUntil([&] { return pc.Invincible(); });
     },
     [](const game::PlayerController& pc) { return pc.Invincible(); },
     [](const game::PlayerController& pc, double now) { return pc.InvincibleLeft(now); }, 0.8},
    {"switch blink", 0, [](PlayerStageTimers&, game::PlayerController& pc) { pc.SwitchInvincible(); },
     [](const game::PlayerController& pc) { return pc.Invincible(); },
     [](const game::PlayerController& pc, double now) { return pc.InvincibleLeft(now); }, 0.4},
    {"freeze", 0,
     [](PlayerStageTimers& t, game::PlayerController& pc) {
         t.touch("Ice", true);
         t.stepUntil([&] { return pc.Frozen(); });
     },
     [](const game::PlayerController& pc) { return pc.Frozen(); },
     [](const game::PlayerController& pc, double now) { return pc.FrozenLeft(now); }, 2.5},
    {"super dash hold", 0,
     [](PlayerStageTimers& t, game::PlayerController& pc) {
         t.touch("SDashItem", true);
         t.stepUntil([&] { return inPhase(pc, Phase::SuperHold); });
     },
     [](const game::PlayerController& pc) { return inPhase(pc, Phase::SuperHold) && pc.SuperDashing(); },
     [](const game::PlayerController& pc, double now) { return pc.PhaseLeft(now); }, 3.0},
    {"triangle's hover", 1,
     [](PlayerStageTimers& t, game::PlayerController& pc) {
         ASSERT_TRUE(t.press("dash"));
         t.stepUntil([&] { return inPhase(pc, Phase::Hold); });
     },
     [](const game::PlayerController& pc) { return inPhase(pc, Phase::Hold) && pc.Dashing(); },
     [](const game::PlayerController& pc, double now) { return pc.PhaseLeft(now); }, 1.0},
    {"square's drop", 2, [](PlayerStageTimers& t, game::PlayerController&) { ASSERT_TRUE(t.press("dash")); },
     [](const game::PlayerController& pc) { return inPhase(pc, Phase::Drop); },
     [](const game::PlayerController& pc, double now) { return pc.PhaseLeft(now); }, 0.2},
    {"square's fall", 2,
     [](PlayerStageTimers& t, game::PlayerController& pc) {
         ASSERT_TRUE(t.press("dash"));
         t.stepUntil([&] { return inPhase(pc, Phase::Hold); });
     },
     [](const game::PlayerController& pc) { return inPhase(pc, Phase::Hold) && pc.Dashing(); },
     [](const game::PlayerController& pc, double now) { return pc.PhaseLeft(now); }, 1.0},
};

}  // namespace

TEST_P(PlayerStageTimers, TheStateNamesItsEndAndEndsThere) {
    const TimerCase& c = GetParam();
    loadAndLand();
    ASSERT_NO_FATAL_FAILURE(standAs(c.shape));
    game::PlayerController& pc = figure(c.shape);
    ASSERT_NO_FATAL_FAILURE(c.start(*this, pc));
    ASSERT_TRUE(c.on(pc));
    // Read in the frame the state began: the whole of its time is left.
    const double deadline = e.time() + c.left(pc, e.time());
    EXPECT_NEAR(c.left(pc, e.time()), c.seconds, 1e-6);
    double before = e.time();
    for (int i = 0; i < 600 && c.on(pc); ++i) {
        before = e.time();
        step();
    }
    ASSERT_FALSE(c.on(pc));
    EXPECT_GE(e.time(), deadline - 1e-6) << "ended before its deadline";
    EXPECT_LT(before, deadline - 1e-6) << "a frame at or after the deadline passed with the state still on";
}

INSTANTIATE_TEST_SUITE_P(Timed, PlayerStageTimers, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TimerCase>& info) {
                             std::string name;
                             for (const char* p = info.param.what; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

// ---- a whole dash as the status sees it ---------------------------------------------------------

namespace {

struct PhaseRun {
    Phase phase;
    int frames;
    double pathSeconds;  // the path's time left at the phase's first frame
};

const char* name(Phase p) {
    switch (p) {
        case Phase::None: return "None";
        case Phase::Drop: return "Drop";
        case Phase::Flight: return "Flight";
        case Phase::Hold: return "Hold";
        case Phase::SuperFlight: return "SuperFlight";
        case Phase::SuperHold: return "SuperHold";
        case Phase::Return: return "Return";
    }
    return "?";
}

// The flags each phase stands for.
void expectFlagsOf(const game::PlayerController& pc) {
    switch (pc.Phase()) {
        case Phase::Drop:
        case Phase::Flight:
        case Phase::Hold: EXPECT_TRUE(pc.isDash && !pc.isSDash && !pc.dashReset) << name(pc.Phase()); break;
        case Phase::SuperFlight:
        case Phase::SuperHold: EXPECT_TRUE(pc.isDash && pc.isSDash && pc.isInvincible && !pc.dashReset); break;
        case Phase::Return: EXPECT_TRUE(!pc.isDash && !pc.isSDash && pc.dashReset && pc.isInvincible); break;
        case Phase::None: EXPECT_TRUE(!pc.isDash && !pc.isSDash && !pc.dashReset); break;
    }
}

}  // namespace

using DashPhases = PlayerStageTimers;

// Every dash runs its phases in order, the timed ones for their time, a weightless flight as
// long as its path takes at dash speed, and comes home on the floor with the return's 0.8 s
// blink just begun.
TEST_F(DashPhases, EachDashRunsItsPhasesInOrderAndArrivesBlinking) {
    struct Case {
        const char* what;
        int shape;
        const char* start;  // the control, or an item's tag
        std::vector<Phase> phases;
        std::vector<double> timed;     // the length of each phase, 0 where an arrival ends it
        std::vector<bool> weightless;  // only the dash steps move the figure
    };
    const Case cases[] = {
        {"circle", 0, "dash", {Phase::Flight, Phase::Return}, {0, 0}, {true, false}},
        {"super dash", 0, "SDashItem", {Phase::SuperFlight, Phase::SuperHold, Phase::Return}, {0, 3.0, 0},
         {true, false, false}},
        {"triangle", 1, "dash", {Phase::Flight, Phase::Hold, Phase::Return}, {0, 1.0, 0}, {true, false, false}},
        {"square", 2, "dash", {Phase::Drop, Phase::Flight, Phase::Hold, Phase::Return}, {0.2, 0, 1.0, 0},
         {false, false, false, false}},
    };
    loadAndLand();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(standAs(c.shape));
        game::PlayerController& pc = figure(c.shape);
        seconds(1.0f);  // any blink from the switch's landing over
        ASSERT_EQ(pc.Phase(), Phase::None);
        if (std::string(c.start) == "dash") ASSERT_TRUE(press("dash"));
        else touch(c.start, true);
        std::vector<PhaseRun> runs;
        for (int i = 0; i < 900; ++i) {
            if (pc.Phase() != Phase::None) {
                if (runs.empty() || runs.back().phase != pc.Phase())
                    runs.push_back({pc.Phase(), 0, pc.PathSecondsLeft()});
                ++runs.back().frames;
            } else if (!runs.empty()) {
                break;
            }
            expectFlagsOf(pc);
            step();
        }
        ASSERT_EQ(runs.size(), c.phases.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(name(runs[i].phase), std::string(name(c.phases[i]))) << "phase " << i;
            if (c.timed[i] > 0) EXPECT_NEAR(runs[i].frames * kDt, c.timed[i], 1.5 * kDt) << name(runs[i].phase);
            // A weightless flight's path at dash speed is its time, give or take a frame at its
            // first step and at each point.
            if (c.weightless[i])
                EXPECT_NEAR(runs[i].frames * kDt, runs[i].pathSeconds, 3.0 * kDt) << name(runs[i].phase);
        }
        // Home: on the floor, the gate open, the arrival's blink begun in this very frame.
        EXPECT_EQ(pc.Phase(), Phase::None);
        EXPECT_TRUE(pc.Grounded());
        EXPECT_FALSE(pc.MovedByDash());
        EXPECT_NEAR(pc.InvincibleLeft(e.time()), 0.8, kDt + 1e-6);
        seconds(1.0f);
        EXPECT_FALSE(pc.Invincible());
    }
}
