// SaveTroubleNotice: tells the player, in words, when progress is not being kept (another
// copy of the game holds the save folder, storage is unavailable or full), on the screens
// where a player looks for it: the game-over panel and the menu.
#pragma once

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Ui.h"
#include "game/save/DataManager.h"

namespace game {

class SaveTroubleNotice : public eng::Component {
public:
    const char* className() const override { return "SaveTroubleNotice"; }

    using Trouble = DataManager::SaveTrouble;
    static constexpr size_t kTroubles = 5;  // None .. Full

    // Shown (active) only while there is trouble; its text is the trouble's line.
    eng::Ref<eng::UiLabel> line;
    std::array<std::string, kTroubles> lines{};
    // Optional: the new-best badge's label, which must not claim a best that was not kept.
    eng::Ref<eng::UiLabel> bestBadge;
    std::string bestKept, bestNotKept;

    void onStart() override { onFrame(); }
    // The storage's answer can come a moment after the write (a browser copies the file
    // to its own storage), so the notice follows it; text changes only on a change.
    void onFrame() override;

private:
    Trouble shown_ = Trouble::None;
    bool known_ = false;
};

}  // namespace game
