// Building blocks of the build-time synthesiser: oscillators, envelopes, drum kits, stereo
// effects (panning, chorus, a ping-pong delay, a small reverb) and mastering, on sample
// buffers that can wrap around so a music loop is seamless by construction.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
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
    long wrap(long i) const {
        const long n = static_cast<long>(s.size());
        i %= n;
        return i < 0 ? i + n : i;
    }
    void add(long i, double v) {
        if (cyclic) {
            i = wrap(i);
        } else if (i < 0 || i >= static_cast<long>(s.size())) {
            return;
        }
        s[static_cast<size_t>(i)] += static_cast<float>(v);
    }
    float at(long i) const {
        if (cyclic) return s[static_cast<size_t>(wrap(i))];
        return i < 0 || i >= static_cast<long>(s.size()) ? 0.0f : s[static_cast<size_t>(i)];
    }
};

// Left and right.
struct Stereo {
    Track l, r;
    Stereo(size_t frames, bool wrap) : l(frames, wrap), r(frames, wrap) {}
    size_t size() const { return l.size(); }
    bool cyclic() const { return l.cyclic; }
    void addFrom(const Stereo& o, double gain);
};

inline double midiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }
inline long toFrame(double seconds) { return std::lround(seconds * kRate); }

enum class Wave { Sine, Triangle, Pulse, Saw, Fm, Organ, Pluck, SuperSaw, Bell, Reed };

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
    double breath = 0.0;        // noise mixed into the attack (flutes, reeds)
    double glideFrom = 0.0;     // semitones the note slides in from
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

// A drum kit's sound: every drum a short one-shot that fades to silence at its end.
struct Kit {
    double kickHigh = 150.0, kickLow = 48.0;  // pitch sweep, Hz
    double kickSweep = 0.035, kickDecay = 0.16;
    double kickClick = 0.2;                  // a short noise tick that carries on small speakers
    double snareHz = 185.0, snareBody = 0.28, snareNoise = 0.22, snareDecay = 0.07;
    bool clap = false;                       // a clap in place of the snare
    double hatDecay = 0.018, hatOpenDecay = 0.09, hatGain = 0.05;
    bool metalHat = false;                   // square-wave cluster hats (a drum machine's)
    double tomDecay = 0.12;
};

void kick(Track& out, double start, double velocity, const Kit& k, Rng& rng);
void snare(Track& out, double start, double velocity, const Kit& k, Rng& rng);
void hat(Track& out, double start, double velocity, bool open, const Kit& k, Rng& rng);
void tom(Track& out, double start, double midi, double velocity, const Kit& k);
void shaker(Track& out, double start, double velocity, Rng& rng);
void rim(Track& out, double start, double velocity);

// Stereo placement and effects. Cyclic inputs give cyclic outputs: feedback effects run
// over the loop twice and keep the second pass, so their tails carry over the seam.
void pan(const Track& mono, Stereo& out, double position, double gain);  // -1 left, +1 right
// Two slowly swept copies, one a side: widens a mono part.
void chorus(const Track& mono, Stereo& out, double gain, double depthMs, double rateHz, double wet);
// Echoes alternating left and right, each `delaySeconds` after the last.
void pingPong(const Stereo& in, Stereo& out, double delaySeconds, double feedback, double damping);
// A small room to hall: parallel damped combs into allpasses, spread left and right.
void reverb(const Stereo& in, Stereo& out, double size, double damping);

// Mastering a loop: DC out, integrated loudness to `targetLufs`, true peaks limited to
// `ceilingDbtp`, both by the meter the tests use.
void masterLoop(Stereo& s, double targetLufs, double ceilingDbtp);
// Mastering a one-shot: its loudest 400 ms at `targetLufs`, true peaks limited, and both
// ends faded to exact silence so it starts and can stop without a click.
void masterOneShot(Stereo& s, double targetLufs, double ceilingDbtp);

bool writeWav(const std::string& path, const Stereo& s);

}  // namespace synth
