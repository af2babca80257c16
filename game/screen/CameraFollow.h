// CameraFollow: keeps a figure thrown high in view. The stage camera rests where the
// stage puts it; when the figure on the field rises above the top of that view (a bounce
// pad meeting a jump throws it four times higher than a jump), the camera rises with it
// at once and settles back to its rest once the figure comes down. While an earthquake
// carries the camera on its shaking model, the rise is added to where the shake has it.
#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Camera;
class GameObject;
}  // namespace eng

namespace game {

class CameraFollow : public eng::Component {
public:
    const char* className() const override { return "CameraFollow"; }

    // ---- editor values ---------------------------------------------------------------
    eng::Vec3 restPosition{};                        // where the camera rests
    float headroom = 3.0f;                           // view kept above the figure's pivot, clear of the top row of buttons
    float settleRate = 6.0f;                         // per second, the return to rest
    std::array<eng::Ref<eng::GameObject>, 3> figures{};  // the stage's figures; one is on the field

    void onFrame() override;
    // How far above its rest the camera stands now.
    float lift() const { return lift_; }

private:
    eng::Ref<eng::Camera> cam_;  // the camera on this object, found once
    float lift_ = 0.0f;
    float carried_ = 0.0f;  // the part of the lift in the camera's place while a parent carries it
    bool wasCarried_ = false;
};

}  // namespace game
