// The player's comfort and control settings: plain values, read by the sound manager, the
// camera shake, the player's blink, the on-screen buttons and the ghost.
#pragma once

namespace game {

struct GameSettings {
    int musicVolume = 100;    // percent of the music player's gain
    int effectsVolume = 100;  // percent of both effect players' gain
    int shake = 100;          // percent of every camera shake (0: the camera stays still)
    bool reducedFlashing = false;  // a hit shows a steady outline instead of a blink
    bool leftHanded = false;       // JUMP and DASH swap sides
    bool showGhost = true;         // the best run of the stage runs beside the player

    bool operator==(const GameSettings&) const = default;
};

}  // namespace game
