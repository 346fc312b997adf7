/*
 * Builds the game's particle effects and lists them for the preview. Two builders make templates
 * to be instantiated many times; the other three make one live object each, which waits hidden or
 * unplayed until the game needs it. The table at the end evens out that difference: each entry's
 * function returns an active object, either instantiated from a template cached in the engine or
 * freshly built and switched on. A number changed in a builder therefore shows both in the game
 * and in the preview.
 */
#include "scenes/ParticleEffects.h"

#include <string>

#include "core/Layers.h"
#include "platform/Engine.h"
#include "platform/anim/ParticleSystem.h"
#include "scenes/SceneKit.h"
#include "scenes/Templates.h"
#include "ui/ParticleSorting.h"

using namespace hexpop::kit;

namespace hexpop {

// One burst and no loop. The object removes itself when the burst is done, so whoever instantiates
// it need not destroy it; the preview clears that flag on its copy because it plays the burst
// repeatedly.
hx::GameObject& bubbleExplosionTemplate(hx::Engine& e) {
    hx::GameObject& t = e.createTemplate("BubbleExplosion");
    auto& p = t.addComponent<hx::ParticleSystem>();
    p.sprite = "particle_bubble";
    p.burstCount = 10;
    p.duration = 0.05f;
    p.lifetimeMin = 0.25f;
    p.lifetimeMax = 0.5f;
    p.speedMin = 1.5f;
    p.speedMax = 3.5f;
    p.startSize = 0.22f;
    p.endSize = 0.06f;
    p.destroyWhenDone = true;
    p.sortingLayer = Layers::FlyingDrawLayer;
    p.sortingOrder = 50;
    return t;
}

// The glow is a sprite on the same object as the emitter, so one instance brings both. Direction
// and spread confine the bubbles to a 40 degree spray instead of a ring.
hx::GameObject& potSplashTemplate(hx::Engine& e) {
    hx::GameObject& t = e.createTemplate("PotSplash");
    t.setLocalPosition({0, 0, -2});
    sprite(t, "pot_glow", {1.3f, 1.0f}, 399);
    auto& p = t.addComponent<hx::ParticleSystem>();
    p.sprite = "particle_bubble";
    p.burstCount = 8;
    p.duration = 0.05f;
    p.lifetimeMin = 0.3f;
    p.lifetimeMax = 0.6f;
    p.direction = 90;
    p.spread = 40;
    p.speedMin = 1.0f;
    p.speedMax = 2.5f;
    p.startSize = 0.18f;
    p.endSize = 0.05f;
    p.sortingOrder = 403;
    return t;
}

// Burns continuously: the burst is zero and the looping rate of 30 a second supplies the flames,
// which fade out because the end colour has zero alpha. It is returned inactive, so the caller has
// to activate it.
hx::GameObject& comboFireEffect(hx::Engine& e, hx::Vec3 position) {
    hx::GameObject& fire = object(e, "FireEffect", nullptr, position);
    auto& flames = fire.addComponent<hx::ParticleSystem>();
    flames.sprite = "particle_spark";
    flames.loop = true;
    flames.burstCount = 0;
    flames.rate = 30;
    flames.direction = 90;
    flames.spread = 50;
    flames.speedMin = 0.6f;
    flames.speedMax = 1.6f;
    flames.spawnRadius = 0.35f;
    flames.startColor = {1, 0.75f, 0.2f, 1};
    flames.endColor = {1, 0.2f, 0.05f, 0};
    flames.sortingOrder = 30;
    fire.setActive(false);
    return fire;
}

hx::GameObject& lianaEffect(hx::Engine& e, hx::Vec3 position) {
    hx::GameObject& liana = object(e, "ElectricLiana", nullptr, position);
    sprite(liana, "liana", {7.8f, 1.1f}, 306);
    // Sparks crackle at three points along the vine.
    for (float x : {-2.4f, 0.f, 2.4f}) {
        // Each point is a child with its own emitter, and the vine itself has only a sprite. Three
        // emitters at 7 a second give about 21 sparks a second in total.
        auto& crackle = object(e, "Crackle", &liana, {x, 0.05f, -0.1f}).addComponent<hx::ParticleSystem>();
        crackle.sprite = "particle_spark";
        crackle.loop = true;
        crackle.burstCount = 0;
        crackle.rate = 7;
        crackle.lifetimeMin = 0.15f;
        crackle.lifetimeMax = 0.35f;
        crackle.speedMin = 0.4f;
        crackle.speedMax = 1.2f;
        crackle.spawnRadius = 0.35f;
        crackle.startSize = 0.24f;
        crackle.endSize = 0.04f;
        crackle.startColor = {0.75f, 0.97f, 1, 1};
        crackle.endColor = {0.3f, 0.75f, 1, 0};
        crackle.sortingOrder = 307;
    }
    liana.setActive(false);
    return liana;
}

// Unlike the fire and the liana this object stays active; playOnAwake is off instead, so nothing
// appears until play() is called.
hx::GameObject& praiseSparksEffect(hx::Engine& e, hx::Vec3 position) {
    hx::GameObject& sparks = object(e, "PerfectParticles", nullptr, position);
    auto& p = sparks.addComponent<hx::ParticleSystem>();
    p.playOnAwake = false;
    p.sprite = "particle_spark";
    p.burstCount = 36;
    p.duration = 0.05f;
    p.lifetimeMin = 0.5f;
    p.lifetimeMax = 1.0f;
    p.speedMin = 2.0f;
    p.speedMax = 4.5f;
    p.gravity = {0, -3};
    p.startSize = 0.32f;
    p.endSize = 0.04f;
    p.startColor = {1, 0.95f, 0.5f, 1};
    p.endColor = {1, 0.45f, 0.75f, 0};
    sparks.addComponent<ParticleSorting>().sortingOrder = 600;
    return sparks;
}

namespace {

// A copy of the game's template, made once per engine and kept under "Preview/".
hx::GameObject& copyOf(hx::Engine& e, std::string_view name, hx::GameObject& (*make)(hx::Engine&)) {
    // The name is the cache key: "PotSplash" is stored as "Preview/PotSplash" on the first call
    // and found there later. Two entries sharing a name would share the first one's template.
    const std::string path = "Preview/" + std::string(name);
    hx::GameObject* tmpl = e.templateByPath(path);
    if (!tmpl) {
        tmpl = &make(e);
        e.registerTemplate(path, *tmpl);
    }
    hx::GameObject& o = e.instantiate(*tmpl, {0, 0, -2});
    o.setActive(true);
    return o;
}

// The fire and liana builders return hidden objects, so these have to be switched on before they
// can be looked at.
hx::GameObject& shown(hx::GameObject& o) {
    o.setLocalPosition({0, 0, -2});
    o.setActive(true);
    return o;
}

} // namespace

// Built once, on first use. The lambdas capture nothing, which lets them convert to plain function
// pointers, and the engine is passed in at each call. The order here is the preview's order,
// starting with entry 0.
const std::vector<ParticleEffect>& particleEffects() {
    static const std::vector<ParticleEffect> effects = {
        {"BubbleExplosion", "A ball bursts: a ring of bubbles",
         [](hx::Engine& e) -> hx::GameObject& { return copyOf(e, "BubbleExplosion", bubbleExplosionTemplate); }},
        {"PotSplash", "A falling ball lands in a pot",
         [](hx::Engine& e) -> hx::GameObject& { return copyOf(e, "PotSplash", potSplashTemplate); }},
        {"PerfectParticles", "Sparks with the praise for a big burst",
         [](hx::Engine& e) -> hx::GameObject& { return shown(praiseSparksEffect(e, {})); }},
        {"FireEffect", "The combo fire at the launcher",
         [](hx::Engine& e) -> hx::GameObject& { return shown(comboFireEffect(e, {})); }},
        {"ElectricLiana", "The bonus liana crackling",
         [](hx::Engine& e) -> hx::GameObject& { return shown(lianaEffect(e, {})); }},
        {"Fireball", "Fire boost: flames trail the ball",
         [](hx::Engine& e) -> hx::GameObject& { return copyOf(e, "Fireball", fireballEffectTemplate); }, "ball_fire"},
        {"Rainbow", "Colour boost: sparkles round the ball",
         [](hx::Engine& e) -> hx::GameObject& { return copyOf(e, "Rainbow", rainbowEffectTemplate); },
         "ball_colorbomb"},
    };
    return effects;
}

} // namespace hexpop
