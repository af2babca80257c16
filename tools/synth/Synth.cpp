// Oscillators, envelopes, drums, echo, mastering and WAV writing for the synthesiser.
#include "Synth.h"

#include <algorithm>
#include <cstdio>

namespace synth {

namespace {

// Attack, exponential decay to sustain, hold, linear release to exact silence.
double envelope(double t, double length, const Voice& v) {
    // The same floored attack feeds the release branch below, so both agree on where the peak
    // lies.
    const double attack = std::max(0.002, v.attack);
    double level;
    if (t < attack) {
        level = t / attack;
    } else {
        const double since = t - attack;
        // Falls from 1 towards the sustain level. With sustain 0.6 and decay 0.2, the level 0.2 s
        // after the attack is 0.6 + 0.4 * 0.37 = 0.75. The floor on decay keeps a zero from
        // dividing.
        level = v.sustain + (1.0 - v.sustain) * std::exp(-since / std::max(1e-4, v.decay));
    }
    // Replaces the level computed above. A 1 ms note with a 2 ms attack has only reached 0.5, so
    // it fades from 0.5 instead of jumping to full level first.
    if (t > length) {
        // Release from whatever level the note had reached at its end.
        const double atEnd = length < attack ? length / attack
                                             : v.sustain + (1.0 - v.sustain) * std::exp(-(length - attack) / std::max(1e-4, v.decay));
        const double u = (t - length) / std::max(0.002, v.release);
        level = u >= 1.0 ? 0.0 : atEnd * (1.0 - u);
    }
    return level;
}

// Two one-pole low-passes in a row: enough to round off a saw bass.
struct LowPass {
    double a = 0.0, b = 0.0;
    double run(double x, double cutoffHz) {
        // Turns the cutoff into a smoothing factor: 2000 Hz gives about 0.43. The cap stays below
        // half the sample rate, which matters because note() can raise the cutoff well above the
        // voice's own value.
        const double c = 1.0 - std::exp(-kTwoPi * std::min(cutoffHz, 0.45 * kRate) / kRate);
        a += c * (x - a);
        b += c * (a - b);
        return b;
    }
};

}  // namespace

// Runs oscillator, optional filter and envelope frame by frame and sums the result into the track,
// so notes may overlap. One random number is drawn per call whatever the waveform, and Pluck draws
// a whole period more; changing that count alters all that later draws from the same generator.
void note(Track& out, double start, double length, double midi, double velocity, const Voice& v, Rng& rng) {
    // Uses the same release floor as envelope(), so the loop runs just long enough for the fade to
    // reach zero.
    const double total = length + std::max(0.002, v.release);
    const long first = toFrame(start);
    const long frames = toFrame(total);
    const double baseHz = midiToHz(midi);
    double phase = 0.0, phase2 = rng.uniform(), modPhase = 0.0;
    LowPass lp;

    // Karplus-Strong string: a noise burst circulating in a delay line one period long.
    std::vector<double> line;
    size_t linePos = 0;
    if (v.wave == Wave::Pluck) {
        // The period is rounded to whole frames: 440 Hz gives 50. At least two are needed so that
        // the averaging step has a distinct neighbour to read. The length comes from baseHz, so
        // vibrato does not reach this waveform.
        const size_t period = std::max<size_t>(2, static_cast<size_t>(std::lround(kRate / baseHz)));
        line.resize(period);
        double prev = 0.0;
        for (auto& x : line) {  // a slightly low-passed burst sounds less like a harpsichord
            const double n = rng.signedUnit();
            prev = 0.5 * (n + prev);
            x = prev;
        }
    }

    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double hz = baseHz;
        if (v.vibratoDepth > 0.0) {
            // Vibrato fades in so short notes stay clean.
            const double depth = v.vibratoDepth * std::min(1.0, t / 0.25);
            // Depth is in semitones, hence the twelfth in the exponent: a depth of 1 swings the
            // pitch by a factor of up to 1.06 either way.
            hz *= std::pow(2.0, depth * std::sin(kTwoPi * v.vibratoRate * t) / 12.0);
        }
        // Cycles advanced per frame, also the width of the zone polyBlep smooths around each jump.
        const double dt = hz / kRate;
        double x = 0.0;
        switch (v.wave) {
            case Wave::Sine: x = std::sin(kTwoPi * phase); break;
            case Wave::Triangle: x = 1.0 - 4.0 * std::fabs(phase - 0.5); break;
            case Wave::Pulse: {
                const double pw = v.pulseWidth;
                // One correction for the rising edge at phase 0 and one for the falling edge at
                // pw. Adding 1 - pw moves the second edge to 0, where polyBlep expects it: with pw
                // 0.3, phase 0.3 maps to 0.
                x = (phase < pw ? 1.0 : -1.0) + polyBlep(phase, dt) - polyBlep(std::fmod(phase + 1.0 - pw, 1.0), dt);
                x -= 2.0 * pw - 1.0;  // a narrow pulse carries DC; take it out per voice
                break;
            }
            case Wave::Saw: x = 2.0 * phase - 1.0 - polyBlep(phase, dt); break;
            case Wave::SuperSaw: {
                // Only the second saw is shifted, 1200 cents to the octave, and it needs its own
                // step for both phase and polyBlep. Its random starting phase varies how the two
                // halves line up from note to note.
                const double dt2 = dt * std::pow(2.0, v.detune / 1200.0);
                x = 0.5 * ((2.0 * phase - 1.0 - polyBlep(phase, dt)) + (2.0 * phase2 - 1.0 - polyBlep(phase2, dt2)));
                phase2 += dt2;
                if (phase2 >= 1.0) phase2 -= 1.0;
                break;
            }
            case Wave::Fm: {
                const double index = v.fmIndex * std::exp(-t / std::max(1e-3, v.fmDecay));
                x = std::sin(kTwoPi * phase + index * std::sin(kTwoPi * modPhase));
                modPhase += dt * v.fmRatio;
                // A high ratio can step more than one cycle at once, so all whole cycles are
                // dropped, not just one.
                if (modPhase >= 1.0) modPhase -= std::floor(modPhase);
                break;
            }
            case Wave::Organ:
                // All four partials are whole multiples of one phase, so wrapping it at 1 leaves
                // no jump.
                x = (std::sin(kTwoPi * phase) + 0.5 * std::sin(2.0 * kTwoPi * phase) + 0.3 * std::sin(3.0 * kTwoPi * phase) +
                     0.15 * std::sin(4.0 * kTwoPi * phase)) /
                    1.6;
                break;
            case Wave::Pluck: {
                const size_t next = (linePos + 1) % line.size();
                x = line[linePos];
                // Averaging with the next sample wears down high partials first, and the damping
                // shrinks the rest a little on each trip round the line. The old value must be
                // read out before it is overwritten.
                line[linePos] = v.pluckDamp * 0.5 * (line[linePos] + line[next]);
                linePos = next;
                break;
            }
        }
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
        if (v.cutoff > 0.0) {
            // With cutoff 800 and cutoffEnv 2 the filter opens at 2400 Hz and sinks back towards
            // 800.
            const double cut = v.cutoff * (1.0 + v.cutoffEnv * std::exp(-t / std::max(1e-3, v.cutoffDecay)));
            x = lp.run(x, cut);
        }
        out.add(first + i, x * envelope(t, length, v) * v.gain * velocity);
    }
}

// A sine dropping from 156 Hz towards 46 Hz, about 86 Hz after 35 ms. Phase is accumulated because
// the pitch moves; multiplying the current pitch by time would bend the sweep.
void kick(Track& out, double start, double velocity) {
    const long first = toFrame(start);
    const long frames = toFrame(0.32);
    double phase = 0.0;
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = 46.0 + 110.0 * std::exp(-t / 0.035);
        phase += hz / kRate;
        double amp = std::exp(-t / 0.16) * std::min(1.0, t / 0.002);
        const double tail = 1.0 - static_cast<double>(i) / frames;  // reaches zero at the end
        out.add(first + i, 0.55 * velocity * amp * tail * std::sin(kTwoPi * phase));
    }
}

// A short 185 Hz tone under longer-lasting noise. It draws one random number per frame, so the
// order of drum calls sharing a generator affects the result.
void snare(Track& out, double start, double velocity, Rng& rng) {
    const long first = toFrame(start);
    const long frames = toFrame(0.22);
    double phase = 0.0, prev = 0.0;
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double n = rng.signedUnit();
        // Lows are scaled by 0.4 and the very top by 1.6.
        const double bright = n - 0.6 * prev;  // tilt the noise up
        prev = n;
        phase += 185.0 / kRate;
        const double body = std::sin(kTwoPi * phase) * std::exp(-t / 0.045);
        const double rattle = bright * std::exp(-t / 0.07);
        const double tail = 1.0 - static_cast<double>(i) / frames;
        out.add(first + i, velocity * tail * std::min(1.0, t / 0.001) * (0.28 * body + 0.22 * rattle));
    }
}

void hat(Track& out, double start, double velocity, bool open, Rng& rng) {
    const long first = toFrame(start);
    // Open and closed hats differ only in length and in the decay constant chosen below.
    const double len = open ? 0.25 : 0.07;
    const long frames = toFrame(len);
    double prev = 0.0, prev2 = 0.0;
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double n = rng.signedUnit();
        // Weights 1, -2, 1 cancel a steady signal but can boost the highest frequencies fourfold,
        // which the small 0.05 gain below has to absorb.
        const double hp = n - 2.0 * prev + prev2;  // second difference: only the fizz is left
        prev2 = prev;
        prev = n;
        const double tail = 1.0 - static_cast<double>(i) / frames;
        out.add(first + i, 0.05 * velocity * tail * std::exp(-t / (open ? 0.09 : 0.018)) * std::min(1.0, t / 0.001) * hp);
    }
}

void tom(Track& out, double start, double midi, double velocity) {
    const long first = toFrame(start);
    const long frames = toFrame(0.3);
    const double hz = midiToHz(midi);
    double phase = 0.0;
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Starts half as high again as the given note and settles onto it with a 30 ms time
        // constant.
        phase += hz * (1.0 + 0.5 * std::exp(-t / 0.03)) / kRate;
        const double tail = 1.0 - static_cast<double>(i) / frames;
        out.add(first + i, 0.35 * velocity * tail * std::exp(-t / 0.12) * std::min(1.0, t / 0.002) * std::sin(kTwoPi * phase));
    }
}

void echo(Track& t, double delaySeconds, double feedback, double mix) {
    const long n = static_cast<long>(t.size());
    // At least one frame, so the loop reads an earlier position and repeats of repeats build up
    // within a single pass.
    const long d = std::max<long>(1, toFrame(delaySeconds));
    std::vector<float> wet(t.s.size(), 0.0f);
    // wet[i] = fb * (dry[i - d] + wet[i - d]); wrapping needs the earlier passes' values,
    // and a few passes settle it (feedback^passes is inaudible).
    const int passes = t.cyclic ? 4 : 1;
    for (int p = 0; p < passes; ++p)
        for (long i = 0; i < n; ++i) {
            long j = i - d;
            if (j < 0) {
                if (!t.cyclic) continue;
                // Adds enough whole lengths to land inside the buffer even when the delay exceeds
                // it: n 100, i 10, d 250 gives -240, plus 3 * 100, so 60.
                j += n * ((-j + n - 1) / n);
            }
            wet[static_cast<size_t>(i)] = static_cast<float>(feedback * (t.s[static_cast<size_t>(j)] + wet[static_cast<size_t>(j)]));
        }
    // Mixed in only after the passes finish, since they read the dry signal from this same buffer.
    for (long i = 0; i < n; ++i) t.s[static_cast<size_t>(i)] += static_cast<float>(mix * wet[static_cast<size_t>(i)]);
}

namespace {
void removeDc(std::vector<float>& s) {
    double sum = 0.0;
    for (float x : s) sum += x;
    const float mean = static_cast<float>(sum / static_cast<double>(std::max<size_t>(1, s.size())));
    for (float& x : s) x -= mean;
}
void setPeak(std::vector<float>& s, double peak) {
    float top = 0.0f;
    for (float x : s) top = std::max(top, std::fabs(x));
    // Silence has no peak to scale from and is left as it is.
    if (top <= 0.0f) return;
    const float k = static_cast<float>(peak / top);
    for (float& x : s) x *= k;
}
}  // namespace

// Levelling to 1 first makes a given drive act alike on quiet and loud input. Drive 1.5 lifts a
// sample of 0.5 to about 0.70 while 1 stays 1. Saturating a lopsided wave shifts its mean, so DC
// is removed again, and the peak is set last because that removal moves it.
void master(std::vector<float>& s, double peakDb, double drive) {
    removeDc(s);
    setPeak(s, 1.0);
    if (drive > 0.0) {
        // Gentle tanh: tames the drum peaks so the tune itself can sit louder.
        const double norm = std::tanh(drive);
        for (float& x : s) x = static_cast<float>(std::tanh(drive * x) / norm);
        removeDc(s);
    }
    setPeak(s, std::pow(10.0, peakDb / 20.0));
}

void rotateToZeroCrossing(std::vector<float>& s, long searchFrames) {
    const long n = static_cast<long>(s.size());
    if (n < 4) return;
    long best = 0;
    double bestScore = 1e9;
    for (long k = -searchFrames; k <= searchFrames; ++k) {
        // The remainder of a negative k is negative, so n is added back: k -3 with n 100 reads
        // frame 97.
        const long i = ((k % n) + n) % n;
        const long before = (i - 1 + n) % n;
        const float a = s[static_cast<size_t>(before)], b = s[static_cast<size_t>(i)];
        if (!(a < 0.0f && b >= 0.0f)) continue;
        // The tiny distance term settles near ties in favour of the crossing closest to the start.
        // If no crossing is found, best stays 0 and the track is not turned.
        const double score = std::fabs(a) + std::fabs(b) + 1e-7 * std::labs(k);
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    std::rotate(s.begin(), s.begin() + best, s.end());
}

// The outermost frame at each faded end becomes exactly zero. Fades are cut to the buffer's
// length, and where they overlap both gains apply. Run it after setting the peak, as finishEffect
// does, or the level changes are scaled afterwards.
void fadeEnds(std::vector<float>& s, double fadeInSeconds, double fadeOutSeconds) {
    const size_t n = s.size();
    const size_t in = std::min(n, static_cast<size_t>(toFrame(fadeInSeconds)));
    const size_t out = std::min(n, static_cast<size_t>(toFrame(fadeOutSeconds)));
    for (size_t i = 0; i < in; ++i) s[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (size_t i = 0; i < out; ++i) s[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

bool writeWav(const std::string& path, const std::vector<float>& s) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    // Bytes are split by shifting, lowest first, so the file is little-endian on any host.
    auto u32 = [&](uint32_t v) {
        unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [&](uint16_t v) {
        unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    const uint32_t dataBytes = static_cast<uint32_t>(s.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8, plus the samples.
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    // Bytes per second, then bytes per frame and bits per sample; these must change together if
    // the sample format does.
    u32(kRate * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(dataBytes);
    std::vector<unsigned char> pcm(s.size() * 2);
    for (size_t i = 0; i < s.size(); ++i) {
        // Clamping before scaling keeps the value within 16 bits; both extremes land on 32767 in
        // size.
        const long v = std::lround(std::clamp(static_cast<double>(s[i]), -1.0, 1.0) * 32767.0);
        // Going through the signed type gives two's complement bits: -1 becomes FFFF.
        const auto w = static_cast<uint16_t>(static_cast<int16_t>(v));
        pcm[2 * i] = static_cast<unsigned char>(w);
        pcm[2 * i + 1] = static_cast<unsigned char>(w >> 8);
    }
    std::fwrite(pcm.data(), 1, pcm.size(), f);
    // Closing flushes what is still buffered, so an error at that point also returns false.
    return std::fclose(f) == 0;
}

}  // namespace synth
