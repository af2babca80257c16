// The left-handed layout: mirrors the JUMP and DASH buttons across the screen, so each
// takes the other's side, whatever placement the HUD gave them.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Ui.h"

namespace game {

class HandedLayout : public eng::Component {
public:
    const char* className() const override { return "HandedLayout"; }

    std::array<eng::Ref<eng::UiRect>, 2> buttons;  // JUMP and DASH

    void onStart() override { onFrame(); }
    // Follows the setting at once, also when it changes in the pause panel.
    void onFrame() override;

private:
    struct Placement {
        eng::Vec2 anchorMin, anchorMax, pivot, position;
        bool operator==(const Placement&) const = default;
    };
    static Placement read(const eng::UiRect& r);
    static void write(eng::UiRect& r, const Placement& p);
    static Placement mirrored(const Placement& p);
    // The right-handed placement each button was given, and what this component last wrote.
    std::array<Placement, 2> home_{};
    std::array<Placement, 2> written_{};
    bool known_ = false;
};

}  // namespace game
