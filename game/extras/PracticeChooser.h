// PracticeChooser: the menu's practice panel. Each time it opens it shows, for every stage,
// a button per level the player may practise there (an open stage, levels 1 to the highest
// seen on it) and a short note where there is none; a level button starts the practice.
#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Ui.h"

namespace game {

class PracticeChooser : public eng::Component {
public:
    const char* className() const override { return "PracticeChooser"; }

    // By scene index - 1, then level - 1 (the stage builder sets them).
    std::array<std::array<eng::Ref<eng::GameObject>, 5>, 7> levelButtons{};
    std::array<eng::Ref<eng::UiLabel>, 7> notes{};
    std::string lockedNote = "Not open yet";
    std::string unplayedNote = "Play it once first";

    void onEnable() override;
    // Starts a practice of `stage` from `level`, when the record allows it.
    void Practise(int stage, int level);

    // The unlock level the menu shows (the save's).
    static int progress();
};

}  // namespace game
