#pragma once
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/audio/AudioClip.h"

// Measurements on rendered clips, shared by the audio tests.
namespace hx::probe {

inline int peak(const AudioClip& clip) {
    int p = 0;
    for (auto s : clip.samples) p = std::max(p, std::abs(static_cast<int>(s)));
    return p;
}

// Largest absolute sample among the first (or last) `frames` frames of both channels.
inline int edgePeak(const AudioClip& clip, std::size_t frames, bool atEnd) {
    const std::size_t n = std::min(frames * 2, clip.samples.size());
    int p = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t at = atEnd ? clip.samples.size() - 1 - i : i;
        p = std::max(p, std::abs(static_cast<int>(clip.samples[at])));
    }
    return p;
}

inline double rms(const AudioClip& clip) {
    double sum = 0;
    for (auto s : clip.samples) sum += static_cast<double>(s) * s;
    return clip.samples.empty() ? 0 : std::sqrt(sum / clip.samples.size());
}

// Average of one channel (0 left, 1 right): the DC offset.
inline double mean(const AudioClip& clip, int channel) {
    double sum = 0;
    for (std::size_t f = 0; f < clip.frames(); ++f) sum += clip.samples[2 * f + channel];
    return clip.frames() ? sum / clip.frames() : 0;
}

// Dominant frequency of the left channel between two times, from the number of sign changes.
inline double zeroCrossingHz(const AudioClip& clip, double from, double to) {
    const auto first = static_cast<std::size_t>(from * AudioClip::kRate);
    const auto last = std::min(clip.frames(), static_cast<std::size_t>(to * AudioClip::kRate));
    int crossings = 0;
    int previous = 0;
    for (std::size_t f = first; f < last; ++f) {
        const int s = clip.samples[2 * f];
        if (s == 0) continue;
        const int sign = s > 0 ? 1 : -1;
        if (previous != 0 && sign != previous) ++crossings;
        previous = sign;
    }
    const double seconds = static_cast<double>(last - first) / AudioClip::kRate;
    return seconds > 0 ? crossings / (2 * seconds) : 0;
}

} // namespace hx::probe
