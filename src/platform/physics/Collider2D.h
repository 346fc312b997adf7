#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

class b2Body;
class b2Fixture;

namespace hx {

class PhysicsWorld2D;
class Rigidbody2D;
struct PhysicsWorldImpl;
class ContactDispatcher;

// The geometry of a collider in its object's frame, with the object's lossy scale applied.
struct ColliderShape {
    enum class Kind { Circle, Box } kind = Kind::Circle;
    Vec2 center;
    float radius = 0; // circles
    Vec2 halfSize;    // boxes
};

// A physics shape on a scene object. Without a Rigidbody2D on the object it is static and follows the
// object's world transform; with one it is part of that body. A disabled collider, or one on an inactive
// object, has no Box2D fixture: it makes no contacts and queries do not see it.
class Collider2D : public Component {
public:
    float friction = 0.4f;
    float bounciness = 0;

    Collider2D() = default;
    Collider2D(const Collider2D& o);
    ~Collider2D() override;

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);

    Rigidbody2D* attachedRigidbody() const { return body_; }
    std::uint64_t id() const { return id_; }
    Vec2 worldCenter() const;

    virtual ColliderShape shape(Vec3 lossyScale) const = 0;

    void onAttach() override;
    void onDetach() override;
    void onActiveChanged(bool active) override;

protected:
    // The shape changed: the fixture is rebuilt at the next physics sync.
    void markDirty();

private:
    friend class PhysicsWorld2D;
    friend struct PhysicsWorldImpl;
    friend class ContactDispatcher;
    bool trigger_ = false;
    bool enabled_ = true;
    Vec2 offset_;

    PhysicsWorld2D* world_ = nullptr;
    std::uint64_t id_ = 0;
    b2Body* ownBody_ = nullptr; // the static body while there is no Rigidbody2D
    b2Fixture* fixture_ = nullptr;
    Rigidbody2D* body_ = nullptr;
    bool dirty_ = true;
    std::uint32_t syncedVersion_ = 0;
    Vec3 syncedScale_;
    int syncedLayer_ = -1;
    // A static shape that has been switched off once is kept in a tree of its own and built into the
    // world only where something needs it (a query, a moving body nearby): see PhysicsWorldImpl.
    bool lazy_ = false;
    bool lazyStale_ = false; // moved since its box in the tree was placed
    int lazyProxy_ = -1;
    Vec2 lazyLow_, lazyHigh_; // the box its proxy was last given
};

} // namespace hx
