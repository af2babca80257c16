// Component conveniences that forward to the engine.
#include "engine/core/Component.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace eng {

// Sends requests to the engine reached through the owning object, so they need owner_ to be set;
// it is still null while a component is being constructed.
Engine& Component::engine() const { return owner_->engine(); }

void Component::setEnabled(bool on) { engine().setComponentEnabled(*this, on); }

// Reads live_ rather than enabled_: a component switched on under an inactive object still answers
// false.
bool Component::isActiveAndEnabled() const { return live_; }

void Component::dumpState(nlohmann::ordered_json&) const {}

bool Component::keepAsSingleInstance(bool anotherIsLive) {
    // The return value is for the caller, which must skip its own setup on false.
    if (anotherIsLive) engine().destroy(&gameObject());
    engine().keepAcrossLoads(gameObject());
    return !anotherIsLive;
}

void Component::startRoutine(Routine routine) { engine().startRoutine(*this, std::move(routine)); }

void Component::stopAllRoutines() { engine().stopAllRoutines(*this); }

void Component::invokeAfter(float seconds, std::function<void()> fn) {
    engine().invokeAfter(*this, seconds, std::move(fn));
}

}  // namespace eng
