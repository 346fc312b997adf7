#pragma once
#include <memory>
#include <vector>

#include "platform/EngineSystem.h"

namespace hx {

class AudioSource;
class Mixer;

// Owns the mixer the audio sources play through (a real device in the window, a recording null mixer
// headless) and advances it once a frame. Sources that play on awake start here, at the end of the
// frame they became active in: by then the scene's code has set their clip, loop and volume (the
// stored music setting is applied when the scene's behaviours wake), so a muted loop never starts
// loud for a moment.
class AudioSystem : public EngineSystem {
public:
    AudioSystem();
    ~AudioSystem() override;
    void setMixer(std::unique_ptr<Mixer> mixer);
    Mixer& mixer();
    void lateFrame(float dt) override;

    void startLater(AudioSource& source); // asks the source whether it plays on awake, this frame
    void forget(AudioSource& source);     // the source is going away

private:
    std::unique_ptr<Mixer> mixer_;
    std::vector<AudioSource*> due_;
};

} // namespace hx
