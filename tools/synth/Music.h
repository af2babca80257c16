// Song sheets for the music and the arranger that plays one into a seamless loop: an
// intro, two themes, a break and a return, each stage with its own band.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Synth.h"

namespace synth {

enum class BassStyle { Long, Octave8, Drive16, Walk, Funk, Pulse8 };
enum class CompStyle { None, Pad, Arp16, ArpUpDown8, Stabs, Organ24, Pluck8, Strum };
enum class DrumStyle { None, Soft, Pop, Four, Rock16, Halftime, Broken, Frame, Brush };

// The sections of the form, in playing order; the loop returns from the last to the intro.
enum class Section { Intro, ThemeA, ThemeB, Break, Return };

struct FormPart {
    Section section;
    int bars;
};

// One instrument line and where it sits: level against the tune (dB of heard loudness),
// pan, width and how much of it goes to the reverb and the echo.
struct Part {
    Voice voice;
    double level = -6.0;
    double pan = 0.0;
    bool chorus = false;
    double reverb = 0.15;
    double echo = 0.0;
    int offset = 12;  // semitones above the tonic
};

struct Song {
    const char* file = "";
    int bpm = 120;
    int root = 48;  // the tonic's MIDI note, around octave 3
    std::array<int, 7> mode{};
    std::vector<FormPart> form;
    // Chord roots per bar as scale degrees, cycled over the sections that use them.
    std::vector<int> chordsA, chordsB, chordsBreak;
    bool sevenths = false;
    bool pentatonicLead = false;
    BassStyle bass = BassStyle::Long;
    Part bassPart;
    CompStyle comp = CompStyle::None, compB = CompStyle::None;
    Part compPart;
    CompStyle comp2 = CompStyle::None;
    Part comp2Part;
    Part pad;    // held chords: the intro, the break and under the return
    Part lead;   // the themes
    Part lead2;  // the answer in the break and the counter-line of the return
    int densityA = 1, densityB = 1;  // 0 sparse, 1 medium, 2 busy
    DrumStyle drums = DrumStyle::None, drumsB = DrumStyle::None;
    Kit kit;
    double drumLevel = -3.0;
    double reverbSize = 0.5, reverbDamp = 0.4, reverbLevel = 1.0;
    double echoBeats = 0.75, echoFeedback = 0.3;
    uint32_t seed = 1;
};

std::vector<Song> songs();
int songBars(const Song& s);
long songFrames(const Song& s);
// The finished loop, mastered, seam continuous by construction.
Stereo renderSong(const Song& s);

}  // namespace synth
