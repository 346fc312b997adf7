#include "platform/sound/AudioSystem.h"

#include "platform/audio/NullMixer.h"

namespace hx {

AudioSystem::AudioSystem() : mixer_(std::make_unique<NullMixer>()) {}
AudioSystem::~AudioSystem() = default;

void AudioSystem::setMixer(std::unique_ptr<Mixer> mixer) {
    if (mixer) mixer_ = std::move(mixer);
}

Mixer& AudioSystem::mixer() {
    return *mixer_;
}

void AudioSystem::lateFrame(float dt) {
    mixer_->update(dt);
}

} // namespace hx
