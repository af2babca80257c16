// Spelt as the game's design spells it, letter for letter: `DialongManager`. Do not correct it (docs/conventions.md).
// Shows one line of the dialogue table in a label for two seconds.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Ui.h"
#include "game/screen/SD_scripts.h"

namespace game {

class DialongManager : public eng::Component {
public:
    const char* className() const override { return "DialongManager"; }

    const SD_scripts* dialogData = nullptr;
    eng::Ref<eng::UiLabel> dialogText;  // shown and hidden through its object

    void DialogSet(int index);

private:
    eng::Routine Show();
    eng::WaitSeconds delay{2.0f};
};

}  // namespace game
