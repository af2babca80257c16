// Pieces of the player rig: the vision mask's follower and texture, and the animation
// controller each figure gets (run, jump, dash looks, hurt pose, death).
#pragma once

#include <array>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace game {
class GameManager;
class PlayerController;
}  // namespace game

namespace content {

// The drawn shape of a figure (0 circle, 1 triangle, 2 square), as the rig gives it.
eng::SpriteShape figureLook(int shape);

// Keeps the vision mask centred on whichever figure is on the field (on the object that
// draws it, which for the square is its sprite holder).
class VisionFollow : public eng::Component {
public:
    const char* className() const override { return "VisionFollow"; }
    std::array<eng::Ref<eng::GameObject>, 3> figures{};
    void onStart() override;
    void onFrame() override;

private:
    eng::Ref<game::GameManager> gm;
};

// One repeat of the dark cover with a soft lit hole in its middle (shared by every stage),
// for the screen's current size: unpainted until `paintVisionMask`, which the build of a
// stage that can darken calls (a paint of milliseconds, kept out of the frames of play), so
// a stage without darkness keeps no picture of it.
eng::TextureId visionMaskTexture();
void paintVisionMask();

// Fills `anim` with the clips and transitions of figure `shapeIndex` (0 circle,
// 1 triangle, 2 square) and binds the death clip's end to the figure's PlayerGameOver.
void buildFigureAnimator(eng::Animator& anim, int shapeIndex, game::PlayerController& figure);

}  // namespace content
