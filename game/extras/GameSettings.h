// The player's comfort and control settings: plain values, read by the sound manager, the
// camera shake, the player's blink, the on-screen buttons, the ghost, the vibration, the
// drawing of hazards and pickups, and the runner's frame pacing. Each value's range is in
// the settings file's table of members (SettingsStore.cpp).
#pragma once

namespace game {

inline constexpr int kHapticsOff = 0;
inline constexpr int kHapticsLow = 1;
inline constexpr int kHapticsHigh = 2;
// The values the frame cap and the render scale take, in the order the panel steps through.
inline constexpr int kFrameCaps[] = {60, 30};
inline constexpr int kRenderScales[] = {100, 75};

struct GameSettings {
    int musicVolume = 100;    // percent of the music player's gain
    int effectsVolume = 100;  // percent of both effect players' gain
    int shake = 100;          // percent of every camera shake (0: the camera stays still)
    bool reducedFlashing = false;  // a hit shows a steady outline instead of a blink
    bool leftHanded = false;       // JUMP and DASH swap sides
    bool showGhost = true;         // the best run of the stage runs beside the player
    int haptics = kHapticsLow;     // vibration strength: kHapticsOff, kHapticsLow or kHapticsHigh
    bool clearShapes = false;      // hazards, pickups and the figure told apart by outline, not colour alone
    int frameCap = 60;             // pictures per second at most: 30 or 60 (play keeps its fixed step)
    int renderScale = 100;         // the web canvas's backing store in percent of device pixels: 100 or 75
    int controlSize = 100;         // percent of the play buttons' size (100 to 150)
    int controlOpacity = 100;      // percent of the play buttons' opacity (30 to 100)

    bool operator==(const GameSettings&) const = default;
};

}  // namespace game
