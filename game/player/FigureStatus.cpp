// The figure's status transitions and the time left in its timed states.
#include "game/player/FigureStatus.h"

#include <algorithm>

namespace game {

namespace {
double LeftUntil(double deadline, double now) { return std::max(0.0, deadline - now); }
}  // namespace

// ---- deadlines of overlapping sequences ---------------------------------------------------

// More sequences of one kind than there is room for never overlap in play (each needs its own
// touch within a few seconds); past the room, the latest deadline is the one let go, so the
// earliest, which is the one that ends the state, stays right.
void FigureStatus::Deadlines::add(double at) {
    if (count_ < kRoom) {
        at_[count_++] = at;
        return;
    }
    auto latest = std::max_element(at_.begin(), at_.end());
    if (at < *latest) *latest = at;
}

void FigureStatus::Deadlines::remove(double at) {
    for (size_t i = 0; i < count_; ++i) {
        if (at_[i] == at) {
            at_[i] = at_[--count_];
            return;
        }
    }
}

double FigureStatus::Deadlines::earliest() const {
    double first = kUntilEvent;
    for (size_t i = 0; i < count_; ++i) first = std::min(first, at_[i]);
    return first;
}

// ---- timers ---------------------------------------------------------------------------------

double FigureStatus::PhaseLeft(double now) const {
    switch (phase_) {
        case DashPhase::None: return 0.0;
        case DashPhase::Drop:
        case DashPhase::Hold:
        case DashPhase::SuperHold: return LeftUntil(phaseEnds_, now);
        default: return kUntilEvent;  // a flight or a return ends on arrival
    }
}

double FigureStatus::InvincibleLeft(double now) const {
    if (!isInvincible) return 0.0;
    return blinks_.empty() ? kUntilEvent : LeftUntil(blinks_.earliest(), now);
}

double FigureStatus::FrozenLeft(double now) const {
    if (!isIce) return 0.0;
    return thaws_.empty() ? kUntilEvent : LeftUntil(thaws_.earliest(), now);
}

double FigureStatus::WeightlessLeft() const {
    return weightless_ ? std::max(0.0, static_cast<double>(kWeightlessSeconds - weightlessHeld_)) : 0.0;
}

// ---- dash and super dash ----------------------------------------------------------------------

void FigureStatus::DashStarted() {
    isDash = true;
    phase_ = DashPhase::Flight;
    phaseEnds_ = kUntilEvent;
}

void FigureStatus::DropStarted(double now, float seconds) {
    phase_ = DashPhase::Drop;
    phaseEnds_ = now + seconds;
}

void FigureStatus::FlightResumed() {
    phase_ = DashPhase::Flight;
    phaseEnds_ = kUntilEvent;
}

void FigureStatus::HoldStarted(double now, float seconds) {
    phase_ = DashPhase::Hold;
    phaseEnds_ = now + seconds;
}

void FigureStatus::FlightEnded() {
    isDash = false;
    phase_ = DashPhase::None;
    phaseEnds_ = kUntilEvent;
}

// The return holds the figure invincible by itself, whatever blink runs beside it.
void FigureStatus::ReturnStarted() {
    dashReset = true;
    isInvincible = true;
    phase_ = DashPhase::Return;
    phaseEnds_ = kUntilEvent;
}

void FigureStatus::ReturnArrived() {
    dashReset = false;
    isGround = true;
    isInvincible = false;
    phase_ = DashPhase::None;
}

// Taking the item ends a running super dash, a return, a blink and a freeze: the figure flies
// visible and unfrozen, and the super dash makes it invincible again. The flight flag is the
// super dash's to set.
void FigureStatus::SuperDashTaken() {
    isSDash = false;
    dashReset = false;
    isIce = false;
    isInvincible = false;
    phase_ = DashPhase::None;
    phaseEnds_ = kUntilEvent;
}

void FigureStatus::SuperDashStarted() {
    isDash = true;
    isSDash = true;
    isInvincible = true;
    phase_ = DashPhase::SuperFlight;
    phaseEnds_ = kUntilEvent;
}

void FigureStatus::SuperHoldStarted(double now, float seconds) {
    phase_ = DashPhase::SuperHold;
    phaseEnds_ = now + seconds;
}

void FigureStatus::SuperDashEnded() {
    isDash = false;
    isSDash = false;
    phase_ = DashPhase::None;
    phaseEnds_ = kUntilEvent;
}

// ---- blink, freeze, weightless hold ------------------------------------------------------------

double FigureStatus::BlinkStarted(double now, int blinkCount) {
    isInvincible = true;
    const double deadline = now + static_cast<double>(std::max(blinkCount, 0)) * 2.0 * kBlinkHalfSeconds;
    blinks_.add(deadline);
    return deadline;
}

// Any blink's end clears the flag, even one that began before a later holder of it.
void FigureStatus::BlinkEnded(double deadline) {
    blinks_.remove(deadline);
    isInvincible = false;
}

double FigureStatus::ThawStarted(double now, float seconds) {
    const double deadline = now + seconds;
    thaws_.add(deadline);
    return deadline;
}

// A second freeze does not lengthen the first: the first to end thaws the figure.
void FigureStatus::Thawed(double deadline) {
    thaws_.remove(deadline);
    isIce = false;
}

void FigureStatus::WeightlessStarted() {
    weightless_ = true;
    weightlessHeld_ = 0.0f;
}

bool FigureStatus::WeightlessStep(float frameTime) {
    if (!(weightlessHeld_ < kWeightlessSeconds)) return false;
    weightlessHeld_ += frameTime;
    return true;
}

// ---- holes, death, continue, reset ------------------------------------------------------------

// Nothing is left to finish a dash or super dash cut by the drop: left dashing, the figure would
// smash all it meets in the pit.
void FigureStatus::DroppedInHole() {
    isHole = true;
    isDash = false;
    isSDash = false;
    dashReset = false;
    phase_ = DashPhase::None;
    phaseEnds_ = kUntilEvent;
}

void FigureStatus::Revived() {
    isDie = false;
    isGround = false;
}

void FigureStatus::SequencesStopped() {
    blinks_.clear();
    thaws_.clear();
    weightless_ = false;
    if (phase_ != DashPhase::None) phaseEnds_ = kUntilEvent;
}

void FigureStatus::Reset() {
    SequencesStopped();
    isIce = isDash = isSDash = dashReset = isInvincible = isHole = false;
    phase_ = DashPhase::None;
}

}  // namespace game
