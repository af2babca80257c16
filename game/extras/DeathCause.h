// DeathCause: on each figure, remembers the deadly part it last ran into, so that the
// game-over panel can say what ended the run.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace game {

class DeathCause : public eng::Component {
public:
    const char* className() const override { return "DeathCause"; }

    // The name of the last deadly part touched (empty before any).
    const std::string& lastDeadly() const { return lastDeadly_; }

    void onCollisionBegin(eng::GameObject& other) override;

private:
    std::string lastDeadly_;
};

}  // namespace game
