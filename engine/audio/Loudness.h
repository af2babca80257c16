// A loudness meter after ITU-R BS.1770 and EBU R128: K-weighting, 400 ms gated blocks for
// the integrated loudness, 3 s windows for the loudness range, and the true peak read at
// four times the sample rate. Plain standard C++ on float channels, so the build-time
// synthesiser masters with the same meter the tests check with.
#pragma once

#include <cstddef>
#include <vector>

namespace eng::loudness {

// y = b0 x + b1 x[-1] + b2 x[-2] - a1 y[-1] - a2 y[-2]
struct Biquad {
    double b0, b1, b2, a1, a2;
};

// The two K-weighting stages at `rate`: the head's high shelf, then the low cut.
Biquad kShelf(double rate);
Biquad kHighPass(double rate);

// Channels of equal length, all weighted 1 (mono, or left and right).
using Channels = std::vector<const float*>;

// Mean square of the K-weighted signal summed over the channels, one value per sample
// (what the gated blocks average). `cyclic` filters a loop as it sounds when it repeats:
// the filters are run over the loop once beforehand so the seam starts settled.
std::vector<double> weightedPower(const Channels& ch, size_t frames, double rate, bool cyclic);

struct Report {
    double integrated = -200.0;    // LUFS, gated
    double range = 0.0;            // LU (loudness range)
    double maxMomentary = -200.0;  // LUFS, loudest 400 ms
    double maxShortTerm = -200.0;  // LUFS, loudest 3 s
    double truePeak = -200.0;      // dBTP
};

Report measure(const Channels& ch, size_t frames, double rate, bool cyclic = false);

// Loudness (LUFS) of every 400 ms block, stepped by `hop` samples; a clip shorter than a
// block counts as one block padded with silence.
std::vector<double> momentaryBlocks(const std::vector<double>& power, double rate, size_t hop);
// Gated integrated loudness from 400 ms blocks overlapping by 75 %.
double integrated(const std::vector<double>& power, double rate);
// Loudness range from 3 s windows: the 10th to 95th percentile of the relatively gated ones.
double range(const std::vector<double>& power, double rate);

// Highest absolute value of one channel at four times its rate, in linear full scale.
double truePeak(const float* x, size_t frames, bool cyclic = false);
// The same peak, per input sample: the largest of the sample and the three values
// interpolated after it. A limiter reads this to see where the true peaks are.
void truePeakEnvelope(const float* x, size_t frames, bool cyclic, std::vector<float>& out);

double toDb(double linear);
double toLufs(double meanSquare);

}  // namespace eng::loudness
