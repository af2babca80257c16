// polyrun_synth: writes the game's music loops and sound effects as 16-bit mono WAV files.
// Usage: polyrun_synth <output folder>. Everything is seeded, so the files never change
// unless this program does.
#include <cstdio>
#include <filesystem>
#include <string>

#include "Music.h"
#include "Synth.h"

using namespace synth;

namespace {

Track oneShot(double seconds) { return Track(static_cast<size_t>(toFrame(seconds)), false); }

std::vector<float> finishEffect(Track& t, double peakDb) {
    master(t.s, peakDb, 0.0);
    fadeEnds(t.s, 0.002, 0.015);
    return std::move(t.s);
}

// A sweep of a waveform from one pitch to another with an exponential fade.
void sweep(Track& t, double start, double length, double fromHz, double toHz, Wave w, double gain, double tau, Rng& rng,
           double pulseWidth = 0.5) {
    const long first = toFrame(start), frames = toFrame(length);
    double phase = 0.0;
    for (long i = 0; i < frames; ++i) {
        const double u = static_cast<double>(i) / frames;
        const double hz = fromHz * std::pow(toHz / fromHz, u);
        const double dt = hz / kRate;
        double x;
        if (w == Wave::Pulse)
            x = (phase < pulseWidth ? 1.0 : -1.0) + polyBlep(phase, dt) - polyBlep(std::fmod(phase + 1.0 - pulseWidth, 1.0), dt);
        else if (w == Wave::Saw)
            x = 2.0 * phase - 1.0 - polyBlep(phase, dt);
        else if (w == Wave::Triangle)
            x = 1.0 - 4.0 * std::fabs(phase - 0.5);
        else
            x = std::sin(kTwoPi * phase);
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
        const double t0 = static_cast<double>(i) / kRate;
        t.add(first + i, gain * x * std::exp(-t0 / tau) * (1.0 - u));
    }
    (void)rng;
}

// Player effects ------------------------------------------------------------------------

std::vector<float> jump() {  // a springy upward chirp
    Track t = oneShot(0.22);
    Rng rng(11);
    sweep(t, 0.0, 0.2, 320.0, 820.0, Wave::Pulse, 0.5, 0.12, rng, 0.3);
    sweep(t, 0.0, 0.2, 160.0, 410.0, Wave::Triangle, 0.4, 0.1, rng);
    return finishEffect(t, -3.0);
}

std::vector<float> pickup() {  // a bright rising three-note sparkle
    Track t = oneShot(0.42);
    Rng rng(12);
    Voice v;
    v.wave = Wave::Fm;
    v.gain = 0.5;
    v.attack = 0.002;
    v.decay = 0.12;
    v.sustain = 0.2;
    v.release = 0.1;
    v.fmRatio = 2.0;
    v.fmIndex = 1.0;
    v.fmDecay = 0.08;
    const int notes[3] = {83, 88, 95};  // B5 E6 B6
    for (int i = 0; i < 3; ++i) note(t, i * 0.07, i == 2 ? 0.18 : 0.06, notes[i], 1.0, v, rng);
    return finishEffect(t, -3.0);
}

std::vector<float> dash() {  // a whoosh: noise through a falling band, over a low swoop
    Track t = oneShot(0.32);
    Rng rng(13);
    const long n = static_cast<long>(t.size());
    double low = 0.0, band = 0.0;
    for (long i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / n;
        const double cut = 4000.0 * std::pow(0.1, u);
        const double c = 1.0 - std::exp(-kTwoPi * cut / kRate);
        const double x = rng.signedUnit();
        low += c * (x - low);
        band += 0.3 * (low - band);
        const double env = std::min(1.0, u / 0.08) * std::pow(1.0 - u, 1.5);
        t.add(i, 0.8 * (low - band) * env);
    }
    sweep(t, 0.0, 0.3, 220.0, 70.0, Wave::Sine, 0.35, 0.15, rng);
    return finishEffect(t, -3.0);
}

std::vector<float> death() {  // a falling, wobbling tone: the figure's last breath
    Track t = oneShot(0.9);
    Rng rng(14);
    const long n = static_cast<long>(t.size());
    double phase = 0.0;
    for (long i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / n;
        const double s = static_cast<double>(i) / kRate;
        const double hz = 660.0 * std::pow(80.0 / 660.0, u) * (1.0 + 0.04 * std::sin(kTwoPi * 9.0 * s));
        const double dt = hz / kRate;
        const double x = 0.6 * (2.0 * phase - 1.0 - polyBlep(phase, dt)) + 0.4 * std::sin(kTwoPi * phase * 0.5);
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
        t.add(i, 0.5 * x * (1.0 - u) * std::min(1.0, s / 0.004));
    }
    return finishEffect(t, -3.0);
}

std::vector<float> shapeSwitch() {  // two quick blips, up a fifth
    Track t = oneShot(0.14);
    Rng rng(15);
    Voice v;
    v.wave = Wave::Triangle;
    v.gain = 0.6;
    v.attack = 0.002;
    v.decay = 0.04;
    v.sustain = 0.5;
    v.release = 0.02;
    note(t, 0.0, 0.04, 81, 1.0, v, rng);   // A5
    note(t, 0.06, 0.05, 88, 1.0, v, rng);  // E6
    return finishEffect(t, -4.0);
}

// Object effects ------------------------------------------------------------------------

std::vector<float> smash() {  // a crunchy break: crushed noise over a thud
    Track t = oneShot(0.38);
    Rng rng(21);
    const long n = static_cast<long>(t.size());
    double held = 0.0;
    for (long i = 0; i < n; ++i) {
        const double s = static_cast<double>(i) / kRate;
        if (i % 3 == 0) held = rng.signedUnit();  // sample-and-hold: the gritty "crunch"
        const double crush = std::round(held * 6.0) / 6.0;
        t.add(i, 0.45 * crush * std::exp(-s / 0.08) * std::min(1.0, s / 0.001));
    }
    kick(t, 0.0, 1.0);
    for (int k = 0; k < 5; ++k) {  // scattered fragments
        const double at = 0.04 + 0.05 * k + 0.02 * rng.uniform();
        Voice v;
        v.wave = Wave::Pulse;
        v.gain = 0.15;
        v.attack = 0.001;
        v.decay = 0.02;
        v.sustain = 0.0;
        v.release = 0.01;
        note(t, at, 0.02, 84 + rng.below(12), 1.0, v, rng);
    }
    return finishEffect(t, -3.0);
}

// The earthquake rumble loops for as long as the quake lasts, so it is made periodic:
// a sum of partials with a whole number of cycles in the loop (band-limited noise
// 25-140 Hz), swelling with slow periodic beats. The seam is invisible by construction.
std::vector<float> quake() {
    const double seconds = 2.0;
    const size_t n = static_cast<size_t>(toFrame(seconds));
    std::vector<float> s(n, 0.0f);
    Rng rng(22);
    const double base = 1.0 / seconds;  // Hz per partial step
    std::vector<double> swell(n);
    for (size_t i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / n;
        swell[i] = 0.6 + 0.25 * std::sin(kTwoPi * 3.0 * u) + 0.15 * std::sin(kTwoPi * 7.0 * u + 1.0);
    }
    for (int k = static_cast<int>(25.0 / base); k <= static_cast<int>(140.0 / base); ++k) {
        const double hz = k * base;
        const double amp = 1.0 / std::sqrt(hz);
        const double ph = rng.uniform() * kTwoPi;
        // Rotate a phasor instead of calling sin per sample.
        const double w = kTwoPi * k / static_cast<double>(n);
        double c = std::cos(ph), si = std::sin(ph);
        const double cw = std::cos(w), sw = std::sin(w);
        for (size_t i = 0; i < n; ++i) {
            s[i] += static_cast<float>(amp * si * swell[i]);
            const double nc = c * cw - si * sw;
            si = si * cw + c * sw;
            c = nc;
        }
    }
    master(s, -4.0, 1.5);
    rotateToZeroCrossing(s, kRate / 50);
    return s;
}

std::vector<float> hit() {  // a dull thump and a sour downward buzz
    Track t = oneShot(0.34);
    Rng rng(23);
    kick(t, 0.0, 1.0);
    sweep(t, 0.0, 0.3, 300.0, 110.0, Wave::Pulse, 0.35, 0.12, rng, 0.4);
    sweep(t, 0.0, 0.3, 317.0, 116.0, Wave::Pulse, 0.25, 0.12, rng, 0.2);  // a shade off: sounds hurt
    return finishEffect(t, -3.0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    int failures = 0;
    auto write = [&](const std::string& name, const std::vector<float>& samples) {
        if (!writeWav((dir / name).string(), samples)) {
            std::fprintf(stderr, "polyrun_synth: cannot write %s\n", (dir / name).string().c_str());
            ++failures;
        }
    };
    for (const Song& s : songs()) write(s.file, renderSong(s));
    write("sfx_jump.wav", jump());
    write("sfx_pickup.wav", pickup());
    write("sfx_dash.wav", dash());
    write("sfx_death.wav", death());
    write("sfx_switch.wav", shapeSwitch());
    write("obj_smash.wav", smash());
    write("obj_quake.wav", quake());
    write("obj_hit.wav", hit());
    std::printf("polyrun_synth: wrote music and effects to %s\n", dir.string().c_str());
    return failures ? 1 : 0;
}
