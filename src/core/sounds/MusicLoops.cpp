/*
 * Composes the loops from note tables and the instruments of MusicParts. Each function runs over
 * eight bars of four beats, placing bass, chords and percussion from its chord table, then writes
 * the melody into a second buffer. The melody stays apart until its echo is done, so the
 * accompaniment remains dry, and only then are the two mixed and made into a clip. Tables count in
 * beats from the start of the loop, and Beat converts them to seconds. The last bar is thinned out
 * in each loop to make room for the return to the top.
 */
#include "core/sounds/MusicLoops.h"

#include "core/sounds/MusicParts.h"
#include "platform/audio/StereoBuffer.h"
#include "platform/audio/Synth.h"

namespace music {

using namespace hx;
using namespace hx::synth;

namespace {

// Pitches are MIDI note numbers, the chord running from low to high. A three-note chord fills the
// fourth place with 0, which is no note to play: loops over such a table must stop at k < 3, as
// gameLoop does.
struct Bar {
    int bass;
    int chord[4];
};

} // namespace

AudioClip startLoop() {
    const Beat beat{96};
    // G | Em | C | D | G | Bm | C | D, and the D leads back into the G at the top.
    static constexpr Bar kBars[8] = {
        {43, {55, 59, 62, 67}}, {40, {55, 59, 64, 67}}, {36, {55, 60, 64, 67}}, {38, {54, 57, 62, 66}},
        {43, {55, 59, 62, 67}}, {47, {54, 59, 62, 66}}, {36, {55, 60, 64, 67}}, {38, {54, 57, 62, 66}},
    };
    // Each entry is start beat, length in beats, MIDI note. Bar 2 begins at beat 4, so {5.5, 0.5,
    // 76} is a half-beat note in the middle of that bar. The last note ends at beat 31.5.
    static constexpr Note kMelody[] = {
        {0, 1, 74},    {1, 1, 71},      {2, 1, 74},    {3, 1, 79},  // bar 1
        {4, 1.5, 78},  {5.5, 0.5, 76},  {6, 2, 71},                 // bar 2
        {8, 1, 72},    {9, 1, 76},      {10, 1, 79},   {11, 1, 76}, // bar 3
        {12, 1.5, 74}, {13.5, 0.5, 72}, {14, 2, 69},                // bar 4
        {16, 1, 71},   {17, 1, 74},     {18, 1, 79},   {19, 1, 83}, // bar 5
        {20, 1.5, 81}, {21.5, 0.5, 79}, {22, 2, 78},                // bar 6
        {24, 1, 76},   {25, 1, 79},     {26, 1, 76},   {27, 1, 72}, // bar 7
        {28, 1, 72},   {29, 1, 69},     {30, 1.5, 78},              // bar 8, then a breath
    };
    // Order in which the eighth notes of a bar pick chord notes. With the octave added below, bar
    // 1 plays 67, 71, 74, 79, 74, 71, 74, 79.
    static constexpr int kArp[8] = {0, 1, 2, 3, 2, 1, 2, 3};

    StereoBuffer out(beat.seconds(32), true);
    for (int bar = 0; bar < 8; ++bar) {
        const Bar& b = kBars[bar];
        const double at = 4.0 * bar;
        const bool last = bar == 7;
        out.add(softBass(beat, noteHz(b.bass), 1.6), beat.at(at), 0.5f);
        // Seven semitones up is the fifth of the chord, so the bass alternates root and fifth: 43,
        // then 50 in bar 1.
        out.add(softBass(beat, noteHz(b.bass + 7), 1.6), beat.at(at + 2), 0.35f);
        // Off-beat notes are softer and on the other side. The last bar stops after six, its final
        // note falling at beat 30.5.
        for (int e = 0; e < (last ? 6 : 8); ++e)
            out.add(marimba(noteHz(b.chord[kArp[e]] + 12)), beat.at(at + 0.5 * e), e % 2 ? 0.16f : 0.22f,
                    e % 2 ? 0.4f : -0.4f);
        for (int k = 0; k < 4; ++k) out.add(pad(beat, noteHz(b.chord[k]), last ? 3.0 : 3.8), beat.at(at), 0.04f);
        out.add(kick(), beat.at(at), 0.35f);
        // Brushes fall on the second and fourth beats; the last bar keeps only the first of them.
        // The seed differs for each hit, so the noise does not repeat exactly.
        for (int q = 1; q < (last ? 3 : 4); q += 2)
            out.add(brush(static_cast<std::uint32_t>(bar * 4 + q)), beat.at(at + q), 0.12f, q == 1 ? 0.2f : -0.2f);
        // Unlike the other parts, the shaker plays the last bar in full and carries the pulse
        // across the loop point.
        for (int e = 1; e < 8; e += 2)
            out.add(shaker(static_cast<std::uint32_t>(200 + bar * 8 + e)), beat.at(at + 0.5 * e), 0.04f, 0.3f);
    }
    StereoBuffer lead(out.seconds(), true);
    // Each bell is given 0.3 s beyond its written length, so it rings over into the next note.
    for (const Note& n : kMelody)
        lead.add(glockenspiel(noteHz(n.midi), beat.at(n.beats) + 0.3), beat.at(n.beat), 0.32f, -0.05f);
    lead.echo(beat.at(0.75), 0.3f, 0.28f);
    out.mix(lead, 1.0f);
    return out.toClip("music_start", -5.5, 0);
}

// Built like startLoop but softer: electric piano arpeggios at chord pitch, a flute for the melody
// and no kick or brush.
AudioClip mapLoop() {
    const Beat beat{88};
    // F | Am | Bb | F | Dm | Gm | Bb | C, and the C leads back into the F at the top.
    static constexpr Bar kBars[8] = {
        {41, {53, 57, 60, 65}}, {45, {52, 57, 60, 64}}, {46, {53, 58, 62, 65}}, {41, {53, 57, 60, 65}},
        {38, {53, 57, 62, 65}}, {43, {55, 58, 62, 67}}, {46, {53, 58, 62, 65}}, {48, {55, 60, 64, 67}},
    };
    static constexpr Note kMelody[] = {
        {0, 1, 69},    {1, 1, 72},      {2, 1.5, 77},  {3.5, 0.5, 76},  // bar 1
        {4, 1, 76},    {5, 1, 72},      {6, 2, 69},                     // bar 2
        {8, 1, 74},    {9, 1, 77},      {10, 1, 74},   {11, 1, 70},     // bar 3
        {12, 1.5, 72}, {13.5, 0.5, 69}, {14, 2, 65},                    // bar 4
        {16, 1, 65},   {17, 1, 69},     {18, 1.5, 74}, {19.5, 0.5, 72}, // bar 5
        {20, 1, 70},   {21, 1, 74},     {22, 2, 79},                    // bar 6
        {24, 1, 77},   {25, 1, 74},     {26, 1, 70},   {27, 1, 74},     // bar 7
        {28, 1.5, 76}, {29.5, 1, 72},                                   // bar 8, then a breath
    };
    // Skips back and forth instead of climbing: the first bar begins 53, 60, 57, 65.
    static constexpr int kArp[8] = {0, 2, 1, 3, 2, 1, 3, 2};

    StereoBuffer out(beat.seconds(32), true);
    for (int bar = 0; bar < 8; ++bar) {
        const Bar& b = kBars[bar];
        const double at = 4.0 * bar;
        const bool last = bar == 7;
        out.add(softBass(beat, noteHz(b.bass), last ? 2.0 : 1.8), beat.at(at), 0.45f);
        // The last bar has a single, slightly longer bass note and no second one on its third
        // beat.
        if (!last) out.add(softBass(beat, noteHz(b.bass), 1.8), beat.at(at + 2), 0.4f);
        for (int e = 0; e < (last ? 4 : 8); ++e)
            out.add(electricPiano(noteHz(b.chord[kArp[e]])), beat.at(at + 0.5 * e), 0.2f, e % 2 ? 0.35f : -0.35f);
        // Starts at 1, leaving the lowest chord note to the piano and keeping the pad clear of the
        // bass.
        for (int k = 1; k < 4; ++k) out.add(pad(beat, noteHz(b.chord[k]), last ? 2.5 : 3.8), beat.at(at), 0.06f);
        for (int e = 1; e < (last ? 4 : 8); e += 2)
            out.add(shaker(static_cast<std::uint32_t>(bar * 8 + e)), beat.at(at + 0.5 * e), 0.06f,
                    e % 4 == 1 ? 0.3f : -0.3f);
    }
    StereoBuffer lead(out.seconds(), true);
    for (const Note& n : kMelody) lead.add(flute(beat, noteHz(n.midi), n.beats), beat.at(n.beat), 0.4f, 0.05f);
    lead.echo(beat.at(0.75), 0.3f, 0.3f);
    out.mix(lead, 1.0f);
    // Music sits under the effects: a lower peak than theirs, and the two loops about as loud.
    return out.toClip("music_map", -9.5, 0);
}

// The busiest loop: bass on the eighths, chords between the beats, and drums. In the last bar the
// melody ends at beat 30, and no part starts a note after 30.5.
AudioClip gameLoop() {
    const Beat beat{104};
    // C | Am | F | G | C | Em | F | G
    static constexpr Bar kBars[8] = {
        {36, {60, 64, 67, 0}}, {45, {60, 64, 69, 0}}, {41, {60, 65, 69, 0}}, {43, {59, 62, 67, 0}},
        {36, {60, 64, 67, 0}}, {40, {59, 64, 67, 0}}, {41, {60, 65, 69, 0}}, {43, {59, 62, 67, 0}},
    };
    static constexpr Note kMelody[] = {
        {0, .5, 67},  {.5, .5, 72},   {1, .5, 76},    {1.5, 1, 79},   {2.5, .5, 76},  {3, 1, 72},  // bar 1
        {4, .5, 69},  {4.5, .5, 72},  {5, .5, 76},    {5.5, 1, 81},   {6.5, .5, 79},  {7, 1, 76},  // bar 2
        {8, .5, 77},  {8.5, .5, 76},  {9, .5, 74},    {9.5, .5, 72},  {10, 1, 69},    {11, 1, 72}, // bar 3
        {12, .5, 74}, {12.5, .5, 76}, {13, .5, 74},   {13.5, .5, 71}, {14, 2, 67},                 // bar 4
        {16, .5, 76}, {16.5, .5, 79}, {17, 1, 84},    {18, .5, 83},   {18.5, .5, 79}, {19, 1, 76}, // bar 5
        {20, .5, 79}, {20.5, .5, 76}, {21, .5, 71},   {21.5, .5, 76}, {22, 1, 79},    {23, 1, 83}, // bar 6
        {24, 1, 81},  {25, .5, 79},   {25.5, .5, 77}, {26, .5, 76},   {26.5, .5, 74}, {27, 1, 72}, // bar 7
        {28, 1, 74},  {29, .5, 71},   {29.5, .5, 67},                                              // bar 8
    };

    StereoBuffer out(beat.seconds(32), true);
    for (int bar = 0; bar < 8; ++bar) {
        const Bar& b = kBars[bar];
        const double at = 4.0 * bar;
        const bool last = bar == 7;
        // Bouncing octave bass on the eighths; the last bar thins out into the loop point.
        for (int e = 0; e < (last ? 5 : 8); ++e)
            out.add(bouncyBass(beat, noteHz(b.bass + (e % 2 ? 12 : 0))), beat.at(at + 0.5 * e), 0.45f);
        // The half beat added to `off` puts the chords between the beats, and the three notes are
        // spread left, centre and right at -0.3, 0 and 0.3.
        for (int off = 0; off < (last ? 2 : 4); ++off)
            for (int k = 0; k < 3; ++k)
                out.add(stab(noteHz(b.chord[k])), beat.at(at + off + 0.5), 0.12f, -0.3f + 0.3f * k);
        out.add(kick(), beat.at(at), 0.7f);
        out.add(kick(), beat.at(at + 2), 0.6f);
        // Claps answer the kicks on the second and fourth beats. Even seeds go to the first clap
        // and odd ones to the second, so no two in the loop share one.
        out.add(clap(static_cast<std::uint32_t>(bar * 2)), beat.at(at + 1), 0.3f, 0.1f);
        if (!last) out.add(clap(static_cast<std::uint32_t>(bar * 2 + 1)), beat.at(at + 3), 0.3f, -0.1f);
        // Accents are reversed here: the off-beat hats are the louder ones, which gives the
        // bounce.
        for (int e = 0; e < (last ? 6 : 8); ++e)
            out.add(hat(static_cast<std::uint32_t>(bar * 8 + e)), beat.at(at + 0.5 * e), e % 2 ? 0.1f : 0.06f,
                    e % 2 ? 0.35f : -0.2f);
    }
    StereoBuffer lead(out.seconds(), true);
    for (const Note& n : kMelody) lead.add(chipLead(beat, noteHz(n.midi), n.beats), beat.at(n.beat), 0.3f);
    // The repeat comes three quarters of a beat later, so echoes of notes on the beat land between
    // the eighths.
    lead.echo(beat.at(0.75), 0.25f, 0.25f);
    out.mix(lead, 1.0f);
    return out.toClip("music_game", -4.5, 0);
}

} // namespace music
