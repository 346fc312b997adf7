#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

class b2Body;

namespace hx {

class PhysicsWorld2D;
struct PhysicsWorldImpl;

enum class BodyType { Dynamic, Kinematic };
// Force: acts over the next physics step (v += F*dt/m). Impulse: changes the velocity at once (v += F/m).
enum class ForceMode { Force, Impulse };

// A physics body. The colliders on the same object become its shapes; without a body they are static.
// The body is built lazily at the next physics sync (before a step or a query); until then velocity and
// forces are kept here and handed over when it is built.
class Rigidbody2D : public ComponentOf<Rigidbody2D> {
public:
    // Scene data, read when the body is built and re-checked at every sync.
    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 1;
    float mass = 1;
    float linearDamping = 0;
    float angularDamping = 0.05f;
    bool freezeRotation = false;
    bool continuous = false; // continuous collision against other moving bodies (fast balls)

    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& o);
    ~Rigidbody2D() override;

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const; // degrees per second
    void setAngularVelocity(float degPerSec);
    void addForce(Vec2 f, ForceMode mode = ForceMode::Force);
    bool isKinematic() const { return bodyType == BodyType::Kinematic; }
    void setKinematic(bool k);
    void setGravityScale(float g);
    void setMass(float m);
    Vec2 position() const;

    // A removed body takes no part in the simulation and its object's colliders are static again.
    // (Physics2D::removeRigidbody / addRigidbody; see there.)
    bool removed() const { return removed_; }

    void onAttach() override;
    void onDetach() override;
    void onActiveChanged(bool active) override;

private:
    friend class PhysicsWorld2D;
    friend struct PhysicsWorldImpl;
    friend class Physics2D;
    struct PhysicsWorldImpl;
    void resetToDefaults();

    PhysicsWorld2D* world_ = nullptr;
    b2Body* body_ = nullptr;
    bool removed_ = false;
    bool massDirty_ = false;
    std::uint32_t writtenVersion_ = 0; // the object's transformVersion after our last write-back
    // Kept while there is no Box2D body.
    Vec2 velocity_;
    float angularVelocity_ = 0;
    Vec2 pendingForce_;
};

} // namespace hx
