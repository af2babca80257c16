// Safe-area anchors, the canvas scaler and the lower rendering resolution.
#include "game/screen/RectSetting.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "game/screen/CameraResolution.h"

namespace game {

// Starting caches the layer's UiRect, then sets its safe-area anchors and its canvas scaler; a
// screen change repeats both with the sizes of that moment. SetResolution stands apart from that
// path: it requests a new screen resolution and refits the main camera's viewport.
void RectSetting::onStart() {
    rectTransform = gameObject().getComponent<eng::UiRect>();
    ApplySafeArea();
    CanvasResolution();
}

void RectSetting::ScreenChanged() {
    if (!rectTransform) return;  // not started yet: its start fits it
    ApplySafeArea();
    CanvasResolution();
}

void RectSetting::ApplySafeArea() {
    if (!rectTransform) {
        eng::Log::warn("RectSetting on '" + gameObject().name + "' has no UiRect");
        return;
    }
    const eng::Rect safe = eng::Screen::safeArea();
    const float w = static_cast<float>(eng::Screen::width());
    const float h = static_cast<float>(eng::Screen::height());
    // Anchors are fractions of the screen: on 2400 x 1080 with a safe area from x 100 to 2300,
    // they run from about 0.042 to 0.958.
    rectTransform->anchorMin = {safe.x / w, safe.y / h};
    rectTransform->anchorMax = {(safe.x + safe.w) / w, (safe.y + safe.h) / h};
}

void RectSetting::CanvasResolution() {
    auto* scaler = gameObject().getComponent<eng::Canvas>();
    if (!scaler) return;
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 1.0f;
}

void RectSetting::SetResolution() {
    const int W = eng::Screen::width();
    const int H = eng::Screen::height();
    const float fw = static_cast<float>(W), fh = static_cast<float>(H);
    eng::Screen::requestResolution(1920, static_cast<int>(std::trunc(fh / fw * 1920.0f)), true);
    const float q = fw / fh;
    constexpr float K = CameraResolution::kAspect;
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    // 2400 x 1080 gives q of about 2.22, so the view is 0.8 wide from x 0.1; a 4:3 screen gets a
    // height of 0.75 from y 0.125.
    if (q > K)
        cam->viewport = eng::Rect{(1.0f - K / q) * 0.5f, 0.0f, K / q, 1.0f};
    else
        cam->viewport = eng::Rect{0.0f, (1.0f - q / K) * 0.5f, 1.0f, q / K};
}

}  // namespace game
