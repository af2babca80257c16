// The sound effects by the index the sound manager plays them at: the player's effects
// (PlayEffect) and the obstacles' (PlayObjectEffect), each in the order of its clip list.
#pragma once

namespace game {

enum class Sfx : int {
    Jump = 0,
    Pickup = 1,  // a heart or super-dash item taken
    Dash = 2,
    Fall = 3,    // the last heart lost, or a drop into a hole
    Switch = 4,  // a shape switch
};
inline constexpr int kSfxCount = 5;

enum class ObjectSfx : int {
    Smash = 0,  // an obstacle part smashed by a dash
    Quake = 1,  // the earthquake's rumble, looped while it lasts
    Hit = 2,    // an obstacle part hitting the figure
};
inline constexpr int kObjectSfxCount = 3;

}  // namespace game
