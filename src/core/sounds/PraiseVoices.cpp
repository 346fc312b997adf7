#include "core/sounds/PraiseVoices.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/audio/NoiseGen.h"
#include "platform/audio/StereoBuffer.h"
#include "platform/audio/SvFilter.h"
#include "platform/audio/Synth.h"

namespace sfx {

using namespace hx;
using namespace hx::synth;

namespace {

// One speech sound held for `seconds`: the three resonances (Hz) and their bandwidths, how much of
// it is voiced and how much is noise (with the noise's centre and sharpness).
struct Phone {
    double seconds;
    float f1, f2, f3;
    float voice;
    float noise = 0;
    float noiseHz = 4000;
    float noiseQ = 1.5f;
    float bw1 = 90, bw2 = 110, bw3 = 160; // nasals: wide upper resonances, so they sound muffled
};

// Sounds of the three words (values for a bright, higher voice).
Phone vowel(double s, float f1, float f2, float f3, float voice = 1) {
    return {s, f1, f2, f3, voice};
}
Phone nasal(double s, float f2) {
    return {s, 290, f2, 2600, 0.55f, 0, 4000, 1.5f, 110, 320, 420};
}
Phone silence(double s) {
    return {s, 300, 1700, 2600, 0};
}
Phone burst(double s, float hz, float level, float q = 1.5f) {
    return {s, 400, 1800, 2700, 0, level, hz, q};
}
Phone hiss(double s, float hz, float level, float q, float voice = 0) {
    return {s, 300, 1800, 2700, voice, level, hz, q};
}

struct Word {
    std::vector<Phone> phones;
    std::vector<std::pair<double, double>> pitch; // (seconds, Hz), straight lines between
};

double seconds(const Word& w) {
    double s = 0;
    for (const Phone& p : w.phones) s += p.seconds;
    return s;
}

double pitchAt(const Word& w, double t) {
    const auto& k = w.pitch;
    if (t <= k.front().first) return k.front().second;
    for (std::size_t i = 1; i < k.size(); ++i)
        if (t <= k[i].first) {
            const double u = (t - k[i - 1].first) / std::max(1e-6, k[i].first - k[i - 1].first);
            return k[i - 1].second + (k[i].second - k[i - 1].second) * u;
        }
    return k.back().second;
}

// A phone's value at time t: held in the phone, blended with the neighbour over `width` seconds
// around each boundary (the tongue and lips move between sounds, they do not jump).
template <class Get> float blended(const Word& w, double t, double width, Get get) {
    double start = 0;
    const auto& ph = w.phones;
    for (std::size_t i = 0; i < ph.size(); ++i) {
        const double end = start + ph[i].seconds;
        if (t < end || i + 1 == ph.size()) {
            const double half = std::min({width / 2, ph[i].seconds / 2});
            if (i + 1 < ph.size() && t > end - half) {
                const double h = std::min(half, ph[i + 1].seconds / 2);
                const double u = std::clamp((t - (end - h)) / (2 * h), 0.0, 0.5);
                return float(get(ph[i]) + (get(ph[i + 1]) - get(ph[i])) * u);
            }
            if (i > 0 && t < start + half) {
                const double h = std::min(half, ph[i - 1].seconds / 2);
                const double u = std::clamp((t - (start - h)) / (2 * h), 0.5, 1.0);
                return float(get(ph[i - 1]) + (get(ph[i]) - get(ph[i - 1])) * u);
            }
            return get(ph[i]);
        }
        start = end;
    }
    return 0;
}

// Rosenberg glottal flow over one period (opening, then a quicker closing, then closed).
double glottalFlow(double p) {
    constexpr double open = 0.42, close = 0.12;
    if (p < open) return 0.5 * (1 - std::cos(kPi * p / open));
    if (p < open + close) return std::cos(kPi / 2 * (p - open) / close);
    return 0;
}

std::vector<float> speak(const Word& w, std::uint32_t seed) {
    const int n = frameCount(seconds(w) + 0.05);
    std::vector<float> out(std::size_t(n), 0.f);
    SvFilter r1, r2, r3, fric;
    NoiseGen noise(seed);
    double phase = 0, lastFlow = 0;
    float lastTract = 0;
    for (int i = 0; i < n; ++i) {
        const double t = i / kRate;
        const double vib = 1 + 0.006 * std::sin(2 * kPi * 5.2 * t);
        const double f0 = pitchAt(w, t) * vib;
        phase += f0 / kRate;
        phase -= std::floor(phase);
        const double flow = glottalFlow(phase);
        // The flow's slope is what the lips radiate; scaled so the level does not follow the pitch.
        const double pulse = (flow - lastFlow) * kRate / f0 * 0.12;
        lastFlow = flow;

        const float voice = blended(w, t, 0.024, [](const Phone& p) { return p.voice; });
        const float hissLevel = blended(w, t, 0.016, [](const Phone& p) { return p.noise; });
        const float breath = noise.white();
        const double source = voice * (pulse + 0.04 * breath);

        auto q = [](float f, float bw) { return double(f) / double(bw); };
        const float f1 = blended(w, t, 0.05, [](const Phone& p) { return p.f1; });
        const float f2 = blended(w, t, 0.05, [](const Phone& p) { return p.f2; });
        const float f3 = blended(w, t, 0.05, [](const Phone& p) { return p.f3; });
        r1.set(f1, q(f1, blended(w, t, 0.05, [](const Phone& p) { return p.bw1; })));
        r2.set(f2, q(f2, blended(w, t, 0.05, [](const Phone& p) { return p.bw2; })));
        r3.set(f3, q(f3, blended(w, t, 0.05, [](const Phone& p) { return p.bw3; })));
        // The vocal tract as three resonators in a row (each a two-pole low-pass of unity gain at 0 Hz).
        const float tract = r3.low(r2.low(r1.low(float(source))));
        // A first-difference lift of the upper resonances, which carry the vowel's colour.
        const float lifted = tract - 0.86f * lastTract;
        lastTract = tract;

        fric.set(blended(w, t, 0.016, [](const Phone& p) { return p.noiseHz; }),
                 blended(w, t, 0.016, [](const Phone& p) { return p.noiseQ; }));
        const float hissOut = fric.band(noise.white()) * hissLevel * 0.5f;
        out[std::size_t(i)] = lifted + hissOut;
    }
    return out;
}

AudioClip say(const Word& w, const char* name, std::uint32_t seed) {
    StereoBuffer buf(seconds(w) + 0.35);
    buf.add(speak(w, seed), 0.01, 1.0f);
    buf.echo(0.085, 0.22f, 0.18f); // a small bright room
    return buf.toClip(name, -3.0, 0.004);
}

} // namespace

AudioClip praiseGreat() {
    Word w;
    w.phones = {silence(0.02),
                hiss(0.035, 300, 0, 1, 0.18f), // the voiced closure of "g"
                burst(0.02, 1900, 0.55f, 2.5f),
                vowel(0.08, 420, 1150, 1650, 0.8f),  // "r"
                vowel(0.19, 640, 2000, 2800),        // "ea"
                vowel(0.09, 430, 2380, 2980, 0.85f), // its glide up
                silence(0.055),
                burst(0.05, 4600, 0.75f, 1.4f), // "t"
                silence(0.04)};
    w.pitch = {{0, 230}, {0.14, 270}, {0.24, 310}, {0.42, 215}, {0.6, 190}};
    return say(w, "praise_great", 0xA11CE);
}

AudioClip praiseAmazing() {
    Word w;
    w.phones = {vowel(0.09, 660, 1350, 2700, 0.85f), // "a"
                nasal(0.075, 1150),                  // "m"
                vowel(0.18, 640, 2050, 2850),        // "a" of "maz"
                vowel(0.06, 440, 2350, 2950, 0.9f),  // its glide up
                hiss(0.09, 5200, 0.5f, 2.5f, 0.35f), // "z"
                vowel(0.09, 420, 2300, 2950, 0.95f), // "i"
                nasal(0.15, 2100),                   // "ng"
                silence(0.03)};
    w.pitch = {{0, 220}, {0.12, 250}, {0.22, 315}, {0.34, 290}, {0.5, 245}, {0.72, 190}};
    return say(w, "praise_amazing", 0xBEEF5);
}

AudioClip praisePerfect() {
    Word w;
    w.phones = {silence(0.03),
                burst(0.018, 1200, 0.55f, 1.0f), // "p"
                hiss(0.03, 1500, 0.3f, 0.8f),    // its breath
                vowel(0.16, 500, 1400, 1700),    // "er"
                hiss(0.1, 6000, 0.38f, 0.9f),    // "f"
                vowel(0.14, 700, 1900, 2800),    // "e"
                silence(0.05),
                burst(0.03, 2300, 0.6f, 2.0f), // "c"
                silence(0.04),
                burst(0.05, 4800, 0.65f, 1.4f), // "t"
                silence(0.03)};
    w.pitch = {{0, 240}, {0.1, 290}, {0.2, 315}, {0.38, 265}, {0.5, 215}, {0.7, 195}};
    return say(w, "praise_perfect", 0xC0FFE);
}

} // namespace sfx
