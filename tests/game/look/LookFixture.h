// A real stage scene drawn by the headless renderer, with helpers that read the drawn
// frame back and measure how well one thing stands out against what lies behind it.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/Assets.h"
#include "content/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/ScriptedAdNetwork.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiPainter.h"
#include "game/save/DataManager.h"
#include "support/TempDataDir.h"

namespace look_test {

inline constexpr float kDt = 1.0f / 60.0f;

// WCAG relative luminance of an 8-bit sRGB colour.
inline double luminance(uint32_t argb) {
    auto lin = [](uint32_t v) {
        double c = static_cast<double>(v & 255u) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(argb >> 16) + 0.7152 * lin(argb >> 8) + 0.0722 * lin(argb);
}
inline double contrast(uint32_t a, uint32_t b) {
    double la = luminance(a), lb = luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

struct Frame {
    int w = 0, h = 0;
    std::vector<uint32_t> px;  // ARGB, rows from the top
    uint32_t at(int x, int y) const { return px[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; }
};

// How a thing stands out: `with` is the frame with it drawn, `without` the same frame with
// it hidden. The pixels that differ are the thing. The eye separates it from what lies
// behind by a closed contour near its edge: its outline, or the body just inside it. Each
// ring of pixels at the same depth inside the edge (from the second, past the soft edge
// pixel, to the eighth) is a contour; the result is the best ring's median contrast
// against the pixels behind it. Zero when the thing covers no pixel.
struct Standout {
    double ratio = 0.0;
    int pixels = 0;  // pixels the thing covers
};
inline Standout standout(const Frame& with, const Frame& without) {
    constexpr int kDeepest = 9;
    const int w = with.w, h = with.h;
    auto idx = [w](int x, int y) { return static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x); };
    // Distance (in 8-neighbour steps, up to kDeepest) of every covered pixel from the
    // nearest uncovered one; 0 for the uncovered.
    std::vector<int> dist(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    Standout s;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t a = with.at(x, y), b = without.at(x, y);
            int d = 0;
            for (int sh = 0; sh <= 16; sh += 8)
                d = std::max(d, std::abs(static_cast<int>((a >> sh) & 255u) - static_cast<int>((b >> sh) & 255u)));
            if (d > 6) {
                dist[idx(x, y)] = kDeepest;
                ++s.pixels;
            }
        }
    if (!s.pixels) return s;
    for (int pass = 1; pass < kDeepest; ++pass)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (dist[idx(x, y)] != kDeepest) continue;
                bool edge = false;
                for (int dy = -1; dy <= 1 && !edge; ++dy)
                    for (int dx = -1; dx <= 1 && !edge; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        if (dist[idx(nx, ny)] == pass - 1) edge = true;
                    }
                if (edge) dist[idx(x, y)] = pass;
            }
    std::vector<double> rings[kDeepest], all;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int d = dist[idx(x, y)];
            if (!d) continue;
            double r = contrast(with.at(x, y), without.at(x, y));
            all.push_back(r);
            if (d >= 2 && d <= 8) rings[d].push_back(r);
        }
    auto median = [](std::vector<double>& v) {
        if (v.size() < 12) return 0.0;
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    for (int d = 2; d <= 8; ++d) s.ratio = std::max(s.ratio, median(rings[d]));
    if (s.ratio == 0.0) {
        // Too thin for bands: the whole thing.
        std::nth_element(all.begin(), all.begin() + static_cast<long>(all.size() / 2), all.end());
        s.ratio = all[all.size() / 2];
    }
    return s;
}

// A stage scene (or the menu) in a fresh data folder, drawn headless (or in a window, on
// the test run's dummy video driver) at a chosen size.
class Scene {
public:
    test_support::TempDataDir dir{"polyrun-look"};
    eng::ScriptedAdNetwork ads;
    eng::Renderer renderer;  // outlives the engine: scene objects may hold its textures
    eng::Engine e;

    Scene(int sceneIndex, int width = 1280, int height = 720, const std::string& save = {}, bool windowed = false) {
        if (!save.empty()) dir.writeSave(save);
        eng::AdNetwork::setCurrent(&ads);
        eng::RendererOptions o;
        o.headless = !windowed;
        o.width = width;
        o.height = height;
        o.vsync = false;
        o.fontPath = content::fontPath(false);
        o.boldFontPath = content::fontPath(true);
        std::string err;
        renderer.setOverlay(std::make_unique<eng::UiPainter>());
        opened = renderer.open(o, &err);
        if (!windowed) EXPECT_TRUE(opened) << err;
        openError = err;
        content::registerScenes(e);
        e.loadScene(sceneIndex);
        e.applyPendingLoad();
    }
    ~Scene() {
        eng::AdNetwork::setCurrent(nullptr);
        eng::Screen::setSize(1920, 1080);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void step(int frames) {
        for (int i = 0; i < frames; ++i) e.frame(kDt);
    }
    Frame draw() {
        renderer.drawFrame(e);
        Frame f;
        SDL_GetRendererOutputSize(renderer.sdlRenderer(), &f.w, &f.h);
        f.px.resize(static_cast<size_t>(f.w) * static_cast<size_t>(f.h));
        SDL_RenderReadPixels(renderer.sdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888, f.px.data(), f.w * 4);
        return f;
    }

    bool opened = false;
    std::string openError;
};

}  // namespace look_test
