#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Mixer.h"

namespace hx {

// The headless mixer: plays nothing, but keeps voice state as a device would (a non-looping voice
// ends after its clip's length of game time, counted through update) and records every play.
class NullMixer : public Mixer {
public:
    struct Played {
        std::string clip;
        float volume;
        bool loop;
    };
    // Length in seconds of a named clip, or nullopt when there is no such clip.
    using LengthOf = std::function<std::optional<double>(std::string_view)>;

    NullMixer(); // clip names and lengths from the ClipLibrary
    explicit NullMixer(LengthOf lengthOf);

    bool playOneShot(std::string_view clip, float volume) override;
    int startVoice(std::string_view clip, float volume, bool loop) override;
    void setVoiceVolume(int voice, float volume) override;
    void stopVoice(int voice) override;
    bool voicePlaying(int voice) const override;
    void setPaused(bool paused) override;
    void update(double dt) override;

    const std::vector<Played>& played() const { return played_; }
    void clearPlayed() { played_.clear(); }
    std::optional<float> voiceVolume(int voice) const; // nullopt once the voice has ended
    bool paused() const { return paused_; }
    int voicesPlaying() const { return static_cast<int>(voices_.size()); }
    std::vector<int> voicesOf(std::string_view clip) const; // the voices of that clip still playing

private:
    struct Voice {
        std::string clip;
        float volume;
        bool loop;
        double left; // seconds of clip still to play
    };

    LengthOf lengthOf_;
    std::function<bool(std::string_view)> knows_;
    std::map<int, Voice> voices_;
    std::vector<Played> played_;
    int nextVoice_ = 1;
    bool paused_ = false;
};

} // namespace hx
