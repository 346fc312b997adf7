#pragma once
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/render/Color.h"
#include "platform/view/Renderable.h"

namespace hx {

// A simple emitter of sprite particles in world units. play() sends out `burstCount` particles at
// once and then `rate` per second for `duration` seconds (again and again when looping). Each
// particle lives a random time in [lifetimeMin, lifetimeMax], leaves at a random speed in
// [speedMin, speedMax] in a random direction within `spread` degrees around `direction` (0 = right,
// counter-clockwise), falls with `gravity`, and blends size and colour from start to end over its
// life. Random draws come from Random::shared(), so a seeded run repeats exactly.
// Particles are kept in one flat array that does not grow after warm-up (at most maxParticles).
// With playOnAwake the emitter plays on its first step after its object enters the scene or is shown,
// so fields set right after adding the component still count.
class ParticleSystem : public ComponentOf<ParticleSystem, Renderable> {
public:
    struct Particle {
        Vec2 position, velocity;
        float age = 0, life = 1;
    };

    int burstCount = 12;
    float rate = 0;
    float duration = 1;
    bool loop = false;
    bool playOnAwake = true;
    float lifetimeMin = 0.4f, lifetimeMax = 0.8f;
    float speedMin = 1, speedMax = 3;
    float direction = 90;
    float spread = 360;
    float spawnRadius = 0;
    Vec2 gravity{0, 0};
    float startSize = 0.3f, endSize = 0.05f;
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    std::string sprite;
    bool worldSpace = true; // particles stay where they were sent out; else they follow the object
    int maxParticles = 400;
    bool destroyWhenDone = false; // destroy the object once it has played and nothing is left

    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& o);

    void play();
    void stop();  // no new particles; the living ones finish
    void clear(); // removes every particle at once
    bool isEmitting() const { return emitting_; }
    bool isAlive() const { return emitting_ || !particles_.empty(); }
    const std::vector<Particle>& particles() const { return particles_; }

    void simulate(float dt); // the runner calls this every frame
    void draw(RenderContext& ctx) const override;

    void onAttach() override;
    void onDetach() override;
    void onActiveChanged(bool active) override;
    void dumpFields(nlohmann::json& out) const override;

private:
    void emit(int count);
    Vec2 origin() const;

    std::vector<Particle> particles_;
    bool emitting_ = false;
    bool played_ = false;
    bool autoPlayDue_ = false; // playOnAwake: plays on the first step after the object appears
    float elapsed_ = 0;
    float rateCarry_ = 0;
};

} // namespace hx
