#include "ui/Perfect.h"

#include "core/SoundBase.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/sound/AudioSource.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "platform/view/Camera.h"

void Perfect::onEnable() {
    auto* image = gameObject().getComponent<hx::UiImage>();
    if (image && !images.empty()) {
        const int k = hx::Random::shared().range(0, int(images.size()));
        image->sprite = images[std::size_t(k)];
        image->setNativeSize();
        if (hx::GameObject* w = word.get())
            if (auto* t = w->getComponent<hx::UiText>(); t && std::size_t(k) < words.size()) {
                t->text = words[std::size_t(k)];
                t->translate = true;
            }
    }
    sendParticles();
    if (auto* voice = gameObject().getComponent<hx::AudioSource>(); voice && image) {
        // The popup speaks on its own source, so it follows the effects switch like every other effect.
        if (SoundBase::Instance)
            if (auto* effects = SoundBase::Instance->source()) voice->setVolume(effects->volume());
        for (std::size_t j = 0; j < 3 && j < images.size() && j < textsound.size(); ++j)
            if (image->sprite == images[j]) {
                voice->playOneShot(textsound[j]);
                voice->play();
            }
    }
    startRoutine(hideLater());
}

// The particles live in the world: they start from the world point under the popup's centre.
void Perfect::sendParticles() {
    hx::GameObject* p = parti.get();
    auto* particles = p ? p->getComponent<hx::ParticleSystem>() : nullptr;
    if (!particles) return;
    hx::Engine& e = gameObject().engine();
    if (const hx::Camera* camera = hx::Camera::main())
        if (auto rect = e.system<hx::UiSystem>().screenRect(gameObject())) {
            const hx::Vec3 at = camera->screenToWorld(rect->center());
            p->setPosition({at.x, at.y, p->position().z});
        }
    p->setActive(true);
    particles->play();
}

hx::Routine Perfect::hideLater() {
    co_await hx::WaitSeconds{showSeconds};
    gameObject().setActive(false);
}
