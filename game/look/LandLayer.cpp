// The land layer follows the sky's look.
#include "game/look/LandLayer.h"

#include "engine/core/GameObject.h"

namespace game {

void LandLayer::onStart() {
    renderer_ = gameObject().getComponent<eng::SpriteRenderer>();
    follow();
}

void LandLayer::onFrame() { follow(); }

void LandLayer::follow() {
    eng::SpriteRenderer* s = sky.get();
    eng::SpriteRenderer* own = renderer_.get();
    if (!s || !own || s->material.mainTexture == shownSky_) return;
    shownSky_ = s->material.mainTexture;
    eng::TextureId land = 0;
    for (const auto& [from, to] : looks)
        if (from == shownSky_) land = to;
    own->material.mainTexture = land;
    // Without a land texture the surface would draw its plain shape: hide it instead.
    own->setEnabled(land != 0);
}

}  // namespace game
