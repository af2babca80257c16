// polyrun_synth: writes the game's music and sound effects as 16-bit stereo WAV files at
// 44.1 kHz. Usage: polyrun_synth <output folder> [name...]; without names it writes every
// file, with names only those (the build runs one per file, side by side). Everything is
// seeded, so the files never change unless this program does.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Music.h"
#include "Synth.h"

using namespace synth;

namespace {

// Loudest 400 ms of an effect that tells the player something, and of the softer ones.
constexpr double kCueLufs = -9.0;
constexpr double kQuietCueLufs = -12.0;
constexpr double kCeilingDbtp = -1.5;
// The dash's wide noise overshoots most in the encoder: mastered lower, it stays under
// -1 dBTP once decoded.
constexpr double kNoiseCeilingDbtp = -2.5;

Stereo oneShot(double seconds) { return Stereo(static_cast<size_t>(toFrame(seconds)), false); }

// A sweep of a waveform from one pitch to another under a fast attack and an exponential
// fall, written straight into a mono track.
void sweep(Track& t, double start, double length, double fromHz, double toHz, Wave w, double gain, double tau,
           double pulseWidth = 0.5) {
    const long first = toFrame(start), frames = toFrame(length);
    double phase = 0.0;
    for (long i = 0; i < frames; ++i) {
        const double u = static_cast<double>(i) / frames;
        const double hz = fromHz * std::pow(toHz / fromHz, u);
        const double dt = hz / kRate;
        double x;
        if (w == Wave::Pulse)  // less its mean, or a narrow pulse would carry DC
            x = (phase < pulseWidth ? 1.0 : -1.0) + polyBlep(phase, dt) - polyBlep(std::fmod(phase + 1.0 - pulseWidth, 1.0), dt) -
                (2.0 * pulseWidth - 1.0);
        else if (w == Wave::Saw)
            x = 2.0 * phase - 1.0 - polyBlep(phase, dt);
        else if (w == Wave::Triangle)
            x = 1.0 - 4.0 * std::fabs(phase - 0.5);
        else
            x = std::sin(kTwoPi * phase);
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
        const double t0 = static_cast<double>(i) / kRate;
        t.add(first + i, gain * x * std::exp(-t0 / tau) * std::min(1.0, t0 / 0.001) * (1.0 - u));
    }
}

// Band-passed noise, independent per side so it sounds wide.
void noiseBand(Stereo& s, double start, double length, double lowHz, double highHz, double gain, double tau, Rng& rng) {
    const long first = toFrame(start), frames = toFrame(length);
    const double cl = 1.0 - std::exp(-kTwoPi * lowHz / kRate), ch = 1.0 - std::exp(-kTwoPi * highHz / kRate);
    for (Track* t : {&s.l, &s.r}) {
        double hi = 0.0, lo = 0.0;
        for (long i = 0; i < frames; ++i) {
            const double x = rng.signedUnit();
            hi += ch * (x - hi);
            lo += cl * (hi - lo);
            const double t0 = static_cast<double>(i) / kRate;
            t->add(first + i, gain * (hi - lo) * std::exp(-t0 / tau) * std::min(1.0, t0 / 0.001) * (1.0 - static_cast<double>(i) / frames));
        }
    }
}

Stereo finish(Stereo s, double lufs, double ceilingDbtp = kCeilingDbtp) {
    masterOneShot(s, lufs, ceilingDbtp);
    return s;
}

// Player effects ------------------------------------------------------------------------

Stereo jump() {  // a springy upward chirp, well above the bass, moving a little across
    Stereo s = oneShot(0.2);
    Track a(s.size(), false), b(s.size(), false);
    sweep(a, 0.0, 0.19, 520.0, 1500.0, Wave::Pulse, 0.5, 0.09, 0.3);
    sweep(b, 0.0, 0.19, 780.0, 2250.0, Wave::Triangle, 0.35, 0.07);
    pan(a, s, -0.25, 1.0);
    pan(b, s, 0.3, 1.0);
    return finish(std::move(s), kCueLufs);
}

Stereo pickup() {  // a bright rising three-note sparkle, the notes stepping across
    Stereo s = oneShot(0.42);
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
    for (int i = 0; i < 3; ++i) {
        Track t(s.size(), false);
        note(t, i * 0.06, i == 2 ? 0.18 : 0.05, notes[i], 1.0, v, rng);
        pan(t, s, -0.4 + 0.4 * i, 1.0);
    }
    return finish(std::move(s), kCueLufs);
}

Stereo dash() {  // a whoosh: wide noise through a falling band over a low swoop
    Stereo s = oneShot(0.3);
    Rng rng(13);
    const long n = static_cast<long>(s.size());
    for (int side = 0; side < 2; ++side) {
        Track& t = side ? s.r : s.l;
        double low = 0.0, band = 0.0;
        for (long i = 0; i < n; ++i) {
            const double u = static_cast<double>(i) / n;
            const double cut = 6000.0 * std::pow(0.12, u);
            const double c = 1.0 - std::exp(-kTwoPi * cut / kRate);
            low += c * (rng.signedUnit() - low);
            band += 0.25 * (low - band);
            // Swells in 30 ms, so the dash is heard before its animation has moved far.
            const double env = std::min(1.0, u / 0.1) * std::pow(1.0 - u, 1.5);
            t.add(i, 0.9 * (low - band) * env);
        }
    }
    Track swoop(s.size(), false);
    sweep(swoop, 0.0, 0.28, 440.0, 160.0, Wave::Triangle, 0.3, 0.12);
    pan(swoop, s, 0.0, 1.0);
    return finish(std::move(s), kCueLufs, kNoiseCeilingDbtp);
}

Stereo death() {  // a falling, wobbling tone: the figure's last breath
    Stereo s = oneShot(0.9);
    Track t(s.size(), false);
    const long n = static_cast<long>(t.size());
    double phase = 0.0;
    for (long i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / n;
        const double sec = static_cast<double>(i) / kRate;
        const double hz = 660.0 * std::pow(80.0 / 660.0, u) * (1.0 + 0.04 * std::sin(kTwoPi * 9.0 * sec));
        const double dt = hz / kRate;
        const double x = 0.6 * (2.0 * phase - 1.0 - polyBlep(phase, dt)) + 0.4 * std::sin(kTwoPi * phase * 0.5);
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
        t.add(i, 0.5 * x * (1.0 - u) * std::min(1.0, sec / 0.002));
    }
    chorus(t, s, 1.0, 4.0, 3.0, 0.5);
    return finish(std::move(s), kCueLufs);
}

Stereo shapeSwitch() {  // two quick blips, up a fifth, left then right
    Stereo s = oneShot(0.14);
    Rng rng(15);
    Voice v;
    v.wave = Wave::Triangle;
    v.gain = 0.6;
    v.attack = 0.002;
    v.decay = 0.04;
    v.sustain = 0.5;
    v.release = 0.02;
    Track a(s.size(), false), b(s.size(), false);
    note(a, 0.0, 0.04, 81, 1.0, v, rng);   // A5
    note(b, 0.06, 0.05, 88, 1.0, v, rng);  // E6
    pan(a, s, -0.35, 1.0);
    pan(b, s, 0.35, 1.0);
    return finish(std::move(s), kQuietCueLufs);
}

// Object effects ------------------------------------------------------------------------

Stereo smash() {  // a crunchy break: crushed noise over a thud, fragments flying apart
    Stereo s = oneShot(0.36);
    Rng rng(21);
    const long n = static_cast<long>(s.size());
    for (int side = 0; side < 2; ++side) {
        Track& t = side ? s.r : s.l;
        double held = 0.0;
        for (long i = 0; i < n; ++i) {
            const double sec = static_cast<double>(i) / kRate;
            if (i % 5 == 0) held = rng.signedUnit();  // sample-and-hold: the gritty "crunch"
            const double crush = std::round(held * 6.0) / 6.0;
            t.add(i, 0.45 * crush * std::exp(-sec / 0.07) * std::min(1.0, sec / 0.001));
        }
    }
    Track thud(s.size(), false);
    Kit k;
    k.kickHigh = 180;
    k.kickDecay = 0.1;
    kick(thud, 0.0, 1.0, k, rng);
    pan(thud, s, 0.0, 0.8);
    for (int f = 0; f < 5; ++f) {  // scattered fragments
        const double at = 0.03 + 0.045 * f + 0.02 * rng.uniform();
        Voice v;
        v.wave = Wave::Pulse;
        v.gain = 0.15;
        v.attack = 0.001;
        v.decay = 0.02;
        v.sustain = 0.0;
        v.release = 0.01;
        Track frag(s.size(), false);
        note(frag, at, 0.02, 84 + rng.below(12), 1.0, v, rng);
        pan(frag, s, rng.signedUnit() * 0.8, 1.0);
    }
    return finish(std::move(s), kCueLufs);
}

// The earthquake rumble loops for as long as the quake lasts, so it is made periodic: sums
// of partials with a whole number of cycles in the loop (band-limited noise 25-140 Hz, a
// different draw each side), swelling with slow periodic beats, and a gravel grind higher
// up that small speakers can carry. The seam is invisible by construction.
Stereo quake() {
    const double seconds = 2.0;
    Stereo s(static_cast<size_t>(toFrame(seconds)), true);
    const size_t n = s.size();
    Rng rng(22);
    std::vector<double> swell(n), grind(n);
    for (size_t i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / n;
        swell[i] = 0.6 + 0.25 * std::sin(kTwoPi * 3.0 * u) + 0.15 * std::sin(kTwoPi * 7.0 * u + 1.0);
        grind[i] = std::pow(0.5 + 0.5 * std::sin(kTwoPi * 5.0 * u + 0.3), 3.0);
    }
    auto band = [&](Track& t, double loHz, double hiHz, double gain, const std::vector<double>& env) {
        const double step = 1.0 / seconds;  // Hz per partial
        for (int k = static_cast<int>(loHz / step); k <= static_cast<int>(hiHz / step); ++k) {
            const double hz = k * step;
            const double amp = gain / std::sqrt(hz);
            const double ph = rng.uniform() * kTwoPi;
            // Rotate a phasor instead of calling sin per sample.
            const double w = kTwoPi * k / static_cast<double>(n);
            double c = std::cos(ph), si = std::sin(ph);
            const double cw = std::cos(w), sw = std::sin(w);
            for (size_t i = 0; i < n; ++i) {
                t.s[i] += static_cast<float>(amp * si * env[i]);
                const double nc = c * cw - si * sw;
                si = si * cw + c * sw;
                c = nc;
            }
        }
    };
    for (Track* t : {&s.l, &s.r}) {
        band(*t, 25.0, 140.0, 1.0, swell);
        band(*t, 300.0, 1400.0, 0.35, grind);
    }
    masterLoop(s, kCueLufs, kCeilingDbtp);
    return s;
}

Stereo hit() {  // a sharp crack and a sour falling buzz, all above the bass
    Stereo s = oneShot(0.3);
    Rng rng(23);
    noiseBand(s, 0.0, 0.06, 1500.0, 7000.0, 1.0, 0.012, rng);
    Track a(s.size(), false), b(s.size(), false);
    sweep(a, 0.0, 0.28, 900.0, 420.0, Wave::Pulse, 0.4, 0.1, 0.4);
    sweep(b, 0.0, 0.28, 951.0, 444.0, Wave::Pulse, 0.3, 0.1, 0.2);  // a shade off: sounds hurt
    pan(a, s, -0.2, 1.0);
    pan(b, s, 0.2, 1.0);
    return finish(std::move(s), kCueLufs);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder> [name...]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);

    std::vector<std::pair<std::string, std::function<Stereo()>>> files;
    for (const Song& s : songs()) files.emplace_back(s.file, [s] { return renderSong(s); });
    files.emplace_back("sfx_jump", jump);
    files.emplace_back("sfx_pickup", pickup);
    files.emplace_back("sfx_dash", dash);
    files.emplace_back("sfx_death", death);
    files.emplace_back("sfx_switch", shapeSwitch);
    files.emplace_back("obj_smash", smash);
    files.emplace_back("obj_quake", quake);
    files.emplace_back("obj_hit", hit);

    std::vector<std::string> wanted(argv + 2, argv + argc);
    int failures = 0;
    for (const std::string& w : wanted) {
        bool known = false;
        for (const auto& f : files) known = known || f.first == w;
        if (!known) {
            std::fprintf(stderr, "polyrun_synth: no sound named %s\n", w.c_str());
            ++failures;
        }
    }
    for (const auto& [name, make] : files) {
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), name) == wanted.end()) continue;
        const std::string path = (dir / (name + ".wav")).string();
        if (!writeWav(path, make())) {
            std::fprintf(stderr, "polyrun_synth: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
