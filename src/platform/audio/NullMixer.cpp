/*
 * Stands in for an audio device: it records what was played and tracks voices by id, without
 * producing sound. Time moves only through update, which counts down voices that don't loop and
 * removes them at their end. A voice is playing exactly while its entry is in voices_.
 */
#include "platform/audio/NullMixer.h"

#include <cmath>

#include "platform/audio/ClipLibrary.h"

namespace hx {

// Nothing is heard, so a clip is only made (synthesized) when its length matters: a voice that ends.
NullMixer::NullMixer()
    : NullMixer([](std::string_view name) -> std::optional<double> {
          const AudioClip* clip = ClipLibrary::instance().find(name);
          if (!clip) return std::nullopt;
          return clip->seconds();
      }) {
    // Replaces the check set by the other constructor, which would build the clip just to learn
    // whether the name exists.
    knows_ = [](std::string_view name) { return ClipLibrary::knows(name); };
}

// The lambda copies the member because the parameter has been moved from by then. This needs
// lengthOf_ to be declared before knows_, as members are initialized in declaration order.
NullMixer::NullMixer(LengthOf lengthOf)
    : lengthOf_(std::move(lengthOf)), knows_([f = lengthOf_](std::string_view name) { return f(name).has_value(); }) {}

bool NullMixer::playOneShot(std::string_view clip, float volume) {
    if (!knows_(clip)) return false;
    played_.push_back({std::string(clip), clampVolume(volume), false});
    return true;
}

int NullMixer::startVoice(std::string_view clip, float volume, bool loop) {
    // A looping voice never counts down, so 0 stands in for its length and only the name is
    // checked.
    const auto length = loop ? (knows_(clip) ? std::optional<double>(0) : std::nullopt) : lengthOf_(clip);
    if (!length) return -1;
    const int id = nextVoice_++;
    voices_[id] = Voice{std::string(clip), clampVolume(volume), loop, *length};
    played_.push_back({std::string(clip), clampVolume(volume), loop});
    return id;
}

void NullMixer::setVoiceVolume(int voice, float volume) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = clampVolume(volume);
}

void NullMixer::stopVoice(int voice) {
    voices_.erase(voice);
}

bool NullMixer::voicePlaying(int voice) const {
    return voices_.count(voice) > 0;
}

std::optional<float> NullMixer::voiceVolume(int voice) const {
    const auto it = voices_.find(voice);
    if (it == voices_.end()) return std::nullopt;
    return it->second.volume;
}

std::vector<int> NullMixer::voicesOf(std::string_view clip) const {
    std::vector<int> out;
    for (const auto& [id, voice] : voices_)
        if (voice.clip == clip) out.push_back(id);
    return out;
}

void NullMixer::setPaused(bool paused) {
    paused_ = paused;
}

void NullMixer::update(double dt) {
    // Written as !(dt > 0) so that NaN is refused too. An infinite step would end the non-looping
    // voices at once.
    if (paused_ || !(dt > 0) || !std::isfinite(dt)) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (!it->second.loop) it->second.left -= dt;
        // The tolerance absorbs rounding: ten steps of 0.1 taken from 1.0 leave about 1.4e-16,
        // which would otherwise keep the voice alive for another frame.
        if (!it->second.loop && it->second.left <= 1e-9)
            it = voices_.erase(it);
        else
            ++it;
    }
}

} // namespace hx
