// A real stage scene drawn by the headless renderer, with helpers that read the drawn
// frame back and measure how well one thing stands out against what lies behind it.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/Assets.h"
#include "content/Scenes.h"
#include "content/StageLooks.h"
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

// What a level-up's fade does to the sky at its peak and as it clears: the look on show let
// go, `look` shown and painted.
inline void fadeTo(eng::SpriteRenderer& sky, eng::TextureId look) {
    if (sky.material.mainTexture != look) content::dropLook(sky.material.mainTexture);
    sky.material.mainTexture = look;
    content::showLook(look);
}

// How a colour is seen: with normal colour vision, or with one of the three dichromacies
// as the model of Machado, Oliveira and Fernandes (2009) gives them at full severity
// (severity 1.0), its published matrices applied to linear RGB.
enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
inline constexpr Vision kVisions[] = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia};
inline constexpr size_t kVisionCount = std::size(kVisions);
inline const char* visionName(Vision v) {
    constexpr const char* kNames[] = {"normal vision", "protanopia", "deuteranopia", "tritanopia"};
    return kNames[static_cast<size_t>(v)];
}
inline constexpr double kMachado2009[3][3][3] = {
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}},
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}},
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}},
};

// WCAG relative luminance of an 8-bit sRGB colour, as seen with `vision`.
inline double luminance(uint32_t argb, Vision vision = Vision::Normal) {
    auto lin = [](uint32_t v) {
        double c = static_cast<double>(v & 255u) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    double rgb[3] = {lin(argb >> 16), lin(argb >> 8), lin(argb)};
    if (vision != Vision::Normal) {
        const auto& m = kMachado2009[static_cast<size_t>(vision) - 1];
        double seen[3];
        for (int i = 0; i < 3; ++i)
            seen[i] = std::clamp(m[i][0] * rgb[0] + m[i][1] * rgb[1] + m[i][2] * rgb[2], 0.0, 1.0);
        std::copy(seen, seen + 3, rgb);
    }
    return 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
}
inline double contrast(uint32_t a, uint32_t b, Vision vision = Vision::Normal) {
    double la = luminance(a, vision), lb = luminance(b, vision);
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
// against the pixels behind it. Zero when the thing covers no pixel. `standouts` measures
// the same contours as each colour vision sees them.
struct Standout {
    double ratio = 0.0;
    int pixels = 0;  // pixels the thing covers
};
inline std::array<Standout, kVisionCount> standouts(const Frame& with, const Frame& without) {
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
    if (!s.pixels) return {};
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
    std::array<Standout, kVisionCount> out;
    for (size_t v = 0; v < kVisionCount; ++v) {
        std::vector<double> rings[kDeepest], all;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int d = dist[idx(x, y)];
                if (!d) continue;
                double r = contrast(with.at(x, y), without.at(x, y), kVisions[v]);
                all.push_back(r);
                if (d >= 2 && d <= 8) rings[d].push_back(r);
            }
        auto median = [](std::vector<double>& v) {
            if (v.size() < 12) return 0.0;
            std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
            return v[v.size() / 2];
        };
        Standout& o = out[v];
        o.pixels = s.pixels;
        for (int d = 2; d <= 8; ++d) o.ratio = std::max(o.ratio, median(rings[d]));
        if (o.ratio == 0.0) {
            // Too thin for bands: the whole thing.
            std::nth_element(all.begin(), all.begin() + static_cast<long>(all.size() / 2), all.end());
            o.ratio = all[all.size() / 2];
        }
    }
    return out;
}
inline Standout standout(const Frame& with, const Frame& without) { return standouts(with, without)[0]; }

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
