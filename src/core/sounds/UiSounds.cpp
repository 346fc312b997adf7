/*
 * Synthesizes the game's interface clips one function at a time, with no state shared between
 * them. Each function opens a buffer of fixed length in seconds, renders tones and noise sweeps,
 * and mixes them in at chosen start times, gains and pans. Echo or saturation, where used, follows
 * the last layer so that it works on the whole mix, and the finished buffer then becomes a named
 * clip. A start time plus a note's length and release therefore has to be weighed against the
 * buffer length when timings change.
 */
#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "core/sounds/SoundEffects.h"
#include "platform/audio/NoiseGen.h"
#include "platform/audio/StereoBuffer.h"
#include "platform/audio/Synth.h"

namespace sfx {

using namespace hx;
using namespace hx::synth;

namespace {

// Fields not set here keep the Tone defaults. The envelope arrives by value, so a caller can
// lengthen the release of one returned tone without changing the other notes built from the same
// Adsr.
Tone sustained(double hz, double held, Wave kind, Adsr env) {
    Tone t;
    t.hz = hz;
    t.held = held;
    t.kind = kind;
    t.env = env;
    return t;
}

} // namespace

AudioClip click() {
    StereoBuffer out(0.07);
    Tone tick = plucked(2200, 0.05, 0.008);
    // The pitch drops from 2200 to 1300 Hz within 15 ms, while the body layer stays an octave
    // below the tick's starting pitch.
    tick.endHz = 1300;
    tick.glide = 0.015;
    tick.env.attack = 0.0008;
    out.add(render(tick), 0, 1.0f);
    Tone body = plucked(1100, 0.05, 0.014, Wave::Triangle);
    body.env.attack = 0.0008;
    out.add(render(body), 0, 0.4f);
    out.add(render(NoiseSweep{
                .seconds = 0.02, .fromHz = 4500, .pass = Pass::High, .attack = 0.0005, .tau = 0.003, .seed = 11}),
            0, 0.3f);
    return out.toClip("click", -4.0, 0.002);
}

AudioClip swishOpen() {
    StereoBuffer out(0.38);
    out.addPanned(render(NoiseSweep{
                      .seconds = 0.36, .fromHz = 350, .toHz = 3000, .q = 1.3, .attack = 0.13, .tau = 0.07, .seed = 21}),
                  0, 1.0f, -0.5f, 0.5f);
    // A darker low-passed layer shares the 0.13 s attack of the main sweep, so both swell
    // together, and it moves across a narrower pan range.
    out.addPanned(render(NoiseSweep{.seconds = 0.36,
                                    .fromHz = 200,
                                    .toHz = 900,
                                    .q = 0.6,
                                    .pass = Pass::Low,
                                    .attack = 0.13,
                                    .tau = 0.06,
                                    .seed = 22}),
                  0, 0.4f, -0.3f, 0.3f);
    return out.toClip("swish0", -4.0, 0.004);
}

AudioClip swishClose() {
    StereoBuffer out(0.4);
    // Reverses the opening gesture: the sweep falls instead of rising and the pan runs from 0.5 to
    // -0.5.
    out.addPanned(render(NoiseSweep{
                      .seconds = 0.38, .fromHz = 2400, .toHz = 420, .q = 1.0, .attack = 0.18, .tau = 0.06, .seed = 31}),
                  0, 1.0f, 0.5f, -0.5f);
    return out.toClip("swish1", -8.0, 0.004);
}

AudioClip alert() {
    StereoBuffer out(0.62);
    const Adsr beep{.attack = 0.005, .decay = 0.05, .sustain = 0.6f, .release = 0.025};
    double at = 0;
    for (double midi : {81.0, 76.0, 81.0, 76.0}) {
        Tone t = sustained(noteHz(midi), 0.09, Wave::SoftSquare, beep);
        out.add(render(t), at, 0.8f, midi > 80 ? 0.15f : -0.15f);
        // Steps by more than the 0.09 s hold plus the 0.025 s release, leaving about 20 ms between
        // beeps. The four start at 0, 0.135, 0.27 and 0.405 s.
        at += 0.135;
    }
    return out.toClip("alert", -4.0);
}

AudioClip coins() {
    StereoBuffer out(0.75);
    out.add(render(plucked(noteHz(83), 0.08, 0.05, Wave::SoftSquare)), 0, 0.7f);
    out.add(render(plucked(noteHz(88), 0.45, 0.15, Wave::SoftSquare)), 0.07, 0.8f);
    // Metal clinks of the coins: short inharmonic pairs.
    const double clinks[][3] = {{0.03, 3900, -0.5}, {0.11, 4600, 0.4}, {0.19, 3400, -0.2}, {0.26, 5200, 0.6}};
    // Each row holds start time, frequency in Hz and pan.
    for (const auto& c : clinks) {
        out.add(render(plucked(c[1], 0.12, 0.035)), c[0], 0.25f, static_cast<float>(c[2]));
        // The ratio is not a whole number, which makes the pair sound metallic: 3900 Hz is joined
        // by 9477 Hz.
        out.add(render(plucked(c[1] * 2.43, 0.08, 0.02)), c[0], 0.12f, static_cast<float>(c[2]));
    }
    out.echo(0.07, 0.25f, 0.2f);
    return out.toClip("coins", -4.0);
}

AudioClip hit() {
    StereoBuffer out(0.75);
    Tone thump = plucked(170, 0.35, 0.09);
    thump.endHz = 55;
    thump.glide = 0.12;
    out.add(render(thump), 0, 1.0f);
    // The bell's three partials start together 5 ms after the thump; the higher ones are quieter
    // and die sooner.
    const double bell = noteHz(88);
    out.add(render(plucked(bell, 0.6, 0.35)), 0.005, 0.45f);
    out.add(render(plucked(bell * 1.5, 0.5, 0.25)), 0.005, 0.2f);
    out.add(render(plucked(bell * 2.76, 0.3, 0.1)), 0.005, 0.12f);
    out.add(render(NoiseSweep{
                .seconds = 0.04, .fromHz = 3000, .pass = Pass::High, .attack = 0.0005, .tau = 0.01, .seed = 41}),
            0, 0.2f);
    out.echo(0.09, 0.25f, 0.2f);
    return out.toClip("hit", -3.5);
}

AudioClip winSound() {
    StereoBuffer out(1.9);
    const Adsr brass{.attack = 0.015, .decay = 0.1, .sustain = 0.7f, .release = 0.12};
    const double run[] = {72, 76, 79};
    for (int i = 0; i < 3; ++i) {
        const double at = 0.12 * i;
        out.add(render(sustained(noteHz(run[i]), 0.13, Wave::SoftSaw, brass)), at, 0.55f, -0.2f + 0.2f * i);
        // Doubles the note an octave up, with the pan mirrored against the brass.
        out.add(render(plucked(noteHz(run[i] + 12), 0.5, 0.2)), at, 0.25f, 0.2f - 0.2f * i);
    }
    // The held final chord: C major with the top note sung out.
    Tone top = sustained(noteHz(84), 0.85, Wave::SoftSaw, brass);
    top.vibratoSemis = 0.25f;
    top.vibratoDelay = 0.2;
    top.env.release = 0.35;
    // Enters at 0.36 s, the next 0.12 s step after the run's starts at 0, 0.12 and 0.24 s.
    out.add(render(top), 0.36, 0.6f);
    for (double midi : {76.0, 79.0, 64.0}) {
        Tone t = sustained(noteHz(midi), 0.85, Wave::Triangle, brass);
        t.env.release = 0.35;
        out.add(render(t), 0.36, 0.3f, midi == 79.0 ? 0.3f : -0.3f);
    }
    out.add(render(plucked(noteHz(96), 0.9, 0.3)), 0.36, 0.15f);
    out.echo(0.15, 0.3f, 0.22f);
    return out.toClip("winSound", -3.0);
}

AudioClip aplauds() {
    constexpr double kLength = 2.7;
    StereoBuffer out(kLength);
    NoiseGen rnd(51);
    // Shapes both the claps and the room hum. It reaches zero at 2.6 s, and the clamp matters
    // because the hum runs on to 2.7 s.
    auto swell = [](double t) { // the crowd joins in, claps a while, then dies down
        if (t < 0.3) return t / 0.3;
        if (t < 1.5) return 1.0;
        return std::max(0.0, 1.0 - (t - 1.5) / 1.1);
    };
    for (double t = 0.005; t < kLength - 0.1;) {
        const double level = swell(t);
        // Claps are at least 12 ms apart, so whole milliseconds give each one a different seed:
        // 0.005 s gives 105.
        const auto seed = static_cast<std::uint32_t>(100 + t * 1000);
        const NoiseSweep clap{
            .seconds = 0.035, .fromHz = rnd.uniform(900, 2300), .q = 1.4, .attack = 0.0008, .tau = 0.008, .seed = seed};
        out.add(render(clap), t, static_cast<float>(level) * rnd.uniform(0.4f, 1.0f), rnd.uniform(-0.8f, 0.8f));
        // Quieter moments get sparser claps: gaps are 12 to 50 ms at full level and 48 to 200 ms
        // at a quarter or less. The floor of 0.25 also prevents division by a level near zero.
        t += rnd.uniform(0.012f, 0.05f) / std::max(0.25, level);
    }
    // The hum of the room under the claps.
    auto wash = render(NoiseSweep{
        .seconds = kLength, .fromHz = 700, .q = 0.5, .pass = Pass::Low, .attack = 0.005, .tau = 100, .seed = 52});
    for (std::size_t i = 0; i < wash.size(); ++i) wash[i] *= static_cast<float>(swell(i / kRate));
    out.add(wash, 0, 0.15f);
    out.saturate(2.5f);
    return out.toClip("aplauds", -4.0, 0.01);
}

AudioClip gameOver() {
    StereoBuffer out(2.3);
    const Adsr soft{.attack = 0.02, .decay = 0.1, .sustain = 0.75f, .release = 0.1};
    const double phrase[] = {74, 72, 69};
    for (int i = 0; i < 3; ++i) {
        const double at = 0.3 * i;
        out.add(render(sustained(noteHz(phrase[i]), 0.24, Wave::Triangle, soft)), at, 0.7f);
        // A copy about 7 cents sharp beats slowly against the main note, near 1.8 times a second
        // at 440 Hz.
        out.add(render(sustained(noteHz(phrase[i]) * 1.004, 0.24, Wave::SoftSquare, soft)), at, 0.2f, 0.3f);
    }
    // The last note hangs, wavers and sags down a semitone.
    Tone last = sustained(noteHz(65), 1.1, Wave::Triangle, soft);
    last.vibratoSemis = 0.4f;
    last.vibratoHz = 5;
    last.vibratoDelay = 0.2;
    last.endHz = noteHz(64);
    // Delay plus glide equals the 1.1 s hold, so the semitone drop completes just as the release
    // begins.
    last.glideDelay = 0.7;
    last.glide = 0.4;
    last.env.release = 0.4;
    out.add(render(last), 0.9, 0.8f);
    Tone low = sustained(noteHz(50), 1.1, Wave::Sine, soft);
    low.env.release = 0.4;
    out.add(render(low), 0.9, 0.35f);
    out.echo(0.2, 0.25f, 0.18f);
    return out.toClip("gameOver", -3.0);
}

AudioClip outOfMoves() {
    StereoBuffer out(0.95);
    const Adsr voice{.attack = 0.015, .decay = 0.08, .sustain = 0.7f, .release = 0.1};
    Tone uh = sustained(noteHz(76), 0.15, Wave::Triangle, voice);
    uh.second = 0.2f;
    out.add(render(uh), 0, 0.8f, -0.1f);
    Tone oh = sustained(noteHz(73), 0.5, Wave::Triangle, voice);
    oh.second = 0.2f;
    oh.vibratoSemis = 0.3f;
    oh.endHz = noteHz(71);
    // The slide from note 73 to 71 fills the last 0.2 s of the 0.5 s hold.
    oh.glideDelay = 0.3;
    oh.glide = 0.2;
    oh.env.release = 0.2;
    out.add(render(oh), 0.2, 0.85f, 0.1f);
    return out.toClip("OutOfMoves", -3.0);
}

AudioClip perfect() {
    StereoBuffer out(1.4);
    // A major pentatonic run: any of its notes can ring over the others without a semitone clash.
    const double gliss[] = {84, 86, 88, 91, 93, 96, 98, 100};
    for (int i = 0; i < 8; ++i) {
        Tone t = plucked(noteHz(gliss[i]), 0.6, 0.25);
        t.third = 0.08f;
        // Starts are 45 ms apart, the last at 0.315 s, while the pan travels from -0.6 to 0.59.
        out.add(render(t), 0.045 * i, 0.45f, -0.6f + 0.17f * i);
    }
    // The closing chord reuses notes of the run and enters at 0.38 s, after its last note has
    // started.
    for (double midi : {84.0, 88.0, 91.0, 96.0}) {
        Tone t = plucked(noteHz(midi), 0.8, 0.4, Wave::Triangle);
        out.add(render(t), 0.38, 0.25f);
    }
    out.echo(0.12, 0.4f, 0.35f);
    return out.toClip("perfect", -3.0);
}

} // namespace sfx
