#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/audio/Mixer.h"
#include "platform/audio/VoiceMix.h"

namespace hx {

// Plays the ClipLibrary's clips on the sound device. The device asks for sound from its own thread;
// the voices are summed there by a VoiceMix (headroom, limiter, gliding volume changes) under a lock.
// Clips are made before they start, never in the device's thread: a helper thread makes all of them
// once the device is open (the loops first), so a scene's music or a first combo does not hold up a
// frame while it is synthesized.
class SdlMixer : public Mixer {
public:
    // Opens the audio device; nullptr (and the reason in *error) when it cannot be opened, in
    // which case the engine goes on with a NullMixer. Only one can be open at a time.
    static std::unique_ptr<SdlMixer> create(std::string* error);
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    bool playOneShot(std::string_view clip, float volume) override;
    bool playOwnedOneShot(std::uint64_t owner, std::string_view clip, float ownerVolume, float scale) override;
    void setOwnerVolume(std::uint64_t owner, float ownerVolume) override;
    int startVoice(std::string_view clip, float volume, bool loop) override;
    void setVoiceVolume(int voice, float volume) override;
    void stopVoice(int voice) override;
    bool voicePlaying(int voice) const override;
    void setPaused(bool paused) override;
    void update(double dt) override;

    std::string deviceInfo() const; // e.g. "44100 Hz, 2 channels, driver dummy"

private:
    SdlMixer() = default;
    static void fill(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t device_ = 0;
    std::string driver_;
    mutable std::mutex mutex_;
    VoiceMix mix_;
    int nextVoice_ = 1;
    bool paused_ = false;
    std::atomic<bool> closing_{false};
    std::thread warmUp_;
};

} // namespace hx
