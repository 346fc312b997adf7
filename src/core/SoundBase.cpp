/*
 * Keeps a sound holder reachable through a static pointer: ensure creates it, awake publishes it
 * and onDestroy withdraws it.
 */
#include "core/SoundBase.h"

#include "platform/Engine.h"

SoundBase* SoundBase::Instance = nullptr;

void SoundBase::awake() {
    Instance = this;
    gameObject().engine().dontDestroyOnLoad(gameObject());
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
    // The engine is compared too, so a holder belonging to another engine is not returned.
    if (Instance && &Instance->gameObject().engine() == &engine) return *Instance;
    hx::GameObject& holder = engine.create("SoundBase");
    holder.addComponent<hx::AudioSource>();
    return holder.addComponent<SoundBase>();
}
