/*
 * Dresses the praise popup anew each time it is enabled: onEnable picks a picture and its word,
 * starts the particles and the voice, then starts the routine that disables the object again.
 * Meanwhile update sets the picture's alpha every frame, to 0 under an end banner and otherwise to
 * the remembered shownAlpha_.
 */
#include "ui/Perfect.h"

#include "core/ObjectNames.h"
#include "core/SoundBase.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/sound/AudioSource.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiText.h"
#include "platform/view/Camera.h"

bool Perfect::bannerUp(hx::Engine& e) {
    for (std::string_view name : {ObjectNames::LevelCleared, ObjectNames::OutOfMoves})
        if (hx::GameObject* banner = e.find(name); banner && banner->activeInHierarchy()) return true;
    return false;
}

void Perfect::update() {
    if (auto* image = gameObject().getComponent<hx::UiImage>())
        image->color.a = bannerUp(gameObject().engine()) ? 0.f : shownAlpha_;
}

void Perfect::onEnable() {
    auto* image = gameObject().getComponent<hx::UiImage>();
    // The alpha may still be 0 from a banner during the last showing. Then the remembered value
    // stays: a picture laid out at 0.8 comes back at 0.8, not invisible.
    if (image) shownAlpha_ = image->color.a > 0 ? image->color.a : shownAlpha_;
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
        // The clip is found by the picture chosen above, among the first three pairs at most; a
        // later picture appears without a voice.
        for (std::size_t j = 0; j < 3 && j < images.size() && j < textsound.size(); ++j)
            if (image->sprite == images[j]) {
                voice->playOneShot(textsound[j]);
                voice->play();
            }
    }
    update(); // shown under a banner already up: not drawn from the first frame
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
            // Only x and y follow the popup; the particles keep their own depth. Without a camera
            // or a screen rectangle they play where they last stood.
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
