#include "platform/audio/VoiceMix.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/Mixer.h"

namespace hx {

namespace {

constexpr float kGlideStep = static_cast<float>(1.0 / (VoiceMix::kGlide * AudioClip::kRate));
const float kReleaseFactor = static_cast<float>(std::exp(-1.0 / (VoiceMix::kRelease * AudioClip::kRate)));

} // namespace

bool VoiceMix::start(const AudioClip& clip, int id, float volume, bool loop) {
    if (clip.frames() == 0 || voices() >= kMostVoices) return false;
    // A new sound starts at its volume straight away: the clips fade in by themselves.
    const float v = clampVolume(volume);
    voices_.push_back(Voice{&clip, id, 0, loop, false, v, v});
    return true;
}

bool VoiceMix::startOwned(const AudioClip& clip, std::uint64_t owner, float ownerVolume, float scale) {
    const float s = clampVolume(scale);
    if (!start(clip, 0, clampVolume(ownerVolume) * s, false)) return false;
    voices_.back().owner = owner;
    voices_.back().scale = s;
    return true;
}

void VoiceMix::setOwnerVolume(std::uint64_t owner, float ownerVolume) {
    for (Voice& v : voices_)
        if (v.owner == owner && owner != 0 && !v.stopping) v.target = clampVolume(ownerVolume) * v.scale;
}

void VoiceMix::setVolume(int id, float volume) {
    for (Voice& v : voices_)
        if (v.id == id && id != 0 && !v.stopping) v.target = clampVolume(volume);
}

void VoiceMix::stop(int id) {
    for (Voice& v : voices_)
        if (v.id == id && id != 0) {
            v.stopping = true;
            v.target = 0;
        }
}

bool VoiceMix::playing(int id) const {
    if (id == 0) return false;
    for (const Voice& v : voices_)
        if (v.id == id && !v.stopping) return true;
    return false;
}

// lround for the mix's samples (|x| < 2^31): halves away from zero, without a call into the maths
// library for every sample, nor a branch the processor would mispredict half the time. The fraction
// x - trunc(x) of a float is exact.
inline int roundSample(float x) {
    const int whole = static_cast<int>(x);
    const float frac = x - static_cast<float>(whole);
    return whole + int(frac >= 0.5f) - int(frac <= -0.5f); // no branch: the fractions fall at random
}

// The voices are summed a block at a time, each voice over the whole block in turn: every sample is
// still the sum of the same voices in the same order, and the voices that have ended are taken away
// after each block of 64 frames, as before.
void VoiceMix::render(std::int16_t* out, int frames) {
    constexpr int kBlock = 64;
    float left[kBlock], right[kBlock];
    for (int from = 0; from < frames; from += kBlock) {
        const int n = std::min(kBlock, frames - from);
        std::fill_n(left, n, 0.f);
        std::fill_n(right, n, 0.f);
        for (Voice& v : voices_) {
            const std::size_t length = v.clip->frames();
            const std::int16_t* samples = v.clip->samples.data();
            std::size_t frame = v.frame; // kept in registers over the block
            float gain = v.gain, target = v.target;
            if (gain == target && frame < length && length - frame >= std::size_t(n)) {
                // Most of the time: no glide and no end inside the block, a plain sum.
                const std::int16_t* s = samples + 2 * frame;
                for (int f = 0; f < n; ++f) {
                    left[f] += gain * s[2 * f];
                    right[f] += gain * s[2 * f + 1];
                }
                frame += std::size_t(n);
                if (frame >= length) {
                    if (v.loop) {
                        frame = 0;
                    } else {
                        v.stopping = true;
                        gain = target = 0;
                    }
                }
                v.frame = frame;
                v.gain = gain;
                v.target = target;
                continue;
            }
            for (int f = 0; f < n; ++f) {
                if (frame >= length) break; // run out, waiting to be taken away
                if (gain != target)
                    gain = gain < target ? std::min(target, gain + kGlideStep) : std::max(target, gain - kGlideStep);
                const std::size_t at = 2 * frame;
                left[f] += gain * samples[at];
                right[f] += gain * samples[at + 1];
                if (++frame >= length) {
                    if (v.loop) { // a stopping loop runs round until its fade is over
                        frame = 0;
                    } else {
                        v.stopping = true; // run out: its last sample was the end
                        gain = target = 0;
                    }
                }
            }
            v.frame = frame;
            v.gain = gain;
            v.target = target;
        }
        std::int16_t* o = out + 2 * from;
        float limiter = limiter_;
        for (int f = 0; f < n; ++f) {
            float l = left[f] * (kHeadroom / 32768.f);
            float r = right[f] * (kHeadroom / 32768.f);
            // The limiter: the gain drops at once to keep the loudest side under the ceiling, then
            // recovers slowly, so the mix is turned down for a loud moment instead of being clipped.
            const float level = std::max(std::fabs(l), std::fabs(r));
            if (level * limiter > kCeiling) limiter = kCeiling / level;
            l *= limiter;
            r *= limiter;
            limiter = 1 - (1 - limiter) * kReleaseFactor;
            o[2 * f] = static_cast<std::int16_t>(roundSample(std::clamp(l, -1.f, 1.f) * 32767.f));
            o[2 * f + 1] = static_cast<std::int16_t>(roundSample(std::clamp(r, -1.f, 1.f) * 32767.f));
        }
        limiter_ = limiter;
        voices_.erase(
            std::remove_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.stopping && v.gain <= 0; }),
            voices_.end());
    }
}

} // namespace hx
