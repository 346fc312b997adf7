#pragma once
// Internal to the physics code: the only header here that includes Box2D. Include it from .cpp files only.
#include <array>
#include <cstdint>
#include <vector>

#include <box2d/box2d.h>

#include "platform/Math.h"
#include "platform/physics/ContactDispatcher.h"

namespace hx {

class Collider2D;
class GameObject;
class PhysicsWorld2D;
class Rigidbody2D;

inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 toVec(const b2Vec2& v) {
    return {v.x, v.y};
}
inline Collider2D* colliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// Our contact filter replaces Box2D's category bits, so a fixture's filter data holds just its layer:
// queries can turn a shape away without reaching into its collider.
inline b2Filter layerFilter(int layer) {
    b2Filter f;
    f.groupIndex = static_cast<int16>(layer);
    return f;
}
inline int layerOf(const b2Fixture* f) {
    return f->GetFilterData().groupIndex;
}

// The Box2D side of PhysicsWorld2D: the b2World, the registered components and the sync that keeps
// Box2D in step with the scene.
struct PhysicsWorldImpl : b2ContactFilter {
    struct Entry {
        std::uint64_t id;
        Collider2D* collider;  // null once removed
        GameObject* object;    // the collider's, kept here so the scan for moved objects stays cheap
        std::uint32_t version; // the object's transformVersion at the collider's last sync
    };

    explicit PhysicsWorldImpl(PhysicsWorld2D& owner);
    ~PhysicsWorldImpl() override;

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    void sync();
    void syncBody(Rigidbody2D& rb);
    void syncCollider(Collider2D& c);
    void rebuildCollider(Collider2D& c);
    void createBody(Rigidbody2D& rb);
    void buildFixture(Collider2D& c, b2Body* target);
    void buildStatic(Collider2D& c);
    void destroyBody(Rigidbody2D& rb);
    void applySettings(Rigidbody2D& rb);
    void applyMass(Rigidbody2D& rb);
    void destroyFixture(Collider2D& c);
    void destroyOwnBody(Collider2D& c);
    void moveStatic(Collider2D& c);
    bool plainStaticMove(const Collider2D& c) const;
    void moveStatics(std::vector<Entry*>& moved);
    bool shiftTogether(std::vector<Entry*>& moved);
    void markDirty(Collider2D& c);
    void writeBack();

    // Static colliders that were switched off at some point (the grid's cells, switched on only while
    // a shot looks for its cell) are "lazy": their boxes live in lazyTree, and switching them on builds
    // nothing until a query or a moving body comes near; only those get a fixture.
    void syncLazy(Collider2D& c);
    void makeLazy(Collider2D& c);
    void leaveLazy(Collider2D& c);
    void placeLazy(Collider2D& c);
    void markLazyMoved(Collider2D& c);
    void placeMovedLazy();
    void buildNear(const b2AABB& box, std::uint32_t layerMask);
    void buildNearBodies();
    std::uint32_t lazyWanted(); // layers of lazy colliders switched on
    void compact();

    Collider2D* lookup(std::uint64_t id) const;
    bool collide(int layerA, int layerB) const { return (matrix[layerA & 31] >> (layerB & 31)) & 1u; }

    PhysicsWorld2D& owner;
    b2World world{b2Vec2(0, -9.81f)};
    ContactDispatcher contacts;
    std::vector<Entry> colliders;     // in id order
    std::vector<Rigidbody2D*> bodies; // in registration order; null once removed
    std::size_t removed = 0;
    std::uint64_t nextId = 1;
    std::array<std::uint32_t, 32> matrix;
    bool refilterAll = false;
    bool anyDirty = false;         // some collider has dirty_ set
    std::uint64_t syncedEpoch = 0; // GameObject::transformEpoch() at the last sync
    // Scratch of sync(): static colliders that only moved, and the bodies kept in place by a shift.
    std::vector<Entry*> movedStatics;
    struct Kept {
        b2Body* body;
        b2Vec2 position;
        float angle;
    };
    std::vector<Kept> kept;
    b2DynamicTree lazyTree;
    std::vector<Collider2D*> lazyFound;
    std::uint32_t lazyWantedMask = 0;
    bool lazyMaskDirty = false;
    bool anyLazyStale = false;
};

} // namespace hx
