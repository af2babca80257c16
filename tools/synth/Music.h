// Song sheets for the music loops and the renderer that plays them into a loop.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Synth.h"

namespace synth {

enum class BassStyle { Long, Octave8, Drive16, Walk, Funk };
enum class CompStyle { None, Pad, Arp16, ArpUpDown8, Stabs, Organ24, Pluck8 };
enum class DrumStyle { None, Soft, Pop, Driving, Rock16, Halftime, Shuffle, Broken };

// Level of each part against the tune, in dB of heard loudness.
struct PartLevels {
    double bass = -2.0;
    double comp = -5.0;
    double comp2 = -8.0;
    double drums = -3.0;
};

struct Song {
    const char* file = "";
    int bpm = 120;
    int bars = 8;          // of 4/4; the loop is exactly this many bars long
    int root = 48;         // the tonic's MIDI note, around octave 3
    std::array<int, 7> mode{};
    std::vector<int> progression;  // chord root per bar as a scale degree, cycled
    bool sevenths = false;
    double swing = 0.0;    // 1: off-beat eighths on the triplet
    bool pentatonicLead = false;
    BassStyle bass = BassStyle::Long;
    Voice bassVoice;
    CompStyle comp = CompStyle::None;
    Voice compVoice;
    int compOffset = 12;   // semitones above the tonic
    CompStyle comp2 = CompStyle::None;
    Voice comp2Voice;
    int comp2Offset = 12;
    Voice leadVoice;
    int leadOffset = 12;
    int leadDensity = 1;   // 0 sparse, 1 medium, 2 busy
    DrumStyle drums = DrumStyle::None;
    double echoBeats = 0.0;
    double echoFeedback = 0.0;
    double echoMix = 0.0;
    uint32_t seed = 1;
    double drive = 0.0;    // mastering saturation
    PartLevels mix;
};

// One track per part of a song while it is being written.
struct Bus {
    Track bass, comp, comp2, drums, lead;
};

std::vector<Song> songs();
long songFrames(const Song& s);
// The finished loop: mastered to -3 dBFS peak, seam on a zero crossing.
std::vector<float> renderSong(const Song& s);

}  // namespace synth
