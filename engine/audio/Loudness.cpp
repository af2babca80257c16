// K-weighting, gating and the 4x true-peak interpolator of the loudness meter.
#include "engine/audio/Loudness.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace eng::loudness {

namespace {

// Measures how loud a set of float channels sounds and how high its peaks reach between samples.
// weightedPower() filters each channel through two stages and sums the squares into one power
// value per sample; the loudness functions average that array over sliding windows, then gate or
// rank the results. The true-peak path is separate and reads the unfiltered samples. measure()
// runs both and fills a Report. Only the interpolation table outlives a call.
constexpr double kPi = 3.14159265358979323846;

// The analogue prototypes behind the tabulated 48 kHz coefficients, mapped to any rate by
// the bilinear transform (with the frequency prewarped by tan).
constexpr double kShelfHz = 1681.974450955533;
constexpr double kShelfGainDb = 3.999843853973347;
constexpr double kShelfQ = 0.7071752369554196;
constexpr double kHighPassHz = 38.13547087602444;
constexpr double kHighPassQ = 0.5003270373238773;

// Memory of one filter stage on one channel, starting from silence. Sharing one between channels
// or stages would mix their histories.
struct State {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double run(const Biquad& f, double x) {
        const double y = f.b0 * x + f.b1 * x1 + f.b2 * x2 - f.a1 * y1 - f.a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

constexpr size_t blockFrames(double rate, double seconds) { return static_cast<size_t>(std::lround(rate * seconds)); }

// Mean of the power over [from, from + len), with silence past the end.
double meanOver(const std::vector<double>& prefix, size_t from, size_t len) {
    // The prefix array has one entry more than the signal, so it must never be empty.
    const size_t n = prefix.size() - 1;
    const size_t to = std::min(n, from + len);
    // Dividing by the full len makes the missing part count as silence: 100 samples of power 1 in
    // a window of 400 give 0.25.
    return from >= to ? 0.0 : (prefix[to] - prefix[from]) / static_cast<double>(len);
}

// p[i] holds the sum of the first i values, so a window's sum is one subtraction whatever its
// length.
std::vector<double> prefixSums(const std::vector<double>& power) {
    std::vector<double> p(power.size() + 1, 0.0);
    for (size_t i = 0; i < power.size(); ++i) p[i + 1] = p[i] + power[i];
    return p;
}

// Mean squares of windows of `len` samples every `hop` samples; one padded window for a
// signal shorter than a window.
std::vector<double> windows(const std::vector<double>& power, size_t len, size_t hop) {
    const std::vector<double> prefix = prefixSums(power);
    std::vector<double> z;
    if (power.size() <= len) {
        z.push_back(meanOver(prefix, 0, len));
        return z;
    }
    // Only whole windows count: 1000 samples with len 400 and hop 100 give 7, starting at 0 to
    // 600. A hop of 0 would never end.
    for (size_t from = 0; from + len <= power.size(); from += hop) z.push_back(meanOver(prefix, from, len));
    return z;
}

// Averages the power of the windows above the floor and converts once at the end; averaging LUFS
// values would give a different result. -200 means that no window passed.
double meanLoudness(const std::vector<double>& z, double floorLufs) {
    double sum = 0.0;
    size_t n = 0;
    for (double v : z)
        if (toLufs(v) > floorLufs) {
            sum += v;
            ++n;
        }
    return n ? toLufs(sum / static_cast<double>(n)) : -200.0;
}

// Interpolation taps of the true-peak reader: a Hann-windowed sinc, 16 taps for each of
// the three new points between two samples.
constexpr int kHalfTaps = 8;
struct Interpolator {
    std::array<std::array<double, 2 * kHalfTaps>, 3> taps{};
    Interpolator() {
        for (int p = 1; p <= 3; ++p)
            for (int j = 0; j < 2 * kHalfTaps; ++j) {
                // p / 4 is never whole, so t is never 0 and the division below is defined; t stays
                // within -7.75 to 7.75, inside the window's half-width of 8.
                const double t = static_cast<double>(j - kHalfTaps + 1) - p / 4.0;  // distance to x[n + j - 7]
                const double sinc = std::sin(kPi * t) / (kPi * t);
                const double window = 0.5 * (1.0 + std::cos(kPi * t / kHalfTaps));
                taps[static_cast<size_t>(p - 1)][static_cast<size_t>(j)] = sinc * window;
            }
    }
};

const Interpolator& interpolator() {
    static const Interpolator k;
    return k;
}

}  // namespace

double toDb(double linear) { return linear > 0.0 ? 20.0 * std::log10(linear) : -200.0; }
double toLufs(double meanSquare) { return meanSquare > 0.0 ? -0.691 + 10.0 * std::log10(meanSquare) : -200.0; }

// Coefficients are divided by a0, as State::run expects. Low frequencies pass at gain 1 and the
// highest at vh, about 1.58.
Biquad kShelf(double rate) {
    const double k = std::tan(kPi * kShelfHz / rate);
    const double vh = std::pow(10.0, kShelfGainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / kShelfQ + k * k;
    return {(vh + vb * k / kShelfQ + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / kShelfQ + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / kShelfQ + k * k) / a0};
}

Biquad kHighPass(double rate) {
    const double k = std::tan(kPi * kHighPassHz / rate);
    const double a0 = 1.0 + k / kHighPassQ + k * k;
    // The numerator sums to zero, which removes any constant offset. It is not divided by a0, so
    // the top of the band gains about 0.04 dB at 48 kHz; normalising it would shift every reading.
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / kHighPassQ + k * k) / a0};
}

std::vector<double> weightedPower(const Channels& ch, size_t frames, double rate, bool cyclic) {
    std::vector<double> power(frames, 0.0);
    const Biquad shelf = kShelf(rate), low = kHighPass(rate);
    // At most the last two seconds are run to settle the filters: a 3 s loop primes from 1 s on,
    // and that output is dropped.
    const size_t prime = cyclic ? std::min(frames, blockFrames(rate, 2.0)) : 0;
    for (const float* x : ch) {
        State a, b;
        for (size_t i = frames - prime; i < frames; ++i) b.run(low, a.run(shelf, x[i]));
        for (size_t i = 0; i < frames; ++i) {
            const double y = b.run(low, a.run(shelf, x[i]));
            power[i] += y * y;
        }
    }
    return power;
}

std::vector<double> momentaryBlocks(const std::vector<double>& power, double rate, size_t hop) {
    std::vector<double> z = windows(power, blockFrames(rate, 0.4), std::max<size_t>(1, hop));
    for (double& v : z) v = toLufs(v);
    return z;
}

double integrated(const std::vector<double>& power, double rate) {
    const std::vector<double> z = windows(power, blockFrames(rate, 0.4), blockFrames(rate, 0.1));
    // First pass: the mean of blocks above -70 sets the relative gate, so -20 LUFS gives a gate of
    // -30. If none pass, this is -210 and the -70 floor below still holds.
    const double relative = meanLoudness(z, -70.0) - 10.0;
    return meanLoudness(z, std::max(-70.0, relative));
}

double range(const std::vector<double>& power, double rate) {
    const std::vector<double> z = windows(power, blockFrames(rate, 3.0), blockFrames(rate, 0.1));
    const double relative = meanLoudness(z, -70.0) - 20.0;
    std::vector<double> kept;
    for (double v : z)
        if (toLufs(v) > -70.0 && toLufs(v) > relative) kept.push_back(toLufs(v));
    if (kept.size() < 2) return 0.0;
    std::sort(kept.begin(), kept.end());
    // Picks the nearest rank without interpolating: with 21 values kept, the result is kept[19] -
    // kept[2].
    auto at = [&](double q) { return kept[static_cast<size_t>(std::lround(q * static_cast<double>(kept.size() - 1)))]; };
    return at(0.95) - at(0.10);
}

void truePeakEnvelope(const float* x, size_t frames, bool cyclic, std::vector<float>& out) {
    out.assign(frames, 0.0f);
    const auto& taps = interpolator().taps;
    const long n = static_cast<long>(frames);
    auto sample = [&](long i) -> double {
        if (i >= 0 && i < n) return x[i];
        if (!cyclic || n == 0) return 0.0;
        // The remainder of a negative index is negative in C++, so n is added before the second
        // one: -3 in a loop of 100 reads sample 97.
        return x[((i % n) + n) % n];
    };
    for (long i = 0; i < n; ++i) {
        double top = std::fabs(x[i]);
        // The taps reach from x[i - 7] to x[i + 8]; where all of them exist, the array is read
        // directly without the wrap test.
        const bool inside = i >= kHalfTaps && i + kHalfTaps < n;
        for (const auto& phase : taps) {
            double acc = 0.0;
            if (inside) {
                const float* base = x + i - kHalfTaps + 1;
                for (size_t j = 0; j < phase.size(); ++j) acc += phase[j] * base[j];
            } else {
                for (size_t j = 0; j < phase.size(); ++j) acc += phase[j] * sample(i - kHalfTaps + 1 + static_cast<long>(j));
            }
            top = std::max(top, std::fabs(acc));
        }
        out[static_cast<size_t>(i)] = static_cast<float>(top);
    }
}

double truePeak(const float* x, size_t frames, bool cyclic) {
    std::vector<float> env;
    truePeakEnvelope(x, frames, cyclic, env);
    float top = 0.0f;
    for (float v : env) top = std::max(top, v);
    return top;
}

Report measure(const Channels& ch, size_t frames, double rate, bool cyclic) {
    Report r;
    // Without input the report keeps its -200 defaults. Otherwise each channel must hold at least
    // `frames` samples.
    if (frames == 0 || ch.empty()) return r;
    const std::vector<double> power = weightedPower(ch, frames, rate, cyclic);
    r.integrated = integrated(power, rate);
    r.range = range(power, rate);
    for (double v : momentaryBlocks(power, rate, blockFrames(rate, 0.1))) r.maxMomentary = std::max(r.maxMomentary, v);
    for (double v : windows(power, blockFrames(rate, 3.0), blockFrames(rate, 0.1))) r.maxShortTerm = std::max(r.maxShortTerm, toLufs(v));
    double peak = 0.0;
    // The peak is that of the highest single channel, whereas loudness sums the power of all of
    // them.
    for (const float* x : ch) peak = std::max(peak, truePeak(x, frames, cyclic));
    r.truePeak = toDb(peak);
    return r;
}

}  // namespace eng::loudness
