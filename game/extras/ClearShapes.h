// Clear shapes, the colour-blind and high-contrast drawing: while the player has it on,
// the things of a run are told apart by outline and shape rather than by colour alone.
// Every harmful part wears a light line and a dark band round its own outline with teeth
// along it; a pickup a bright ring; the figure a white outline; and the sky and land
// behind them are dimmed. Light and dark lines stand out under any kind of colour
// blindness, and on light and dark looks alike. Drawing only: no collider, no colour of
// the save and nothing of the run changes.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"

namespace game {

class ClearShapes : public eng::Component, public eng::WorldDrawable {
public:
    const char* className() const override { return "ClearShapes"; }

    // The figures' bodies (the stage builder sets them) and the look of the marks, in
    // world units (content sets them).
    std::array<eng::Ref<eng::SpriteRenderer>, 3> figures{};
    eng::Color dark{0.0f, 0.0f, 0.0f, 1.0f};
    eng::Color light{1.0f, 1.0f, 1.0f, 1.0f};
    float line = 0.06f;        // the light line round a harmful part or the figure
    float band = 0.07f;        // the dark band outside it
    float toothSize = 0.2f;    // the teeth's height (and half their base)
    float toothSpacing = 0.45f;
    float ringDiameter = 1.75f;  // a pickup's ring, centred on the pickup
    float ringLine = 0.09f;
    float backdropDim = 0.4f;  // black laid over the sky and land at this opacity
    int order = 0;             // drawn over the parts and pickups, under the figure's effects
    int backdropOrder = 0;     // between the land and the floor

    void onEnable() override;
    void onDisable() override;
    int drawOrder() const override { return order; }
    bool drawnNow() const override;
    void drawWorld(eng::WorldPainter& painter) const override;

private:
    struct Dimmer final : eng::WorldDrawable {
        const ClearShapes* owner = nullptr;
        int drawOrder() const override { return owner->backdropOrder; }
        bool drawnNow() const override { return owner->drawnNow(); }
        void drawWorld(eng::WorldPainter& painter) const override { owner->dimBackdrop(painter); }
    };
    void dimBackdrop(eng::WorldPainter& painter) const;
    void markHarmful(eng::WorldPainter& painter, const eng::SpriteRenderer& r) const;
    void markFigure(eng::WorldPainter& painter, const eng::SpriteRenderer& r) const;
    void ring(eng::WorldPainter& painter, eng::Vec3 centre, float alpha) const;

    Dimmer dimmer_;
};

}  // namespace game
