// The mute icons of the menu and the stages follow one rule: each switch shows its on
// icon while the sound plays and its off icon while it is muted.
#pragma once

#include <array>

#include "engine/core/Ref.h"

namespace eng {
class GameObject;
}

namespace game {

// [0] music on, [1] music off, [2] effects on, [3] effects off. Sets them from the sound
// manager's mute switches; with no live manager nothing changes.
void ShowSoundIcons(const std::array<eng::Ref<eng::GameObject>, 4>& icons);

}  // namespace game
