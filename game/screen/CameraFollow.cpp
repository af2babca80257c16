// CameraFollow: the stage camera rises with a figure thrown above the view.
#include "game/screen/CameraFollow.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"

namespace game {

void CameraFollow::onFrame() {
    if (!cam_) cam_ = gameObject().getComponent<eng::Camera>();
    const eng::Camera* cam = cam_.get();
    if (!cam) return;
    float want = 0.0f;
    for (const auto& f : figures) {
        const eng::GameObject* fig = f.get();
        if (!fig || !fig->activeInHierarchy()) continue;
        const float over = fig->position().y + headroom - (restPosition.y + cam->halfHeight);
        if (over > want) want = over;
    }
    const float before = lift_;
    // Up at once, so the figure never leaves the top; down gently, with the figure.
    const float dt = engine().deltaTime();
    float settle = settleRate * dt;
    if (settle > 1.0f) settle = 1.0f;
    lift_ = want >= lift_ ? want : lift_ + (want - lift_) * settle;
    if (lift_ < 1e-3f) lift_ = 0.0f;

    eng::GameObject& self = gameObject();
    const bool carried = self.parent() != nullptr;
    if (!carried) {
        // Free: the camera's place is its rest plus the lift (an earthquake's end has just
        // put it back at rest, or nothing moved it).
        self.setPosition({restPosition.x, restPosition.y + lift_, restPosition.z});
    } else {
        // Carried by a shaking model: it took the camera where it stood, lift included.
        if (!wasCarried_) carried_ = before;
        const eng::Vec3 p = self.position();
        self.setPosition({p.x, p.y + (lift_ - carried_), p.z});
        carried_ = lift_;
    }
    wasCarried_ = carried;
}

}  // namespace game
