#pragma once
#include <string>
#include <string_view>

#include "platform/Component.h"

namespace hx {

// Plays clips by name (see the clip library) through the engine's mixer. Every play is logged as a
// "sound" event with the clip name and the volume it played at, so headless runs can tell what was heard.
class AudioSource : public ComponentOf<AudioSource> {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& o)
        : ComponentOf(o), clip(o.clip), loop(o.loop), playOnAwake(o.playOnAwake), volume_(o.volume_) {}

    std::string clip; // the clip play() uses
    bool loop = false;
    bool playOnAwake = false; // starts at the end of the frame its object becomes active in

    float volume() const { return volume_; }
    void setVolume(float v); // also changes a voice that is playing
    void play();
    void stop();
    bool isPlaying() const;
    void playOneShot(std::string_view clipName, float volumeScale = 1);

    void onAttach() override;
    void onDetach() override;
    void onActiveChanged(bool active) override;
    void dumpFields(nlohmann::json& out) const override;

    void startIfDue(); // the audio system's call: plays on awake if still wanted and not yet playing

private:
    float volume_ = 1;
    int voice_ = -1;
    bool awakeDue_ = false;

    void wake(); // the object became active: a play on awake is due
};

} // namespace hx
