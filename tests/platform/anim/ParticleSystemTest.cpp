/*
 * Drives particle systems through fixed frames of 0.125 s and checks how many particles live,
 * where they are and how they are drawn. A test sets the fields, starts the effect with play() or
 * leaves that to playOnAwake, steps the engine and then reads particles() or the backend's
 * sprites. play() emits its burst at once, using the fields as they are at that moment, so a test
 * that changes fields after an earlier play() calls clear() and play() again.
 */
#include <vector>

#include "AnimFixture.h"
#include "platform/Random.h"
#include "platform/anim/ParticleSystem.h"

namespace hx::testing {
namespace {

using AnimParticles = WorldDrawFixture;

// Fields are set before play(), since the burst is made inside that call. The returned reference
// belongs to the new object's component and must not be used once that object is destroyed.
ParticleSystem& makeBurst(Engine& engine, int count, float lifeMin, float lifeMax, Vec3 at = {}) {
    auto& o = engine.create("BubbleExplosion");
    o.setPosition(at);
    auto& p = o.addComponent<ParticleSystem>();
    p.burstCount = count;
    p.lifetimeMin = lifeMin;
    p.lifetimeMax = lifeMax;
    p.play();
    return p;
}

TEST_F(AnimParticles, ParticlesDieAfterTheirLifetime) {
    auto& p = makeBurst(engine, 20, 0.5f, 1.0f);
    p.playOnAwake = false;
    frames(3); // 0.375 s: younger than any lifetime
    EXPECT_EQ(p.particles().size(), 20u);
    EXPECT_TRUE(p.isAlive());
    frames(2); // 0.625 s: some may be gone
    EXPECT_LE(p.particles().size(), 20u);
    frames(4); // 1.125 s: all gone
    EXPECT_TRUE(p.particles().empty());
    EXPECT_FALSE(p.isAlive());
}

TEST_F(AnimParticles, ASeedGivesTheSameParticles) {
    auto run = [&](std::uint64_t seed) {
        // Seeding comes before makeBurst(), because the burst draws its random values as it is
        // emitted.
        Random::shared().seed(seed);
        auto& p = makeBurst(engine, 8, 1, 2);
        frames(4);
        std::vector<float> out;
        for (auto& q : p.particles()) {
            out.push_back(q.position.x);
            out.push_back(q.position.y);
            out.push_back(q.life);
        }
        // The values were copied out above, since the particles go with their object. Removing it
        // keeps an earlier run's effect out of the next one.
        engine.destroy(p.gameObject());
        frames(1);
        return out;
    };
    // The initializers run from left to right, so each run seeds the shared generator afresh and
    // finishes before the next starts.
    auto a = run(42), b = run(42), c = run(7);
    ASSERT_EQ(a.size(), 8u * 3);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(AnimParticles, SpeedDirectionAndGravityMoveParticles) {
    auto& o = engine.create("Fall");
    o.setPosition({1, 2, 0});
    auto& p = o.addComponent<ParticleSystem>();
    p.playOnAwake = false;
    p.burstCount = 5;
    p.speedMin = p.speedMax = 2;
    p.direction = 0;
    p.spread = 0;
    p.lifetimeMin = p.lifetimeMax = 5;
    p.gravity = {0, -10};
    // Drops whatever was emitted before the fields were set, so that only the five configured
    // particles are counted.
    p.clear();
    p.play();
    frames(4); // 0.5 s in steps of 0.125
    ASSERT_EQ(p.particles().size(), 5u);
    for (auto& q : p.particles()) {
        EXPECT_NEAR(q.position.x, 2, 1e-4f);  // 1 + 2 * 0.5
        EXPECT_NEAR(q.velocity.y, -5, 1e-4f); // gravity for 0.5 s
        // Velocity changes before position in each step: the y speeds are -1.25, -2.5, -3.75 and
        // -5, and their sum of -12.5 times 0.125 s is -1.5625. The exact curve would give -1.25,
        // so swapping the two updates breaks this.
        EXPECT_NEAR(q.position.y, 2 - 1.5625f, 1e-4f);
    }
}

TEST_F(AnimParticles, RateEmitsOverTheDurationOnly) {
    auto& o = engine.create("Trail");
    auto& p = o.addComponent<ParticleSystem>();
    p.playOnAwake = false;
    p.burstCount = 0;
    p.rate = 50;
    p.duration = 1;
    // The lifetime outlasts the test, so the count equals the number emitted.
    p.lifetimeMin = p.lifetimeMax = 10;
    p.play();
    frames(4);
    EXPECT_EQ(p.particles().size(), 25u);
    frames(12);
    // 2 s have passed, but emission stopped after 1 s: 50 * 1 = 50. The system stays alive while
    // those particles do.
    EXPECT_EQ(p.particles().size(), 50u);
    EXPECT_FALSE(p.isEmitting());
    EXPECT_TRUE(p.isAlive());
}

TEST_F(AnimParticles, TheArrayIsCappedAndLoopsBurstAgain) {
    auto& p = makeBurst(engine, 500, 10, 10);
    p.maxParticles = 100;
    // makeBurst() has already played without this cap, so its particles must go first.
    p.clear();
    p.play();
    EXPECT_EQ(p.particles().size(), 100u);

    auto& q = makeBurst(engine, 3, 10, 10);
    q.loop = true;
    q.duration = 0.25f;
    q.clear();
    q.play();
    frames(4); // two more passes
    // Bursts come at 0, 0.25 and 0.5 s, three particles each.
    EXPECT_EQ(q.particles().size(), 9u);
}

TEST_F(AnimParticles, AnEffectCanRemoveItselfWhenDone) {
    auto& p = makeBurst(engine, 4, 0.2f, 0.3f);
    p.destroyWhenDone = true;
    // Taken while the object exists: once the effect removes itself, p dangles and only the ref
    // can be asked.
    ObjectRef ref = p.object();
    frames(1);
    EXPECT_TRUE(ref.alive());
    frames(3);
    EXPECT_FALSE(ref.alive());
}

TEST_F(AnimParticles, HidingClearsAndShowingPlaysAgain) {
    auto& p = makeBurst(engine, 6, 5, 5);
    frames(1);
    p.gameObject().setActive(false);
    EXPECT_TRUE(p.particles().empty());
    p.gameObject().setActive(true); // playOnAwake: on the next step
    EXPECT_TRUE(p.particles().empty());
    frames(1);
    EXPECT_EQ(p.particles().size(), 6u);
}

TEST_F(AnimParticles, PlayOnAwakeUsesTheFieldsSetAfterAdding) {
    auto& o = engine.create("Rainbow");
    auto& p = o.addComponent<ParticleSystem>();
    p.burstCount = 5;
    EXPECT_FALSE(p.isAlive());
    frames(1);
    // The burst waits for the first step, so it sees the count of 5 set after addComponent().
    EXPECT_EQ(p.particles().size(), 5u);
    auto& off = engine.create("Idle").addComponent<ParticleSystem>();
    off.playOnAwake = false;
    frames(1);
    EXPECT_FALSE(off.isAlive());
}

TEST_F(AnimParticles, DrawsEachParticleFadingAtItsScreenPlace) {
    auto& o = engine.create("Spark");
    o.setPosition({1, 1, 0});
    auto& p = o.addComponent<ParticleSystem>();
    p.playOnAwake = false;
    p.burstCount = 3;
    p.speedMin = p.speedMax = 0;
    p.lifetimeMin = p.lifetimeMax = 1;
    p.startSize = 0.5f;
    p.endSize = 0.25f;
    p.startColor = {1, 0, 0, 1};
    p.endColor = {1, 0, 0, 0};
    p.sprite = "spark";
    p.clear();
    p.play();
    frames(4); // half their life
    ASSERT_EQ(backend.sprites.size(), 3u);
    for (auto& d : backend.sprites) {
        EXPECT_NEAR(d.center.x, 270 + 96, 1e-3f);
        EXPECT_NEAR(d.center.y, 480 - 96, 1e-3f);
        // Half way through life the size is the mean of 0.5 and 0.25, or 0.375 units, which is 36
        // pixels.
        EXPECT_NEAR(d.size.x, 0.375f * 96, 1e-3f);
        EXPECT_NEAR(d.tint.a, 0.5f, 1e-4f);
        EXPECT_EQ(backend.artOf(d.texture), "spark");
    }
}

} // namespace
} // namespace hx::testing
