// The target of a challenge on the HUD: the friend's score until the run passes it.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Ui.h"

namespace game {

class ChallengeTarget : public eng::Component {
public:
    const char* className() const override { return "ChallengeTarget"; }
    eng::Ref<eng::UiLabel> text;
    std::string beatenText = "Target beaten!";
    void onStart() override;
    void onFrame() override;

private:
    int target_ = 0;
    bool beaten_ = false;
};

}  // namespace game
