// Oscillators, envelopes, drums, stereo effects, mastering and WAV writing for the
// synthesiser.
#include "Synth.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/audio/Loudness.h"

namespace synth {

namespace {

// Two one-pole low-passes in a row: enough to round off a saw bass. The coefficient
// w / (1 + w) follows the exact one-pole closely and costs no exp per sample.
struct LowPass {
    double a = 0.0, b = 0.0;
    double run(double x, double cutoffHz) {
        const double w = kTwoPi * std::min(cutoffHz, 0.45 * kRate) / kRate;
        const double c = w / (1.0 + w);
        a += c * (x - a);
        b += c * (a - b);
        return b;
    }
};

// Sum of the partials of a struck metal bar: inharmonic, each dying at its own rate.
constexpr std::array<double, 5> kBellRatio{1.0, 2.76, 5.40, 8.93, 13.34};
constexpr std::array<double, 5> kBellGain{1.0, 0.5, 0.28, 0.14, 0.07};

}  // namespace

void Stereo::addFrom(const Stereo& o, double gain) {
    const auto g = static_cast<float>(gain);
    for (size_t i = 0; i < size(); ++i) {
        l.s[i] += g * o.l.s[i];
        r.s[i] += g * o.r.s[i];
    }
}

void note(Track& out, double start, double length, double midi, double velocity, const Voice& v, Rng& rng) {
    const double attack = std::max(0.002, v.attack);
    const double release = std::max(0.002, v.release);
    const long first = toFrame(start);
    const long held = toFrame(length);
    const long frames = held + toFrame(release);
    const double baseHz = midiToHz(midi);
    double phase = 0.0, phase2 = rng.uniform(), modPhase = 0.0;
    std::array<double, 5> bellPhase{};
    LowPass lp;
    LowPass breathFilter;

    // Karplus-Strong string: a noise burst circulating in a delay line one period long.
    std::vector<double> line;
    size_t linePos = 0;
    if (v.wave == Wave::Pluck) {
        const size_t period = std::max<size_t>(2, static_cast<size_t>(std::lround(kRate / baseHz)));
        line.resize(period);
        double prev = 0.0;
        for (auto& x : line) {  // a slightly low-passed burst sounds less like a harpsichord
            const double n = rng.signedUnit();
            prev = 0.5 * (n + prev);
            x = prev;
        }
    }

    // The envelope, the decays of the filter and of the FM index run as products per
    // sample rather than exp calls.
    const double decayStep = std::exp(-1.0 / (std::max(1e-4, v.decay) * kRate));
    const double fmStep = std::exp(-1.0 / (std::max(1e-3, v.fmDecay) * kRate));
    const double cutStep = std::exp(-1.0 / (std::max(1e-3, v.cutoffDecay) * kRate));
    const double glideStep = std::exp(-1.0 / (0.04 * kRate));
    const double breathStep = std::exp(-1.0 / (0.06 * kRate));
    double decayed = 1.0, fmEnv = 1.0, cutEnv = 1.0, glide = 1.0, breathEnv = 1.0;
    double level = 0.0, releaseFrom = 0.0;
    std::array<double, 5> bellDecay{}, bellEnv{};
    for (size_t k = 0; k < bellDecay.size(); ++k) {
        bellDecay[k] = std::exp(-1.0 / (std::max(1e-3, v.decay) / (1.0 + 0.7 * static_cast<double>(k)) * kRate));
        bellEnv[k] = 1.0;
    }

    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double hz = baseHz;
        if (v.vibratoDepth > 0.0) {
            // Vibrato fades in so short notes stay clean.
            const double depth = v.vibratoDepth * std::min(1.0, t / 0.25);
            hz *= 1.0 + depth * 0.05776 * std::sin(kTwoPi * v.vibratoRate * t);  // 2^(x/12) ~ 1 + 0.0578 x
        }
        if (v.glideFrom != 0.0) {
            hz *= std::pow(2.0, v.glideFrom * glide / 12.0);
            glide *= glideStep;
        }
        const double dt = hz / kRate;
        double x = 0.0;
        switch (v.wave) {
            case Wave::Sine: x = std::sin(kTwoPi * phase); break;
            case Wave::Triangle: x = 1.0 - 4.0 * std::fabs(phase - 0.5); break;
            case Wave::Pulse: {
                const double pw = v.pulseWidth;
                x = (phase < pw ? 1.0 : -1.0) + polyBlep(phase, dt) - polyBlep(std::fmod(phase + 1.0 - pw, 1.0), dt);
                x -= 2.0 * pw - 1.0;  // a narrow pulse carries DC; take it out per voice
                break;
            }
            case Wave::Saw: x = 2.0 * phase - 1.0 - polyBlep(phase, dt); break;
            case Wave::SuperSaw: {
                const double dt2 = dt * std::pow(2.0, v.detune / 1200.0);
                x = 0.5 * ((2.0 * phase - 1.0 - polyBlep(phase, dt)) + (2.0 * phase2 - 1.0 - polyBlep(phase2, dt2)));
                phase2 += dt2;
                if (phase2 >= 1.0) phase2 -= 1.0;
                break;
            }
            case Wave::Fm: {
                x = std::sin(kTwoPi * phase + v.fmIndex * fmEnv * std::sin(kTwoPi * modPhase));
                modPhase += dt * v.fmRatio;
                if (modPhase >= 1.0) modPhase -= std::floor(modPhase);
                fmEnv *= fmStep;
                break;
            }
            case Wave::Organ:
                x = (std::sin(kTwoPi * phase) + 0.5 * std::sin(2.0 * kTwoPi * phase) + 0.3 * std::sin(3.0 * kTwoPi * phase) +
                     0.15 * std::sin(4.0 * kTwoPi * phase)) /
                    1.6;
                break;
            case Wave::Pluck: {
                const size_t next = (linePos + 1) % line.size();
                x = line[linePos];
                line[linePos] = v.pluckDamp * 0.5 * (line[linePos] + line[next]);
                linePos = next;
                break;
            }
            case Wave::Bell: {
                for (size_t k = 0; k < kBellRatio.size(); ++k) {
                    const double p = bellPhase[k];
                    if (kBellRatio[k] * hz < 0.45 * kRate) x += kBellGain[k] * bellEnv[k] * std::sin(kTwoPi * p);
                    bellPhase[k] = p + dt * kBellRatio[k] - std::floor(p + dt * kBellRatio[k]);
                    bellEnv[k] *= bellDecay[k];
                }
                x *= 0.6;
                break;
            }
            case Wave::Reed: {
                // A narrowing pulse through a low-pass: nasal, like a double reed.
                const double pw = 0.18 + 0.08 * std::sin(kTwoPi * 0.7 * t);
                x = (phase < pw ? 1.0 : -1.0) + polyBlep(phase, dt) - polyBlep(std::fmod(phase + 1.0 - pw, 1.0), dt);
                x -= 2.0 * pw - 1.0;
                break;
            }
        }
        phase += dt;
        if (phase >= 1.0) phase -= 1.0;
        if (v.breath > 0.0) {
            x += v.breath * breathFilter.run(rng.signedUnit(), 3.0 * baseHz) * (0.3 + breathEnv);
            breathEnv *= breathStep;
        }
        if (v.cutoff > 0.0) {
            x = lp.run(x, v.cutoff * (1.0 + v.cutoffEnv * cutEnv));
            cutEnv *= cutStep;
        }
        // Attack, exponential decay to sustain, hold, linear release to exact silence.
        if (i < held) {
            if (t < attack) {
                level = t / attack;
            } else {
                level = v.sustain + (1.0 - v.sustain) * decayed;
                decayed *= decayStep;
            }
            releaseFrom = level;
        } else {
            const double u = static_cast<double>(i - held) / static_cast<double>(std::max(1L, frames - held));
            level = releaseFrom * (1.0 - u);
        }
        out.add(first + i, x * level * v.gain * velocity);
    }
}

void kick(Track& out, double start, double velocity, const Kit& k, Rng& rng) {
    const long first = toFrame(start);
    const long frames = toFrame(std::min(0.5, 2.2 * k.kickDecay));
    double phase = 0.0, click = 0.0;
    const double sweep = std::exp(-1.0 / (k.kickSweep * kRate)), fall = std::exp(-1.0 / (k.kickDecay * kRate));
    double s = 1.0, a = 1.0;
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = k.kickLow + (k.kickHigh - k.kickLow) * s;
        s *= sweep;
        phase += hz / kRate;
        const double tail = 1.0 - static_cast<double>(i) / frames;  // reaches zero at the end
        click = 0.6 * click + 0.4 * rng.signedUnit();
        const double tick = t < 0.006 ? k.kickClick * click * (1.0 - t / 0.006) : 0.0;
        out.add(first + i, 0.55 * velocity * tail * std::min(1.0, t / 0.0015) * (a * std::sin(kTwoPi * phase) + tick));
        a *= fall;
    }
}

void snare(Track& out, double start, double velocity, const Kit& k, Rng& rng) {
    const long first = toFrame(start);
    const long frames = toFrame(k.clap ? 0.3 : 0.22);
    double phase = 0.0, prev = 0.0, band = 0.0;
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double n = rng.signedUnit();
        const double bright = n - 0.6 * prev;  // tilt the noise up
        prev = n;
        const double tail = 1.0 - static_cast<double>(i) / frames;
        double v;
        if (k.clap) {
            // Three quick hand claps a few milliseconds apart, then the room.
            band += 0.35 * (bright - band);
            const double tc = std::fmod(t, 0.011);
            const double burst = t < 0.033 ? std::exp(-tc / 0.003) : 0.35 * std::exp(-(t - 0.033) / k.snareDecay);
            v = 0.5 * (bright - band) * burst;
        } else {
            phase += k.snareHz / kRate;
            const double body = std::sin(kTwoPi * phase) * std::exp(-t / 0.045);
            const double rattle = bright * std::exp(-t / k.snareDecay);
            v = k.snareBody * body + k.snareNoise * rattle;
        }
        out.add(first + i, velocity * tail * std::min(1.0, t / 0.001) * v);
    }
}

void hat(Track& out, double start, double velocity, bool open, const Kit& k, Rng& rng) {
    const long first = toFrame(start);
    const double tau = open ? k.hatOpenDecay : k.hatDecay;
    const long frames = toFrame(std::min(0.5, 3.0 * tau + 0.01));
    double prev = 0.0, prev2 = 0.0;
    static constexpr double kMetal[6] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    double ph[6] = {};
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double n;
        if (k.metalHat) {
            n = 0.0;
            for (int j = 0; j < 6; ++j) {
                ph[j] += kMetal[j] * 1.7 / kRate;
                n += ph[j] - std::floor(ph[j]) < 0.5 ? 0.3 : -0.3;
            }
        } else {
            n = rng.signedUnit();
        }
        const double hp = n - 2.0 * prev + prev2;  // second difference: only the fizz is left
        prev2 = prev;
        prev = n;
        const double tail = 1.0 - static_cast<double>(i) / frames;
        out.add(first + i, k.hatGain * velocity * tail * std::exp(-t / tau) * std::min(1.0, t / 0.001) * hp);
    }
}

void tom(Track& out, double start, double midi, double velocity, const Kit& k) {
    const long first = toFrame(start);
    const long frames = toFrame(2.5 * k.tomDecay);
    const double hz = midiToHz(midi);
    double phase = 0.0;
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += hz * (1.0 + 0.5 * std::exp(-t / 0.03)) / kRate;
        const double tail = 1.0 - static_cast<double>(i) / frames;
        out.add(first + i, 0.35 * velocity * tail * std::exp(-t / k.tomDecay) * std::min(1.0, t / 0.002) * std::sin(kTwoPi * phase));
    }
}

void shaker(Track& out, double start, double velocity, Rng& rng) {
    const long first = toFrame(start);
    const long frames = toFrame(0.09);
    double low = 0.0, band = 0.0;
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double n = rng.signedUnit();
        low += 0.55 * (n - low);
        band += 0.2 * (low - band);
        // A soft swell and a quick fall: beads thrown against the shell.
        const double env = std::min(1.0, t / 0.012) * std::exp(-t / 0.025) * (1.0 - static_cast<double>(i) / frames);
        out.add(first + i, 0.12 * velocity * (low - band) * env);
    }
}

void rim(Track& out, double start, double velocity) {
    const long first = toFrame(start);
    const long frames = toFrame(0.05);
    double phase = 0.0;
    for (long i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += 1700.0 / kRate;
        const double env = std::min(1.0, t / 0.0005) * std::exp(-t / 0.008) * (1.0 - static_cast<double>(i) / frames);
        out.add(first + i, 0.25 * velocity * env * (std::sin(kTwoPi * phase) + 0.5 * std::sin(kTwoPi * phase * 2.3)));
    }
}

// ---- stereo ------------------------------------------------------------------------------

void pan(const Track& mono, Stereo& out, double position, double gain) {
    // Constant power: a part keeps its loudness wherever it sits.
    const double angle = (std::clamp(position, -1.0, 1.0) + 1.0) * 0.25 * kPi;
    const auto gl = static_cast<float>(gain * std::cos(angle) * std::sqrt(2.0));
    const auto gr = static_cast<float>(gain * std::sin(angle) * std::sqrt(2.0));
    for (size_t i = 0; i < mono.size(); ++i) {
        out.l.s[i] += gl * mono.s[i];
        out.r.s[i] += gr * mono.s[i];
    }
}

void chorus(const Track& mono, Stereo& out, double gain, double depthMs, double rateHz, double wet) {
    const long n = static_cast<long>(mono.size());
    // A whole number of sweeps per loop keeps the seam clean.
    const double seconds = static_cast<double>(n) / kRate;
    const double rate = mono.cyclic ? std::max(1.0, std::round(rateHz * seconds)) / seconds : rateHz;
    const double base = 0.012 * kRate, depth = depthMs * 0.001 * kRate;
    const auto g = static_cast<float>(gain);
    for (long i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double dry = mono.s[static_cast<size_t>(i)];
        double side[2];
        for (int c = 0; c < 2; ++c) {
            const double d = base + depth * (1.0 + std::sin(kTwoPi * rate * t + c * 0.5 * kPi)) * 0.5;
            const double pos = static_cast<double>(i) - d;
            const long j = static_cast<long>(std::floor(pos));
            const double f = pos - static_cast<double>(j);
            side[c] = (1.0 - f) * mono.at(j) + f * mono.at(j + 1);
        }
        out.l.s[static_cast<size_t>(i)] += g * static_cast<float>((1.0 - wet) * dry + wet * side[0]);
        out.r.s[static_cast<size_t>(i)] += g * static_cast<float>((1.0 - wet) * dry + wet * side[1]);
    }
}

namespace {

// Runs `step(i)` over the track, twice for a loop: the first lap fills the effect's memory
// with the loop's own end, the second is kept.
template <typename F>
void laps(const Stereo& in, F&& step, Stereo& out) {
    const size_t n = in.size();
    const int count = in.cyclic() ? 2 : 1;
    for (int lap = 0; lap < count; ++lap) {
        const bool keep = lap == count - 1;
        for (size_t i = 0; i < n; ++i) {
            float l = 0.0f, r = 0.0f;
            step(in.l.s[i], in.r.s[i], l, r);
            if (keep) {
                out.l.s[i] += l;
                out.r.s[i] += r;
            }
        }
    }
}

struct DelayLine {
    std::vector<float> buf;
    size_t pos = 0;
    explicit DelayLine(size_t len) : buf(std::max<size_t>(1, len), 0.0f) {}
    float read() const { return buf[pos]; }
    void write(float v) {
        buf[pos] = v;
        pos = pos + 1 == buf.size() ? 0 : pos + 1;
    }
};

struct Comb {
    DelayLine line;
    float store = 0.0f;
    explicit Comb(size_t len) : line(len) {}
    float run(float x, float feedback, float damp) {
        const float y = line.read();
        store = y * (1.0f - damp) + store * damp;
        line.write(x + store * feedback);
        return y;
    }
};

struct Allpass {
    DelayLine line;
    explicit Allpass(size_t len) : line(len) {}
    float run(float x) {
        const float b = line.read();
        line.write(x + b * 0.5f);
        return b - x;
    }
};

}  // namespace

void pingPong(const Stereo& in, Stereo& out, double delaySeconds, double feedback, double damping) {
    DelayLine dl(static_cast<size_t>(toFrame(delaySeconds))), dr(static_cast<size_t>(toFrame(delaySeconds)));
    float lowL = 0.0f, lowR = 0.0f;
    const auto fb = static_cast<float>(feedback), damp = static_cast<float>(damping);
    laps(in,
         [&](float xl, float xr, float& yl, float& yr) {
             yl = dl.read();
             yr = dr.read();
             lowL = yl * (1.0f - damp) + lowL * damp;
             lowR = yr * (1.0f - damp) + lowR * damp;
             // The left echo feeds the right and back: the repeats bounce across.
             dl.write(0.5f * (xl + xr) + fb * lowR);
             dr.write(fb * lowL);
         },
         out);
}

void reverb(const Stereo& in, Stereo& out, double size, double damping) {
    // Comb lengths near 25-37 ms, no two sharing a factor, so their echoes never line up;
    // the right side's are a little longer, which spreads the tail.
    static constexpr size_t kCombs[8] = {1109, 1181, 1277, 1361, 1423, 1493, 1559, 1621};
    static constexpr size_t kPasses[4] = {557, 443, 347, 227};
    constexpr size_t kSpread = 27;
    std::vector<Comb> cl, cr;
    std::vector<Allpass> al, ar;
    for (size_t len : kCombs) {
        cl.emplace_back(len);
        cr.emplace_back(len + kSpread);
    }
    for (size_t len : kPasses) {
        al.emplace_back(len);
        ar.emplace_back(len + kSpread);
    }
    const auto fb = static_cast<float>(0.7 + 0.28 * std::clamp(size, 0.0, 1.0));
    const auto damp = static_cast<float>(damping);
    laps(in,
         [&](float xl, float xr, float& yl, float& yr) {
             const float x = 0.015f * (xl + xr);
             float l = 0.0f, r = 0.0f;
             for (auto& c : cl) l += c.run(x, fb, damp);
             for (auto& c : cr) r += c.run(x, fb, damp);
             for (auto& a : al) l = a.run(l);
             for (auto& a : ar) r = a.run(r);
             yl = l;
             yr = r;
         },
         out);
}

// ---- mastering ---------------------------------------------------------------------------

namespace {

void removeDc(Track& t) {
    double sum = 0.0;
    for (float x : t.s) sum += x;
    const auto mean = static_cast<float>(sum / static_cast<double>(std::max<size_t>(1, t.size())));
    for (float& x : t.s) x -= mean;
}

void scale(Stereo& s, double k) {
    const auto g = static_cast<float>(k);
    for (size_t i = 0; i < s.size(); ++i) {
        s.l.s[i] *= g;
        s.r.s[i] *= g;
    }
}

eng::loudness::Report meter(const Stereo& s) {
    return eng::loudness::measure({s.l.s.data(), s.r.s.data()}, s.size(), kRate, s.cyclic());
}

// A look-ahead limiter on the true peak: the gain each sample needs, the lowest of it over
// a window either side (so the gain is already down when a peak arrives), a slow recovery,
// then a moving average no wider than the window, which cannot rise above the need.
void limit(Stereo& s, double ceiling) {
    const size_t n = s.size();
    const bool cyclic = s.cyclic();
    std::vector<float> envL, envR;
    eng::loudness::truePeakEnvelope(s.l.s.data(), n, cyclic, envL);
    eng::loudness::truePeakEnvelope(s.r.s.data(), n, cyclic, envR);
    std::vector<float> need(n);
    bool any = false;
    for (size_t i = 0; i < n; ++i) {
        const float e = std::max(envL[i], envR[i]);
        need[i] = e > ceiling ? static_cast<float>(ceiling / e) : 1.0f;
        any = any || need[i] < 1.0f;
    }
    if (!any) return;
    const long w = toFrame(0.0015);
    const long len = static_cast<long>(n);
    auto idx = [&](long i) -> size_t {
        if (cyclic) return static_cast<size_t>(((i % len) + len) % len);
        return static_cast<size_t>(std::clamp(i, 0L, len - 1));
    };
    // Lowest need over [i - w, i + w]: each sample that needs less than unity gain pulls
    // its neighbourhood down (only peaks cost time).
    std::vector<float> low(n, 1.0f);
    for (long i = 0; i < len; ++i) {
        const float v = need[static_cast<size_t>(i)];
        if (v >= 1.0f) continue;
        for (long j = i - w; j <= i + w; ++j) {
            float& m = low[idx(j)];
            m = std::min(m, v);
        }
    }
    // Recovery: after a dip the gain climbs back over ~60 ms, never above what is needed.
    const float rise = static_cast<float>(1.0 - std::exp(-1.0 / (0.06 * kRate)));
    float g = 1.0f;
    const int passes = cyclic ? 2 : 1;
    for (int p = 0; p < passes; ++p)
        for (long i = 0; i < len; ++i) {
            g = std::min(low[static_cast<size_t>(i)], g + (1.0f - g) * rise);
            if (p == passes - 1 || !cyclic) low[static_cast<size_t>(i)] = g;
        }
    // Moving average over [i - w, i + w]: every value in it was at most need[i].
    double acc = 0.0;
    for (long j = -w; j <= w; ++j) acc += low[idx(j)];
    const double width = static_cast<double>(2 * w + 1);
    for (long i = 0; i < len; ++i) {
        const auto gain = static_cast<float>(acc / width);
        s.l.s[static_cast<size_t>(i)] *= gain;
        s.r.s[static_cast<size_t>(i)] *= gain;
        acc += low[idx(i + w + 1)] - low[idx(i - w)];
    }
}

// Gain to the loudness target, then the limiter; the limiter costs a little loudness, so
// a few rounds settle both. `loudnessOf` reads the figure being set.
template <typename F>
void setLoudness(Stereo& s, double targetLufs, double ceilingDbtp, F&& loudnessOf) {
    const double ceiling = std::pow(10.0, ceilingDbtp / 20.0);
    double margin = 1.0;
    for (int round = 0; round < 4; ++round) {
        const eng::loudness::Report r = meter(s);
        const double now = loudnessOf(r);
        if (now <= -150.0) return;
        const bool loudnessOk = std::fabs(now - targetLufs) < 0.1;
        const bool peakOk = r.truePeak <= ceilingDbtp;
        if (loudnessOk && peakOk) return;
        if (!loudnessOk) scale(s, std::pow(10.0, (targetLufs - now) / 20.0));
        if (!peakOk && loudnessOk) margin *= 0.98;  // peaks that slipped past the average
        limit(s, ceiling * margin);
    }
}

}  // namespace

void masterLoop(Stereo& s, double targetLufs, double ceilingDbtp) {
    removeDc(s.l);
    removeDc(s.r);
    setLoudness(s, targetLufs, ceilingDbtp, [](const eng::loudness::Report& r) { return r.integrated; });
    removeDc(s.l);  // the limiter's gain riding on a lopsided wave leaves a trace of DC
    removeDc(s.r);
    // Start the loop where both sides are nearest silence, within 20 ms of the downbeat:
    // the first play then begins without a click, and the seam is untouched by the turn.
    const long n = static_cast<long>(s.size()), search = toFrame(0.02);
    long best = 0;
    float bestLevel = 1e9f;
    for (long k = -search; k <= search; ++k) {
        const long i = s.l.wrap(k);
        const float level = std::fabs(s.l.s[static_cast<size_t>(i)]) + std::fabs(s.r.s[static_cast<size_t>(i)]);
        if (level < bestLevel) {
            bestLevel = level;
            best = i;
        }
    }
    if (n > 0) {
        std::rotate(s.l.s.begin(), s.l.s.begin() + best, s.l.s.end());
        std::rotate(s.r.s.begin(), s.r.s.begin() + best, s.r.s.end());
    }
}

void masterOneShot(Stereo& s, double targetLufs, double ceilingDbtp) {
    removeDc(s.l);
    removeDc(s.r);
    setLoudness(s, targetLufs, ceilingDbtp, [](const eng::loudness::Report& r) { return r.maxMomentary; });
    removeDc(s.l);
    removeDc(s.r);
    // Fades of 1 ms in and 4 ms out to exact zero: no step at the start, none at the end.
    const size_t n = s.size();
    const size_t in = std::min(n, static_cast<size_t>(toFrame(0.001)));
    const size_t out = std::min(n, static_cast<size_t>(toFrame(0.004)));
    for (Track* t : {&s.l, &s.r}) {
        for (size_t i = 0; i < in; ++i) t->s[i] *= static_cast<float>(i) / static_cast<float>(in);
        for (size_t i = 0; i < out; ++i) t->s[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
    }
}

bool writeWav(const std::string& path, const Stereo& s) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    auto u32 = [&](uint32_t v) {
        unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [&](uint16_t v) {
        unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    const uint32_t dataBytes = static_cast<uint32_t>(s.size() * 4);
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);  // PCM
    u16(2);  // stereo
    u32(kRate);
    u32(kRate * 4);
    u16(4);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(dataBytes);
    std::vector<unsigned char> pcm(s.size() * 4);
    auto put = [&](size_t at, float x) {
        const long v = std::lround(std::clamp(static_cast<double>(x), -1.0, 1.0) * 32767.0);
        const auto w = static_cast<uint16_t>(static_cast<int16_t>(v));
        pcm[at] = static_cast<unsigned char>(w);
        pcm[at + 1] = static_cast<unsigned char>(w >> 8);
    };
    for (size_t i = 0; i < s.size(); ++i) {
        put(4 * i, s.l.s[i]);
        put(4 * i + 2, s.r.s[i]);
    }
    std::fwrite(pcm.data(), 1, pcm.size(), f);
    return std::fclose(f) == 0;
}

}  // namespace synth
