// The words for progress that is not being kept.
#include "game/extras/SaveTroubleNotice.h"

#include "engine/core/GameObject.h"

namespace game {

// Asks the data manager for its current trouble each frame and touches the labels only when the
// answer differs from the one last shown. known_ lets the first pass through even when that answer
// is None.
void SaveTroubleNotice::onFrame() {
    DataManager* store = DataManager::instance.get();
    Trouble now = store ? store->saveTrouble() : Trouble::None;
    if (known_ && now == shown_) return;
    known_ = true;
    shown_ = now;
    if (eng::UiLabel* l = line.get()) {
        l->setText(lines[static_cast<size_t>(now)]);
        l->gameObject().setActive(now != Trouble::None);
    }
    if (eng::UiLabel* b = bestBadge.get()) b->setText(now == Trouble::None ? bestKept : bestNotKept);
}

}  // namespace game
