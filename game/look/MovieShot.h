// The title shot of the menu: glides its object to a fixed resting point and, when asked
// by the scene, fades the caption label in.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Ui.h"

namespace game {

class MovieShot : public eng::Component {
public:
    const char* className() const override { return "MovieShot"; }

    bool isMoving = false;        // request the caption fade (cleared when it starts)
    eng::Ref<eng::UiLabel> text;  // the caption
    float speed = 0.5f;           // world units per second (set again on start)

    void onStart() override;
    void onFrame() override;
    void ColorSet();
    eng::Routine ColorAlphaReset();

    static constexpr eng::Vec3 kTarget{0.0f, 0.0f, -8.0f};

private:
    eng::Vec3 targetpos = kTarget;
    eng::WaitSeconds delay{0.1f};
};

}  // namespace game
