// The words for progress that is not being kept, and where the line goes.
#include "content/SaveTroubleSetup.h"

#include "content/StageHud.h"
#include "engine/core/GameObject.h"
#include "game/extras/SaveTroubleNotice.h"

namespace content {

// Builds a centred text line inside a holder and hands it to a SaveTroubleNotice on that holder,
// with one message for each of four kinds of trouble. The messages are indexed by the enum's own
// values, so they stay matched if its order changes.
void buildSaveTroubleNotice(eng::Engine& e, eng::GameObject* parent, eng::Vec2 anchor, eng::Vec2 pos,
                            eng::UiLabel* bestBadge) {
    using Trouble = game::DataManager::SaveTrouble;
    eng::GameObject& holder = ui::rect(e, parent, "SaveTrouble", anchor, pos, {1400, 56});
    eng::UiLabel& line = ui::label(e, &holder, "Text", {0.5f, 0.5f}, {0, 0}, {1400, 56}, "", 30, style::kOff,
                                   eng::TextAlign::Center, true);
    // The label's object is hidden, not the holder: the notice component sits on the holder and
    // stays active.
    line.gameObject().setActive(false);
    auto& notice = holder.addComponent<game::SaveTroubleNotice>();
    notice.line = &line;
    notice.lines[static_cast<size_t>(Trouble::OtherCopy)] =
        "Polyrun is open elsewhere: this copy plays without saving.";
    notice.lines[static_cast<size_t>(Trouble::Unreadable)] =
        "The save file could not be read or set aside: playing without saving.";
    notice.lines[static_cast<size_t>(Trouble::Unavailable)] = "Storage is unavailable here: progress is not saved.";
    notice.lines[static_cast<size_t>(Trouble::Full)] = "Storage is full: progress could not be saved.";
    if (bestBadge) {
        notice.bestBadge = bestBadge;
        // The kept wording is copied from the badge, so its text must be set before this call.
        notice.bestKept = bestBadge->text();
        notice.bestNotKept = "NOT SAVED";
    }
}

}  // namespace content
