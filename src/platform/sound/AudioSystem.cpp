#include "platform/sound/AudioSystem.h"

#include <algorithm>

#include "platform/audio/NullMixer.h"
#include "platform/sound/AudioSource.h"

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
    // A source started here may not ask again within the same pass; it is taken off the list first.
    std::vector<AudioSource*> due;
    due.swap(due_);
    for (AudioSource* source : due) source->startIfDue();
    mixer_->update(dt);
}

void AudioSystem::startLater(AudioSource& source) {
    if (std::find(due_.begin(), due_.end(), &source) == due_.end()) due_.push_back(&source);
}

void AudioSystem::forget(AudioSource& source) {
    due_.erase(std::remove(due_.begin(), due_.end(), &source), due_.end());
}

} // namespace hx
