// Building blocks of the build-time synthesiser: oscillators, envelopes, drums and a
// sample buffer that can wrap around so a music loop is seamless by construction.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// Small deterministic generator (xorshift32): the same seed gives the same file forever.
struct Rng {
    uint32_t state;
    explicit Rng(uint32_t seed) : state(seed ? seed : 0x1234567u) {}
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    double uniform() { return (next() >> 8) * (1.0 / 16777216.0); }  // [0, 1)
    double signedUnit() { return uniform() * 2.0 - 1.0; }
    int below(int n) { return n > 0 ? static_cast<int>(next() % static_cast<uint32_t>(n)) : 0; }
};

// A mono float track. A cyclic buffer folds anything written past its end back to the
// start: a note ringing over the loop point then sounds at the start of the next pass,
// exactly as it would if the music really went on.
struct Track {
    std::vector<float> s;
    bool cyclic = false;
    Track(size_t frames, bool wrap) : s(frames, 0.0f), cyclic(wrap) {}
    size_t size() const { return s.size(); }
    void add(long i, double v) {
        const long n = static_cast<long>(s.size());
        if (cyclic) {
            i %= n;
            if (i < 0) i += n;
        } else if (i < 0 || i >= n) {
            return;
        }
        s[static_cast<size_t>(i)] += static_cast<float>(v);
    }
};

inline double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }
inline long toFrame(double seconds) { return std::lround(seconds * kRate); }

enum class Wave { Sine, Triangle, Pulse, Saw, Fm, Organ, Pluck, SuperSaw };

// One instrument: waveform, envelope and an optional low-pass with its own decay.
struct Voice {
    Wave wave = Wave::Sine;
    double gain = 0.3;
    double attack = 0.005;  // seconds; never below 2 ms, so no note starts with a step
    double decay = 0.2;     // time constant of the fall to the sustain level
    double sustain = 0.6;
    double release = 0.06;  // linear fade after the note's length
    double pulseWidth = 0.5;
    double fmRatio = 2.0;   // modulator / carrier
    double fmIndex = 1.5;   // peak modulation index, decays with `fmDecay`
    double fmDecay = 0.3;
    double cutoff = 0.0;    // Hz, 0: no filter
    double cutoffEnv = 0.0; // extra cutoff at the attack, as a multiple of `cutoff`
    double cutoffDecay = 0.15;
    double detune = 0.0;    // cents between the two halves of a SuperSaw
    double vibratoDepth = 0.0;  // semitones
    double vibratoRate = 5.0;
    double pluckDamp = 0.996;   // Karplus-Strong loop loss
};

inline double polyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Writes one note into the track: `length` seconds held, then the voice's release.
void note(Track& out, double start, double length, double midi, double velocity, const Voice& v, Rng& rng);

// Drums, each a short one-shot with a fade to silence at its end.
void kick(Track& out, double start, double velocity);
void snare(Track& out, double start, double velocity, Rng& rng);
void hat(Track& out, double start, double velocity, bool open, Rng& rng);
void tom(Track& out, double start, double midi, double velocity);

// A feedback echo that wraps like the track (solved by running the loop a few times).
void echo(Track& t, double delaySeconds, double feedback, double mix);

// Mastering: removes DC, softly saturates, sets the peak to `peakDb` dBFS.
void master(std::vector<float>& s, double peakDb, double drive);
// Turns a cyclic track so that it starts on the quietest upward zero crossing near its
// start: the first play begins at silence and the loop seam sits on a crossing.
void rotateToZeroCrossing(std::vector<float>& s, long searchFrames);
// Linear fade of the first and last frames of a one-shot.
void fadeEnds(std::vector<float>& s, double fadeInSeconds, double fadeOutSeconds);

bool writeWav(const std::string& path, const std::vector<float>& s);

}  // namespace synth
