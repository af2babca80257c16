// What every scene brings first: the two kept services (the save store and the sound
// manager with its three players and clip lists) and the main camera. A scene entered
// while the services already live gets copies that destroy themselves, so any scene can
// be started first.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "game/run/Stages.h"
#include "game/sound/Sfx.h"

namespace content {

eng::GameObject& createSaveStore(eng::Engine& engine);
eng::GameObject& createSoundManager(eng::Engine& engine);
// The save store, then the sound manager: the record is loaded before anything else.
void createKeptServices(eng::Engine& engine);
// A tune or an effect that was not among the assets when the sound manager was made has
// arrived there (`relative` as in kMusicClips and the effect lists): the game plays it from
// now on, the music starting it where a scene waits for it. False, with a warning, when it
// cannot be read.
bool soundArrived(const std::string& relative);
// Reads the clips that wait for a window's first picture (DevOptions::soundsAfterFirstPicture),
// each as soundArrived() brings it.
void readWaitingSounds();
// The scene's camera at the common view, clearing to `clearColor`.
eng::GameObject& createMainCamera(eng::Engine& engine, eng::Color clearColor);

// Clip file names under the generated assets, in the sound manager's index order. The
// music is OGG Vorbis (minutes of stereo), the short effects WAV.
inline constexpr const char* kMusicClips[game::kRandomStage + 1] = {
    "audio/music_menu.ogg",   "audio/music_stage1.ogg", "audio/music_stage2.ogg", "audio/music_stage3.ogg",
    "audio/music_stage4.ogg", "audio/music_stage5.ogg", "audio/music_stage6.ogg", "audio/music_random.ogg",
};
// By Sfx: jump, pickup, dash, fall, switch.
inline constexpr const char* kPlayerEffectClips[game::kSfxCount] = {
    "audio/sfx_jump.ogg", "audio/sfx_pickup.ogg", "audio/sfx_dash.ogg", "audio/sfx_death.ogg", "audio/sfx_switch.ogg",
};
// By ObjectSfx: smash, quake, hit.
inline constexpr const char* kObjectEffectClips[game::kObjectSfxCount] = {
    "audio/obj_smash.ogg", "audio/obj_quake.ogg", "audio/obj_hit.ogg",
};

// Player volumes: effects sit a little under the music's beat.
inline constexpr float kMusicVolume = 0.7f;
inline constexpr float kPlayerEffectVolume = 0.9f;
inline constexpr float kObjectEffectVolume = 0.8f;

}  // namespace content
