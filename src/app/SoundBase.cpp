#include "app/SoundBase.h"

#include "platform/Engine.h"
#include "progress/GameSeams.h"

SoundBase* SoundBase::Instance = nullptr;

namespace {
hx::AudioSource* holderSource() {
    return SoundBase::Instance ? SoundBase::Instance->source() : nullptr;
}
} // namespace

void SoundBase::awake() {
    Instance = this;
    gameObject().engine().dontDestroyOnLoad(gameObject());
    // The player's stored state reaches the effects source through its hook.
    GameSeams::effectsSource = holderSource;
}

void SoundBase::onDestroy() {
    // Only when the engine itself goes (the holder survives scene loads): nothing may follow it then.
    if (Instance == this) Instance = nullptr;
}

hx::AudioSource* SoundBase::source() const {
    return gameObject().getComponent<hx::AudioSource>();
}

void SoundBase::PlayOneShot(std::string_view clip, float volumeScale) {
    if (auto* s = source()) s->playOneShot(clip, volumeScale);
}

SoundBase& SoundBase::ensure(hx::Engine& engine) {
    if (Instance && &Instance->gameObject().engine() == &engine) return *Instance;
    hx::GameObject& holder = engine.create("SoundBase");
    holder.addComponent<hx::AudioSource>();
    return holder.addComponent<SoundBase>();
}
