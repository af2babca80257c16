// The first-run guide's lines that name a control, in the words of the device the player
// used last: "Tap JUMP" on a touch screen, the bound key on a keyboard, the pad's button.
#pragma once

#include <string>

#include "engine/core/Controls.h"

namespace content {

// The guide line `line` for `device`, or "" where the dialogue table's own text stands
// (lines that name no control, or a control with no key or button bound).
std::string guideWording(int line, eng::Controls::Device device);

}  // namespace content
