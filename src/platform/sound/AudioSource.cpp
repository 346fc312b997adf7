/*
 * Drives one tracked mixer voice per source, plus one-shots that the mixer ties to the source's
 * component id. Becoming active only queues the source with the audio system, which calls
 * startIfDue() later in the frame. Going inactive or detaching stops the voice and cancels a
 * pending start. A voice_ of -1 means that no voice is held.
 */
#include "platform/sound/AudioSource.h"

#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/audio/Mixer.h"
#include "platform/sound/AudioSystem.h"

namespace hx {

namespace {
Mixer& mixerOf(const Component& c) {
    return c.gameObject().engine().system<AudioSystem>().mixer();
}
} // namespace

void AudioSource::setVolume(float v) {
    volume_ = v < 0 ? 0 : (v > 1 ? 1 : v);
    if (!attached()) return;
    Mixer& m = mixerOf(*this);
    if (voice_ >= 0) m.setVoiceVolume(voice_, volume_);
    m.setOwnerVolume(componentId(), volume_); // its one-shots still sounding follow too
}

void AudioSource::play() {
    if (!attached() || clip.empty()) return;
    Mixer& m = mixerOf(*this);
    // Stopping the old voice first keeps a restart from leaving a sound that voice_ no longer
    // refers to.
    if (voice_ >= 0) m.stopVoice(voice_);
    voice_ = m.startVoice(clip, volume_, loop);
    gameObject().engine().events().add("sound", {{"clip", clip}, {"volume", volume_}, {"source", gameObject().name()}});
}

void AudioSource::stop() {
    if (voice_ >= 0 && attached()) mixerOf(*this).stopVoice(voice_);
    // The handle is dropped even when detached, so a later call can't act on an old voice.
    voice_ = -1;
}

bool AudioSource::isPlaying() const {
    return voice_ >= 0 && attached() && mixerOf(*this).voicePlaying(voice_);
}

void AudioSource::playOneShot(std::string_view clipName, float volumeScale) {
    if (!attached()) return;
    float v = volume_ * volumeScale;
    // The mixer gets volume and scale separately, while the event logs their product: 0.5 and 0.8
    // give 0.4.
    mixerOf(*this).playOwnedOneShot(componentId(), clipName, volume_, volumeScale);
    gameObject().engine().events().add("sound", {{"clip", clipName}, {"volume", v}, {"source", gameObject().name()}});
}

// The start waits for the end of the frame: `playOnAwake`, the clip and the volume are usually set
// right after the source is added, and the stored volume is applied when the scene's behaviours wake.
void AudioSource::wake() {
    awakeDue_ = true;
    gameObject().engine().system<AudioSystem>().startLater(*this);
}

void AudioSource::startIfDue() {
    const bool due = awakeDue_;
    // Cleared before the checks, so a source that doesn't qualify now waits for its next wake().
    awakeDue_ = false;
    if (due && playOnAwake && attached() && gameObject().activeInHierarchy() && !isPlaying()) play();
}

void AudioSource::onAttach() {
    if (gameObject().activeInHierarchy()) wake();
}

void AudioSource::onDetach() {
    stop();
    awakeDue_ = false;
    // The system queues plain pointers, so a source that leaves has to be taken off that list.
    if (auto* audio = gameObject().engine().findSystem<AudioSystem>()) audio->forget(*this);
}

void AudioSource::onActiveChanged(bool active) {
    if (active) {
        wake();
    } else {
        stop();
        // The source may still be queued; with the flag down, startIfDue() does nothing.
        awakeDue_ = false;
    }
}

void AudioSource::dumpFields(nlohmann::json& out) const {
    out["clip"] = clip;
    out["volume"] = volume_;
    out["playing"] = isPlaying();
}

} // namespace hx
