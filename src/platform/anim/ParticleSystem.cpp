/*
 * Sends out, moves and draws the particles of one emitter. Attaching registers it with the
 * ParticleSystemRunner, which calls simulate each frame while the object is active; simulate
 * starts a due automatic play, emits, then ages and moves the particles. draw only reads that
 * state and derives size and colour from each particle's age. Positions are in world space or
 * relative to the object depending on worldSpace, and emit and draw must agree on which.
 */
#include "platform/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/anim/ParticleSystemRunner.h"
#include "platform/view/Camera.h"

namespace hx {

namespace {
Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
} // namespace

// A copy starts empty: particles and play state belong to the running emitter.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : ComponentOf(o), burstCount(o.burstCount), rate(o.rate), duration(o.duration), loop(o.loop),
      playOnAwake(o.playOnAwake), lifetimeMin(o.lifetimeMin), lifetimeMax(o.lifetimeMax), speedMin(o.speedMin),
      speedMax(o.speedMax), direction(o.direction), spread(o.spread), spawnRadius(o.spawnRadius), gravity(o.gravity),
      startSize(o.startSize), endSize(o.endSize), startColor(o.startColor), endColor(o.endColor), sprite(o.sprite),
      worldSpace(o.worldSpace), maxParticles(o.maxParticles), destroyWhenDone(o.destroyWhenDone) {}

Vec2 ParticleSystem::origin() const {
    return attached() ? gameObject().position().xy() : Vec2{};
}

// Restarts the timing but keeps particles that are still living, so they count toward maxParticles
// when the new burst goes out.
void ParticleSystem::play() {
    autoPlayDue_ = false;
    emitting_ = true;
    played_ = true;
    elapsed_ = 0;
    rateCarry_ = 0;
    // Reserving the full limit up front keeps emit from reallocating while the emitter runs.
    if (particles_.capacity() < std::size_t(std::max(maxParticles, 0)))
        particles_.reserve(std::size_t(std::max(maxParticles, 0)));
    emit(burstCount);
    // A looping emitter stays on even without a rate, because simulate repeats its burst on every
    // pass.
    if (rate <= 0 && !loop) emitting_ = false; // a single burst: nothing more to send out
}

void ParticleSystem::stop() {
    emitting_ = false;
}

void ParticleSystem::clear() {
    particles_.clear();
}

void ParticleSystem::emit(int count) {
    Random& rnd = Random::shared();
    // Local particles start around zero; draw adds the object's position later, which makes them
    // follow it.
    Vec2 base = worldSpace ? origin() : Vec2{};
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        Particle p;
        // The floor keeps life above zero, because draw divides age by it.
        p.life = std::max(rnd.range(lifetimeMin, lifetimeMax), 1e-3f);
        float speed = rnd.range(speedMin, speedMax);
        // With direction 90 and spread 60 the angles run from 60 to 120 degrees.
        float angle = direction + rnd.range(-spread * 0.5f, spread * 0.5f);
        p.velocity = rotateDeg({speed, 0}, angle);
        p.position = base;
        if (spawnRadius > 0) {
            // The square root spreads particles evenly over the disc's area. A draw of 0.25 gives
            // half the radius, which encloses a quarter of the area; without the root they would
            // crowd the centre.
            float r = spawnRadius * std::sqrt(rnd.value());
            p.position += rotateDeg({r, 0}, rnd.range(0.f, 360.f));
        }
        particles_.push_back(p);
    }
}

void ParticleSystem::simulate(float dt) {
    if (dt < 0) dt = 0;
    if (autoPlayDue_ && playOnAwake) play();
    if (emitting_) {
        elapsed_ += dt;
        float emitTime = dt;
        bool passEnded = duration > 0 && elapsed_ >= duration;
        // Counts only the part of the step that lies before the end. With duration 1, a step of
        // 0.1 that brings elapsed_ to 1.05 emits for 0.05 seconds.
        if (passEnded && !loop) emitTime = std::max(0.f, dt - (elapsed_ - duration));
        if (rate > 0) {
            // Carries the fraction of a particle to the next step. A rate of 6 with steps of 0.25
            // gives 1.5, so one goes out and 0.5 stays; the next step reaches 2 and sends two.
            // Particles refused at the limit are not carried over.
            rateCarry_ += rate * emitTime;
            int n = int(rateCarry_);
            rateCarry_ -= float(n);
            emit(n);
        }
        // A duration of zero or less emits for a single step, looping or not.
        if (passEnded || duration <= 0) {
            if (loop && duration > 0) {
                // Keeps the overshoot so that passes do not drift: 1.05 with duration 1 goes on
                // from 0.05. A step spanning several passes still sends one burst.
                elapsed_ = std::fmod(elapsed_, duration);
                emit(burstCount);
            } else {
                emitting_ = false;
            }
        }
    }
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.life) {
            // The last particle fills the gap, which avoids shifting the array but changes its
            // order. The index stays put so that the moved particle gets its own step.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    // played_ protects an emitter still waiting for its first play, which is not alive either. The
    // pending check avoids asking for the same destruction twice.
    if (destroyWhenDone && played_ && !isAlive() && attached() && !gameObject().destroyPending())
        gameObject().engine().destroy(gameObject());
}

void ParticleSystem::draw(RenderContext& ctx) const {
    if (particles_.empty() || !attached() || !gameObject().activeInHierarchy()) return;
    float ppu = ctx.camera.pixelsPerUnit();
    Vec2 offset = worldSpace ? Vec2{} : origin();
    TextureId tex = -1;
    if (!sprite.empty()) {
        // One texture serves all the particles, requested at the larger end of the size range.
        // Sizes 0.3 and 0.05 at 100 pixels per unit ask for 30 pixels.
        int px = std::max(1, int(std::lround(std::max(startSize, endSize) * ppu)));
        tex = ctx.backend.texture(sprite, px, px);
    }
    for (const Particle& p : particles_) {
        float t = clamp01(p.age / p.life);
        float size = (startSize + (endSize - startSize) * t) * ppu;
        Color c = mix(startColor, endColor, t);
        if (size <= 0 || c.a <= 0) continue;
        Vec2 s = ctx.camera.worldToScreen(Vec3(p.position + offset));
        if (tex < 0 && sprite.empty()) {
            ctx.backend.drawRect({s.x - size * 0.5f, s.y - size * 0.5f}, {size, size}, c);
            continue;
        }
        SpriteDraw d;
        d.texture = tex;
        d.center = {s.x, s.y};
        d.size = {size, size};
        d.tint = c;
        ctx.backend.drawSprite(d);
    }
}

void ParticleSystem::onAttach() {
    Renderable::onAttach();
    gameObject().engine().system<ParticleSystemRunner>().add(this);
    // Only notes that a play is due; the first simulate carries it out with the fields as they are
    // then.
    autoPlayDue_ = playOnAwake && gameObject().activeInHierarchy();
}

void ParticleSystem::onDetach() {
    // The runner holds a plain pointer, so the emitter must leave its list before it goes away.
    if (auto* r = gameObject().engine().findSystem<ParticleSystemRunner>()) r->remove(this);
    Renderable::onDetach();
}

// Hiding drops the living particles as well, so a shown emitter starts empty and plays again if
// playOnAwake is set.
void ParticleSystem::onActiveChanged(bool active) {
    if (!active) {
        stop();
        clear();
        autoPlayDue_ = false;
    } else {
        autoPlayDue_ = playOnAwake;
    }
}

void ParticleSystem::dumpFields(nlohmann::json& out) const {
    out["sprite"] = sprite;
    out["particles"] = particles_.size();
    out["emitting"] = emitting_;
}

} // namespace hx
