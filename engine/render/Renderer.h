// The game window (or the headless surface) and the renderer that draws a frame:
// cameras with their viewports, sprite renderers and world drawables (particles), then
// the overlay pass (the canvases).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

struct SDL_Window;
struct SDL_Renderer;

namespace eng {

class Engine;
class OverlayPass;

struct RendererOptions {
    bool headless = false;      // software renderer onto a surface, no window
    int width = 1280;           // window size; 0: a 16:9 share of the screen
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Polyrun";
    std::string fontPath;       // regular face for the overlay's labels; empty: its default
    std::string boldFontPath;   // bold face
    // Surface pixels per CSS pixel (Screen::pixelsPerCssPx); 0: measured from the window
    // and the display, 1 for a headless surface.
    float pixelRatio = 0.0f;
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The pass drawn over every camera (the canvases: engine/ui's UiPainter). Set it before
    // open(); without one only the cameras are drawn.
    void setOverlay(std::unique_ptr<OverlayPass> overlay);

    // Opens the window or the headless surface and loads the fonts. On failure returns
    // false with one clear line in `error` (no display, missing font, ...).
    bool open(const RendererOptions& options, std::string* error);
    void close();
    bool isOpen() const;
    bool isHeadless() const;

    // The GPU lost what it held (SDL_RENDER_DEVICE_RESET / SDL_RENDER_TARGETS_RESET: a
    // device reset, a browser's lost WebGL context): every texture is dropped, each
    // library picture only the GPU held is marked lost, and before the next frame is drawn
    // their owners restore them (TextureLibrary::restoreLost), so that frame is whole.
    void deviceReset();
    // Draws the engine's current scene and shows it.
    void drawFrame(Engine& engine);
    // The display's refresh rate while showing a frame waits for it (vsync), else 0 (a
    // headless surface, a renderer without vsync, a display that does not say its rate).
    int displayPacedRate() const;
    // Writes the last drawn frame as a PNG.
    bool saveScreenshot(const std::string& path, std::string* error);
    void toggleFullscreen();
    // Applies a pending Screen::requestResolution.
    void applyResolutionRequest();

    // Headless: draw textures texel by texel instead of through their row runs. The
    // pixels are the same; the plain rule stays so that tests can hold the fast one to it.
    void setTexelByTexel(bool on);
    // Smooth edges on filled shapes and outlines, in both renderers (on by default).
    void setAntiAlias(bool on);

    // What the last frame drawn by an open renderer drew from the texture library: each
    // texture once, in the order first drawn, over a target of width x height pixels.
    // `textures` is null while no open renderer has drawn a frame.
    struct FrameDraws {
        int width = 0, height = 0;
        const std::vector<TextureDraw>* textures = nullptr;
    };
    static FrameDraws lastFrameDraws();

    SDL_Window* window() const;
    SDL_Renderer* sdlRenderer() const;
    // Reads the drawing size and the pixel ratio again (the window changed).
    void refreshScreenSize();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
