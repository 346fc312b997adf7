#include "core/sounds/MusicParts.h"

#include <algorithm>

#include "platform/audio/Synth.h"

namespace music {

using namespace hx;
using namespace hx::synth;

namespace {

Tone plucked(double hz, double held, double attack, double tau, Wave kind) {
    Tone t;
    t.hz = hz;
    t.held = held;
    t.kind = kind;
    t.usePluck = true;
    t.env.attack = attack;
    t.env.decay = tau;
    return t;
}

// Adds `other` into `into` (which grows if needed).
void layer(std::vector<float>& into, const std::vector<float>& other, float gain) {
    if (other.size() > into.size()) into.resize(other.size());
    for (std::size_t i = 0; i < other.size(); ++i) into[i] += gain * other[i];
}

} // namespace

std::vector<float> electricPiano(double hz) {
    Tone t = plucked(hz, 1.3, 0.006, 0.45, Wave::Sine);
    t.second = 0.25f;
    t.third = 0.06f;
    return render(t);
}

std::vector<float> softBass(const Beat& beat, double hz, double beats) {
    Tone t;
    t.hz = hz;
    t.kind = Wave::Triangle;
    t.held = beat.at(beats) - 0.05;
    t.second = 0.15f;
    t.env = {.attack = 0.01, .decay = 0.25, .sustain = 0.6f, .release = 0.12};
    return render(t);
}

std::vector<float> pad(const Beat& beat, double hz, double beats) {
    Tone t;
    t.hz = hz;
    t.kind = Wave::Triangle;
    t.held = beat.at(beats) - 0.2;
    t.env = {.attack = 0.35, .decay = 0.4, .sustain = 0.8f, .release = 0.4};
    t.vibratoSemis = 0.06f;
    t.vibratoHz = 4;
    return render(t);
}

std::vector<float> flute(const Beat& beat, double hz, double beats) {
    Tone t;
    t.hz = hz;
    t.kind = Wave::Sine;
    t.held = std::max(0.05, beat.at(beats) - 0.06);
    t.second = 0.05f;
    t.third = 0.12f;
    t.vibratoSemis = 0.18f;
    t.vibratoDelay = 0.2;
    t.env = {.attack = 0.03, .decay = 0.2, .sustain = 0.7f, .release = 0.15};
    return render(t);
}

std::vector<float> shaker(std::uint32_t seed) {
    return render(NoiseSweep{
        .seconds = 0.06, .fromHz = 7000, .pass = Pass::High, .attack = 0.003, .tau = 0.012, .seed = 500 + seed});
}

// A wooden bar: the fundamental rings a while, the bar's fourth partial (tuned two octaves up) only
// for the first moments, which gives the soft knock of the mallet.
std::vector<float> marimba(double hz) {
    auto out = render(plucked(hz, 0.9, 0.003, 0.22, Wave::Sine));
    layer(out, render(plucked(hz * 4, 0.15, 0.001, 0.025, Wave::Sine)), 0.35f);
    layer(out, render(plucked(hz * 10, 0.04, 0.0005, 0.006, Wave::Sine)), 0.08f);
    return out;
}

// A small bell: a pure tone with the slightly sharp upper partial of a metal bar, both ringing long.
std::vector<float> glockenspiel(double hz, double seconds) {
    auto out = render(plucked(hz, std::max(0.4, seconds), 0.002, 0.5, Wave::Sine));
    layer(out, render(plucked(hz * 2.76, 0.35, 0.001, 0.09, Wave::Sine)), 0.25f);
    layer(out, render(plucked(hz * 5.4, 0.12, 0.001, 0.03, Wave::Sine)), 0.08f);
    return out;
}

// A brush on a snare: a soft band of noise with a slow start, between a shaker and a clap.
std::vector<float> brush(std::uint32_t seed) {
    return render(NoiseSweep{
        .seconds = 0.14, .fromHz = 4500, .toHz = 2500, .q = 0.6, .attack = 0.012, .tau = 0.035, .seed = 1100 + seed});
}

std::vector<float> bouncyBass(const Beat& beat, double hz) {
    Tone t = plucked(hz, beat.at(0.48), 0.004, 0.1, Wave::Triangle);
    t.second = 0.3f;
    return render(t);
}

std::vector<float> stab(double hz) {
    Tone t = plucked(hz, 0.2, 0.003, 0.07, Wave::Triangle);
    t.second = 0.25f;
    return render(t);
}

std::vector<float> chipLead(const Beat& beat, double hz, double beats) {
    Tone t = plucked(hz, std::max(0.08, beat.at(beats) * 0.92), 0.005, 0.22, Wave::SoftSquare);
    t.vibratoSemis = 0.12f;
    t.vibratoDelay = 0.15;
    t.vibratoHz = 6;
    return render(t);
}

std::vector<float> kick() {
    Tone t = plucked(150, 0.3, 0.001, 0.1, Wave::Sine);
    t.endHz = 45;
    t.glide = 0.07;
    return render(t);
}

std::vector<float> clap(std::uint32_t seed) {
    auto out = render(
        NoiseSweep{.seconds = 0.18, .fromHz = 1700, .q = 0.9, .attack = 0.001, .tau = 0.045, .seed = 700 + seed});
    layer(out, render(plucked(200, 0.12, 0.001, 0.03, Wave::Triangle)), 0.5f);
    return out;
}

std::vector<float> hat(std::uint32_t seed) {
    return render(NoiseSweep{
        .seconds = 0.05, .fromHz = 8000, .pass = Pass::High, .attack = 0.001, .tau = 0.012, .seed = 900 + seed});
}

} // namespace music
