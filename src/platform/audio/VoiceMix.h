#pragma once
#include <cstdint>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace hx {

// The sum of the playing voices, as the sound device hears it: each voice at its own volume, the
// whole mix through a fixed headroom and a limiter, so a crowd of effects over the music never
// reaches full scale (where it would clip with a crackle). Volume changes and stops glide over a few
// milliseconds: a sound switched off mid-wave would otherwise click.
//
// Not thread-safe by itself: the device's mixer guards it with a lock.
class VoiceMix {
public:
    static constexpr int kMostVoices = 64;
    static constexpr float kHeadroom = 0.6f; // of each voice, before the limiter
    static constexpr float kCeiling = 0.89f; // the limiter's ceiling (about -1 dBFS)
    static constexpr double kGlide = 0.008;  // seconds for a volume change or a stop
    static constexpr double kRelease = 0.25; // seconds for the limiter to let go again

    // Starts a clip (which must outlive its voice); `id` 0 for a one-shot. False when every voice is
    // busy or the clip is empty: the sound is dropped, as on a device.
    bool start(const AudioClip& clip, int id, float volume, bool loop);
    // A one-shot of an owner at ownerVolume × scale, which follows setOwnerVolume while it plays.
    bool startOwned(const AudioClip& clip, std::uint64_t owner, float ownerVolume, float scale);
    void setVolume(int id, float volume);
    void setOwnerVolume(std::uint64_t owner, float ownerVolume);
    void stop(int id);          // fades out, then ends
    bool playing(int id) const; // started, not stopped and not run out
    int voices() const { return static_cast<int>(voices_.size()); }

    // Mixes `frames` stereo frames into `out` (interleaved, overwritten).
    void render(std::int16_t* out, int frames);

private:
    struct Voice {
        const AudioClip* clip;
        int id;
        std::size_t frame = 0;
        bool loop;
        bool stopping = false;
        float target;
        float gain;
        std::uint64_t owner = 0;
        float scale = 1;
    };
    std::vector<Voice> voices_;
    float limiter_ = 1; // the limiter's gain now
};

} // namespace hx
