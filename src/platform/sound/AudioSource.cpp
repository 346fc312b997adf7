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
    if (voice_ >= 0 && attached()) mixerOf(*this).setVoiceVolume(voice_, volume_);
}

void AudioSource::play() {
    if (!attached() || clip.empty()) return;
    Mixer& m = mixerOf(*this);
    if (voice_ >= 0) m.stopVoice(voice_);
    voice_ = m.startVoice(clip, volume_, loop);
    gameObject().engine().events().add("sound", {{"clip", clip}, {"volume", volume_}, {"source", gameObject().name()}});
}

void AudioSource::stop() {
    if (voice_ >= 0 && attached()) mixerOf(*this).stopVoice(voice_);
    voice_ = -1;
}

bool AudioSource::isPlaying() const {
    return voice_ >= 0 && attached() && mixerOf(*this).voicePlaying(voice_);
}

void AudioSource::playOneShot(std::string_view clipName, float volumeScale) {
    if (!attached()) return;
    float v = volume_ * volumeScale;
    mixerOf(*this).playOneShot(clipName, v);
    gameObject().engine().events().add("sound", {{"clip", clipName}, {"volume", v}, {"source", gameObject().name()}});
}

void AudioSource::onAttach() {
    if (playOnAwake && gameObject().activeInHierarchy()) play();
}

void AudioSource::onDetach() {
    stop();
}

void AudioSource::onActiveChanged(bool active) {
    if (!active)
        stop();
    else if (playOnAwake)
        play();
}

void AudioSource::dumpFields(nlohmann::json& out) const {
    out["clip"] = clip;
    out["volume"] = volume_;
    out["playing"] = isPlaying();
}

} // namespace hx
