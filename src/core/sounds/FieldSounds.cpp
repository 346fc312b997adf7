/*
 * Builds the field's sound effects from synthesis alone: each function renders tones and noise,
 * lays them into a StereoBuffer at a start time with a gain and a pan, and turns the mix into a
 * named clip. Most sounds are layers from `render`; the creak and the spark are computed sample by
 * sample through filters. Echo or saturation is applied once the layers are in, so it colours the
 * whole mix, and `toClip` comes last. The functions share no state, and noise seeds are constants
 * or follow from the variant.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "core/sounds/SoundEffects.h"
#include "platform/audio/NoiseGen.h"
#include "platform/audio/StereoBuffer.h"
#include "platform/audio/SvFilter.h"
#include "platform/audio/Synth.h"

namespace sfx {

using namespace hx;
using namespace hx::synth;

// The step sets both pitch and colour. `bright` runs from 0 to 1 and lifts the overtones and the
// sparkle: step 0 has `second` at 0.1, step 9 at 0.22, with a decay of 0.27 instead of 0.18. A
// step above 9 is clamped, so it repeats the top note and is also named "combo9".
AudioClip combo(int step) {
    step = std::clamp(step, 0, 9);
    // C major pentatonic, rising one scale step per combo.
    static constexpr int kScale[10] = {72, 74, 76, 79, 81, 84, 86, 88, 91, 93};
    const double hz = noteHz(kScale[step]);
    const float bright = static_cast<float>(step) / 9.f;
    StereoBuffer out(0.75);

    Tone grace = plucked(hz * 0.75, 0.08, 0.04); // a fourth below, leading up
    grace.second = 0.1f;
    out.add(render(grace), 0, 0.45f, -0.2f);

    Tone main = plucked(hz, 0.6, 0.18 + 0.01 * step);
    main.env.attack = 0.004;
    main.second = 0.1f + 0.12f * bright;
    main.third = 0.04f + 0.06f * bright;
    out.add(render(main), 0.06, 1.0f, 0.1f);

    Tone sparkle = plucked(hz * 2, 0.3, 0.07);
    out.add(render(sparkle), 0.06, 0.08f + 0.06f * bright, 0.3f);

    out.echo(0.11, 0.3f, 0.25f);
    return out.toClip("combo" + std::to_string(step), -3.0);
}

// Three layers make one bubble pop: a fast upward glide, a smaller one 0.018 s later on the
// mirrored side, and a click of high noise. The clamp keeps `variant` inside both four-entry
// tables. Variant 0 glides from 520 to 1456 Hz in the centre.
AudioClip burst(int variant) {
    static constexpr double kBase[4] = {520, 470, 580, 640};
    static constexpr float kPan[4] = {0.f, -0.25f, 0.2f, 0.35f};
    variant = std::clamp(variant, 0, 3);
    const double base = kBase[variant];
    StereoBuffer out(0.14);
    Tone pop = plucked(base, 0.11, 0.026);
    pop.endHz = base * 2.8;
    pop.glide = 0.03;
    pop.env.attack = 0.0015;
    out.add(render(pop), 0, 1.0f, kPan[variant]);
    Tone bubble = plucked(base * 1.5, 0.07, 0.018);
    bubble.endHz = base * 3.2;
    bubble.glide = 0.02;
    out.add(render(bubble), 0.018, 0.35f, -kPan[variant]);
    out.add(render(NoiseSweep{.seconds = 0.015,
                              .fromHz = 2500,
                              .pass = Pass::High,
                              .attack = 0.0004,
                              .tau = 0.004,
                              .seed = static_cast<std::uint32_t>(61 + variant)}),
            0, 0.25f);
    // The numbered names lag the variant by one: 0 is "burst", 1 is "burst0" and 3 is "burst2",
    // which matches the three names in SoundBase::burst.
    return out.toClip(variant == 0 ? "burst" : "burst" + std::to_string(variant - 1), -5.0, 0.002);
}

// Two wobbling tones fall in pitch, the second lower, softer and 0.08 s later on the other side; a
// low thump under the first gives the hit some weight.
AudioClip bug() {
    StereoBuffer out(0.3);
    Tone boink = plucked(950, 0.18, 0.06, Wave::Triangle);
    boink.endHz = 520;
    boink.glide = 0.08;
    boink.vibratoSemis = 1.5f;
    boink.vibratoHz = 28;
    out.add(render(boink), 0, 0.9f, -0.1f);
    Tone chirp = plucked(800, 0.14, 0.04, Wave::Triangle);
    chirp.endHz = 450;
    chirp.glide = 0.06;
    chirp.vibratoSemis = 1.2f;
    chirp.vibratoHz = 30;
    out.add(render(chirp), 0.08, 0.55f, 0.15f);
    Tone thump = plucked(200, 0.1, 0.03);
    thump.endHz = 90;
    out.add(render(thump), 0, 0.6f);
    return out.toClip("bug", -4.0);
}

AudioClip bugDissapier() {
    StereoBuffer out(0.95);
    Tone whistle;
    whistle.hz = 450;
    whistle.endHz = 1500;
    whistle.glide = 0.5;
    whistle.held = 0.55;
    whistle.env = {.attack = 0.03, .decay = 0.3, .sustain = 0.6f, .release = 0.15};
    whistle.vibratoSemis = 0.8f;
    whistle.vibratoHz = 9;
    out.addPanned(render(whistle), 0, 0.8f, 0.f, 0.6f);
    // Copied only after the whistle is fully set, so glide, envelope and vibrato stay in step. The
    // factor 1.5 on both ends keeps it a fifth above throughout: 675 to 2250 Hz.
    Tone fifth = whistle;
    fifth.hz *= 1.5;
    fifth.endHz *= 1.5;
    fifth.kind = Wave::Triangle;
    out.addPanned(render(fifth), 0.02, 0.25f, 0.f, -0.4f);
    out.add(
        render(NoiseSweep{.seconds = 0.6, .fromHz = 800, .toHz = 4000, .q = 2, .attack = 0.2, .tau = 0.15, .seed = 71}),
        0, 0.15f);
    out.echo(0.09, 0.35f, 0.3f);
    return out.toClip("bugDissapier", -3.5);
}

AudioClip pops() {
    StereoBuffer out(0.36);
    // Each row holds start time, pitch factor, gain and pan. The second drop starts at 0.055 s,
    // glides from 475 to 1375 Hz and plays at gain 0.7 on the right.
    const double drops[][4] = {{0.0, 1.0, 1.0, -0.3}, {0.055, 1.25, 0.7, 0.3}, {0.12, 0.9, 0.55, 0.0}};
    for (const auto& d : drops) {
        Tone drop = plucked(380 * d[1], 0.09, 0.03);
        drop.endHz = 1100 * d[1];
        drop.glide = 0.035;
        drop.env.attack = 0.002;
        out.add(render(drop), d[0], static_cast<float>(d[2]), static_cast<float>(d[3]));
    }
    out.add(render(NoiseSweep{
                .seconds = 0.2, .fromHz = 1800, .toHz = 900, .q = 0.8, .attack = 0.003, .tau = 0.05, .seed = 81}),
            0, 0.35f);
    return out.toClip("pops", -4.0);
}

AudioClip kreakWheel() {
    constexpr double kLength = 0.85;
    StereoBuffer out(kLength);
    // Stick-slip friction: a jittery train of ticks, fast in the middle of the turn, each one ringing
    // two wooden resonances.
    NoiseGen rnd(91);
    SvFilter woodLow(720, 12), woodHigh(1150, 9), grit(2500, 0.7);
    const int n = out.frames();
    double next = 0;
    for (int i = 0; i < n; ++i) {
        const double t = i / kRate;
        float tick = 0;
        if (t >= next) {
            tick = rnd.uniform(0.5f, 1.0f);
            // Ticks per second: 28 at either end of the turn and 73 in the middle, where the gap
            // is about 14 ms before the random factor of 0.7 to 1.3 makes it uneven.
            const double rate = 28 + 45 * std::sin(kPi * t / kLength);
            next = t + (1.0 / rate) * rnd.uniform(0.7f, 1.3f);
        }
        // The resonances wander by up to 8 percent, slowly enough that retuning every 64 samples
        // will do.
        if (i % 64 == 0) {
            const double drift = 1 + 0.08 * std::sin(2 * kPi * 1.3 * t);
            woodLow.set(720 * drift, 12);
            woodHigh.set(1150 * drift, 9);
        }
        // The filters run on each sample, also when `tick` is 0, because the ringing between ticks
        // comes from their stored state.
        const float body = woodLow.band(tick) + 0.7f * woodHigh.band(tick) + 0.3f * grit.band(tick);
        // Half a sine wave fades the creak in and out; the `min` stops the sine from turning
        // negative if a frame lies past the nominal length.
        const float swell = static_cast<float>(std::sin(kPi * std::min(1.0, t / kLength)));
        out.left(i) += body * swell;
        out.right(i) += body * swell * 0.85f;
    }
    out.saturate(2.0f);
    return out.toClip("kreakWheel", -4.0, 0.01);
}

AudioClip spark() {
    constexpr double kLength = 0.45;
    StereoBuffer out(kLength);
    NoiseGen rnd(101);
    SvFilter crackle(3500, 0.9);
    const int n = out.frames();
    for (int i = 0; i < n; ++i) {
        const double t = i / kRate;
        // The chance falls from 3 percent to about 1.1 percent after 0.12 s, so the crackles thin
        // out.
        const double density = 0.03 * std::exp(-t / 0.12); // chance of a crackle per sample
        // `white` is drawn only when a crackle occurs. All draws come from one generator, so
        // adding, dropping or reordering one changes the rest of the sound.
        const float impulse = rnd.uniform(0, 1) < density ? rnd.white() : 0.f;
        const float v = crackle.high(impulse * 3 + rnd.white() * 0.08f * static_cast<float>(std::exp(-t / 0.05)));
        out.left(i) += v;
        // A fresh random gain per sample makes the right channel differ from the left, which
        // widens the noise.
        out.right(i) += v * rnd.uniform(0.6f, 1.0f);
    }
    Tone zap = plucked(1800, 0.2, 0.05, Wave::SoftSaw);
    zap.endHz = 3600;
    zap.glide = 0.05;
    zap.vibratoSemis = 2;
    zap.vibratoHz = 60;
    out.add(render(zap), 0, 0.35f);
    Tone hum = plucked(120, 0.3, 0.12, Wave::SoftSquare);
    out.add(render(hum), 0, 0.2f);
    out.saturate(2.5f);
    return out.toClip("spark", -4.0);
}

AudioClip blackHole() {
    StereoBuffer out(1.25);
    Tone fall;
    fall.hz = 1400;
    fall.endHz = 50;
    fall.glide = 0.9;
    fall.held = 0.9;
    fall.env = {.attack = 0.02, .decay = 0.6, .sustain = 0.4f, .release = 0.25};
    fall.vibratoSemis = 1.0f;
    fall.vibratoHz = 12;
    out.addPanned(render(fall), 0, 0.8f, -0.6f, 0.6f);
    // A copy of the finished `fall`, a fifth higher from 2100 down to 75 Hz, with the pan values
    // swapped so that the two voices mirror each other.
    Tone fifth = fall;
    fifth.hz *= 1.5;
    fifth.endHz *= 1.5;
    fifth.kind = Wave::Triangle;
    out.addPanned(render(fifth), 0, 0.3f, 0.6f, -0.6f);
    out.add(render(NoiseSweep{.seconds = 1.2,
                              .fromHz = 300,
                              .toHz = 90,
                              .q = 0.7,
                              .pass = Pass::Low,
                              .attack = 0.3,
                              .tau = 0.4,
                              .seed = 111}),
            0, 0.6f);
    out.echo(0.13, 0.3f, 0.2f);
    return out.toClip("black_hole", -3.5);
}

} // namespace sfx
