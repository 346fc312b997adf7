#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/Math.h"
#include "platform/physics/RaycastHit2D.h"

namespace hx {

class Collider2D;
class Rigidbody2D;
struct PhysicsWorldImpl;

// The engine's one Box2D world. Colliders and bodies register themselves when their object enters the
// scene. Box2D objects are (re)built at sync points only: before each step and before each query. Contact
// begin events are gathered during the step and dispatched after it, with the stay events.
class PhysicsWorld2D : public EngineSystem {
public:
    PhysicsWorld2D();
    ~PhysicsWorld2D() override;

    void beforePhysicsStep(float dt) override;
    void physicsStep(float dt) override;
    void afterPhysicsStep() override;
    void onSceneUnloaded() override;

    void setGravity(Vec2 g);
    Vec2 gravity() const;
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    int overlapCircle(Vec2 center, float radius, std::uint32_t layerMask, std::vector<Collider2D*>& out);
    // overlapCircle at every centre, one radius and mask for all, with nothing changed in between: the
    // answer for centres[i] is found[starts[i]] up to found[starts[i + 1]], entry for entry what
    // overlapCircle gives there (and the lazily kept shapes are built in the same order).
    void overlapCircles(const std::vector<Vec2>& centres, float radius, std::uint32_t layerMask,
                        std::vector<Collider2D*>& found, std::vector<std::size_t>& starts);
    int linecast(Vec2 a, Vec2 b, std::uint32_t layerMask, std::vector<RaycastHit2D>& out);
    std::vector<RaycastHit2D>& scratchHits() { return scratchHits_; }
    std::vector<Collider2D*>& scratchColliders() { return scratchColliders_; }

    // Brings Box2D up to date with the scene (moved static colliders, new or changed shapes and bodies).
    void sync();

    // Counters for tests and tools: static colliders moved to follow their object, fixtures built.
    std::uint64_t staticMoves() const { return staticMoves_; }
    std::uint64_t fixturesBuilt() const { return fixturesBuilt_; }
    // Times a crowd of static colliders moving by one step was moved by shifting the world instead.
    std::uint64_t sharedShifts() const { return sharedShifts_; }

    // Called by the components.
    void add(Collider2D& c);
    void remove(Collider2D& c);
    void add(Rigidbody2D& rb);
    void remove(Rigidbody2D& rb);
    void removeBodyNow(Rigidbody2D& rb);
    void refresh(Rigidbody2D& rb);
    void noteDirty(); // a collider changed // applies changed settings to a built body

private:
    friend struct PhysicsWorldImpl;
    std::unique_ptr<PhysicsWorldImpl> impl_;
    std::vector<RaycastHit2D> scratchHits_;
    std::vector<Collider2D*> scratchColliders_;
    std::uint64_t staticMoves_ = 0;
    std::uint64_t fixturesBuilt_ = 0;
    std::uint64_t sharedShifts_ = 0;
};

} // namespace hx
