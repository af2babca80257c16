// Drawing of the canvases: images, sliders and labels in tree order, with one cached
// text texture per label and a small cache of fonts per pixel size.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/DrawList.h"

namespace eng {
class Canvas;
class GameObject;
class UiRect;
class UiImage;
class UiSlider;
class UiLabel;
class UiButton;
namespace render {
class ShapeBatch;
class TextureCache;
}  // namespace render

// The canvases in draw order: by sortOrder, enable order within one order. `out` is reused.
void sortCanvases(std::vector<Canvas*>& out);
// The rectangle a canvas lays its root out in, in canvas units.
Rect canvasRootRect(const Canvas& canvas, Vec2 screenPixels);

// The renderer's overlay pass: install one with Renderer::setOverlay before opening it.
class UiPainter final : public OverlayPass {
public:
    UiPainter();
    ~UiPainter() override;
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // Checks that both faces of the options (empty: the system's DejaVu faces) can be
    // opened; on failure one line in `error`.
    bool open(const RendererOptions& options, std::string* error) override;
    // Drops every texture and font (the renderer is going away or being replaced).
    void release() override;
    void dropTextures() override;

    // Draws every canvas onto a target of targetW x targetH pixels.
    void draw(SDL_Renderer* renderer, render::ShapeBatch& batch, render::TextureCache& textures, int targetW,
              int targetH) override;

    // Text textures rendered so far by every painter (tests check that an unchanged label
    // is not rendered again).
    static uint64_t labelRenderCount();

private:
    // One visited object of the canvas trees, kept from frame to frame in visit order.
    // While the same object sits at the same place with the same components, its
    // component references and its label texture are reused.
    struct Entry {
        Ref<GameObject> object;
        size_t componentCount = 0;
        Ref<UiRect> rect;
        Ref<UiImage> image;
        Ref<UiSlider> slider;
        Ref<UiLabel> label;
        Ref<UiButton> button;
        SDL_Texture* text = nullptr;       // on a window
        SDL_Surface* textSurface = nullptr;  // headless: blended straight into the target
        int textW = 0;
        int textH = 0;
        uint32_t textVersion = 0;
        int textPixels = 0;
        int textWrap = 0;
        bool textBold = false;
    };
    struct Font {
        TTF_Font* font = nullptr;
        int pixels = 0;
        bool bold = false;
        uint64_t lastUse = 0;
    };

    bool openFonts(const std::string& regularPath, const std::string& boldPath, std::string* error);
    void walk(GameObject& obj, Rect parentRect, float alpha);
    void refresh(Entry& e, GameObject& obj);
    void drawEntry(Entry& e, Rect r, float alpha);
    void drawLabel(Entry& e, UiLabel& label, Rect r, float alpha);
    TTF_Font* font(int pixels, bool bold);
    void dropText(Entry& e);

    static constexpr size_t kFonts = 12;
    bool ttfStarted_ = false;
    std::string regularPath_;
    std::string boldPath_;
    std::array<Font, kFonts> fonts_{};
    uint64_t useClock_ = 0;

    std::vector<Entry> entries_;
    size_t used_ = 0;
    std::vector<Canvas*> canvases_;

    // Per draw call.
    SDL_Renderer* renderer_ = nullptr;
    render::ShapeBatch* batch_ = nullptr;
    render::TextureCache* textures_ = nullptr;
    float kx_ = 1.0f;
    float ky_ = 1.0f;
    int targetH_ = 0;
};

}  // namespace eng
