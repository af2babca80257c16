// The screen the game draws to: its size in pixels, the safe area and resolution requests.
// The window (or the headless surface) keeps these up to date.
#pragma once

#include "engine/core/Math.h"

namespace eng {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static Vec2 size() { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    // Pixels, origin lower-left. The desktop has no notches: the whole screen.
    static Rect safeArea() { return safeArea_; }
    static void setSize(int w, int h) {
        width_ = w > 0 ? w : 1;
        height_ = h > 0 ? h : 1;
        safeArea_ = {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    }
    static void setSafeArea(Rect r) { safeArea_ = r; }
    // Surface pixels per CSS pixel, the reference pixel that physical sizes are given in
    // (1/96 inch on a desktop monitor, about 1/160 inch on a phone): the browser's device
    // pixel ratio on the web, the display's DPI / 96 on the desktop, and 1 where nothing
    // says otherwise (the surface's pixels taken as CSS pixels).
    static float pixelsPerCssPx() { return pixelsPerCss_; }
    static void setPixelsPerCssPx(float r) { pixelsPerCss_ = r > 0.0f ? r : 1.0f; }
    // A request to change the rendering resolution; the window applies it when it can.
    static void requestResolution(int w, int h, bool fullscreen) {
        requestedW_ = w;
        requestedH_ = h;
        requestedFullscreen_ = fullscreen;
        hasRequest_ = true;
    }
    static bool takeResolutionRequest(int& w, int& h, bool& fullscreen) {
        if (!hasRequest_) return false;
        w = requestedW_;
        h = requestedH_;
        fullscreen = requestedFullscreen_;
        hasRequest_ = false;
        return true;
    }

private:
    static inline int width_ = 1920;
    static inline int height_ = 1080;
    static inline Rect safeArea_{0, 0, 1920, 1080};
    static inline float pixelsPerCss_ = 1.0f;
    static inline int requestedW_ = 0;
    static inline int requestedH_ = 0;
    static inline bool requestedFullscreen_ = false;
    static inline bool hasRequest_ = false;
};

}  // namespace eng
