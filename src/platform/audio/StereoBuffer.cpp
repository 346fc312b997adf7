/*
 * Gathers mono sounds in two float channels, treats the result in place and turns it into
 * interleaved 16-bit PCM. Sums may grow past 1 while mixing, because toClip scales everything by
 * the peak it finds, so earlier levels matter only relative to each other. Order counts: echo
 * repeats only what is already in the track, and saturate bends the whole sum against its current
 * peak. toClip leaves the track unchanged.
 */
#include "platform/audio/StereoBuffer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/audio/Synth.h"

namespace hx::synth {

// At least one frame, so the modulo in place() never divides by zero. right_ takes its size from
// left_, which must stay declared first.
StereoBuffer::StereoBuffer(double seconds, bool wrap)
    : left_(static_cast<std::size_t>(std::max(1, frameCount(seconds)))), right_(left_.size()), wrap_(wrap) {}

double StereoBuffer::seconds() const {
    return frames() / kRate;
}

int StereoBuffer::place(long long i) const {
    const long long n = frames();
    // The second modulo brings negative positions round: with 10 frames, -3 gives -3, then 7.
    if (wrap_) return static_cast<int>(((i % n) + n) % n);
    return i >= 0 && i < n ? static_cast<int>(i) : -1;
}

void StereoBuffer::add(const std::vector<float>& mono, double at, float gain, float pan) {
    addPanned(mono, at, gain, pan, pan);
}

void StereoBuffer::addPanned(const std::vector<float>& mono, double at, float gain, float panFrom, float panTo) {
    const long long start = std::llround(at * kRate);
    const std::size_t n = mono.size();
    float gainL = 0, gainR = 0;
    auto setPan = [&](float pan) {
        // Pan -1..1 becomes an angle of 0..90 degrees. The centre gives both sides about 0.707 of
        // the gain, and the squares of the two gains keep the same sum at any pan.
        const double angle = (std::clamp(pan, -1.f, 1.f) + 1) * kPi / 4;
        gainL = gain * static_cast<float>(std::cos(angle));
        gainR = gain * static_cast<float>(std::sin(angle));
    };
    setPan(panFrom);
    const bool moving = panFrom != panTo && n > 1;
    const long long frames = this->frames();
    long long j = wrap_ ? place(start) : start;
    for (std::size_t i = 0; i < n; ++i, ++j) {
        if (moving && i % 64 == 0) setPan(panFrom + (panTo - panFrom) * static_cast<float>(i) / (n - 1));
        if (j >= frames) {
            if (!wrap_) break;
            j = 0;
        }
        // A voice that starts before a non-wrapping track loses its opening samples but keeps its
        // timing.
        if (j < 0) continue;
        left_[static_cast<std::size_t>(j)] += mono[i] * gainL;
        right_[static_cast<std::size_t>(j)] += mono[i] * gainR;
    }
}

void StereoBuffer::mix(const StereoBuffer& other, float gain) {
    const std::size_t n = std::min(left_.size(), other.left_.size());
    for (std::size_t i = 0; i < n; ++i) {
        left_[i] += gain * other.left_[i];
        right_[i] += gain * other.right_[i];
    }
}

void StereoBuffer::echo(double delay, float feedback, float mix) {
    const int d = std::max(1, frameCount(delay));
    const int n = frames();
    // Each repeat reads these copies, since the loop writes into the channels it would otherwise
    // be reading.
    const std::vector<float> dryL = left_, dryR = right_;
    // In a wrapping track only the falling level ends the loop, so feedback must be below 1. A mix
    // of 0.18 with feedback 0.22 gives 0.18, 0.0396 and 0.0087, then 0.0019 stops it.
    float level = mix;
    // Each repeat is the dry signal shifted by k delays; stop once it can no longer be heard.
    for (int k = 1; level > 0.002f && (wrap_ || static_cast<long long>(k) * d < n); ++k, level *= feedback) {
        const bool swap = k % 2 == 1;
        const std::vector<float>& fromL = swap ? dryR : dryL;
        const std::vector<float>& fromR = swap ? dryL : dryR;
        const long long shift = static_cast<long long>(k) * d;
        long long j = wrap_ ? place(shift) : shift;
        for (int i = 0; i < n; ++i, ++j) {
            if (j >= n) {
                if (!wrap_) break;
                j = 0;
            }
            left_[static_cast<std::size_t>(j)] += level * fromL[static_cast<std::size_t>(i)];
            right_[static_cast<std::size_t>(j)] += level * fromR[static_cast<std::size_t>(i)];
        }
    }
}

void StereoBuffer::saturate(float drive) {
    float peak = 0;
    for (std::size_t i = 0; i < left_.size(); ++i)
        peak = std::max({peak, std::isfinite(left_[i]) ? std::fabs(left_[i]) : 0.f,
                         std::isfinite(right_[i]) ? std::fabs(right_[i]) : 0.f});
    if (peak <= 1e-9f || drive <= 0) return;
    // The old peak comes out at 1; with drive 2, a sample at half the peak comes out near 0.79.
    const float norm = 1.f / std::tanh(drive);
    for (std::size_t i = 0; i < left_.size(); ++i) {
        left_[i] = std::tanh(drive * left_[i] / peak) * norm;
        right_[i] = std::tanh(drive * right_[i] / peak) * norm;
    }
}

AudioClip StereoBuffer::toClip(std::string name, double peakDb, double fade) const {
    float peak = 0;
    for (std::size_t i = 0; i < left_.size(); ++i) {
        if (std::isfinite(left_[i])) peak = std::max(peak, std::fabs(left_[i]));
        if (std::isfinite(right_[i])) peak = std::max(peak, std::fabs(right_[i]));
    }
    const double target = 32767.0 * std::pow(10.0, peakDb / 20.0);
    // A silent track gets scale 0 instead of a division by almost nothing.
    const double scale = peak > 1e-9f ? target / peak : 0.0;
    const int n = frames();
    // Capped at half the track so the two fades cannot overlap.
    const int fadeFrames = std::min(n / 2, frameCount(fade));

    AudioClip clip;
    clip.name = std::move(name);
    clip.samples.resize(static_cast<std::size_t>(n) * 2);
    for (int i = 0; i < n; ++i) {
        double g = scale;
        const int edge = std::min(i, n - 1 - i);
        if (edge < fadeFrames) g *= 0.5 - 0.5 * std::cos(kPi * edge / fadeFrames);
        const float l = left_[static_cast<std::size_t>(i)], r = right_[static_cast<std::size_t>(i)];
        const double sl = std::isfinite(l) ? l * g : 0.0, sr = std::isfinite(r) ? r * g : 0.0;
        clip.samples[2 * static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(std::clamp(std::lround(sl), -32767L, 32767L));
        clip.samples[2 * static_cast<std::size_t>(i) + 1] =
            static_cast<std::int16_t>(std::clamp(std::lround(sr), -32767L, 32767L));
    }
    return clip;
}

} // namespace hx::synth
