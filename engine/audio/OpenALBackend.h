// The OpenAL Soft backend: one AL source per audio player, one AL buffer per clip, and a
// loopback variant that mixes into memory so tests can listen to what the game plays.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/Audio.h"

namespace eng {

// Opens the default output device and a context. Returns nullptr and fills `error` when no
// device opens; the caller keeps the silent backend.
std::unique_ptr<AudioBackend> createOpenALBackend(std::string* error);

// A backend on OpenAL Soft's loopback device at `sampleRate`, stereo 16-bit. Nothing plays
// until renderOpenALLoopback pulls samples, so a test decides exactly how much time passes.
std::unique_ptr<AudioBackend> createOpenALLoopbackBackend(int sampleRate, std::string* error);

// Mixes `frames` stereo frames (2 * frames int16 values) from a loopback backend.
// Returns false for any other backend.
bool renderOpenALLoopback(AudioBackend& backend, int16_t* stereoOut, int frames);

}  // namespace eng
