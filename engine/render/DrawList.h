// What the renderer draws besides sprites, handed to it by the modules above it: things
// drawn among the sprites (particle effects) and a pass over every camera (the canvases).
// The renderer walks these lists and needs none of their owners' headers.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

struct SDL_Renderer;

namespace eng {

struct RendererOptions;
namespace render {
class ShapeBatch;
class TextureCache;
}  // namespace render

// The renderer's side of a world drawing: copies of one shape in the camera being drawn.
class WorldPainter {
public:
    // Starts copies of `shape`; false when it cannot be drawn now (its texture is not there).
    virtual bool useShape(const SpriteShape& shape) = 0;
    // One copy of the shape in use at `position`, turned by `degrees`, its size (and its
    // outline and corners) times `scale`.
    void copy(Vec3 position, float degrees, float scale, Color color) { copy(position, degrees, Vec2{scale, scale}, color); }
    // The same with its width and height scaled apart (a shadow flattened under a wide part).
    virtual void copy(Vec3 position, float degrees, Vec2 scale, Color color) = 0;

protected:
    ~WorldPainter() = default;
};

// Something drawn among the sprites of every camera, ordered with them by its draw order
// (sprites first among equals). In the list from add() until remove(), in that order.
class WorldDrawable {
public:
    virtual int drawOrder() const = 0;
    virtual bool drawnNow() const = 0;
    virtual void drawWorld(WorldPainter& painter) const = 0;

    static void add(WorldDrawable* drawable);
    static void remove(WorldDrawable* drawable);
    static const std::vector<WorldDrawable*>& all();

protected:
    ~WorldDrawable() = default;
};

// Drawn once a frame over every camera, in target pixels (the canvases). The renderer owns
// it, opens it before anything else (a missing font is the cheapest failure to report) and
// lets it drop its textures whenever the target goes away.
class OverlayPass {
public:
    virtual ~OverlayPass() = default;
    // On failure one line in `error`.
    virtual bool open(const RendererOptions& options, std::string* error) = 0;
    virtual void draw(SDL_Renderer* renderer, render::ShapeBatch& batch, render::TextureCache& textures, int targetW,
                      int targetH) = 0;
    virtual void release() = 0;
    // The GPU lost every texture (a device reset): drop them, keep the fonts; each label
    // is rendered again when next drawn.
    virtual void dropTextures() = 0;
};

}  // namespace eng
