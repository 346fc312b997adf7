#pragma once
#include <memory>

#include "platform/EngineSystem.h"

namespace hx {

class Mixer;

// Owns the mixer the audio sources play through (a real device in the window, a recording null mixer
// headless) and advances it once a frame.
class AudioSystem : public EngineSystem {
public:
    AudioSystem();
    ~AudioSystem() override;
    void setMixer(std::unique_ptr<Mixer> mixer);
    Mixer& mixer();
    void lateFrame(float dt) override;

private:
    std::unique_ptr<Mixer> mixer_;
};

} // namespace hx
