// The land in front of the stage's sky: a second backdrop layer that shows the land painted
// for whichever sky the background surface shows (the level-ups change the sky's texture)
// and scrolls by its own BackGround, faster than the sky, slower than the silhouettes.
#pragma once

#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace game {

class LandLayer : public eng::Component {
public:
    const char* className() const override { return "LandLayer"; }

    eng::Ref<eng::SpriteRenderer> sky;  // the background surface
    // Sky texture -> the land texture painted for it.
    std::vector<std::pair<eng::TextureId, eng::TextureId>> looks;

    void onStart() override;
    void onFrame() override;

private:
    eng::Ref<eng::SpriteRenderer> renderer_;
    eng::TextureId shownSky_ = 0;
    void follow();
};

}  // namespace game
