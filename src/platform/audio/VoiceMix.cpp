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

void VoiceMix::render(std::int16_t* out, int frames) {
    for (int f = 0; f < frames; ++f) {
        float left = 0, right = 0;
        for (Voice& v : voices_) {
            if (v.frame >= v.clip->frames()) continue; // run out, waiting to be taken away
            if (v.gain != v.target)
                v.gain = v.gain < v.target ? std::min(v.target, v.gain + kGlideStep)
                                           : std::max(v.target, v.gain - kGlideStep);
            const std::size_t at = 2 * v.frame;
            left += v.gain * v.clip->samples[at];
            right += v.gain * v.clip->samples[at + 1];
            if (++v.frame >= v.clip->frames()) {
                if (v.loop) { // a stopping loop runs round until its fade is over
                    v.frame = 0;
                } else {
                    v.stopping = true; // run out: its last sample was the end
                    v.gain = v.target = 0;
                }
            }
        }
        left *= kHeadroom / 32768.f;
        right *= kHeadroom / 32768.f;
        // The limiter: the gain drops at once to keep the loudest side under the ceiling, then
        // recovers slowly, so the mix is turned down for a loud moment instead of being clipped.
        const float level = std::max(std::fabs(left), std::fabs(right));
        if (level * limiter_ > kCeiling) limiter_ = kCeiling / level;
        left *= limiter_;
        right *= limiter_;
        limiter_ = 1 - (1 - limiter_) * kReleaseFactor;
        out[2 * f] = static_cast<std::int16_t>(std::lround(std::clamp(left, -1.f, 1.f) * 32767.f));
        out[2 * f + 1] = static_cast<std::int16_t>(std::lround(std::clamp(right, -1.f, 1.f) * 32767.f));
        if (f % 64 == 63 || f == frames - 1)
            voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                         [](const Voice& v) { return v.stopping && v.gain <= 0; }),
                          voices_.end());
    }
}

} // namespace hx
