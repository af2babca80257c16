// Fits a user-interface layer to the device's safe area and sets its scaler to the
// 1920 x 1080 reference, matching height; SetResolution lowers the rendering resolution.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Ui.h"

namespace game {

class RectSetting : public eng::Component {
public:
    const char* className() const override { return "RectSetting"; }
    void onStart() override;
    void CanvasResolution();
    void SetResolution();
    // The screen has a new size: the safe-area anchors and the scaler set again.
    void ScreenChanged();

private:
    void ApplySafeArea();
    eng::Ref<eng::UiRect> rectTransform;
};

}  // namespace game
