/*
 * Keeps a collider's settings and its place in the physics world in step. Attaching registers it,
 * and detaching or destruction takes it out. In between, a setter that changes a value only raises
 * flags.
 */
#include "platform/physics/Collider2D.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/PhysicsWorld2D.h"

namespace hx {

// A copy starts without Box2D objects: they are built when it enters the scene.
Collider2D::Collider2D(const Collider2D& o)
    : Component(o), friction(o.friction), bounciness(o.bounciness), trigger_(o.trigger_), enabled_(o.enabled_),
      offset_(o.offset_) {}

Collider2D::~Collider2D() {
    // remove() clears world_, so destruction after onDetach() does not remove the collider twice.
    if (world_) world_->remove(*this);
}

void Collider2D::setTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    markDirty();
}

void Collider2D::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    markDirty();
}

void Collider2D::setOffset(Vec2 offset) {
    if (offset_ == offset) return;
    offset_ = offset;
    markDirty();
}

void Collider2D::markDirty() {
    dirty_ = true;
    if (world_) world_->noteDirty();
}

Vec2 Collider2D::worldCenter() const {
    // Unattached, there is no transform to apply, so the bare offset is the answer.
    return attached() ? gameObject().transformPoint(Vec3(offset_)).xy() : offset_;
}

void Collider2D::onAttach() {
    gameObject().engine().system<PhysicsWorld2D>().add(*this);
}

void Collider2D::onDetach() {
    if (world_) world_->remove(*this);
}

void Collider2D::onActiveChanged(bool) {
    markDirty();
}

} // namespace hx
