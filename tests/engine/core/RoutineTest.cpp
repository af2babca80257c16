// Timed sequences (coroutines with reusable waits) and deferred calls.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"

using namespace eng;

namespace {
constexpr float kDt = 1.0f / 60.0f;

// Each routine counts in steps how far its body got, so the tests read progress from one integer.
// None of them checks for being stopped; that is left to the engine at each co_await.
struct Stepper : Component {
    // One wait object serves each timed co_await below, including all ten passes of tenWaits. At
    // kDt a tenth of a second is 6 frames.
    WaitSeconds tenth{0.1f};
    int steps = 0;
    // Stays -1 unless the body gets past its own setActive(false).
    int afterSelfDeactivate = -1;
    Routine tenWaits() {
        for (int i = 0; i < 10; ++i) {
            ++steps;
            co_await tenth;
        }
        // The eleventh step marks the return after the tenth wait: 1 + 9 in the loop, then this
        // one.
        ++steps;
    }
    Routine everyFrame() {
        for (;;) {
            ++steps;
            co_await nextFrame;
        }
    }
    Routine switchesItselfOff() {
        ++steps;
        co_await tenth;
        gameObject().setActive(false);
        afterSelfDeactivate = steps;  // the body runs on to its next wait ...
        co_await tenth;
        ++steps;  // ... and never past it
    }
    Routine stopsItsOwnKind() {
        ++steps;
        co_await tenth;
        // This stops the calling routine too, yet its body runs on to the next co_await, which is
        // why the line below still executes.
        stopAllRoutines();
        startRoutine(everyFrame());  // a fresh sequence after the stop still runs
        co_await tenth;
        // Large enough to stand out in any count if the stopped body were ever resumed.
        steps += 1000;
    }
};

// Member order matters: obj is made from e and s from obj. Both are references into the engine, so
// they dangle once a test destroys the object or the component.
struct Fixture {
    Engine e;
    GameObject& obj = e.createObject("runner");
    Stepper& s = obj.addComponent<Stepper>();
    void frames(int n) {
        for (int i = 0; i < n; ++i) e.frame(kDt);
    }
};
}  // namespace

TEST(TimedSequence, FirstStepsRunAtOnceAndTenTenthsTakeOneSecond) {
    Fixture f;
    f.s.startRoutine(f.s.tenWaits());
    EXPECT_EQ(f.s.steps, 1);
    // 59 frames hold nine full waits (54 frames) and 5 frames of the tenth, so the routine is one
    // frame short of its end.
    f.frames(59);
    EXPECT_EQ(f.s.steps, 10);
    EXPECT_EQ(f.e.runningRoutineCount(), 1u);
    f.frames(1);
    EXPECT_EQ(f.s.steps, 11);
    EXPECT_EQ(f.e.runningRoutineCount(), 0u);
}

TEST(TimedSequence, TimeScaleZeroFreezesTimedWaits) {
    Fixture f;
    f.s.startRoutine(f.s.tenWaits());
    // Two waits of 6 frames on top of the immediate first step give 3.
    f.frames(12);
    EXPECT_EQ(f.s.steps, 3);
    f.e.setTimeScale(0.0f);
    f.frames(600);
    EXPECT_EQ(f.s.steps, 3);
    f.e.setTimeScale(1.0f);
    // 12 + 48 is the same 60 unfrozen frames as in the unpaused run, so the frozen 600 must have
    // added nothing to the wait.
    f.frames(48);
    EXPECT_EQ(f.s.steps, 11);
}

TEST(TimedSequence, NextFrameResumesOncePerFrame) {
    Fixture f;
    f.s.startRoutine(f.s.everyFrame());  // before the first frame, as a press is
    f.frames(5);
    // The immediate step counts as the first frame's step. Five frames therefore give 5, not 6.
    EXPECT_EQ(f.s.steps, 5);
}

// Records the frame of every step of a sequence that waits one frame between steps; the
// sequence is started before a frame (as a press is), from onFrame, or while a scene loads
// at the end of a frame.
struct FrameLogger : Component {
    int startInFrame = -1;   // onFrame of this frame starts it
    bool startOnEnable = false;
    std::vector<uint64_t> stepFrames;
    Routine logEveryFrame() {
        for (;;) {
            stepFrames.push_back(engine().frameCount());
            co_await nextFrame;
        }
    }
    void onEnable() override {
        if (startOnEnable) startRoutine(logEveryFrame());
    }
    void onFrame() override {
        if (static_cast<int>(engine().frameCount()) == startInFrame) startRoutine(logEveryFrame());
    }
};

// A sequence started in a frame has its first step in that frame and its later steps in
// later frames, one each: a frame never runs two steps of it.
TEST(TimedSequence, EveryFrameRunsOneStepWhereverTheSequenceWasStarted) {
    struct Case {
        const char* how;
        // The frame number the first logged step must carry; the log then runs without a gap up to
        // frame 7.
        uint64_t firstFrame;
        void (*start)(Engine&);
    };
    const Case cases[] = {
        {"before a frame", 2,
         [](Engine& e) {
             // Two frames run as 0 and 1, so frameCount() is 2 when the sequence starts and its
             // first step is logged as frame 2.
             for (int i = 0; i < 2; ++i) e.frame(kDt);
             auto& log = e.createObject("logger").addComponent<FrameLogger>();
             log.startRoutine(log.logEveryFrame());
         }},
        {"from onFrame", 3,
         [](Engine& e) { e.createObject("logger").addComponent<FrameLogger>().startInFrame = 3; }},
        {"by a scene load at the end of a frame", 1,
         [](Engine& e) {
             e.registerScene(1, "Scene", [](Engine& en) {
                 // The flag is set after addComponent and still counts, because a scene's hooks
                 // wait until its builder has finished.
                 en.createObject("logger").addComponent<FrameLogger>().startOnEnable = true;
             });
             e.frame(kDt);
             // Frame 0 is already over, so the load happens at the end of frame 1, while
             // frameCount() still reads 1.
             e.loadScene(1);
         }},
    };
    for (const Case& c : cases) {
        Engine e;
        c.start(e);
        while (e.frameCount() < 8) e.frame(kDt);
        FrameLogger* log = e.findComponent<FrameLogger>();
        ASSERT_TRUE(log) << c.how;
        std::vector<uint64_t> expected;
        for (uint64_t f = c.firstFrame; f < 8; ++f) expected.push_back(f);
        EXPECT_EQ(log->stepFrames, expected) << c.how;
    }
}

TEST(TimedSequence, EndsByStopDeactivationOrDestruction) {
    struct Case {
        const char* how;
        void (*end)(Fixture&);
    };
    const Case cases[] = {
        {"stopAllRoutines", [](Fixture& f) { f.s.stopAllRoutines(); }},
        {"deactivation", [](Fixture& f) { f.obj.setActive(false); }},
        {"parent deactivation",
         [](Fixture& f) {
             GameObject& parent = f.e.createObject("parent");
             f.obj.setParent(&parent);
             parent.setActive(false);
         }},
        {"destruction", [](Fixture& f) { f.e.destroy(&f.obj); }},
    };
    for (const Case& c : cases) {
        Fixture f;
        // The destruction case leaves f.s dangling, so this Ref decides whether the stepper may
        // still be read.
        Ref<Stepper> alive = &f.s;
        f.s.startRoutine(f.s.everyFrame());
        f.frames(2);
        int before = f.s.steps;
        c.end(f);
        f.frames(1);
        if (alive) {
            EXPECT_EQ(f.s.steps, before) << c.how;
            if (!f.obj.activeSelf()) f.obj.setActive(true);
            // Three frames would add three steps if the sequence had survived.
            f.frames(3);
            EXPECT_EQ(f.s.steps, before) << c.how << ": reactivation does not resume it";
        }
        EXPECT_EQ(f.e.runningRoutineCount(), 0u) << c.how;
    }
}

TEST(TimedSequence, ASequenceThatDeactivatesItsObjectEndsAtItsNextWait) {
    Fixture f;
    f.s.startRoutine(f.s.switchesItselfOff());
    // The second wait would be over after 12 frames; 30 leaves ample room for a wrong resume to
    // show as a second step.
    f.frames(30);
    EXPECT_EQ(f.s.afterSelfDeactivate, 1);
    EXPECT_EQ(f.s.steps, 1);
    EXPECT_EQ(f.e.runningRoutineCount(), 0u);
    EXPECT_FALSE(f.obj.activeSelf());
}

TEST(TimedSequence, ASequenceMayStopItsComponentsSequencesAndStartANewOne) {
    Fixture f;
    f.s.startRoutine(f.s.stopsItsOwnKind());
    f.frames(6);  // 0.1 s: the stop, then the new sequence's first step
    EXPECT_EQ(f.s.steps, 2);
    // Ten more steps from the new sequence make 12. The stopped one's second wait would have ended
    // within these frames and added 1000.
    f.frames(10);
    EXPECT_EQ(f.s.steps, 12);
    EXPECT_EQ(f.e.runningRoutineCount(), 1u);
}

TEST(TimedSequence, StartingOnAnInactiveObjectIsRefused) {
    Fixture f;
    f.obj.setActive(false);
    f.s.startRoutine(f.s.everyFrame());
    // Zero, not 1, shows that calling everyFrame() runs none of its body; the first step belongs
    // to startRoutine, which declined.
    EXPECT_EQ(f.s.steps, 0);
    EXPECT_EQ(f.e.runningRoutineCount(), 0u);
}

TEST(DeferredCall, RunsOnceWhenItsScaledTimeHasPassed) {
    Fixture f;
    int calls = 0;
    f.s.invokeAfter(0.5f, [&] { ++calls; });
    // Half a second is 30 frames, so the call is one frame away when time is frozen, and the
    // single frame after the pause completes it.
    f.frames(29);
    EXPECT_EQ(calls, 0);
    f.e.setTimeScale(0.0f);
    f.frames(60);
    EXPECT_EQ(calls, 0) << "paused time does not count";
    f.e.setTimeScale(1.0f);
    f.frames(1);
    EXPECT_EQ(calls, 1);
    f.frames(60);
    EXPECT_EQ(calls, 1);
}

TEST(DeferredCall, ACallMadeByACallWaitsForTheNextFrameAndADestroyedOwnerCancels) {
    Fixture f;
    int calls = 0;
    f.s.invokeAfter(0.0f, [&] {
        ++calls;
        // A zero delay still means a later frame. If the inner call ran in the same pass, calls
        // would be 2 after one frame.
        f.s.invokeAfter(0.0f, [&] { ++calls; });
    });
    f.frames(1);
    EXPECT_EQ(calls, 1);
    f.frames(1);
    EXPECT_EQ(calls, 2);

    f.s.invokeAfter(0.1f, [&] { calls += 100; });
    // Only the component is destroyed here, not its object. 20 frames is well past the 6 the call
    // needed, so a surviving call would give 102.
    f.e.destroy(&f.s);
    f.frames(20);
    EXPECT_EQ(calls, 2);
}
