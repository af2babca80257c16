// The player figure's status, decided in one place: the eight flags everyone reads, the phase
// of a dash, and when each timed state ends. Every change of status goes through the
// transitions below; the gates read the states, never a flag expression of their own.
//
// The states combine the way the flags do, and nothing here makes them exclusive: a blink runs
// under a dash, a freeze under a blink, a hole keeps whatever invincibility its drop cut short,
// and a death leaves every other state as it found it.
//
// The timed states keep the deadline of each sequence under way, in the engine's scaled time
// (the clock the waits run on): a blink, a freeze, the square's drop, a hold at a dash point or
// at the super dash's target, the weightless hold after a continue. The sequences themselves
// stay the figure's timed sequences, which wake on frames; a deadline is when its wait runs out,
// and its sequence acts in the first frame at or after it. A sequence that is stopped (a reset,
// a super-dash item, a hole, a heart death) takes its deadline with it: what it would have
// ended then lasts until something else ends it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace game {

class FigureStatus {
public:
    // ---- how long each timed state lasts ------------------------------------------------------
    static constexpr float kBlinkHalfSeconds = 0.1f;  // hidden, then shown: a blink is two halves
    static constexpr int kHurtBlinks = 4;             // after a hit, and after every return home
    static constexpr int kContinueBlinks = 17;
    static constexpr int kSwitchBlinks = 2;
    static constexpr float kIceSeconds = 2.5f;
    static constexpr float kSuperDashHoldSeconds = 3.0f;
    static constexpr float kWeightlessSeconds = 1.5f;  // after a continue from a direct death
    static constexpr float kTriangleHoverSeconds = 1.0f;
    static constexpr float kSquareDropSeconds = 0.2f;  // before the square's flight
    static constexpr float kSquareFallSeconds = 1.0f;  // at the square's dash point
    // How long a state lasts that ends by an event (an arrival, a reset) rather than a time.
    static constexpr double kUntilEvent = std::numeric_limits<double>::infinity();

    // ---- the flags, as the figure's design names them -----------------------------------------
    bool isGround = false;      // stands on the floor
    bool isDash = false;        // a dash's or super dash's flight (or hold) moves the figure
    bool isSDash = false;       // a super dash is under way
    bool dashReset = false;     // on its way back home after a dash or super dash
    bool isInvincible = false;  // obstacles, bounce pads and ice have no effect
    bool isHole = false;        // dropped into a hole
    bool isDie = false;         // dead
    bool isIce = false;         // frozen

    // Where a dash or super dash stands. A dash runs (Drop →) Flight → Hold → Return → None;
    // a super dash SuperFlight → SuperHold → Return → None; the circle's flight has no hold.
    enum class DashPhase : uint8_t { None, Drop, Flight, Hold, SuperFlight, SuperHold, Return };

    // ---- states, for the gates ----------------------------------------------------------------
    bool Grounded() const { return isGround; }
    // A dash's or super dash's flight moves the figure and smashes what it touches.
    bool Dashing() const { return isDash; }
    bool SuperDashing() const { return isSDash; }
    bool Returning() const { return dashReset; }
    // Moved by a dash (its flight or its return) rather than by its body.
    bool MovedByDash() const { return isDash || dashReset; }
    // Obstacles, bounce pads and ice have no effect (the hit row smashes while Dashing()).
    bool Shielded() const { return MovedByDash() || isInvincible; }
    bool Invincible() const { return isInvincible; }
    bool InHole() const { return isHole; }
    bool Frozen() const { return isIce; }
    bool Dying() const { return isDie; }
    bool Weightless() const { return weightless_; }
    DashPhase Phase() const { return phase_; }

    // ---- timers: seconds left at `now` (0 when the state is off, kUntilEvent when no time ends it)
    // The phase's own time: the square's drop, a hold. A flight ends on arrival.
    double PhaseLeft(double now) const;
    // Until the invincibility flag clears: the earliest blink under way ends it (a return's
    // arrival or a super-dash item may end it sooner); held by a return or super dash alone,
    // or left by a stopped blink, it waits for an event.
    double InvincibleLeft(double now) const;
    // Until the earliest freeze under way thaws the figure.
    double FrozenLeft(double now) const;
    // The weightless hold counts frame time rather than waiting on the clock.
    double WeightlessLeft() const;

    // ---- transitions --------------------------------------------------------------------------
    void Landed() { isGround = true; }
    void LeftGround() { isGround = false; }
    void DashStarted();                         // the dash button: the flight begins
    void DropStarted(double now, float seconds);  // the square's drop before its flight
    void FlightResumed();                       // the drop is over: the flight proper
    void HoldStarted(double now, float seconds);  // at the dash point: hover or fall
    void FlightEnded();                         // the flight (and hold) is done; the return follows
    void ReturnStarted();
    void ReturnArrived();                       // home: on the floor, the return's shield gone
    void SuperDashTaken();                      // the item's touch ends what ran before
    void SuperDashStarted();
    void SuperHoldStarted(double now, float seconds);
    void SuperDashEnded();                      // the hold is over; the return follows
    // A blink begins when the figure is not yet invincible; its deadline names it at its end.
    double BlinkStarted(double now, int blinkCount);
    void BlinkEnded(double deadline);
    void Froze() { isIce = true; }
    double ThawStarted(double now, float seconds);  // a freeze's sequence begins to wait
    void Thawed(double deadline);
    void WeightlessStarted();
    // Adds a frame's time to the hold; false once the hold has lasted its time.
    bool WeightlessStep(float frameTime);
    void WeightlessEnded() { weightless_ = false; }
    void DroppedInHole();                       // ends a dash or super dash for good
    void OutOfHole() { isHole = false; }        // caught by a floor on the way down
    void Died() { isDie = true; }
    void Revived();                             // the continue: alive, in the air
    // Every timed sequence of the figure stopped: their deadlines go, the flags stay.
    void SequencesStopped();
    // The state reset: sequences stopped, every status but the floor and death cleared.
    void Reset();

private:
    // The deadlines of the sequences of one kind under way, earliest first found by a scan.
    // Several can overlap (a freeze touched while frozen; a blink running on through a dash
    // when the return's arrival starts another).
    class Deadlines {
    public:
        void add(double at);
        void remove(double at);
        void clear() { count_ = 0; }
        bool empty() const { return count_ == 0; }
        double earliest() const;

    private:
        static constexpr size_t kRoom = 8;
        std::array<double, kRoom> at_{};
        size_t count_ = 0;
    };

    DashPhase phase_ = DashPhase::None;
    double phaseEnds_ = kUntilEvent;
    Deadlines blinks_;
    Deadlines thaws_;
    bool weightless_ = false;
    float weightlessHeld_ = 0.0f;
};

}  // namespace game
