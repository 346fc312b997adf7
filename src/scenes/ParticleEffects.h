#pragma once
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace hx {
class Engine;
class GameObject;
} // namespace hx

namespace hexpop {

// The particle effects of the game, made in one place so that the level scene and the particle
// preview show the same ones.

// "Particles/BubbleExplosion": the pop of a bursting ball, a ring of bubbles that removes itself.
hx::GameObject& bubbleExplosionTemplate(hx::Engine& e);
// "PotSplash": a ball landing in a pot, the pot's glow and a spray of bubbles from its mouth.
hx::GameObject& potSplashTemplate(hx::Engine& e);
// "FireEffect": the combo fire around the launcher, hidden until a combo lights it.
hx::GameObject& comboFireEffect(hx::Engine& e, hx::Vec3 position);
// "ElectricLiana": the bonus liana, a glowing vine crackling with sparks at three points, hidden.
hx::GameObject& lianaEffect(hx::Engine& e, hx::Vec3 position);
// "PerfectParticles": the burst of sparks with the praise after a big burst (played by the praise).
hx::GameObject& praiseSparksEffect(hx::Engine& e, hx::Vec3 position);

// One entry of the preview: the name the game gives the effect's object or template, what it is,
// and how to make a copy to look at (a live object at the origin, shown).
struct ParticleEffect {
    std::string_view name;
    std::string_view what;
    hx::GameObject& (*make)(hx::Engine& e);
    std::string_view ball = {}; // a trail: shown on a ball of this art that flies a circle
};
const std::vector<ParticleEffect>& particleEffects();

} // namespace hexpop
