// Sprite renderers and the orthographic camera: the data the renderer draws.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace eng {

enum class ShapeKind { Rect, Circle, Triangle, RoundedRect, Polygon, Texture };

// What a sprite looks like, independent of its colour: a filled shape (or its outline)
// or a texture, with its size in local units at scale 1.
struct SpriteShape {
    ShapeKind kind = ShapeKind::Rect;
    Vec2 size{1, 1};
    Vec2 pivot{0.5f, 0.5f};    // 0..1 inside the size; (0, 0.5) grows to the right
    int sides = 6;              // Polygon
    float cornerRadius = 0.15f; // RoundedRect, in local units
    float outline = 0.0f;       // > 0: only an outline this thick
    TextureId texture = 0;      // Texture
    bool operator==(const SpriteShape&) const = default;
};

// A material with a main texture drawn repeating and a texture offset (in texture widths).
struct Material {
    TextureId mainTexture = 0;
    Vec2 textureOffset{};
    Vec2 tiling{1, 1};
};

class SpriteRenderer : public Component {
public:
    const char* className() const override { return "SpriteRenderer"; }

    SpriteShape sprite;
    Color color = Color::white();   // channels above 1 are clamped when drawn
    int sortOrder = 0;               // higher draws later (on top)
    bool useMaterial = false;        // draw `material` (a repeating texture) instead of `sprite`
    Material material;

    void onEnable() override;
    void onDisable() override;
    // Every enabled renderer of active objects, in enable order (the draw list).
    static const std::vector<SpriteRenderer*>& all();

};

class Camera : public Component {
public:
    const char* className() const override { return "Camera"; }

    float halfHeight = 6.5f;          // world units from the centre to the top edge
    Rect viewport{0, 0, 1, 1};         // normalised screen rectangle, origin lower-left
    Color clearColor = Color::black();
    bool clearWholeTarget = true;      // clear outside the viewport too (black bars)

    void onEnable() override;
    void onDisable() override;
    // The first enabled camera of the scene, or nullptr.
    static Camera* main();
    static const std::vector<Camera*>& all();
};

}  // namespace eng
