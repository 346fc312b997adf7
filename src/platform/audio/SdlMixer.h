#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Mixer.h"

struct Mix_Chunk;

namespace hx {

// Plays the ClipLibrary's clips on the sound device through SDL2_mixer. Every clip and every voice
// (the music too) plays on a mixer channel; channels are added when all are busy.
class SdlMixer : public Mixer {
public:
    // Opens the audio device; nullptr (and the reason in *error) when it cannot be opened, in
    // which case the engine goes on with a NullMixer. Only one can be open at a time.
    static std::unique_ptr<SdlMixer> create(std::string* error);
    ~SdlMixer() override;
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    bool playOneShot(std::string_view clip, float volume) override;
    int startVoice(std::string_view clip, float volume, bool loop) override;
    void setVoiceVolume(int voice, float volume) override;
    void stopVoice(int voice) override;
    bool voicePlaying(int voice) const override;
    void setPaused(bool paused) override;
    void update(double dt) override;

    std::string deviceInfo() const; // e.g. "44100 Hz, 2 channels, driver dummy"

private:
    struct Voice {
        int channel;
        Mix_Chunk* chunk;
    };

    SdlMixer(bool nativeFormat, std::string driver);
    Mix_Chunk* chunk(std::string_view clip);
    int play(Mix_Chunk* chunk, float volume, bool loop, int owner); // channel, or -1

    bool nativeFormat_; // the device takes our PCM as it is
    std::string driver_;
    std::map<std::string, Mix_Chunk*, std::less<>> chunks_;
    std::vector<std::vector<unsigned char>> converted_; // kept alive for chunks made from WAV images
    std::map<int, Voice> voices_;
    std::vector<int> channelOwner_; // the voice id on each channel, 0 for a one-shot
    int nextVoice_ = 1;
    bool paused_ = false;
};

} // namespace hx
