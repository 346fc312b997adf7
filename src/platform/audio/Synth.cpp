/*
 * Turns tone and noise descriptions into mono float samples. Phases are counted in cycles, not
 * radians, and are folded to one cycle when a waveform is read, so harmonics are just multiples of
 * the same phase. A tone combines a waveform, a pitch that may glide or waver, and one of two
 * level shapes, adsr or an exponential pluck. A noise sweep sends white noise through a filter and
 * gives it the pluck shape.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/audio/NoiseGen.h"
#include "platform/audio/SvFilter.h"

namespace hx::synth {

namespace {

constexpr int kTableSize = 4096;

// The extra last entry closes the period, so interpolation in the last interval can read its
// right-hand neighbour without wrapping.
const std::array<float, kTableSize + 1>& sineTable() {
    static const auto table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i) t[i] = static_cast<float>(std::sin(2 * kPi * i / kTableSize));
        return t;
    }();
    return table;
}

// Fractional part in 0..1; cheaper than std::floor, which is a library call on plain x86-64.
inline double frac(double x) {
    // The cast cuts towards zero, so -0.25 leaves -0.25 here and the next line makes it 0.75.
    const double f = x - static_cast<double>(static_cast<long long>(x));
    return f < 0 ? f + 1 : f;
}

// 2^x for the small bends of a vibrato (|x| well below 1), without a libm call per sample.
double bendRatio(double x) {
    // Taylor terms of exp(x ln 2) up to the fourth power; the error grows quickly for larger x.
    constexpr double l1 = 0.6931471805599453, l2 = l1 * l1 / 2, l3 = l2 * l1 / 3, l4 = l3 * l1 / 4;
    return 1 + x * (l1 + x * (l2 + x * (l3 + x * l4)));
}

} // namespace

double noteHz(double midi) {
    return 440.0 * std::exp2((midi - 69.0) / 12.0);
}

int frameCount(double seconds) {
    return seconds <= 0 ? 0 : static_cast<int>(std::lround(seconds * kRate));
}

float sine(double phase) {
    const double p = frac(phase) * kTableSize;
    const int i = static_cast<int>(p);
    const float f = static_cast<float>(p - i);
    const auto& t = sineTable();
    return t[i] + (t[i + 1] - t[i]) * f;
}

float wave(Wave kind, double phase) {
    switch (kind) {
    case Wave::Sine:
        return sine(phase);
    case Wave::Triangle: {
        const double p = frac(phase);
        // Starts at -1 and peaks at half a cycle, whereas the other shapes start at 0.
        return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    }
    case Wave::SoftSquare: // odd harmonics 1, 3, 5 with gentle roll-off
        return 0.82f * (sine(phase) + sine(3 * phase) / 4.5f + sine(5 * phase) / 12.f);
    case Wave::SoftSaw: // all harmonics 1..4
        return 0.7f * (sine(phase) + sine(2 * phase) / 2.5f + sine(3 * phase) / 4.f + sine(4 * phase) / 7.f);
    }
    return 0;
}

// After `held`, the level falls from where it stood at that moment, so a note let go during its
// attack does not jump. With attack 0.1 and held 0.05 the release starts at 0.5, and halfway
// through it the squared fall gives 0.125. Zero-length stages are skipped before they can divide.
float adsr(double t, double held, const Adsr& env) {
    if (t < 0) return 0;
    auto heldLevel = [&](double u) -> double {
        if (u < env.attack) return u / env.attack;
        u -= env.attack;
        if (u < env.decay) return 1 - (1 - env.sustain) * (u / env.decay);
        return env.sustain;
    };
    if (t < held) return static_cast<float>(heldLevel(t));
    const double r = t - held;
    if (r >= env.release) return 0;
    const double x = 1 - r / env.release;
    return static_cast<float>(heldLevel(held) * x * x);
}

float pluck(double t, double attack, double tau) {
    if (t < 0) return 0;
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-(t - attack) / tau));
}

double toneSeconds(const Tone& tone) {
    // A pluck has no release stage; it ends at `held`, however much of its fall is left.
    return tone.usePluck ? tone.held : tone.held + tone.env.release;
}

std::vector<float> render(const Tone& tone) {
    const int n = frameCount(toneSeconds(tone));
    std::vector<float> out(static_cast<std::size_t>(n));
    const double glide = tone.glide > 0 ? tone.glide : tone.held;
    const bool glides = tone.endHz > 0 && tone.endHz != tone.hz;
    // Gliding in the logarithm covers equal musical intervals in equal times: from 220 to 880 Hz,
    // halfway is 440.
    const double ratio = glides ? std::log(tone.endHz / tone.hz) : 0;
    double phase = 0;
    // The pluck's exponential fall, stepped by one multiply a sample.
    const double fall = tone.usePluck ? std::exp(-1.0 / (kRate * std::max(1e-4, tone.env.decay))) : 1.0;
    const int attackFrames = frameCount(tone.env.attack);
    double fallLevel = 1.0;
    // Pitch moves slowly next to the waveform, so it is worked out once every few samples.
    constexpr int kControl = 16;
    double step = 0;
    for (int i = 0; i < n; ++i) {
        const double t = i / kRate;
        if (i % kControl == 0) {
            double hz = tone.hz;
            if (glides && t > tone.glideDelay)
                hz = t >= tone.glideDelay + glide ? tone.endHz : hz * std::exp(ratio * (t - tone.glideDelay) / glide);
            if (tone.vibratoSemis != 0 && t > tone.vibratoDelay) {
                // Vibrato grows to full depth over 0.15 s; dividing by 12 below turns semitones
                // into octaves.
                const double depth = std::min(1.0, (t - tone.vibratoDelay) / 0.15) * tone.vibratoSemis;
                hz *= bendRatio(depth * sine(t * tone.vibratoHz) / 12.0);
            }
            step = hz / kRate;
        }
        float v = wave(tone.kind, phase);
        if (tone.second != 0) v += tone.second * sine(2 * phase);
        if (tone.third != 0) v += tone.third * sine(3 * phase);
        float level;
        if (!tone.usePluck) {
            level = adsr(t, tone.held, tone.env);
        } else if (i < attackFrames) {
            level = static_cast<float>(i) / attackFrames;
        } else {
            // The fall starts only after the attack, so the first sample past it has level 1.
            level = static_cast<float>(fallLevel);
            fallLevel *= fall;
        }
        out[static_cast<std::size_t>(i)] = v * level;
        phase += step;
        // Drops whole cycles only, so the tone and its harmonics continue unbroken while the phase
        // stays small enough to be precise.
        if (phase > 1024) phase -= 1024;
    }
    if (tone.usePluck && n > 0) {
        // A pluck is cut at `held`: close the last few ms so the cut never clicks.
        const int fade = std::min(n, frameCount(0.006));
        for (int i = 0; i < fade; ++i) out[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(i) / fade;
    }
    return out;
}

std::vector<float> render(const NoiseSweep& noise) {
    const int n = frameCount(noise.seconds);
    std::vector<float> out(static_cast<std::size_t>(n));
    NoiseGen gen(noise.seed);
    SvFilter filter(noise.fromHz, noise.q);
    const bool sweeps = noise.toHz > 0 && noise.toHz != noise.fromHz;
    const double ratio = sweeps ? std::log(noise.toHz / noise.fromHz) : 0;
    constexpr int kStep = 32; // cutoff updates; a tan() per sample is not needed
    for (int i = 0; i < n; ++i) {
        // Sweeps by equal ratios: 500 to 2000 Hz passes 1000 at the middle. The max() keeps a
        // one-sample sound from dividing by zero.
        if (sweeps && i % kStep == 0) filter.set(noise.fromHz * std::exp(ratio * i / std::max(1, n - 1)), noise.q);
        const auto f = filter.process(gen.white());
        const float v = noise.pass == Pass::Low ? f.low : noise.pass == Pass::Band ? f.band : f.high;
        out[static_cast<std::size_t>(i)] = v * pluck(i / kRate, noise.attack, noise.tau);
    }
    // The exponential fall does not reach zero by itself, so the end is ramped down to avoid a
    // click.
    const int fade = std::min(n, frameCount(0.004));
    for (int i = 0; i < fade; ++i) out[static_cast<std::size_t>(n - 1 - i)] *= static_cast<float>(i) / fade;
    return out;
}

Tone plucked(double hz, double held, double tau, Wave kind) {
    Tone t;
    t.hz = hz;
    t.held = held;
    t.kind = kind;
    t.usePluck = true;
    t.env.attack = 0.003;
    // With usePluck set, render() reads env.decay as the time constant of the fall, not as the
    // length of a stage.
    t.env.decay = tau;
    return t;
}

} // namespace hx::synth
