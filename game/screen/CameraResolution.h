// Keeps a camera's view a centred 16:9 rectangle of the screen, with black bars around.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class CameraResolution : public eng::Component {
public:
    const char* className() const override { return "CameraResolution"; }
    void onCreate() override;
    // The screen has a new size: the whole view fitted to it again.
    void ScreenChanged();

    // The fitted viewport of `current` for a screen of w x h pixels.
    static eng::Rect Fit(eng::Rect current, int screenWidth, int screenHeight);
    static constexpr float kAspect = 16.0f / 9.0f;
};

}  // namespace game
