// Mirroring the play buttons for a left-handed player.
#include "game/extras/HandedLayout.h"

#include "game/extras/SettingsStore.h"

namespace game {

HandedLayout::Placement HandedLayout::read(const eng::UiRect& r) {
    return {r.anchorMin, r.anchorMax, r.pivot, r.anchoredPosition};
}

void HandedLayout::write(eng::UiRect& r, const Placement& p) {
    r.anchorMin = p.anchorMin;
    r.anchorMax = p.anchorMax;
    r.pivot = p.pivot;
    r.anchoredPosition = p.position;
}

HandedLayout::Placement HandedLayout::mirrored(const Placement& p) {
    return {{1.0f - p.anchorMax.x, p.anchorMin.y},
            {1.0f - p.anchorMin.x, p.anchorMax.y},
            {1.0f - p.pivot.x, p.pivot.y},
            {-p.position.x, p.position.y}};
}

void HandedLayout::onFrame() {
    const bool left = SettingsStore::current().values().leftHanded;
    for (size_t i = 0; i < buttons.size(); ++i) {
        eng::UiRect* r = buttons[i].get();
        if (!r) continue;
        // A placement this component did not write comes from the HUD's own layout (a
        // new screen size): that is the right-handed home from now on.
        Placement now = read(*r);
        if (!known_ || now != written_[i]) home_[i] = now;
        Placement want = left ? mirrored(home_[i]) : home_[i];
        if (want != now) write(*r, want);
        written_[i] = want;
    }
    known_ = true;
}

}  // namespace game
