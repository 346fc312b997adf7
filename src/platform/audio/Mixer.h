#pragma once
#include <cstdint>
#include <string_view>

namespace hx {

// What the engine's audio sources play through. Clips are named (see ClipLibrary); volumes run
// from 0 to 1 (values outside are clamped). A voice is one started clip that can be changed,
// stopped and asked about later; music is a looping voice.
class Mixer {
public:
    virtual ~Mixer() = default;
    virtual bool playOneShot(std::string_view clip, float volume) = 0; // false for an unknown clip
    // A one-shot of an owner (an audio source) at ownerVolume × scale; a later setOwnerVolume changes
    // it while it plays, so a switch silences the effects already sounding, not only the next ones.
    virtual bool playOwnedOneShot(std::uint64_t /*owner*/, std::string_view clip, float ownerVolume, float scale) {
        return playOneShot(clip, ownerVolume * scale);
    }
    virtual void setOwnerVolume(std::uint64_t /*owner*/, float /*ownerVolume*/) {}
    virtual int startVoice(std::string_view clip, float volume, bool loop) = 0; // -1 for an unknown clip
    virtual void setVoiceVolume(int voice, float volume) = 0;
    virtual void stopVoice(int voice) = 0;
    virtual bool voicePlaying(int voice) const = 0;
    virtual void setPaused(bool paused) = 0; // the app is paused: everything holds where it is
    virtual void update(double dt) = 0;      // once a frame, with the frame time
};

float clampVolume(float volume); // 0..1; NaN gives 0

} // namespace hx
