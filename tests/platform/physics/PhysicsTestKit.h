/*
 * Gives physics tests an engine of their own per test, short builders for objects with colliders,
 * bodies and recorders, and a shared text log to check. Builders put objects into the fixture's
 * engine, and a recorder attached to one writes its callbacks into the fixture's log, where
 * count() looks them up. Nothing is simulated while building: steps() runs the frames, so a test
 * sets up its scene, steps, then reads the log.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace hx::test {

// Writes every contact callback it gets as "receiver.kind:other" and can run extra code in them.
struct ContactRecorder : ComponentOf<ContactRecorder, Behaviour> {
    // Not owned. While it is null, note() still records the step, and hooks and counters still
    // work.
    std::vector<std::string>* log = nullptr;
    std::function<void(ContactRecorder&, Collider2D&)> onEnter; // triggers and solids
    std::vector<Collision2D> enters;
    int stays = 0;
    std::uint64_t lastEventStep = 0;

    // For example, "ball.enter:wall" means that ball was told it had touched wall; the wall's own
    // callback would make a separate entry.
    void note(const std::string& kind, const GameObject& other) {
        lastEventStep = gameObject().engine().physicsStepCount();
        if (log) log->push_back(gameObject().name() + "." + kind + ":" + other.name());
    }
    void onTriggerEnter(Collider2D& other) override {
        note("trigger", other.gameObject());
        // Runs after note(), so entries caused by the hook come later in the log than the contact
        // itself.
        if (onEnter) onEnter(*this, other);
    }
    void onCollisionEnter(const Collision2D& c) override {
        // Stored before the hook runs, so the hook finds the current contact in enters.back().
        // Triggers add nothing here.
        enters.push_back(c);
        note("enter", *c.gameObject);
        if (onEnter) onEnter(*this, *c.collider);
    }
    void onCollisionStay(const Collision2D& c) override {
        ++stays;
        note("stay", *c.gameObject);
    }
};

struct PhysicsTest : ::testing::Test {
    Engine engine;
    std::vector<std::string> log;

    PhysicsWorld2D& world() { return engine.system<PhysicsWorld2D>(); }
    // Frames of exactly one physics step each.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine.frame(Engine::kFixedDeltaTime);
    }

    GameObject& circle(const std::string& name, Vec2 at, float radius, bool trigger = false, int layer = 0,
                       GameObject* parent = nullptr) {
        GameObject& o = engine.create(name, parent);
        o.setLayer(layer);
        // Local position: with a parent given, the point is relative to that parent.
        o.setLocalPosition(at);
        auto& c = o.addComponent<CircleCollider2D>();
        c.setRadius(radius);
        c.setTrigger(trigger);
        return o;
    }
    GameObject& box(const std::string& name, Vec2 at, Vec2 size, bool trigger = false, int layer = 0,
                    GameObject* parent = nullptr) {
        GameObject& o = engine.create(name, parent);
        o.setLayer(layer);
        o.setLocalPosition(at);
        auto& c = o.addComponent<BoxCollider2D>();
        c.setSize(size);
        c.setTrigger(trigger);
        return o;
    }
    // Gravity is off by default, so a body keeps to the velocity it was given unless the test asks
    // for a gravity scale.
    Rigidbody2D& body(GameObject& o, Vec2 velocity = {}, float gravityScale = 0) {
        auto& rb = o.addComponent<Rigidbody2D>();
        rb.gravityScale = gravityScale;
        rb.setVelocity(velocity);
        return rb;
    }
    ContactRecorder& recorder(GameObject& o) {
        auto& r = o.addComponent<ContactRecorder>();
        r.log = &log;
        return r;
    }
    // Matches whole entries, so "a.stay:b" does not count "b.stay:a".
    int count(const std::string& entry) const { return int(std::count(log.begin(), log.end(), entry)); }

    // Keeps the order and any duplicates of the input, so a test can check both.
    static std::vector<std::string> names(const std::vector<Collider2D*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->gameObject().name());
        return out;
    }
};

} // namespace hx::test
