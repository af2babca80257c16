// The eight tunes: a small arranger that turns a song sheet (key, mode, tempo, form,
// chords, the band and its grooves) into a seamless stereo loop of whole bars.
#include "Music.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace synth {

namespace {

// Composes the tunes from their sheets and mixes them to stereo loops. songs() fills in the
// sheets; renderSong() gives one to an Arranger, which unrolls the form into a plan of bars,
// writes bass, chords and drums bar by bar into separate tracks, and adds the melodies last. The
// tracks are then levelled against the lead, placed in the stereo field, sent to echo and reverb,
// and mastered. Random choices come from generators seeded by the sheet, so adding or reordering a
// draw changes what later code receives.
constexpr std::array<int, 7> kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor{0, 2, 3, 5, 7, 8, 10};
constexpr std::array<int, 7> kDorian{0, 2, 3, 5, 7, 9, 10};
constexpr std::array<int, 7> kPhrygian{0, 1, 3, 5, 7, 8, 10};
constexpr std::array<int, 7> kPhrygianDominant{0, 1, 4, 5, 7, 8, 10};
constexpr std::array<int, 7> kLydian{0, 2, 4, 6, 7, 9, 11};

int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Pitch of a scale degree (any integer; 7 is the tonic an octave up) above `base`.
int pitchOf(const Song& s, int degree, int base) {
    // In major, degree 9 is octave 1 plus index 2, so 4 + 12 = 16 semitones above base. Degree -1
    // is octave -1 plus index 6, so 11 - 12 = -1, the note just under the tonic.
    const int oct = floorDiv(degree, 7);
    return base + s.mode[static_cast<size_t>(degree - oct * 7)] + 12 * oct;
}

// Where a bar sits in the form.
struct BarInfo {
    Section section;
    int index;  // bar within its section
    int length; // bars in the section
    int chord;  // root as a scale degree
};

// A note of a tune: bar, beat, length in beats, scale degree.
struct MelodyNote {
    int bar;
    double beat, length;
    int degree;
};

using Rhythm = std::vector<std::pair<double, double>>;  // onset and length, in beats of one bar

// Rhythms of one bar by density. The tune's motifs are drawn from these.
const std::vector<Rhythm>& rhythms(int density) {
    // The tables share one rule: within a bar the notes follow in order without overlapping, and
    // onset plus length stays within 4 beats. phrase() places the notes as they stand, so a new
    // row has to keep to it. A row may start late or leave a gap, which is heard as a rest.
    static const std::vector<Rhythm> kSparse{
        {{0, 1.5}, {1.5, 0.5}, {2, 2}}, {{0, 3}, {3, 1}},       {{0, 1}, {1, 1}, {2, 2}},
        {{0, 2}, {2, 1.5}, {3.5, 0.5}}, {{0.5, 1.5}, {2, 2}},   {{0, 1}, {1.5, 2.5}}};
    static const std::vector<Rhythm> kMedium{
        {{0, 1}, {1, 0.5}, {1.5, 0.5}, {2, 1.5}, {3.5, 0.5}}, {{0, 0.5}, {0.5, 0.5}, {1, 1}, {2, 1}, {3, 1}},
        {{0, 1.5}, {1.5, 0.5}, {2, 0.5}, {2.5, 0.5}, {3, 1}}, {{0, 0.75}, {0.75, 0.75}, {1.5, 0.5}, {2, 2}},
        {{0, 1}, {1.5, 0.5}, {2, 1}, {3, 0.5}, {3.5, 0.5}},   {{0.5, 0.5}, {1, 1}, {2, 0.5}, {2.5, 1.5}}};
    static const std::vector<Rhythm> kBusy{
        {{0, 0.5}, {0.5, 0.5}, {1, 0.5}, {1.5, 0.5}, {2, 0.5}, {2.5, 0.5}, {3, 1}},
        {{0, 0.25}, {0.25, 0.25}, {0.5, 0.5}, {1, 0.5}, {1.5, 0.5}, {2, 1}, {3, 0.5}, {3.5, 0.5}},
        {{0, 0.75}, {0.75, 0.75}, {1.5, 0.5}, {2, 0.5}, {2.5, 0.5}, {3, 0.5}, {3.5, 0.5}},
        {{0, 0.5}, {0.5, 1}, {1.5, 0.5}, {2, 0.5}, {2.5, 1.5}},
        {{0, 0.5}, {0.5, 0.25}, {0.75, 0.75}, {1.5, 0.5}, {2, 0.75}, {2.75, 0.75}, {3.5, 0.5}}};
    // Densities outside 0..2 fall to the nearest table: below 0 is sparse and above 2 is busy.
    return density <= 0 ? kSparse : density == 1 ? kMedium : kBusy;
}

// A two-bar idea: its rhythm and the steps of its contour (one per note after the first).
struct Motif {
    Rhythm bars[2];
    std::vector<int> steps;
};

// Draws a rhythm for each of the two bars, then one signed step per note after the first. Only
// relative movement is stored, so phrase() can start the same idea on another degree or turn it
// upside down. The result depends on the order of draws from rng.
Motif makeMotif(int density, Rng& rng) {
    Motif m;
    const auto& first = rhythms(density);
    const auto& second = rhythms(std::max(0, density - 1));  // the answer breathes more
    m.bars[0] = first[static_cast<size_t>(rng.below(static_cast<int>(first.size())))];
    m.bars[1] = second[static_cast<size_t>(rng.below(static_cast<int>(second.size())))];
    const size_t count = m.bars[0].size() + m.bars[1].size();
    // An arch: mostly up through the first bar, mostly down through the second, mostly
    // by step with the odd third and leap.
    for (size_t i = 1; i < count; ++i) {
        // i is the note the step arrives at, so the step into the second bar's first note already
        // belongs to the falling half.
        const bool rising = i < m.bars[0].size();
        const int r = rng.below(100);
        // Sizes are in scale degrees: half the draws give 1, a quarter 2, a tenth each 0 (a
        // repeated note) and 3, and the last twentieth 4.
        int size = r < 50 ? 1 : r < 75 ? 2 : r < 85 ? 0 : r < 95 ? 3 : 4;
        const bool withArch = rng.below(100) < 75;
        // The step goes up when rising and withArch agree. In the first bar that is the 75% case;
        // in the second it is the 25% case, so three steps in four follow the arch.
        m.steps.push_back((rising == withArch) ? size : -size);
    }
    return m;
}

// Turns one sheet into separate tracks, each as long as the song. It keeps a reference to the
// Song, which must outlive it. One rng serves the drum choices and is handed to the notes as they
// are played, and the last voicings of the chord parts carry over from bar to bar, so bars have to
// be written in order.
struct Arranger {
    const Song& song;
    Rng rng;
    double beat;  // seconds
    std::vector<BarInfo> plan;
    Track bass, comp, comp2, pad, lead, lead2, drums, hats, perc;

    Arranger(const Song& s, size_t frames)
        : song(s), rng(s.seed), beat(60.0 / s.bpm), bass(frames, true), comp(frames, true), comp2(frames, true),
          pad(frames, true), lead(frames, true), lead2(frames, true), drums(frames, true), hats(frames, true),
          perc(frames, true) {
        // Intro, ThemeA and Return share chordsA. A section starts its list from the first chord
        // and wraps round when it is longer: four chords over eight bars are heard twice. A list
        // used by the form must not be empty, since its size is the divisor.
        for (const FormPart& f : s.form) {
            const std::vector<int>& chords = f.section == Section::ThemeB ? s.chordsB
                                             : f.section == Section::Break ? s.chordsBreak
                                                                           : s.chordsA;
            for (int i = 0; i < f.bars; ++i) plan.push_back({f.section, i, f.bars, chords[static_cast<size_t>(i) % chords.size()]});
        }
    }

    int bars() const { return static_cast<int>(plan.size()); }
    // The bar number wraps both ways, so the bar after the last is bar 0. That lets the bass of
    // the final bar lead into the chord the loop restarts on; with 28 bars, -1 gives bar 27.
    const BarInfo& info(int bar) const { return plan[static_cast<size_t>((bar % bars() + bars()) % bars())]; }
    int chordOf(int bar) const { return info(bar).chord; }

    // Seconds at a beat of a bar.
    double at(int bar, double b) const { return (bar * 4.0 + b) * beat; }

    // The chord's tones as scale degrees: root, third, fifth (and seventh).
    std::vector<int> tones(int bar) const {
        const int c = chordOf(bar);
        // Thirds are stacked in scale degrees, so the mode decides the chord's quality. Chord 4 in
        // major is degrees 4, 6, 8, which are 7, 11 and 14 semitones: a major triad. In dorian,
        // chord 0 comes out minor.
        std::vector<int> t{c, c + 2, c + 4};
        if (song.sevenths) t.push_back(c + 6);
        return t;
    }

    // The meeting point of beats and seconds: onset and length come in as beats and leave as
    // seconds. At 120 bpm, bar 2 beat 1.5 is (8 + 1.5) * 0.5 = 4.75 s.
    void play(Track& out, int bar, double b, double lengthBeats, int pitch, double vel, const Voice& v) {
        note(out, at(bar, b), lengthBeats * beat, pitch, vel, v, rng);
    }

    // The chord's tones as MIDI notes, each moved to the octave nearest the same voice of
    // the last chord: the parts lead smoothly from chord to chord.
    std::vector<int> voiced(int bar, int base, std::vector<int>& last) {
        // From G major's 55, 59, 62, chord 4 is first spelled 62, 66, 69; each lies 7 above its
        // old voice, so each drops an octave to 50, 54, 57. With an empty last, as at a part's
        // first chord, the spelling is kept. Each part needs its own last, or its voices would
        // chase another part's.
        const std::vector<int> t = tones(bar);
        std::vector<int> v;
        for (size_t i = 0; i < t.size(); ++i) {
            int p = pitchOf(song, t[i], base);
            if (i < last.size()) {
                while (p - last[i] > 6) p -= 12;
                while (last[i] - p > 6) p += 12;
            }
            p = std::clamp(p, base - 6, base + 18);
            v.push_back(p);
        }
        last = v;
        return v;
    }

    // ---- bass --------------------------------------------------------------------------
    void writeBass(int bar) {
        // Intro and Break have fixed lines of their own and return before the song's style is
        // looked at. In a four-bar intro the bass rests for bars 0 and 1, then holds the root; in
        // the break it holds the root and adds a fifth on the last beat of odd bars.
        const BarInfo& in = info(bar);
        const int base = song.root - 12;
        const int r = chordOf(bar), next = chordOf(bar + 1);
        const Voice& v = song.bassPart.voice;
        const int p = pitchOf(song, r, base);
        if (in.section == Section::Intro) {
            if (in.index >= in.length / 2) play(bass, bar, 0, 3.8, p, 0.8, v);
            return;
        }
        if (in.section == Section::Break) {
            play(bass, bar, 0, 2.8, p, 0.85, v);
            if (in.index % 2) play(bass, bar, 3, 0.9, pitchOf(song, r + 4, base), 0.6, v);
            return;
        }
        switch (song.bass) {
            case BassStyle::Long:
                play(bass, bar, 0, 1.9, p, 1.0, v);
                play(bass, bar, 2, 1.4, pitchOf(song, r + 4, base), 0.8, v);
                // A lead-in to the next root from the side it is approached: one scale degree
                // below when the next chord is higher, otherwise one above. From chord 0 to chord
                // 4 it plays degree 3.
                play(bass, bar, 3.5, 0.45, pitchOf(song, next + (next > r ? -1 : 1), base), 0.6, v);
                break;
            case BassStyle::Octave8:
                for (int i = 0; i < 8; ++i) play(bass, bar, i * 0.5, 0.42, p + (i % 2 ? 12 : 0), i % 2 ? 0.75 : 1.0, v);
                break;
            case BassStyle::Pulse8:
                for (int i = 0; i < 8; ++i) {
                    // The last eighth moves to the fifth; the accents fall on eighths 0 and 4,
                    // which are beats one and three.
                    const int q = i == 7 ? pitchOf(song, r + 4, base) : p;
                    play(bass, bar, i * 0.5, 0.4, q, i % 4 == 0 ? 1.0 : 0.72, v);
                }
                break;
            case BassStyle::Drive16:
                for (int i = 0; i < 16; ++i) {
                    // The line stays on the root but for two sixteenths: number 14 jumps an
                    // octave, and number 10 of odd bars jumps 7 semitones. Both are fixed semitone
                    // shifts, not scale degrees.
                    const int q = p + (i == 14 ? 12 : 0) + (i == 10 && in.index % 2 ? 7 : 0);
                    play(bass, bar, i * 0.25, 0.2, q, i % 4 == 0 ? 1.0 : 0.65, v);
                }
                break;
            case BassStyle::Walk: {
                // Root, third, fifth, then a step leading into the next bar's root.
                const int approach = pitchOf(song, next + ((next > r || (next == r && bar % 2)) ? -1 : 1), base);
                play(bass, bar, 0, 0.9, p, 1.0, v);
                // Odd bars take the fifth before the third, so two bars on one chord do not repeat
                // the same line.
                play(bass, bar, 1, 0.9, pitchOf(song, r + (in.index % 2 ? 4 : 2), base), 0.85, v);
                play(bass, bar, 2, 0.9, pitchOf(song, r + (in.index % 2 ? 2 : 4), base), 0.9, v);
                play(bass, bar, 3, 0.9, approach, 0.85, v);
                break;
            }
            case BassStyle::Funk: {
                play(bass, bar, 0, 0.4, p, 1.0, v);
                play(bass, bar, 0.75, 0.2, p, 0.7, v);
                play(bass, bar, 1.5, 0.35, p + 12, 0.8, v);
                play(bass, bar, 2.5, 0.25, pitchOf(song, r + 4, base), 0.8, v);
                play(bass, bar, 3.0, 0.3, p, 0.9, v);
                // Even bars end on the third. Odd bars take degree r + 6 and drop it an octave,
                // which lands one scale step under the root: in major on the tonic, 11 - 12 = -1.
                play(bass, bar, 3.5, 0.3, pitchOf(song, r + (in.index % 2 ? 6 : 2), base) - (in.index % 2 ? 12 : 0), 0.75, v);
                break;
            }
        }
    }

    // ---- chords ------------------------------------------------------------------------
    std::vector<int> lastComp, lastComp2, lastPad;

    void writeComp(Track& out, int bar, CompStyle style, const Part& part, std::vector<int>& last, double vel) {
        const Voice& v = part.voice;
        const int base = song.root + part.offset;
        // The chord is voiced before the style is chosen, so a bar of CompStyle::None still moves
        // last on to the current harmony.
        const std::vector<int> ch = voiced(bar, base, last);
        // Lets an arpeggio index run past the chord: each full turn adds an octave. With three
        // tones, tone(4) is the second voice an octave up; with a seventh in the chord, tone(3) is
        // that seventh and tone(4) the first voice an octave up.
        auto tone = [&](int k) { return ch[static_cast<size_t>(k) % ch.size()] + 12 * (k / static_cast<int>(ch.size())); };
        switch (style) {
            case CompStyle::None: break;
            case CompStyle::Pad:
                // The chord is held for 3.85 of the 4 beats, leaving a small space before the next
                // one.
                for (int p : ch) play(out, bar, 0, 3.85, p, 0.8 * vel, v);
                break;
            case CompStyle::Arp16: {
                // Up through the chord, the start shifting every beat.
                static constexpr int kOrder[16] = {0, 1, 2, 3, 1, 2, 3, 4, 2, 3, 4, 5, 3, 4, 2, 1};
                for (int i = 0; i < 16; ++i) play(out, bar, i * 0.25, 0.22, tone(kOrder[i]), (i % 4 == 0 ? 1.0 : 0.7) * vel, v);
                break;
            }
            case CompStyle::ArpUpDown8: {
                static constexpr int kOrder[8] = {0, 1, 2, 3, 4, 3, 2, 1};
                for (int i = 0; i < 8; ++i) play(out, bar, i * 0.5, 0.45, tone(kOrder[i]), (i % 2 ? 0.7 : 0.95) * vel, v);
                break;
            }
            case CompStyle::Stabs: {
                const bool push = info(bar).index % 2 == 1;  // every other bar anticipates the next
                // Stabs fall on the offbeats. In odd bars the last comes a sixteenth early, at
                // 3.25 instead of 3.5.
                for (double b : {0.5, 1.5, 2.5, push ? 3.25 : 3.5})
                    for (int p : ch) play(out, bar, b, 0.22, p, 0.8 * vel, v);
                break;
            }
            case CompStyle::Organ24:
                // i takes 1 and 3, the second and fourth beats; the softer chord at 2.5 fills the
                // space between them.
                for (int i = 1; i < 4; i += 2)
                    for (int p : ch) play(out, bar, i, 0.6, p, 0.8 * vel, v);
                for (int p : ch) play(out, bar, 2.5, 0.3, p, 0.5 * vel, v);
                break;
            case CompStyle::Pluck8: {
                static constexpr int kOrder[8] = {0, 2, 1, 2, 3, 2, 1, 2};
                // Notes start half a beat apart but last 0.9, so neighbours ring over each other.
                for (int i = 0; i < 8; ++i) play(out, bar, i * 0.5, 0.9, tone(kOrder[i]), (i % 2 ? 0.65 : 0.9) * vel, v);
                break;
            }
            case CompStyle::Strum: {
                // Down, down-up, up-down-up: the strings a few milliseconds apart.
                static constexpr double kHits[6] = {0, 1, 1.5, 2.5, 3, 3.5};
                for (int h = 0; h < 6; ++h) {
                    // Upstrokes run through the chord from its highest index down and are played
                    // softer. Strings are 0.03 beat apart, which is 15 ms at 120 bpm.
                    const bool up = h == 2 || h == 3 || h == 5;
                    for (size_t k = 0; k < ch.size(); ++k) {
                        const size_t s = up ? ch.size() - 1 - k : k;
                        play(out, bar, kHits[h] + 0.03 * static_cast<double>(k), 0.45, ch[s], (up ? 0.55 : 0.8) * vel, v);
                    }
                }
                break;
            }
        }
    }

    // ---- drums -------------------------------------------------------------------------
    void fill(int bar, double from, double strength) {
        const Kit& k = song.kit;
        // Sixteenths from `from` to the end of the bar: 3.0 gives four hits, 3.5 gives two. Even
        // hits are toms that fall in pitch, 52 then 48; odd hits are snares that grow a little
        // louder.
        for (int i = 0; i < static_cast<int>((4.0 - from) * 4.0); ++i) {
            const double b = from + i * 0.25;
            if (i % 2 == 0)
                tom(perc, at(bar, b), 52 - 2 * i, 0.8 * strength, k);
            else
                snare(drums, at(bar, b), 0.5 * strength + 0.05 * i, k, rng);
        }
    }

    void groove(int bar, DrumStyle style, double intensity) {
        const Kit& k = song.kit;
        const BarInfo& in = info(bar);
        // Phrases are four bars counted from the start of the section, so sections with other
        // lengths still begin on a phrase start.
        const bool phraseEnd = in.index % 4 == 3;
        const bool sectionEnd = in.index == in.length - 1;
        const bool phraseStart = in.index % 4 == 0;
        auto K = [&](double b, double v) { kick(drums, at(bar, b), v * intensity, k, rng); };
        auto S = [&](double b, double v) { snare(drums, at(bar, b), v * intensity, k, rng); };
        auto H = [&](double b, double v, bool open = false) { hat(hats, at(bar, b), v * intensity, open, k, rng); };
        // A ghost note here and there, drawn per bar: no two bars of a groove quite alike.
        const bool ghost = rng.below(100) < 45;
        // Gives 0.75, 1.25 and so on to 3.25, positions between the eighth notes where the plain
        // patterns leave room. It is drawn even when ghost is false, so this pair costs the same
        // number of draws in every groove bar.
        const double ghostAt = 0.75 + 0.5 * rng.below(6);
        switch (style) {
            case DrumStyle::None: break;
            case DrumStyle::Soft:
                K(0, 0.6);
                K(2.5, 0.35);
                for (int i = 0; i < 4; ++i) H(i + 0.5, 0.45);
                rim(perc, at(bar, 1), 0.5 * intensity);
                rim(perc, at(bar, 3), 0.5 * intensity);
                if (ghost) rim(perc, at(bar, ghostAt), 0.25 * intensity);
                break;
            case DrumStyle::Pop:
                K(0, 1.0);
                K(2, 0.9);
                if (in.index % 2) K(2.5, 0.6);
                S(1, 0.9);
                S(3, 0.9);
                // The last eighth of odd bars is an open hat, which leads into the next bar.
                for (int i = 0; i < 8; ++i) H(i * 0.5, i % 2 ? 0.6 : 0.9, i == 7 && in.index % 2);
                for (int i = 0; i < 8; ++i) shaker(perc, at(bar, i * 0.5 + 0.25), (i % 2 ? 0.5 : 0.8) * intensity, rng);
                if (ghost) S(ghostAt, 0.25);
                break;
            case DrumStyle::Four:
                for (int i = 0; i < 4; ++i) {
                    K(i, 1.0);
                    H(i + 0.5, 0.9, true);
                    H(i + 0.25, 0.35);
                    H(i + 0.75, 0.35);
                }
                S(1, 1.0);
                S(3, 1.0);
                if (ghost) S(ghostAt, 0.3);
                break;
            case DrumStyle::Rock16:
                K(0, 1.0);
                K(1.5, 0.8);
                K(2, 0.9);
                if (in.index % 2) K(2.75, 0.6);
                S(1, 1.0);
                S(3, 1.0);
                for (int i = 0; i < 16; ++i) H(i * 0.25, i % 4 == 0 ? 0.9 : (i % 2 ? 0.4 : 0.6), phraseStart && i == 0);
                if (ghost) S(ghostAt, 0.25);
                break;
            case DrumStyle::Halftime:
                K(0, 1.0);
                K(0.75, 0.7);
                if (in.index % 2) K(3.5, 0.6);
                S(2, 1.0);
                for (int i = 0; i < 8; ++i) H(i * 0.5, i % 2 ? 0.5 : 0.8);
                tom(perc, at(bar, 1.5), 45, 0.5 * intensity, k);
                if (ghost) tom(perc, at(bar, ghostAt), 48, 0.35 * intensity, k);
                break;
            case DrumStyle::Broken: {
                K(0, 1.0);
                // Sixteenths 4 and 12 are left out because the snare strikes there. The other 13
                // each have a 22% chance, so a bar gets about three extra kicks besides the fixed
                // one on beat one.
                for (int i = 1; i < 16; ++i)
                    if (i != 4 && i != 12 && rng.below(100) < 22) K(i * 0.25, 0.7);
                S(1, 0.9);
                S(3, 0.9);
                // Eighths are certain; a sixteenth between them appears in 40% of cases. The test
                // order means that no number is drawn for the eighths.
                for (int i = 0; i < 16; ++i)
                    if (i % 2 == 0 || rng.below(100) < 40) H(i * 0.25, i % 4 == 0 ? 0.8 : 0.45);
                for (int i = 0; i < 4; ++i)
                    if (rng.below(100) < 60) tom(perc, at(bar, i + 0.5 + 0.25 * rng.below(2)), 62 + 5 * rng.below(3), 0.45 * intensity, k);
                break;
            }
            case DrumStyle::Frame: {
                // Hand drums: a deep stroke on one and three, slaps and rim clicks between.
                K(0, 1.0);
                K(1.5, 0.6);
                K(2, 0.85);
                tom(perc, at(bar, 1), 57, 0.7 * intensity, k);
                tom(perc, at(bar, 3), 57, 0.7 * intensity, k);
                tom(perc, at(bar, 2.75), 60, 0.45 * intensity, k);
                for (int i = 0; i < 8; ++i) shaker(hats, at(bar, i * 0.5), (i % 2 ? 0.6 : 0.9) * intensity, rng);
                if (ghost) rim(perc, at(bar, ghostAt), 0.4 * intensity);
                if (in.index % 2) rim(perc, at(bar, 3.5), 0.5 * intensity);
                break;
            }
            case DrumStyle::Brush: {
                K(0, 0.7);
                if (in.index % 2) K(2.5, 0.45);
                S(1, 0.5);
                S(3, 0.55);
                for (int i = 0; i < 4; ++i) shaker(hats, at(bar, i + 0.5), 0.7 * intensity, rng);
                for (int i = 0; i < 8; ++i) H(i * 0.5, i % 2 ? 0.35 : 0.5);
                if (ghost) S(ghostAt, 0.18);
                break;
            }
        }
        // The end of a section gets a fill over its whole last beat. Other phrase ends get a
        // half-beat fill, weaker and only 60% of the time. The section test comes first so that a
        // bar which is both gets one fill.
        if (sectionEnd && style != DrumStyle::None)
            fill(bar, 3.0, intensity);
        else if (phraseEnd && style != DrumStyle::None && rng.below(100) < 60)
            fill(bar, 3.5, 0.7 * intensity);
        // An open hat marks a new phrase inside a section; the section's own first bar is left
        // without it.
        if (phraseStart && in.index > 0) hat(hats, at(bar, 0), 0.9 * intensity, true, k, rng);
    }

    void writeDrums(int bar) {
        const BarInfo& in = info(bar);
        switch (in.section) {
            case Section::Intro:
                // Hats alone in the intro's second half, a fill into the theme.
                if (in.index >= in.length / 2) {
                    for (int i = 0; i < 8; ++i) hat(hats, at(bar, i * 0.5), (i % 2 ? 0.4 : 0.6), false, song.kit, rng);
                    if (in.index == in.length - 1) fill(bar, 3.0, 0.8);
                }
                break;
            case Section::ThemeA: groove(bar, song.drums, 1.0); break;
            case Section::ThemeB: groove(bar, song.drumsB, 1.0); break;
            case Section::Break: {
                // Silence, then a build: kicks on the beat getting louder, a snare roll.
                const int quiet = in.length / 2;
                if (in.index < quiet) break;
                // Climbs to 1 on the last bar. A four-bar break is quiet for two bars, then rise
                // is 0.5 and 1.0, so the kicks go from 0.65 to 0.9.
                const double rise = static_cast<double>(in.index - quiet + 1) / (in.length - quiet);
                for (int i = 0; i < 4; ++i) kick(drums, at(bar, i), 0.4 + 0.5 * rise, song.kit, rng);
                // One snare per beat until the final bar, which rolls in sixteenths. Dividing the
                // four beats by rolls spaces either count evenly.
                const int rolls = in.index == in.length - 1 ? 16 : 4;
                for (int i = 0; i < rolls; ++i) snare(drums, at(bar, i * 4.0 / rolls), (0.2 + 0.6 * rise) * (0.6 + 0.4 * i / rolls), song.kit, rng);
                break;
            }
            case Section::Return: groove(bar, song.drums, 1.05); break;
        }
    }

    // ---- the tunes ---------------------------------------------------------------------
    bool allowed(int degree) const {
        if (!song.pentatonicLead) return true;
        // Reduces the degree to 0..6, also below the tonic: -1 becomes 6 and is refused like any
        // other seventh.
        const int d = degree - 7 * floorDiv(degree, 7);
        return d != 3 && d != 6;  // major pentatonic: no fourth, no seventh
    }

    int nearestChordTone(int bar, int from) const {
        // Tries the chord's tones over five octaves and keeps the closest that the tune may use.
        // If none qualified, from would come back unchanged.
        int best = from, bestDist = 1000;
        for (int oct = -2; oct <= 2; ++oct)
            for (int t : tones(bar)) {
                const int d = t + 7 * oct;
                if (!allowed(d)) continue;
                // Doubling the distance leaves room for a tie-break of 1 on upward moves. From
                // degree 3 over tones 0, 2, 4, degree 2 scores 2 and degree 4 scores 3, so 2 wins.
                const int dist = std::abs(d - from) * 2 + (d > from ? 1 : 0);  // ties lean downwards
                if (dist < bestDist) {
                    bestDist = dist;
                    best = d;
                }
            }
        return best;
    }

    // A phrase of `length` bars from bar `first`, built from a motif in pairs of bars:
    // statement, sequence (the same shape moved with the harmony), a turned-round answer,
    // and a cadence that comes to rest on a chord tone. `stretch` 2 plays it at half speed.
    void phrase(std::vector<MelodyNote>& out, int first, int length, const Motif& m, int start, bool ornament, int stretch) {
        int cur = start;
        const int lo = -3, hi = 12;
        // A pair is two source bars, or four played bars at stretch 2. Eight bars at stretch 1
        // make four pairs; a four-bar break at stretch 2 makes one.
        const int pairs = std::max(1, length / (2 * stretch));
        for (int p = 0; p < pairs; ++p) {
            // Roles are 0 statement, 1 sequence, 2 answer, 3 cadence. The last pair is a cadence
            // whatever its number, so a four-bar theme runs 0, 3 and an eight-bar one 0, 1, 2, 3.
            const int role = p % 4 == 3 || p == pairs - 1 ? 3 : p % 4;
            const int pairBar = first + p * 2 * stretch;
            // The start moves by as much as the chord root has. With chords 0, 4, 5, 3 the second
            // pair begins on chord 5: a start of 2 becomes 7, which is already a tone of that
            // chord.
            if (role == 1) cur = nearestChordTone(pairBar, start + (chordOf(pairBar) - chordOf(first)));
            if (role == 2) cur = nearestChordTone(pairBar, start + 2);
            // The contour is read from its beginning again in each pair; this repeat is what makes
            // the idea recognisable.
            size_t stepIndex = 0;
            for (int half = 0; half < 2; ++half) {
                Rhythm r = m.bars[half];
                // The answer's second bar takes a fresh rhythm, chosen by pair number and not by a
                // random draw.
                if (role == 2 && half == 1) r = rhythms(song.densityA)[static_cast<size_t>(p) % rhythms(song.densityA).size()];
                if (role == 3 && half == 1) r = {{0, 1}, {1, 3}};
                for (size_t i = 0; i < r.size(); ++i) {
                    const double sourceBeat = half * 4.0 + r[i].first;
                    // Positions are stretched first and split into bar and beat afterwards. Beat
                    // 1.5 of the second bar is 5.5; at stretch 2 it is 11, which is bar +2, beat
                    // 3.
                    const double beatInPair = sourceBeat * stretch;
                    const int bar = pairBar + static_cast<int>(beatInPair / 4.0);
                    const double b = beatInPair - 4.0 * std::floor(beatInPair / 4.0);
                    double len = r[i].second * stretch * 0.92;
                    // The phrase's very first note takes no step, so it sounds on start or on the
                    // chord tone it is pulled to.
                    if (!(half == 0 && i == 0) || p > 0) {
                        // A later pair spends a step on its first note too, and a replaced rhythm
                        // can have more notes than the motif. Once the steps run out the line
                        // moves down by one.
                        int step = stepIndex < m.steps.size() ? m.steps[stepIndex] : -1;
                        if (role == 2) step = -step;  // the answer turns the contour over
                        ++stepIndex;
                        // A step that would leave lo..hi is turned back. The largest step is 4 and
                        // the range spans 15, so the reversed step fits. Pulling to an allowed or
                        // chord tone comes after this and is not checked against the range.
                        if (cur + step > hi || cur + step < lo) step = -step;
                        cur += step;
                        while (!allowed(cur)) cur += step >= 0 ? 1 : -1;
                    }
                    // Beats one and three count as strong and are pulled to the chord; notes
                    // elsewhere may pass between its tones. The tolerance absorbs rounding from
                    // the beat arithmetic.
                    const bool strong = std::fabs(b - std::round(b)) < 1e-9 && static_cast<int>(b) % 2 == 0;
                    if (strong) cur = nearestChordTone(bar, cur);
                    // The closing note starts on beat 1 of its bar at stretch 1, which is not a
                    // strong beat, so it needs its own pull to the chord.
                    if (role == 3 && half == 1 && i + 1 == r.size()) {
                        cur = nearestChordTone(bar, cur);
                        len = r[i].second * stretch * 0.8;
                    }
                    if (ornament && len >= 1.4 && stretch == 1) {
                        // A long note gives up its end to a step towards the next idea.
                        out.push_back({bar, b, len - 0.5, cur});
                        // A two-beat note at beat 2 has length 1.84: it is cut to 1.34 and the
                        // extra note enters at 3.39. The bar and beat are split again in case the
                        // onset crosses a bar line.
                        const double nb = b + len - 0.45;
                        out.push_back({bar + static_cast<int>(nb / 4.0), nb - 4.0 * std::floor(nb / 4.0), 0.4, cur + 1});
                    } else {
                        out.push_back({bar, b, len, cur});
                    }
                }
            }
        }
    }

    // A slow line under the return's tune: one chord tone a bar, the nearest to the last.
    void counterLine(std::vector<MelodyNote>& out, int first, int length) {
        // Degree 9 puts the line's first search in the octave above the tonic.
        int cur = 9;
        for (int i = 0; i < length; ++i) {
            const int bar = first + i;
            // Odd bars look from one degree lower, which draws the line gently downwards. Their
            // second note is found from cur but not stored, so the next bar still continues from
            // the first.
            cur = nearestChordTone(bar, cur - (i % 2));
            if (i % 2) {
                out.push_back({bar, 0, 1.9, cur});
                out.push_back({bar, 2, 1.8, nearestChordTone(bar, cur - 1)});
            } else {
                out.push_back({bar, 0, 3.8, cur});
            }
        }
    }

    void writeTunes() {
        // The motifs have a generator of their own, derived from the song's seed. They do not
        // depend on how many numbers the drums and notes have used, so changing a groove leaves
        // the melody alone.
        Rng motifs(song.seed * 7919u + 17u);
        const Motif a = makeMotif(song.densityA, motifs);
        const Motif b = makeMotif(song.densityB, motifs);
        std::vector<MelodyNote> main, second;
        int bar = 0;
        for (const FormPart& f : song.form) {
            // A section's tune sets out from the third of its first chord, and the cases shift it
            // from there.
            const int start = tones(bar)[1];
            switch (f.section) {
                case Section::Intro: break;
                case Section::ThemeA: phrase(main, bar, f.bars, a, start, false, 1); break;
                case Section::ThemeB: phrase(main, bar, f.bars, b, start + 2, false, 1); break;
                // The break recalls ThemeA's motif at half speed, and on the second lead instead
                // of the first.
                case Section::Break: phrase(second, bar, f.bars, a, start + 2, false, 2); break;
                case Section::Return:
                    // The return lifts the theme an octave unless that would start above degree
                    // 11. A start of 2 becomes 9; a start of 7 would be 14, so it stays at 7.
                    phrase(main, bar, f.bars, a, start + 7 > 11 ? start : start + 7, true, 1);
                    counterLine(second, bar, f.bars);
                    break;
            }
            bar += f.bars;
        }
        // Notes are collected first and played here, after the rest of the band, so the whole
        // melody draws on rng last.
        for (const MelodyNote& n : main)
            play(lead, n.bar, n.beat, n.length, pitchOf(song, n.degree, song.root + song.lead.offset), 1.0, song.lead.voice);
        for (const MelodyNote& n : second)
            play(lead2, n.bar, n.beat, n.length, pitchOf(song, n.degree, song.root + song.lead2.offset), 0.9, song.lead2.voice);
    }

    void render() {
        for (int bar = 0; bar < bars(); ++bar) {
            const BarInfo& in = info(bar);
            writeBass(bar);
            // These flags thin out the band: the main chords rest in intro and break, the second
            // part rests in the break and is softer in the intro, and the pad fills in for intro,
            // break and return.
            const bool intro = in.section == Section::Intro, brk = in.section == Section::Break;
            if (!intro && !brk) {
                const CompStyle style = in.section == Section::ThemeB ? song.compB : song.comp;
                writeComp(comp, bar, style, song.compPart, lastComp, 1.0);
            }
            if (!brk) writeComp(comp2, bar, song.comp2, song.comp2Part, lastComp2, intro ? 0.7 : 1.0);
            if (intro || brk || in.section == Section::Return) writeComp(pad, bar, CompStyle::Pad, song.pad, lastPad, 1.0);
            writeDrums(bar);
        }
        writeTunes();
    }
};

// Loudness of a part as the ear weighs it, roughly: RMS after a gentle high-pass, so a
// bass line is not judged by energy it barely sounds with.
double heardLevel(const Track& t) {
    // The coefficient of a one-pole high-pass at 150 Hz. Content well below that is weakened
    // before the squares are summed.
    const double a = std::exp(-kTwoPi * 150.0 / kRate);
    double y = 0.0, prev = 0.0, sum = 0.0;
    for (float x : t.s) {
        y = a * (y + x - prev);
        prev = x;
        sum += y * y;
    }
    // The divisor is at least 1, so an empty track gives 0 and not a division by zero.
    return std::sqrt(sum / static_cast<double>(std::max<size_t>(1, t.size())));
}

// The gain that puts a part `db` below the reference (0 for a silent part).
double gainFor(const Track& part, double db, double reference) {
    // A part's own loudness is divided out, so db alone sets its place in the mix. With reference
    // 0.1, level 0.05 and -6 dB the gain is 0.1 * 0.501 / 0.05, about 1. The test for silence also
    // avoids dividing by zero.
    const double level = heardLevel(part);
    if (level <= 0.0 || reference <= 0.0) return 0.0;
    return reference * std::pow(10.0, db / 20.0) / level;
}

// Shorthand for the sheets: wave, gain, then attack, decay, sustain and release. What it does not
// set keeps Voice's default, and callers change those fields afterwards, before the voice is
// copied into a part.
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

// Level is in dB against the lead, and offset is in semitones above the song's root. The last
// three arguments are easy to mix up: reverb send, chorus switch, echo send.
Part part(const Voice& v, double level, double pan, int offset, double reverb = 0.15, bool chorus = false, double echo = 0.0) {
    Part p;
    p.voice = v;
    p.level = level;
    p.pan = pan;
    p.offset = offset;
    p.reverb = reverb;
    p.chorus = chorus;
    p.echo = echo;
    return p;
}

}  // namespace

int songBars(const Song& s) {
    int n = 0;
    for (const FormPart& f : s.form) n += f.bars;
    return n;
}

// The whole length is rounded once, so the loop is at most half a frame off however many bars it
// has. The menu's 28 bars at 96 bpm last 28 * 240 / 96 = 70 s.
long songFrames(const Song& s) { return std::lround(songBars(s) * 4.0 * 60.0 / s.bpm * kRate); }

Stereo renderSong(const Song& s) {
    const size_t n = static_cast<size_t>(songFrames(s));
    Arranger a(s, n);
    a.render();
    Stereo dry(n, true), reverbSend(n, true), echoSend(n, true);
    // The lead is the yardstick for the mix. If it were silent, gainFor would return 0 for each
    // part and nothing would be placed.
    const double ref = heardLevel(a.lead);
    // Levels one track, sets it in the stereo field, and feeds the dry mix and both sends. The
    // sends are taken after the gain, so a quieter part also reaches the effects more quietly.
    auto place = [&](const Track& t, const Part& p, double db) {
        const double g = gainFor(t, db, ref);
        if (g <= 0.0) return;
        Stereo placed(n, true);
        // Chorus takes the place of panning, so pan has no effect on a part that uses it.
        if (p.chorus)
            chorus(t, placed, g, 3.5, 0.4, 0.5);
        else
            pan(t, placed, p.pan, g);
        dry.addFrom(placed, 1.0);
        if (p.reverb > 0.0) reverbSend.addFrom(placed, p.reverb);
        if (p.echo > 0.0) echoSend.addFrom(placed, p.echo);
    };
    place(a.lead, s.lead, s.lead.level);
    place(a.lead2, s.lead2, s.lead2.level);
    place(a.comp, s.compPart, s.compPart.level);
    place(a.comp2, s.comp2Part, s.comp2Part.level);
    place(a.pad, s.pad, s.pad.level);
    place(a.bass, s.bassPart, s.bassPart.level);
    // The kit: kick and snare in the middle, hats to one side, hand percussion the other.
    Part kit;
    kit.reverb = 0.08;
    place(a.drums, kit, s.drumLevel);
    // kit is changed between the calls, so their order decides which track gets which side. Hats
    // and hand percussion are each measured by themselves and set 7 and 5 dB under the kick and
    // snare.
    kit.pan = 0.35;
    place(a.hats, kit, s.drumLevel - 7.0);
    kit.pan = -0.4;
    place(a.perc, kit, s.drumLevel - 5.0);

    Stereo wet(n, true);
    // Echo runs before reverb so that a share of its repeats can be added to the reverb's input. A
    // feedback of 0 leaves the echo out. The delay follows the tempo: 0.75 beats at 128 bpm is
    // 0.352 s.
    if (s.echoFeedback > 0.0) {
        pingPong(echoSend, wet, s.echoBeats * 60.0 / s.bpm, s.echoFeedback, 0.3);
        reverbSend.addFrom(wet, 0.3);
    }
    reverb(reverbSend, wet, s.reverbSize, s.reverbDamp);
    dry.addFrom(wet, s.reverbLevel);
    masterLoop(dry, -16.0, -2.5);  // headroom for the peaks OGG decoding adds
    return dry;
}

std::vector<Song> songs() {
    std::vector<Song> list;
    // Untouched kit defaults. A sheet copies them and then changes a few fields, so the assignment
    // to s.kit has to come before those changes.
    const Kit base;

    {  // main menu: an unhurried E-flat major; electric piano, a soft pad, bells, brushes.
        Song s;
        s.file = "music_menu";
        s.bpm = 96;
        // Root is a MIDI note, 51 being E-flat. The bass is written from an octave below it, and
        // part offsets are counted up from it.
        s.root = 51;
        s.mode = kMajor;
        s.form = {{Section::Intro, 4}, {Section::ThemeA, 8}, {Section::ThemeB, 4}, {Section::Break, 4}, {Section::Return, 8}};
        // Chords are zero-based scale degrees, so 0, 5, 3, 4 is the tonic, the sixth, the fourth
        // and the fifth.
        s.chordsA = {0, 5, 3, 4, 0, 5, 1, 4};
        s.chordsB = {3, 4, 2, 5};
        s.chordsBreak = {5, 3, 1, 4};
        // Gives the chords a fourth tone, which also changes the arpeggios: their fourth index is
        // now the seventh and no longer the root an octave up.
        s.sevenths = true;
        s.bass = BassStyle::Long;
        s.bassPart = part(make(Wave::Sine, 0.4, 0.01, 0.5, 0.7, 0.15), -4, 0, 0, 0.0);
        s.comp = CompStyle::Organ24;
        s.compB = CompStyle::Pluck8;
        Voice ep = make(Wave::Fm, 0.12, 0.003, 0.6, 0.25, 0.25);
        ep.fmRatio = 1.0;
        ep.fmIndex = 1.3;
        ep.fmDecay = 0.3;
        s.compPart = part(ep, -6, -0.3, 0, 0.25);
        s.comp2 = CompStyle::ArpUpDown8;
        // Sustain 0 lets a bell die away by itself, however long the note is written. The
        // Wave::Bell voices in the other sheets do the same.
        Voice bell = make(Wave::Bell, 0.1, 0.002, 0.8, 0.0, 0.3);
        s.comp2Part = part(bell, -11, 0.45, 24, 0.4, false, 0.3);
        Voice padV = make(Wave::SuperSaw, 0.07, 0.5, 1.0, 0.8, 0.5);
        padV.detune = 12;
        padV.cutoff = 900;
        s.pad = part(padV, -8, 0, 0, 0.5, true);
        Voice leadV = make(Wave::Fm, 0.22, 0.004, 0.5, 0.35, 0.2);
        leadV.fmRatio = 1.0;
        leadV.fmIndex = 1.8;
        leadV.fmDecay = 0.4;
        s.lead = part(leadV, 0, 0.1, 12, 0.3, false, 0.35);
        Voice flute = make(Wave::Triangle, 0.2, 0.06, 0.4, 0.8, 0.2);
        flute.vibratoDepth = 0.2;
        flute.breath = 0.3;
        s.lead2 = part(flute, -3, -0.25, 12, 0.4);
        s.densityA = 0;
        s.densityB = 1;
        s.drums = s.drumsB = DrumStyle::Soft;
        s.kit = base;
        s.kit.kickHigh = 110;
        s.kit.kickDecay = 0.14;
        s.kit.kickClick = 0.05;
        s.drumLevel = -9;
        s.reverbSize = 0.7;
        // Changing the seed gives new motifs and new drum details while chords, form and sound
        // stay the same.
        s.seed = 1001;
        list.push_back(s);
    }
    {  // stage 1, dawn meadow: G major, strummed and plucked strings, a breathy flute.
        Song s;
        s.file = "music_stage1";
        s.bpm = 120;
        s.root = 55;
        s.mode = kMajor;
        s.form = {{Section::Intro, 4}, {Section::ThemeA, 8}, {Section::ThemeB, 8}, {Section::Break, 4}, {Section::Return, 8}};
        s.chordsA = {0, 4, 5, 3};
        // Eight chords, one for each bar of ThemeB, while the four of chordsA go round twice in
        // ThemeA.
        s.chordsB = {3, 0, 4, 5, 3, 0, 1, 4};
        s.chordsBreak = {5, 3, 0, 4};
        s.bass = BassStyle::Walk;
        // Sustain is 1.0 in each plucked voice of these sheets, so the two-second decay has no
        // lower level to fall to and the envelope stays flat until release.
        Voice bassV = make(Wave::Pluck, 0.5, 0.002, 2.0, 1.0, 0.06);
        bassV.pluckDamp = 0.993;
        s.bassPart = part(bassV, -3, 0, 0, 0.05);
        s.comp = CompStyle::Strum;
        s.compB = CompStyle::Pluck8;
        Voice guitar = make(Wave::Pluck, 0.2, 0.002, 2.0, 1.0, 0.08);
        guitar.pluckDamp = 0.996;
        s.compPart = part(guitar, -5, -0.4, 0, 0.2);
        s.comp2 = CompStyle::ArpUpDown8;
        Voice mandolin = make(Wave::Pluck, 0.15, 0.002, 2.0, 1.0, 0.05);
        mandolin.pluckDamp = 0.99;
        s.comp2Part = part(mandolin, -10, 0.5, 12, 0.2);
        Voice padV = make(Wave::Organ, 0.06, 0.4, 1.0, 0.8, 0.4);
        s.pad = part(padV, -10, 0, 0, 0.4, true);
        Voice flute = make(Wave::Triangle, 0.22, 0.03, 0.4, 0.8, 0.1);
        flute.vibratoDepth = 0.2;
        flute.vibratoRate = 5.5;
        flute.breath = 0.25;
        s.lead = part(flute, 0, 0.15, 24, 0.25, false, 0.2);
        Voice whistle = make(Wave::Sine, 0.2, 0.02, 0.3, 0.8, 0.1);
        whistle.vibratoDepth = 0.25;
        s.lead2 = part(whistle, -3, -0.3, 24, 0.35);
        s.densityA = 1;
        s.densityB = 1;
        s.drums = s.drumsB = DrumStyle::Pop;
        s.kit = base;
        s.kit.kickClick = 0.1;
        s.drumLevel = -5;
        s.seed = 2002;
        list.push_back(s);
    }
    {  // stage 2, quarry in the desert evening: E phrygian dominant, an oud-like pluck that
       // slides into its notes, a reed, a drone bass and hand drums.
        Song s;
        s.file = "music_stage2";
        s.bpm = 104;
        s.root = 52;
        s.mode = kPhrygianDominant;
        s.form = {{Section::Intro, 4}, {Section::ThemeA, 8}, {Section::ThemeB, 4}, {Section::Break, 4}, {Section::Return, 8}};
        // In this mode chord 1 is a major chord one semitone above the tonic's: 1, 5, 8 against 0,
        // 4, 7. Moving between the two gives the tune its colour.
        s.chordsA = {0, 0, 1, 0, 6, 5, 1, 0};
        s.chordsB = {3, 1, 6, 0};
        s.chordsBreak = {3, 1, 0, 0};
        s.bass = BassStyle::Long;
        s.bassPart = part(make(Wave::Triangle, 0.42, 0.01, 0.6, 0.8, 0.12), -4, 0, 0, 0.05);
        s.comp = CompStyle::Pluck8;
        s.compB = CompStyle::Strum;
        Voice oudComp = make(Wave::Pluck, 0.2, 0.002, 2.0, 1.0, 0.06);
        oudComp.pluckDamp = 0.992;
        s.compPart = part(oudComp, -6, -0.45, 0, 0.2);
        // The second chord track stays silent, so gainFor returns 0 and the mix skips it. That is
        // why no comp2Part is set here.
        s.comp2 = CompStyle::None;
        Voice padV = make(Wave::Reed, 0.05, 0.5, 1.0, 0.8, 0.5);
        padV.cutoff = 1200;
        s.pad = part(padV, -9, 0, -12, 0.45, true);
        Voice oud = make(Wave::Pluck, 0.3, 0.002, 2.0, 1.0, 0.08);
        oud.pluckDamp = 0.995;
        oud.glideFrom = -1.0;
        s.lead = part(oud, 0, 0.2, 12, 0.3, false, 0.25);
        Voice reed = make(Wave::Reed, 0.14, 0.04, 0.3, 0.85, 0.1);
        reed.cutoff = 2200;
        reed.vibratoDepth = 0.3;
        reed.vibratoRate = 5.5;
        s.lead2 = part(reed, -3, -0.2, 12, 0.35);
        s.densityA = 1;
        s.densityB = 2;
        s.drums = s.drumsB = DrumStyle::Frame;
        s.kit = base;
        s.kit.kickHigh = 95;
        s.kit.kickLow = 55;
        s.kit.kickDecay = 0.22;
        s.kit.kickClick = 0.0;
        s.kit.tomDecay = 0.18;
        s.drumLevel = -4;
        s.reverbSize = 0.6;
        s.reverbDamp = 0.5;
        s.seed = 3003;
        list.push_back(s);
    }
    {  // stage 3, neon city: A minor at 128, a wide supersaw pad, a sixteenth saw bass,
       // pulse arpeggios, claps and a drum machine's metal hats.
        Song s;
        s.file = "music_stage3";
        s.bpm = 128;
        s.root = 45;
        s.mode = kMinor;
        // The eight-bar break is long enough for two half-speed pairs, a statement and a cadence,
        // and it runs through its four chords twice.
        s.form = {{Section::Intro, 4}, {Section::ThemeA, 8}, {Section::ThemeB, 8}, {Section::Break, 8}, {Section::Return, 8}};
        s.chordsA = {0, 5, 2, 6};
        s.chordsB = {3, 5, 0, 4, 3, 5, 6, 6};
        s.chordsBreak = {5, 6, 0, 0};
        s.bass = BassStyle::Drive16;
        Voice bassV = make(Wave::Saw, 0.3, 0.002, 0.08, 0.6, 0.02);
        bassV.cutoff = 280;
        // The filter envelope and its short decay are set against sixteenth notes of 0.117 s, so
        // the movement repeats on each note of the line.
        bassV.cutoffEnv = 4.0;
        bassV.cutoffDecay = 0.06;
        s.bassPart = part(bassV, -2, 0, 0, 0.0);
        s.comp = CompStyle::Stabs;
        s.compB = CompStyle::Stabs;
        Voice stab = make(Wave::SuperSaw, 0.06, 0.003, 0.1, 0.5, 0.05);
        stab.detune = 18;
        stab.cutoff = 2200;
        s.compPart = part(stab, -7, 0, 12, 0.25, true);
        s.comp2 = CompStyle::Arp16;
        Voice arp = make(Wave::Pulse, 0.07, 0.002, 0.08, 0.4, 0.03);
        arp.pulseWidth = 0.25;
        s.comp2Part = part(arp, -9, 0.5, 12, 0.1, false, 0.3);
        Voice padV = make(Wave::SuperSaw, 0.06, 0.6, 1.0, 0.8, 0.6);
        padV.detune = 20;
        padV.cutoff = 1400;
        s.pad = part(padV, -7, 0, 12, 0.5, true);
        Voice leadV = make(Wave::Saw, 0.13, 0.005, 0.3, 0.7, 0.06);
        leadV.cutoff = 2600;
        leadV.cutoffEnv = 1.0;
        leadV.vibratoDepth = 0.15;
        s.lead = part(leadV, 0, -0.1, 24, 0.2, false, 0.35);
        Voice glass = make(Wave::Fm, 0.15, 0.003, 0.4, 0.2, 0.2);
        glass.fmRatio = 3.0;
        glass.fmIndex = 1.5;
        s.lead2 = part(glass, -4, 0.3, 24, 0.35, false, 0.3);
        s.densityA = 1;
        s.densityB = 2;
        s.drums = DrumStyle::Four;
        s.drumsB = DrumStyle::Rock16;
        s.kit = base;
        s.kit.kickHigh = 170;
        s.kit.kickLow = 45;
        s.kit.kickDecay = 0.2;
        s.kit.kickClick = 0.3;
        s.kit.clap = true;
        s.kit.metalHat = true;
        s.kit.hatGain = 0.06;
        s.drumLevel = -3;
        s.echoBeats = 0.75;
        s.seed = 4004;
        list.push_back(s);
    }
    {  // stage 4, factory under a furnace sky: E phrygian at 140, struck metal, a buzzing
       // octave bass, a hard kit with toms.
        Song s;
        s.file = "music_stage4";
        s.bpm = 140;
        s.root = 52;
        s.mode = kPhrygian;
        // ThemeB returns after the Return, so the loop closes on it. Its four bars use the first
        // four chords of chordsB and end on chord 1, a semitone above the tonic chord that starts
        // the intro.
        s.form = {{Section::Intro, 4}, {Section::ThemeA, 8}, {Section::ThemeB, 8}, {Section::Break, 6},
                  {Section::Return, 8}, {Section::ThemeB, 4}};
        s.chordsA = {0, 1, 0, 6};
        s.chordsB = {5, 6, 0, 1, 5, 3, 1, 1};
        // Three chords go exactly twice through the six-bar break.
        s.chordsBreak = {3, 1, 0};
        s.bass = BassStyle::Octave8;
        Voice bassV = make(Wave::Pulse, 0.2, 0.003, 0.15, 0.6, 0.03);
        bassV.pulseWidth = 0.3;
        bassV.cutoff = 700;
        bassV.cutoffEnv = 1.5;
        s.bassPart = part(bassV, -3, 0, 0, 0.0);
        s.comp = CompStyle::Arp16;
        s.compB = CompStyle::Stabs;
        Voice anvil = make(Wave::Fm, 0.08, 0.002, 0.12, 0.2, 0.06);
        anvil.fmRatio = 3.5;
        anvil.fmIndex = 2.5;
        anvil.fmDecay = 0.1;
        s.compPart = part(anvil, -6, -0.4, 12, 0.2);
        s.comp2 = CompStyle::None;
        Voice padV = make(Wave::Saw, 0.05, 0.4, 1.0, 0.8, 0.4);
        padV.cutoff = 800;
        s.pad = part(padV, -9, 0, 0, 0.4, true);
        Voice leadV = make(Wave::Fm, 0.17, 0.01, 0.3, 0.7, 0.08);
        leadV.fmRatio = 2.0;
        leadV.fmIndex = 1.6;
        leadV.fmDecay = 0.6;
        leadV.vibratoDepth = 0.3;
        leadV.vibratoRate = 6.5;
        s.lead = part(leadV, 0, 0.15, 12, 0.2, false, 0.2);
        Voice bellV = make(Wave::Bell, 0.12, 0.002, 0.9, 0.0, 0.2);
        s.lead2 = part(bellV, -4, -0.3, 12, 0.4);
        s.densityA = 0;
        s.densityB = 1;
        s.drums = DrumStyle::Halftime;
        s.drumsB = DrumStyle::Rock16;
        s.kit = base;
        s.kit.kickHigh = 200;
        s.kit.kickLow = 42;
        s.kit.kickDecay = 0.18;
        s.kit.kickClick = 0.5;
        s.kit.snareHz = 220;
        s.kit.snareNoise = 0.35;
        s.kit.snareDecay = 0.1;
        s.kit.metalHat = true;
        s.kit.tomDecay = 0.1;
        s.drumLevel = -2;
        s.reverbSize = 0.4;
        s.reverbDamp = 0.25;
        // Switches the echo stage off for this song.
        s.echoFeedback = 0.0;
        s.seed = 5005;
        list.push_back(s);
    }
    {  // stage 5, frost and glacier: D dorian at 108, glassy bells and a cold airy pad over
       // brushes, in a large hall.
        Song s;
        s.file = "music_stage5";
        s.bpm = 108;
        s.root = 50;
        s.mode = kDorian;
        s.form = {{Section::Intro, 4}, {Section::ThemeA, 8}, {Section::ThemeB, 4}, {Section::Break, 4}, {Section::Return, 8}};
        // With sevenths on, dorian makes chord 0 a minor seventh and chord 3 a dominant seventh,
        // so the theme rocks between those two before 6 and 4 lead back.
        s.chordsA = {0, 3, 0, 3, 0, 3, 6, 4};
        s.chordsB = {2, 3, 6, 4};
        s.chordsBreak = {6, 3, 0, 0};
        s.sevenths = true;
        s.bass = BassStyle::Long;
        s.bassPart = part(make(Wave::Sine, 0.42, 0.01, 0.5, 0.8, 0.2), -4, 0, 0, 0.0);
        s.comp = CompStyle::ArpUpDown8;
        s.compB = CompStyle::Pluck8;
        Voice celesta = make(Wave::Bell, 0.1, 0.002, 0.6, 0.0, 0.2);
        s.compPart = part(celesta, -6, -0.45, 12, 0.5, false, 0.3);
        s.comp2 = CompStyle::None;
        // An attack of 0.8 s is over a third of a bar at 108 bpm, so the pad swells into its
        // chords.
        Voice air = make(Wave::SuperSaw, 0.06, 0.8, 1.5, 0.8, 0.8);
        air.detune = 25;
        air.cutoff = 1800;
        s.pad = part(air, -6, 0, 12, 0.6, true);
        Voice glass = make(Wave::Fm, 0.18, 0.004, 0.6, 0.3, 0.3);
        glass.fmRatio = 3.5;
        glass.fmIndex = 1.2;
        glass.fmDecay = 0.5;
        s.lead = part(glass, 0, 0.2, 12, 0.45, false, 0.35);
        Voice flute = make(Wave::Triangle, 0.2, 0.08, 0.4, 0.8, 0.25);
        flute.vibratoDepth = 0.15;
        flute.breath = 0.35;
        s.lead2 = part(flute, -3, -0.25, 12, 0.5);
        s.densityA = 0;
        s.densityB = 1;
        s.drums = s.drumsB = DrumStyle::Brush;
        s.kit = base;
        s.kit.kickHigh = 110;
        s.kit.kickDecay = 0.12;
        s.kit.kickClick = 0.0;
        s.kit.snareBody = 0.08;
        s.kit.snareNoise = 0.3;
        s.kit.snareDecay = 0.12;
        s.drumLevel = -8;
        s.reverbSize = 0.9;
        s.reverbDamp = 0.2;
        s.reverbLevel = 1.3;
        s.seed = 6006;
        list.push_back(s);
    }
    {  // stage 6, starry night: F lydian at 124, plucked arpeggios echoing across, shimmering
       // bells and a broken beat.
        Song s;
        s.file = "music_stage6";
        s.bpm = 124;
        s.root = 53;
        s.mode = kLydian;
        s.form = {{Section::Intro, 4}, {Section::ThemeA, 8}, {Section::ThemeB, 8}, {Section::Break, 6}, {Section::Return, 8}};
        // In lydian the chord on degree 1 is major, 2, 6, 9, a whole tone above the tonic's 0, 4,
        // 7.
        s.chordsA = {0, 1, 0, 1, 5, 1, 0, 4};
        s.chordsB = {5, 2, 1, 4};
        s.chordsBreak = {2, 5, 1, 1};
        s.bass = BassStyle::Pulse8;
        Voice bassV = make(Wave::SuperSaw, 0.25, 0.002, 0.1, 0.6, 0.02);
        bassV.detune = 10;
        bassV.cutoff = 500;
        bassV.cutoffEnv = 3.0;
        bassV.cutoffDecay = 0.05;
        s.bassPart = part(bassV, -3, 0, 0, 0.0);
        s.comp = CompStyle::Pluck8;
        s.compB = CompStyle::Arp16;
        Voice pluck = make(Wave::Pluck, 0.2, 0.002, 2.0, 1.0, 0.05);
        pluck.pluckDamp = 0.994;
        s.compPart = part(pluck, -6, -0.35, 12, 0.3, false, 0.4);
        s.comp2 = CompStyle::ArpUpDown8;
        Voice shimmer = make(Wave::Bell, 0.08, 0.002, 0.7, 0.0, 0.3);
        s.comp2Part = part(shimmer, -12, 0.55, 24, 0.5);
        Voice padV = make(Wave::SuperSaw, 0.06, 0.6, 1.0, 0.8, 0.6);
        padV.detune = 14;
        padV.cutoff = 1600;
        s.pad = part(padV, -8, 0, 12, 0.5, true);
        Voice leadV = make(Wave::SuperSaw, 0.12, 0.006, 0.3, 0.75, 0.08);
        leadV.detune = 15;
        leadV.cutoff = 3200;
        leadV.vibratoDepth = 0.2;
        leadV.vibratoRate = 6.0;
        s.lead = part(leadV, 0, 0.1, 24, 0.3, false, 0.3);
        Voice bellV = make(Wave::Bell, 0.13, 0.002, 1.0, 0.0, 0.3);
        s.lead2 = part(bellV, -3, -0.3, 24, 0.5, false, 0.3);
        // Density 2 gives the theme a busy first bar and a medium second one, since makeMotif
        // draws the answer one level lower.
        s.densityA = 2;
        s.densityB = 1;
        s.drums = DrumStyle::Broken;
        s.drumsB = DrumStyle::Rock16;
        s.kit = base;
        s.kit.kickHigh = 160;
        s.kit.kickClick = 0.2;
        s.kit.snareHz = 200;
        s.drumLevel = -3;
        s.echoBeats = 0.75;
        s.echoFeedback = 0.35;
        s.reverbSize = 0.7;
        s.seed = 7007;
        list.push_back(s);
    }
    {  // random stage, ocean at dusk: F-sharp with a pentatonic tune, marimba and a steel
       // drum, a funk bass and congas.
        Song s;
        s.file = "music_random";
        s.bpm = 116;
        s.root = 54;
        s.mode = kMajor;
        s.form = {{Section::Intro, 4}, {Section::ThemeA, 8}, {Section::ThemeB, 8}, {Section::Break, 4}, {Section::Return, 8}};
        s.chordsA = {0, 1, 3, 0, 5, 1, 3, 4};
        s.chordsB = {5, 1, 3, 4};
        s.chordsBreak = {3, 4, 5, 5};
        // Keeps degrees 3 and 6 out of the tune's steps and chord tones. Over chord 3 the melody
        // therefore rests on that chord's third or fifth and not its root; bass and chords still
        // use the full scale.
        s.pentatonicLead = true;
        s.bass = BassStyle::Funk;
        Voice bassV = make(Wave::Pulse, 0.2, 0.003, 0.12, 0.5, 0.03);
        bassV.pulseWidth = 0.25;
        bassV.cutoff = 900;
        s.bassPart = part(bassV, -3, 0, 0, 0.0);
        s.comp = CompStyle::ArpUpDown8;
        s.compB = CompStyle::Pluck8;
        Voice marimba = make(Wave::Fm, 0.13, 0.002, 0.12, 0.05, 0.08);
        marimba.fmRatio = 4.0;
        marimba.fmIndex = 1.0;
        marimba.fmDecay = 0.05;
        s.compPart = part(marimba, -5, -0.4, 12, 0.2);
        s.comp2 = CompStyle::None;
        Voice padV = make(Wave::Organ, 0.06, 0.4, 1.0, 0.8, 0.4);
        s.pad = part(padV, -9, 0, 0, 0.4, true);
        Voice steel = make(Wave::Fm, 0.18, 0.002, 0.35, 0.2, 0.15);
        steel.fmRatio = 1.5;
        steel.fmIndex = 2.0;
        steel.fmDecay = 0.15;
        s.lead = part(steel, 0, 0.2, 12, 0.25, false, 0.3);
        Voice chip = make(Wave::Pulse, 0.1, 0.003, 0.12, 0.6, 0.04);
        chip.pulseWidth = 0.125;
        s.lead2 = part(chip, -5, -0.35, 12, 0.3, false, 0.3);
        s.densityA = 2;
        s.densityB = 1;
        s.drums = s.drumsB = DrumStyle::Broken;
        s.kit = base;
        s.kit.tomDecay = 0.14;
        s.drumLevel = -3;
        s.seed = 8008;
        list.push_back(s);
    }
    return list;
}

}  // namespace synth
