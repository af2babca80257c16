// Pillarbox or letterbox fitting of a camera to a 16:9 view.
#include "game/screen/CameraResolution.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"

namespace game {

eng::Rect CameraResolution::Fit(eng::Rect vp, int screenWidth, int screenHeight) {
    const float r = static_cast<float>(screenWidth) / static_cast<float>(screenHeight > 0 ? screenHeight : 1);
    const float q = r / kAspect;
    if (q < 1.0f) {
        vp.y = (1.0f - q) * 0.5f;
        vp.h = q;
    } else {
        vp.x = (1.0f - 1.0f / q) * 0.5f;
        vp.w = 1.0f / q;
    }
    return vp;
}

void CameraResolution::onCreate() {
    auto* camera = gameObject().getComponent<eng::Camera>();
    if (!camera) {
        eng::Log::warn("CameraResolution on '" + gameObject().name + "' has no Camera");
        return;
    }
    camera->clearColor = eng::Color(0, 0, 0, 1);
    // The renderer clears the whole target to black before the viewport: the bars.
    camera->clearWholeTarget = true;
    camera->viewport = Fit(camera->viewport, eng::Screen::width(), eng::Screen::height());
}

void CameraResolution::ScreenChanged() {
    if (auto* camera = gameObject().getComponent<eng::Camera>())
        camera->viewport = Fit(eng::Rect{0, 0, 1, 1}, eng::Screen::width(), eng::Screen::height());
}

}  // namespace game
