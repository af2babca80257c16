// The eight music loops: a small arranger that turns a song sheet (key, mode, tempo,
// chords, bass/comping/drum styles, instruments) into a seamless loop of whole bars.
#include "Music.h"

#include <algorithm>
#include <cstdlib>

namespace synth {

namespace {

// Composes the music and renders it to samples: songs() fills in the song sheets, and renderSong()
// has an Arranger write each part to its own track, then levels, sums and masters them. Harmony
// and tune are held as whole-number scale degrees counted from the tonic, and pitchOf turns them
// into pitches just before a note is played. One generator, seeded by the song, serves the drums,
// the tune and the note calls, so the order of the calls is part of the result: an extra draw in a
// drum pattern also changes the tune. The tune is measured first because the other parts are
// levelled against it.
constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};
constexpr std::array<int, 7> kDorian{0, 2, 3, 5, 7, 9, 10};
constexpr std::array<int, 7> kPhrygian{0, 1, 3, 5, 7, 8, 10};
constexpr std::array<int, 7> kMixolydian{0, 2, 4, 5, 7, 9, 10};
// Differs from kMinor in the last entry alone: 11 instead of 10, which puts the seventh degree one
// semitone under the octave.
constexpr std::array<int, 7> kHarmonicMinor{0, 2, 3, 5, 7, 8, 11};

// Rounds towards minus infinity for positive b, where plain division rounds towards zero:
// floorDiv(-1, 7) is -((1 + 6) / 7) = -1, and floorDiv(-8, 7) is -2. Degrees below the tonic
// depend on this.
int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Pitch of a scale degree (any integer; 7 is the tonic an octave up) above `base`.
int pitchOf(const Song& s, int degree, int base) {
    // Taking out whole octaves leaves an index from 0 to 6 even for negative degrees. In kMajor,
    // degree 9 gives octave 1 and index 2, so base + 4 + 12; degree -1 gives octave -1 and index
    // 6, so base + 11 - 12, one semitone under the base.
    const int oct = floorDiv(degree, 7);
    return base + s.mode[static_cast<size_t>(degree - oct * 7)] + 12 * oct;
}

// Holds the song by reference and the current track by pointer, so both must outlive it. The part
// methods write to whatever track `out` points at; render() moves it before each part.
struct Arranger {
    const Song& song;
    Track* out;  // the bus of the part being written
    Rng rng;
    double beat;  // seconds

    Arranger(const Song& s, Track& t) : song(s), out(&t), rng(s.seed), beat(60.0 / s.bpm) {}

    // Wraps round the progression, so asking for the bar after the last gives the first bar's
    // chord when the song's length is a multiple of the progression's. The walking bass relies on
    // that to lead back into the loop. The progression must not be empty, nor the bar negative.
    int chordOf(int bar) const { return song.progression[static_cast<size_t>(bar) % song.progression.size()]; }

    // Seconds at a beat of a bar; off-beat eighths lean late in a swung song.
    double at(int bar, double b) const {
        // Only positions half way through a beat are moved; sixteenths at .25 and .75 stay put.
        // With swing 1.0, beat 1.5 becomes 1.667, the last third of a triplet. The tolerance
        // absorbs rounding in the fraction.
        double frac = b - std::floor(b);
        if (song.swing > 0.0 && std::fabs(frac - 0.5) < 1e-9) b += song.swing / 6.0;
        return (bar * 4.0 + b) * beat;
    }

    // The chord's tones as scale degrees: root, third, fifth (and seventh).
    std::vector<int> tones(int bar) const {
        // Stacks every other scale degree on the chord's root and leaves values above 6 for
        // pitchOf to fold. Chord 4 gives 4, 6, 8, which in kMajor are 7, 11 and 14 semitones above
        // the tonic.
        const int c = chordOf(bar);
        std::vector<int> t{c, c + 2, c + 4};
        if (song.sevenths) t.push_back(c + 6);
        return t;
    }

    // Swing moves the start but not the length, which is simply converted from beats to seconds.
    void play(int bar, double b, double lengthBeats, int pitch, double vel, const Voice& v) {
        note(*out, at(bar, b), lengthBeats * beat, pitch, vel, v, rng);
    }

    // ---- bass ------------------------------------------------------------------------
    void bass(int bar) {
        const int base = song.root - 12;
        const int r = chordOf(bar);
        // For the last bar this looks past the end of the song, and chordOf wraps it.
        const int next = chordOf(bar + 1);
        const Voice& v = song.bassVoice;
        switch (song.bass) {
            case BassStyle::Long:
                // Lengths stay a little under the gap to the next note, here 1.9 of 2 beats, so
                // repeated notes are heard apart.
                play(bar, 0, 1.9, pitchOf(song, r, base), 1.0, v);
                play(bar, 2, 1.9, pitchOf(song, r + 4, base), 0.8, v);
                break;
            case BassStyle::Octave8:
                for (int i = 0; i < 8; ++i) play(bar, i * 0.5, 0.42, pitchOf(song, r, base) + (i % 2 ? 12 : 0), i % 2 ? 0.75 : 1.0, v);
                break;
            case BassStyle::Drive16:
                for (int i = 0; i < 16; ++i) {
                    // Holds the root for the whole bar except the sixteenth at beat 3.5, which
                    // jumps an octave as a small pickup.
                    const int p = pitchOf(song, r, base) + (i == 14 ? 12 : 0);
                    play(bar, i * 0.25, 0.2, p, i % 4 == 0 ? 1.0 : 0.7, v);
                }
                break;
            case BassStyle::Walk: {
                // Root, third, fifth, then a step leading into the next bar's root.
                const int approach = (next > r || (next == r && (bar % 2))) ? pitchOf(song, next - 1, base) : pitchOf(song, next + 1, base);
                play(bar, 0, 0.9, pitchOf(song, r, base), 1.0, v);
                play(bar, 1, 0.9, pitchOf(song, r + 2, base), 0.85, v);
                play(bar, 2, 0.9, pitchOf(song, r + 4, base), 0.9, v);
                play(bar, 3, 0.9, approach, 0.85, v);
                break;
            }
            case BassStyle::Funk: {
                const int p = pitchOf(song, r, base);
                play(bar, 0, 0.4, p, 1.0, v);
                play(bar, 0.75, 0.2, p, 0.7, v);
                play(bar, 1.5, 0.35, p + 12, 0.8, v);
                play(bar, 2.5, 0.25, pitchOf(song, r + 4, base), 0.8, v);
                play(bar, 3.0, 0.3, p, 0.9, v);
                // The seventh above the root, dropped an octave in even bars so the line dips
                // under the root there. In kDorian on chord 0 that is 2 semitones below the root
                // in even bars and 10 above it in odd ones.
                play(bar, 3.5, 0.3, pitchOf(song, r + 6, base) - (bar % 2 ? 0 : 12), 0.75, v);
                break;
            }
        }
    }

    // ---- comping (chords under the tune) ------------------------------------------------
    void comp(int bar, CompStyle style, const Voice& v, int base) {
        // Scale degrees, not pitches: octaves are added below as steps of 7, and pitchOf does the
        // conversion.
        const std::vector<int> t = tones(bar);
        switch (style) {
            case CompStyle::None: break;
            case CompStyle::Pad:
                for (size_t i = 0; i < t.size(); ++i) play(bar, 0, 3.85, pitchOf(song, t[i], base), 0.8, v);
                break;
            case CompStyle::Arp16: {
                // Up through the chord over two octaves, shifting the start every beat.
                static constexpr int kOrder[16] = {0, 1, 2, 3, 1, 2, 3, 4, 2, 3, 4, 5, 3, 4, 2, 1};
                // The k values index chord tones, with k / 3 counting octaves: k = 4 is the third
                // an octave up, k = 5 the fifth an octave up. Dividing by 3 rather than t.size()
                // keeps the figure to the triad, even in a song with sevenths.
                for (int i = 0; i < 16; ++i) {
                    const int k = kOrder[i];
                    const int deg = t[static_cast<size_t>(k) % 3] + 7 * (k / 3);
                    play(bar, i * 0.25, 0.22, pitchOf(song, deg, base), i % 4 == 0 ? 1.0 : 0.7, v);
                }
                break;
            }
            case CompStyle::ArpUpDown8: {
                // Here the octave turns over at t.size(), so the shape follows the chord. With a
                // triad, k = 3 is the root an octave up and k = 4 the third above it; with a
                // seventh chord, k = 3 is the seventh and k = 4 the high root.
                static constexpr int kOrder[8] = {0, 1, 2, 3, 4, 3, 2, 1};
                for (int i = 0; i < 8; ++i) {
                    const int k = kOrder[i];
                    const int deg = t[static_cast<size_t>(k) % t.size()] + 7 * (k / static_cast<int>(t.size()));
                    play(bar, i * 0.5, 0.45, pitchOf(song, deg, base), i % 2 ? 0.7 : 0.95, v);
                }
                break;
            }
            case CompStyle::Stabs:
                // Each chord falls on the half beat, so a swung song would delay these stabs.
                for (int i = 0; i < 4; ++i)
                    for (int d : t) play(bar, i + 0.5, 0.22, pitchOf(song, d, base), 0.8, v);
                break;
            case CompStyle::Organ24:
                // Full chords on beats 1 and 3, counting from 0, with a shorter and softer one at
                // 2.5 that swing pushes late.
                for (int i = 1; i < 4; i += 2)
                    for (int d : t) play(bar, i, 0.6, pitchOf(song, d, base), 0.8, v);
                for (int d : t) play(bar, 2.5, 0.3, pitchOf(song, d, base), 0.5, v);
                break;
            case CompStyle::Pluck8: {
                // k = 3 is the seventh when the chord has one, otherwise the root an octave up.
                // Notes start every half beat but last 0.9 of a beat, so neighbours ring over each
                // other.
                static constexpr int kOrder[8] = {0, 2, 1, 2, 3, 2, 1, 2};
                for (int i = 0; i < 8; ++i) {
                    const int k = kOrder[i];
                    const int deg = k < static_cast<int>(t.size()) ? t[static_cast<size_t>(k)] : t[0] + 7;
                    play(bar, i * 0.5, 0.9, pitchOf(song, deg, base), i % 2 ? 0.65 : 0.9, v);
                }
                break;
            }
        }
    }

    // ---- drums ---------------------------------------------------------------------------
    void drums(int bar) {
        // Marks the bar before the loop restarts, where some styles add a fill on top of their
        // usual pattern.
        const bool last = bar == song.bars - 1;
        switch (song.drums) {
            case DrumStyle::None: break;
            case DrumStyle::Soft:
                kick(*out, at(bar, 0), 0.6);
                kick(*out, at(bar, 2.5), 0.35);
                for (int i = 0; i < 4; ++i) hat(*out, at(bar, i + 0.5), 0.45, false, rng);
                if (bar % 2) snare(*out, at(bar, 3), 0.25, rng);
                break;
            case DrumStyle::Pop:
                kick(*out, at(bar, 0), 1.0);
                kick(*out, at(bar, 2), 0.9);
                // The extra kick in odd bars makes a two-bar pattern out of a one-bar one.
                if (bar % 2) kick(*out, at(bar, 2.5), 0.6);
                snare(*out, at(bar, 1), 0.9, rng);
                snare(*out, at(bar, 3), 0.9, rng);
                for (int i = 0; i < 8; ++i) hat(*out, at(bar, i * 0.5), i % 2 ? 0.6 : 0.9, i == 7 && bar % 2, rng);
                break;
            case DrumStyle::Driving:
                for (int i = 0; i < 4; ++i) {
                    kick(*out, at(bar, i), 1.0);
                    hat(*out, at(bar, i + 0.5), 0.9, true, rng);
                }
                snare(*out, at(bar, 1), 1.0, rng);
                snare(*out, at(bar, 3), 1.0, rng);
                // Two rising snare hits in the last half beat push into the restart.
                if (last) {
                    snare(*out, at(bar, 3.5), 0.7, rng);
                    snare(*out, at(bar, 3.75), 0.8, rng);
                }
                break;
            case DrumStyle::Rock16:
                kick(*out, at(bar, 0), 1.0);
                kick(*out, at(bar, 1.5), 0.8);
                kick(*out, at(bar, 2), 0.9);
                kick(*out, at(bar, 2.75), 0.6);
                snare(*out, at(bar, 1), 1.0, rng);
                snare(*out, at(bar, 3), 1.0, rng);
                for (int i = 0; i < 16; ++i) hat(*out, at(bar, i * 0.25), i % 4 == 0 ? 0.9 : (i % 2 ? 0.4 : 0.6), false, rng);
                // Four falling toms fill the last beat, at pitches 50, 47, 44 and 41. They sound
                // over the snare and hats already written there.
                if (last)
                    for (int i = 0; i < 4; ++i) tom(*out, at(bar, 3 + i * 0.25), 50 - 3 * i, 0.8);
                break;
            case DrumStyle::Halftime:
                kick(*out, at(bar, 0), 1.0);
                kick(*out, at(bar, 0.75), 0.7);
                kick(*out, at(bar, 3.5), 0.6);
                snare(*out, at(bar, 2), 1.0, rng);
                for (int i = 0; i < 8; ++i) hat(*out, at(bar, i * 0.5), i % 2 ? 0.5 : 0.8, false, rng);
                tom(*out, at(bar, 1.5), 45, 0.5);
                // Six toms, from beat 2.5 to 3.75, falling two semitones a time from 52 to 42.
                if (last)
                    for (int i = 0; i < 6; ++i) tom(*out, at(bar, 2.5 + i * 0.25), 52 - 2 * i, 0.8);
                break;
            case DrumStyle::Shuffle:
                kick(*out, at(bar, 0), 1.0);
                kick(*out, at(bar, 2), 0.85);
                kick(*out, at(bar, 2.5), 0.45);
                snare(*out, at(bar, 1), 0.85, rng);
                snare(*out, at(bar, 3), 0.85, rng);
                for (int i = 0; i < 8; ++i) hat(*out, at(bar, i * 0.5), i % 2 ? 0.5 : 0.85, false, rng);
                break;
            case DrumStyle::Broken: {
                // A kick pattern drawn per bar from the song's seed: never quite the same bar.
                kick(*out, at(bar, 0), 1.0);
                // Steps 4 and 12 are beats 1 and 3, kept free of random kicks because the snare
                // lands there. The other 13 steps each have a 22 in 100 chance, so about three
                // extra kicks a bar.
                for (int i = 1; i < 16; ++i)
                    if (i != 4 && i != 12 && rng.below(100) < 22) kick(*out, at(bar, i * 0.25), 0.7);
                snare(*out, at(bar, 1), 0.9, rng);
                snare(*out, at(bar, 3), 0.9, rng);
                // Even sixteenths always sound. The odd ones have a 40 in 100 chance, and a draw
                // is made only for those.
                for (int i = 0; i < 16; ++i)
                    if (i % 2 == 0 || rng.below(100) < 40) hat(*out, at(bar, i * 0.25), i % 4 == 0 ? 0.8 : 0.45, false, rng);
                break;
            }
        }
    }

    // ---- the tune ------------------------------------------------------------------------
    struct MelodyNote {
        int bar;
        double beat;
        double length;
        // Counted from the song's tonic, not from the bar's chord, and free to go below 0 or above
        // 6.
        int degree;
    };

    // Folds the degree into 0 to 6 first, so the answer is the same in any octave: 10 folds to 3
    // and -1 to 6, and both are refused in a pentatonic song.
    bool allowed(int degree) const {
        if (!song.pentatonicLead) return true;
        const int d = degree - 7 * floorDiv(degree, 7);
        return d != 3 && d != 6;  // major pentatonic: no fourth, no seventh
    }

    // Tries the bar's chord tones over four octaves and keeps the cheapest, costing two per step
    // plus one for lying above. On chord 0, from degree 3, the 2 costs 2 and the 4 costs 3, so 2
    // wins. If no tone is allowed, `from` comes back unchanged.
    int nearestChordTone(int bar, int from) const {
        int best = from, bestDist = 1000;
        for (int oct = -1; oct <= 2; ++oct)
            for (int t : tones(bar)) {
                const int d = t + 7 * oct;
                if (!allowed(d)) continue;
                const int dist = std::abs(d - from) * 2 + (d > from ? 1 : 0);  // ties lean downwards
                if (dist < bestDist) {
                    bestDist = dist;
                    best = d;
                }
            }
        return best;
    }

    // Picks one list of note starts, in beats, with a single draw. Lists must rise and stay below
    // 4, since writeBar takes each length from the gap to the next start. They all begin at 0, so
    // a bar opens on a strong beat.
    std::vector<double> rhythm() {
        static const std::vector<std::vector<double>> kSparse{{0, 2}, {0, 1.5, 3}, {0, 3}, {0, 1, 2}};
        static const std::vector<std::vector<double>> kMedium{
            {0, 1, 1.5, 2, 3}, {0, 0.5, 1, 2, 3}, {0, 1, 2, 2.5, 3}, {0, 1.5, 2, 3, 3.5}};
        static const std::vector<std::vector<double>> kDense{
            {0, 0.5, 1, 1.5, 2, 2.5, 3, 3.5}, {0, 0.5, 1, 2, 2.5, 3}, {0, 0.75, 1.5, 2, 2.5, 3, 3.5}, {0, 0.5, 1, 1.5, 2, 3}};
        const auto& set = song.leadDensity == 0 ? kSparse : song.leadDensity == 1 ? kMedium : kDense;
        return set[static_cast<size_t>(rng.below(static_cast<int>(set.size())))];
    }

    // One bar of tune starting from degree `cur`: chord tones on the strong beats, steps
    // between them, so it always sits on the harmony.
    int writeBar(int bar, int cur, std::vector<MelodyNote>& notes, bool ending) {
        // The draw is made for an ending too, although fixed onsets then replace its result;
        // leaving it out would shift the draws after it.
        std::vector<double> onsets = rhythm();
        if (ending) onsets = {0, 1, 2};
        for (size_t i = 0; i < onsets.size(); ++i) {
            const double b = onsets[i];
            const double next = i + 1 < onsets.size() ? onsets[i + 1] : 4.0;
            // True on beats 0 and 2 only: the start must be a whole number and even.
            const bool strong = std::fabs(b - std::round(b)) < 1e-9 && (static_cast<int>(b) % 2 == 0);
            if (strong) {
                // The nudge of -1, 0 or +1 before snapping lets the tune move to another chord
                // tone instead of repeating the nearest one.
                cur = nearestChordTone(bar, cur + (rng.below(3) - 1));
            } else {
                const int r = rng.below(100);
                // Out of 100: 40 go up a step, 40 down a step, 10 up two, and 10 repeat the note.
                int step = r < 40 ? 1 : r < 80 ? -1 : r < 90 ? 2 : 0;
                // Outside 0 to 8 the step is turned back towards the middle, so from 9 a +2
                // becomes -2. This steers rather than clamps: the check precedes the move, so a
                // note can still land just outside.
                if (cur > 8) step = -std::abs(step);
                if (cur < 0) step = std::abs(step);
                // The loop after this carries on in the step's direction past refused degrees: in
                // a pentatonic song, 2 stepping up reaches 3 and goes on to 4.
                cur += step;
                while (!allowed(cur)) cur += step >= 0 ? 1 : -1;
            }
            // Seven degrees is exactly an octave, so an allowed note stays allowed. High notes
            // drop and low ones rise, which holds the range together. Songs without the pentatonic
            // rule make no draw here.
            if (song.pentatonicLead && rng.below(100) < 15) cur += (cur > 4 ? -7 : 7);  // the odd octave leap
            double len = (next - b) * 0.9;
            // The closing note starts on beat 2, sits on a chord tone and lasts 1.7 of the 2 beats
            // left, giving a short breath before the loop restarts.
            if (ending && i + 1 == onsets.size()) {
                cur = nearestChordTone(bar, cur);
                len = 1.7;
            }
            notes.push_back({bar, b, len, cur});
        }
        // The last degree is handed back so the next bar continues the line from it.
        return cur;
    }

    // For 8 bars, half is 4 and copied is 2: bars 0 to 3 are new, 4 and 5 repeat 0 and 1, and 6
    // and 7 are new, with the ending in 7.
    std::vector<MelodyNote> melody() {
        std::vector<MelodyNote> m;
        const int half = song.bars / 2;
        // Starts the line around the third of the first chord.
        int cur = chordOf(0) + 2;
        for (int bar = 0; bar < half; ++bar) cur = writeBar(bar, cur, m, false);
        // Second half: the opening answered, then a new ending, so the loop has a shape.
        const int copied = std::max(1, half / 2);
        // The size is fixed before copying, because the loop appends to the vector it reads.
        const size_t firstHalf = m.size();
        for (size_t i = 0; i < firstHalf; ++i) {
            // A copy, not a reference: push_back below may move the vector's storage.
            MelodyNote n = m[i];
            // Stopping at the first later bar works because writeBar appended the notes in bar
            // order.
            if (n.bar >= copied) break;
            n.bar += half;
            const bool strong = std::fabs(n.beat - std::round(n.beat)) < 1e-9 && static_cast<int>(n.beat) % 2 == 0;
            // Copied notes keep their degree unless they fall on a strong beat over a different
            // chord; those are moved to fit the new harmony. Passing notes are left alone.
            if (strong && chordOf(n.bar) != chordOf(n.bar - half)) n.degree = nearestChordTone(n.bar, n.degree);
            m.push_back(n);
            // Keeps the line connected: the first new bar after the copy carries on from the last
            // copied note.
            cur = n.degree;
        }
        for (int bar = half + copied; bar < song.bars; ++bar) cur = writeBar(bar, cur, m, bar == song.bars - 1);
        return m;
    }

    // Each part on its own bus, so the parts can be balanced before they are mixed.
    void render(Bus& bus) {
        for (int bar = 0; bar < song.bars; ++bar) {
            out = &bus.bass;
            bass(bar);
            out = &bus.comp;
            comp(bar, song.comp, song.compVoice, song.root + song.compOffset);
            out = &bus.comp2;
            comp(bar, song.comp2, song.comp2Voice, song.root + song.comp2Offset);
            out = &bus.drums;
            drums(bar);
        }
        // The tune is composed and played after the other parts. melody() finishes its draws
        // before the first lead note is played.
        out = &bus.lead;
        for (const MelodyNote& n : melody())
            play(n.bar, n.beat, n.length, pitchOf(song, n.degree, song.root + song.leadOffset), 1.0, song.leadVoice);
    }
};

// Loudness of a part as the ear weighs it, roughly: RMS after a gentle high-pass, so a
// bass line is not judged by energy it barely sounds with.
double heardLevel(const Track& t) {
    // One-pole high-pass with its corner near 150 Hz. A steady input makes x - prev zero, so y
    // decays by the factor a at each sample and adds little to the sum.
    const double a = std::exp(-kTwoPi * 150.0 / kRate);
    double y = 0.0, prev = 0.0, sum = 0.0;
    for (float x : t.s) {
        y = a * (y + x - prev);
        prev = x;
        sum += y * y;
    }
    return std::sqrt(sum / static_cast<double>(std::max<size_t>(1, t.size())));
}

// Scales a part to `db` below the tune (a silent part stays silent).
void addAt(Track& mix, const Track& part, double db, double reference) {
    const double level = heardLevel(part);
    // Guards the division by level below. A silent tune gives no reference either, and then
    // nothing is added for any part.
    if (level <= 0.0 || reference <= 0.0) return;
    // Scales by the ratio of wanted to measured level. With reference 0.1, level 0.2 and -6 dB,
    // the target is about 0.05 and k about 0.25.
    const float k = static_cast<float>(reference * std::pow(10.0, db / 20.0) / level);
    for (size_t i = 0; i < mix.size(); ++i) mix.s[i] += k * part.s[i];
}

// Sets the waveform, gain and envelope. Filter, detune, FM and vibrato settings keep Voice's
// defaults until songs() changes them.
Voice make(Wave w, double gain, double attack, double decay, double sustain, double release) {
    Voice v;
    v.wave = w;
    v.gain = gain;
    v.attack = attack;
    v.decay = decay;
    v.sustain = sustain;
    v.release = release;
    return v;
}

}  // namespace

// Four beats to a bar, rounded to the nearest frame: 8 bars at 120 bpm make 16 seconds.
long songFrames(const Song& s) { return std::lround(s.bars * 4.0 * 60.0 / s.bpm * kRate); }

std::vector<float> renderSong(const Song& s) {
    const size_t n = static_cast<size_t>(songFrames(s));
    Bus bus{Track(n, true), Track(n, true), Track(n, true), Track(n, true), Track(n, true)};
    Arranger a(s, bus.lead);
    a.render(bus);
    // The tune sets the reference level; echo goes on the pitched parts only, so the
    // drums stay tight.
    const double ref = heardLevel(bus.lead);
    Track melodic(n, true);
    addAt(melodic, bus.lead, 0.0, ref);
    addAt(melodic, bus.comp, s.mix.comp, ref);
    addAt(melodic, bus.comp2, s.mix.comp2, ref);
    // The delay is given in beats so the echo keeps time with the song: 0.75 beats at 100 bpm is
    // 0.45 seconds.
    if (s.echoBeats > 0.0) echo(melodic, s.echoBeats * 60.0 / s.bpm, s.echoFeedback, s.echoMix);
    Track mix = std::move(melodic);
    addAt(mix, bus.bass, s.mix.bass, ref);
    addAt(mix, bus.drums, s.mix.drums, ref);
    master(mix.s, -3.0, s.drive);
    rotateToZeroCrossing(mix.s, kRate / 40);  // within 25 ms of the downbeat
    // mix.s is a member of a local, which a plain return would copy; the explicit move hands over
    // its buffer.
    return std::move(mix.s);
}

// Each block starts from a fresh Song, so a setting left out has Song's default, not the previous
// song's value. Entries are appended in the order of the numbers in their comments.
std::vector<Song> songs() {
    std::vector<Song> list;

    {  // 0 main menu: an unhurried E-flat major with a soft pad and an electric piano tune.
        Song s;
        s.file = "music_menu.wav";
        s.bpm = 100;
        // The other registers are semitone distances from this: the bass is built from 39, the
        // tune from 63 and the second comping from 75.
        s.root = 51;
        s.mode = kMajor;
        // Chords count from 0, so 5 is the chord on the sixth degree of the mode.
        s.progression = {0, 5, 3, 4, 0, 5, 1, 4};
        s.sevenths = true;
        s.bass = BassStyle::Long;
        s.bassVoice = make(Wave::Triangle, 0.32, 0.01, 0.5, 0.7, 0.15);
        s.comp = CompStyle::Pad;
        s.compVoice = make(Wave::SuperSaw, 0.07, 0.35, 1.0, 0.8, 0.35);
        s.compVoice.detune = 12;
        s.compVoice.cutoff = 900;
        s.compOffset = 0;
        s.comp2 = CompStyle::ArpUpDown8;
        s.comp2Voice = make(Wave::Fm, 0.08, 0.003, 0.25, 0.1, 0.2);
        s.comp2Voice.fmRatio = 3.0;
        s.comp2Voice.fmIndex = 1.2;
        s.comp2Voice.fmDecay = 0.2;
        s.comp2Offset = 24;
        s.leadVoice = make(Wave::Fm, 0.22, 0.004, 0.5, 0.35, 0.2);
        s.leadVoice.fmRatio = 1.0;
        s.leadVoice.fmIndex = 1.8;
        s.leadVoice.fmDecay = 0.4;
        s.leadOffset = 12;
        s.leadDensity = 0;
        s.drums = DrumStyle::Soft;
        s.echoBeats = 0.75;
        s.echoFeedback = 0.35;
        s.echoMix = 0.45;
        s.seed = 1001;
        // Decibels against the tune's level: -10 sets the drums at about 0.32 of it.
        s.mix = {-4, -5, -7, -10};  // bass, comping, second comping, drums
        s.drive = 0.0;
        list.push_back(s);
    }
    {  // 1 stage 1: bright G major, chip-style sixteenth arpeggios over I-V-vi-IV.
        Song s;
        s.file = "music_stage1.wav";
        s.bpm = 132;
        s.root = 55;
        s.mode = kMajor;
        s.progression = {0, 4, 5, 3};
        s.bass = BassStyle::Octave8;
        s.bassVoice = make(Wave::Triangle, 0.4, 0.003, 0.2, 0.8, 0.03);
        s.comp = CompStyle::Arp16;
        s.compVoice = make(Wave::Pulse, 0.07, 0.002, 0.08, 0.4, 0.03);
        s.compVoice.pulseWidth = 0.25;
        s.compOffset = 0;
        s.leadVoice = make(Wave::Pulse, 0.14, 0.004, 0.2, 0.7, 0.05);
        s.leadVoice.vibratoDepth = 0.15;
        s.leadVoice.vibratoRate = 6.0;
        s.leadOffset = 12;
        s.leadDensity = 1;
        s.drums = DrumStyle::Pop;
        s.echoBeats = 0.5;
        s.echoFeedback = 0.25;
        s.echoMix = 0.2;
        s.seed = 2002;
        s.mix = {-4, -3, -8, -4};  // bass, comping, second comping, drums
        s.drive = 0.8;
        list.push_back(s);
    }
    {  // 2 stage 2: A minor, a filtered saw bass driving sixteenths, chord stabs.
        Song s;
        s.file = "music_stage2.wav";
        s.bpm = 140;
        s.root = 45;
        s.mode = kMinor;
        // In kMinor these roots lie 0, 8, 3 and 10 semitones above the tonic.
        s.progression = {0, 5, 2, 6};
        s.bass = BassStyle::Drive16;
        s.bassVoice = make(Wave::Saw, 0.3, 0.002, 0.08, 0.6, 0.02);
        s.bassVoice.cutoff = 280;
        s.bassVoice.cutoffEnv = 4.0;
        s.bassVoice.cutoffDecay = 0.06;
        s.comp = CompStyle::Stabs;
        s.compVoice = make(Wave::SuperSaw, 0.06, 0.003, 0.1, 0.5, 0.05);
        s.compVoice.detune = 18;
        s.compVoice.cutoff = 2200;
        s.compOffset = 12;
        s.leadVoice = make(Wave::Saw, 0.13, 0.005, 0.3, 0.7, 0.06);
        s.leadVoice.cutoff = 2400;
        s.leadVoice.cutoffEnv = 1.0;
        s.leadOffset = 24;
        s.leadDensity = 1;
        s.drums = DrumStyle::Driving;
        s.echoBeats = 0.75;
        s.echoFeedback = 0.2;
        s.echoMix = 0.2;
        s.seed = 3003;
        s.mix = {-1, -6, -8, -3};  // bass, comping, second comping, drums
        s.drive = 1.0;
        list.push_back(s);
    }
    {  // 3 stage 3: D dorian groove, plucked strings and a soft flute-like lead.
        Song s;
        s.file = "music_stage3.wav";
        s.bpm = 120;
        s.root = 50;
        s.mode = kDorian;
        s.progression = {0, 3, 0, 3, 0, 3, 6, 4};
        s.sevenths = true;
        s.bass = BassStyle::Funk;
        s.bassVoice = make(Wave::Saw, 0.3, 0.003, 0.1, 0.5, 0.04);
        s.bassVoice.cutoff = 400;
        s.bassVoice.cutoffEnv = 2.0;
        s.bassVoice.cutoffDecay = 0.08;
        s.comp = CompStyle::Pluck8;
        s.compVoice = make(Wave::Pluck, 0.22, 0.002, 2.0, 1.0, 0.08);
        s.compVoice.pluckDamp = 0.995;
        s.compOffset = 12;
        s.leadVoice = make(Wave::Triangle, 0.2, 0.04, 0.4, 0.8, 0.12);
        s.leadVoice.vibratoDepth = 0.25;
        s.leadVoice.vibratoRate = 5.0;
        s.leadOffset = 24;
        s.leadDensity = 1;
        s.drums = DrumStyle::Rock16;
        s.echoBeats = 0.75;
        s.echoFeedback = 0.3;
        s.echoMix = 0.25;
        s.seed = 4004;
        s.mix = {-4, -3, -8, -4};  // bass, comping, second comping, drums
        s.drive = 0.8;
        list.push_back(s);
    }
    {  // 4 stage 4: E phrygian, tense: metallic bell arpeggios, a buzzing bass, toms.
        Song s;
        s.file = "music_stage4.wav";
        s.bpm = 150;
        s.root = 52;
        s.mode = kPhrygian;
        s.progression = {0, 1, 0, 6};
        s.bass = BassStyle::Octave8;
        s.bassVoice = make(Wave::Pulse, 0.2, 0.003, 0.15, 0.6, 0.03);
        s.bassVoice.pulseWidth = 0.3;
        s.bassVoice.cutoff = 700;
        s.comp = CompStyle::Arp16;
        s.compVoice = make(Wave::Fm, 0.08, 0.002, 0.12, 0.2, 0.06);
        s.compVoice.fmRatio = 3.5;
        s.compVoice.fmIndex = 2.5;
        s.compVoice.fmDecay = 0.1;
        s.compOffset = 12;
        s.leadVoice = make(Wave::Fm, 0.17, 0.01, 0.3, 0.7, 0.08);
        s.leadVoice.fmRatio = 2.0;
        s.leadVoice.fmIndex = 1.6;
        s.leadVoice.fmDecay = 0.6;
        s.leadVoice.vibratoDepth = 0.3;
        s.leadVoice.vibratoRate = 6.5;
        s.leadOffset = 12;
        s.leadDensity = 0;
        s.drums = DrumStyle::Halftime;
        s.seed = 5005;
        s.mix = {-4, -4, -8, -3};  // bass, comping, second comping, drums
        s.drive = 1.0;
        list.push_back(s);
    }
    {  // 5 stage 5: B-flat mixolydian shuffle: organ chords, walking bass, brassy lead.
        Song s;
        s.file = "music_stage5.wav";
        s.bpm = 124;
        s.root = 46;
        s.mode = kMixolydian;
        s.progression = {0, 6, 3, 0};
        // Delays half-beat notes by a sixth of a beat, about 81 ms at 124 bpm. The walking bass
        // plays on whole beats and is not moved.
        s.swing = 1.0;
        s.bass = BassStyle::Walk;
        s.bassVoice = make(Wave::Triangle, 0.42, 0.004, 0.3, 0.6, 0.05);
        s.comp = CompStyle::Organ24;
        s.compVoice = make(Wave::Organ, 0.09, 0.004, 0.3, 0.8, 0.04);
        s.compOffset = 12;
        s.leadVoice = make(Wave::Saw, 0.12, 0.02, 0.25, 0.75, 0.06);
        s.leadVoice.cutoff = 1500;
        s.leadVoice.cutoffEnv = 1.5;
        s.leadVoice.cutoffDecay = 0.12;
        s.leadOffset = 24;
        s.leadDensity = 1;
        s.drums = DrumStyle::Shuffle;
        s.echoBeats = 1.0;
        s.echoFeedback = 0.2;
        s.echoMix = 0.15;
        s.seed = 6006;
        s.mix = {-3, -4, -8, -4};  // bass, comping, second comping, drums
        s.drive = 0.7;
        list.push_back(s);
    }
    {  // 6 stage 6: C-sharp harmonic minor at full tilt: saw arps, supersaw lead, fills.
        Song s;
        s.file = "music_stage6.wav";
        s.bpm = 156;
        s.root = 49;
        s.mode = kHarmonicMinor;
        // The raised seventh of the mode sits in chord 4: degrees 4, 6 and 8 are 7, 11 and 14
        // semitones, a major triad. It fills the last two entries and pulls back to chord 0.
        s.progression = {0, 3, 4, 0, 5, 3, 4, 4};
        s.bass = BassStyle::Octave8;
        s.bassVoice = make(Wave::SuperSaw, 0.25, 0.002, 0.1, 0.6, 0.02);
        s.bassVoice.detune = 10;
        s.bassVoice.cutoff = 500;
        s.bassVoice.cutoffEnv = 3.0;
        s.bassVoice.cutoffDecay = 0.05;
        s.comp = CompStyle::Arp16;
        s.compVoice = make(Wave::Saw, 0.06, 0.002, 0.08, 0.4, 0.02);
        s.compVoice.cutoff = 2000;
        s.compOffset = 12;
        s.leadVoice = make(Wave::SuperSaw, 0.12, 0.006, 0.3, 0.75, 0.06);
        s.leadVoice.detune = 15;
        s.leadVoice.cutoff = 3500;
        s.leadVoice.vibratoDepth = 0.2;
        s.leadVoice.vibratoRate = 6.0;
        s.leadOffset = 24;
        s.leadDensity = 2;
        s.drums = DrumStyle::Rock16;
        s.echoBeats = 0.5;
        s.echoFeedback = 0.2;
        s.echoMix = 0.15;
        s.seed = 7007;
        s.mix = {-4, -5, -8, -2};  // bass, comping, second comping, drums
        s.drive = 1.2;
        list.push_back(s);
    }
    {  // 7 random stage: F-sharp pentatonic, marimba arps, a chirpy lead that leaps octaves.
        Song s;
        s.file = "music_random.wav";
        s.bpm = 128;
        s.root = 54;
        s.mode = kMajor;
        s.progression = {0, 1, 3, 0, 5, 1, 3, 4};
        // Restricts the tune alone; bass and comping still use all seven degrees. Over chord 3 the
        // tune cannot take the root, so it settles on the third or fifth.
        s.pentatonicLead = true;
        s.bass = BassStyle::Funk;
        s.bassVoice = make(Wave::Pulse, 0.2, 0.003, 0.12, 0.5, 0.03);
        s.bassVoice.pulseWidth = 0.25;
        s.bassVoice.cutoff = 900;
        s.comp = CompStyle::ArpUpDown8;
        s.compVoice = make(Wave::Fm, 0.13, 0.002, 0.12, 0.05, 0.08);
        s.compVoice.fmRatio = 4.0;
        s.compVoice.fmIndex = 1.0;
        s.compVoice.fmDecay = 0.05;
        s.compOffset = 12;
        s.leadVoice = make(Wave::Pulse, 0.11, 0.003, 0.12, 0.6, 0.04);
        s.leadVoice.pulseWidth = 0.125;
        s.leadOffset = 12;
        s.leadDensity = 2;
        s.drums = DrumStyle::Broken;
        s.echoBeats = 0.75;
        s.echoFeedback = 0.3;
        s.echoMix = 0.25;
        // Decides the drum pattern as well as the tune, so a new value changes both.
        s.seed = 8008;
        s.mix = {-4, -3, -8, -3};  // bass, comping, second comping, drums
        s.drive = 0.9;
        list.push_back(s);
    }
    return list;
}

}  // namespace synth
