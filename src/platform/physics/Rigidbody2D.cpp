/*
 * Wraps a physics body that behaves the same whether or not a Box2D body exists behind it. Getters
 * read body_ while there is one and fall back on values held in the component; setVelocity and
 * setAngularVelocity write to both, so the stored copy is ready when body_ is null. Attaching
 * registers the component with PhysicsWorld2D, and detaching or destroying it unregisters through
 * world_.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace hx {

// A copy keeps the settings and the velocity, never the Box2D body.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : ComponentOf(o), bodyType(o.bodyType), gravityScale(o.gravityScale), mass(o.mass), linearDamping(o.linearDamping),
      angularDamping(o.angularDamping), freezeRotation(o.freezeRotation), continuous(o.continuous),
      removed_(o.removed_), velocity_(o.velocity()), angularVelocity_(o.angularVelocity()) {}

Rigidbody2D::~Rigidbody2D() {
    if (world_) world_->remove(*this);
}

void Rigidbody2D::resetToDefaults() {
    bodyType = BodyType::Dynamic;
    gravityScale = 1;
    mass = 1;
    linearDamping = 0;
    angularDamping = 0.05f;
    freezeRotation = false;
    continuous = false;
    velocity_ = {};
    angularVelocity_ = 0;
    pendingForce_ = {};
}

Vec2 Rigidbody2D::velocity() const {
    return body_ ? toVec(body_->GetLinearVelocity()) : velocity_;
}

// The value is stored even while a body exists; only the body's own velocity changes during
// simulation, so velocity() prefers that one.
void Rigidbody2D::setVelocity(Vec2 v) {
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(toB2(v));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

// Callers use degrees and Box2D uses radians: 180 here reaches the body as about 3.14, and
// angularVelocity() converts back.
void Rigidbody2D::setAngularVelocity(float degPerSec) {
    angularVelocity_ = degPerSec;
    if (body_) body_->SetAngularVelocity(degPerSec * kDeg2Rad);
}

// Without a body, forces add up in pendingForce_, while an impulse changes the stored velocity at
// once: an impulse of 6 on a mass of 2 adds 3. The mass test prevents a division by zero, and a
// kinematic body ignores impulses.
void Rigidbody2D::addForce(Vec2 f, ForceMode mode) {
    if (mode == ForceMode::Force) {
        if (body_)
            body_->ApplyForceToCenter(toB2(f), true);
        else
            pendingForce_ += f;
        return;
    }
    if (body_)
        body_->ApplyLinearImpulseToCenter(toB2(f), true);
    else if (mass > 0 && !isKinematic())
        velocity_ += f / mass;
}

void Rigidbody2D::setKinematic(bool k) {
    bodyType = k ? BodyType::Kinematic : BodyType::Dynamic;
    if (world_) world_->refresh(*this);
}

void Rigidbody2D::setGravityScale(float g) {
    gravityScale = g;
    if (world_) world_->refresh(*this);
}

void Rigidbody2D::setMass(float m) {
    mass = m;
    massDirty_ = true;
    if (world_) world_->refresh(*this);
}

Vec2 Rigidbody2D::position() const {
    if (body_) return toVec(body_->GetPosition());
    return attached() ? gameObject().position().xy() : Vec2{};
}

void Rigidbody2D::onAttach() {
    gameObject().engine().system<PhysicsWorld2D>().add(*this);
}

void Rigidbody2D::onDetach() {
    if (world_) world_->remove(*this);
}

void Rigidbody2D::onActiveChanged(bool) {} // the next sync builds or drops the body

} // namespace hx
