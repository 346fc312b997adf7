/*
 * Forwards static calls to the physics world of the current engine, looked up afresh on each call.
 * Single-result queries run the full query into a list borrowed from the world and return its
 * first entry. Removing a body only marks its component, and adding one later revives it.
 */
#include "platform/physics/Physics2D.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/PhysicsWorld2D.h"

namespace hx {

namespace {
PhysicsWorld2D& world() {
    return Engine::current().system<PhysicsWorld2D>();
}
} // namespace

int Physics2D::overlapCircleAll(Vec2 center, float radius, std::uint32_t mask, std::vector<Collider2D*>& out) {
    return world().overlapCircle(center, radius, mask, out);
}

std::vector<Collider2D*> Physics2D::overlapCircleAll(Vec2 center, float radius, std::uint32_t mask) {
    std::vector<Collider2D*> out;
    world().overlapCircle(center, radius, mask, out);
    return out;
}

void Physics2D::overlapCirclesAll(const std::vector<Vec2>& centres, float radius, std::uint32_t mask,
                                  std::vector<Collider2D*>& found, std::vector<std::size_t>& starts) {
    world().overlapCircles(centres, radius, mask, found, starts);
}

Collider2D* Physics2D::overlapCircle(Vec2 center, float radius, std::uint32_t mask) {
    auto& w = world();
    auto& out = w.scratchColliders();
    // Results are sorted by collider id, so of several overlapping colliders the one with the
    // lowest id is returned.
    return w.overlapCircle(center, radius, mask, out) > 0 ? out.front() : nullptr;
}

int Physics2D::linecastAll(Vec2 a, Vec2 b, std::uint32_t mask, std::vector<RaycastHit2D>& out) {
    return world().linecast(a, b, mask, out);
}

RaycastHit2D Physics2D::linecast(Vec2 a, Vec2 b, std::uint32_t mask) {
    auto& w = world();
    auto& out = w.scratchHits();
    return w.linecast(a, b, mask, out) > 0 ? out.front() : RaycastHit2D{};
}

RaycastHit2D Physics2D::raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t mask) {
    Vec2 d = direction.normalized();
    // Writing the test as !(distance > 0) rejects NaN along with zero and negative distances.
    if (d == Vec2{} || !(distance > 0)) return {};
    return linecast(origin, origin + d * distance, mask);
}

void Physics2D::setLayerCollision(int a, int b, bool collide) {
    world().setLayerCollision(a, b, collide);
}
bool Physics2D::layersCollide(int a, int b) {
    return world().layersCollide(a, b);
}
void Physics2D::setGravity(Vec2 g) {
    world().setGravity(g);
}
Vec2 Physics2D::gravity() {
    return world().gravity();
}

Rigidbody2D* Physics2D::rigidbody(const GameObject& obj) {
    auto* rb = obj.getComponent<Rigidbody2D>();
    return rb && !rb->removed() ? rb : nullptr;
}

// A live body comes back with its settings untouched; only a removed one is reset, so callers
// can't count on defaults.
Rigidbody2D& Physics2D::addRigidbody(GameObject& obj) {
    if (auto* rb = obj.getComponent<Rigidbody2D>()) {
        if (rb->removed_) {
            rb->resetToDefaults();
            rb->removed_ = false;
        }
        return *rb;
    }
    return obj.addComponent<Rigidbody2D>();
}

void Physics2D::removeRigidbody(GameObject& obj) {
    auto* rb = obj.getComponent<Rigidbody2D>();
    if (!rb || rb->removed_) return;
    rb->removed_ = true;
    // The component stays registered and only its Box2D body goes. Outside a world the flag is all
    // there is to set.
    if (rb->world_) rb->world_->removeBodyNow(*rb);
}

} // namespace hx
