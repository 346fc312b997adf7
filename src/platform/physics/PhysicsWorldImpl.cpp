#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/Compat.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace hx {

namespace {
// Low enough that a ball meeting a wall at a shallow angle still bounces instead of sliding along it.
constexpr float kRestitutionThreshold = 0.05f;
// Box2D cannot build shapes of zero size.
constexpr float kMinExtent = 0.0005f;
constexpr float kFixedStep = Engine::kFixedDeltaTime;

Rigidbody2D* liveBodyOf(const GameObject& o) {
    auto* rb = o.getComponent<Rigidbody2D>();
    return rb && !rb->removed() ? rb : nullptr;
}
} // namespace

PhysicsWorldImpl::PhysicsWorldImpl(PhysicsWorld2D& o) : owner(o) {
    matrix.fill(0xFFFFFFFFu);
    world.SetContactFilter(this);
    world.SetContactListener(&contacts);
}

PhysicsWorldImpl::~PhysicsWorldImpl() {
    // Components still registered (normally none: the engine destroys objects before its systems).
    for (auto& e : colliders)
        if (Collider2D* c = e.collider) {
            c->world_ = nullptr;
            c->fixture_ = nullptr;
            c->ownBody_ = nullptr;
            c->body_ = nullptr;
        }
    for (auto* rb : bodies)
        if (rb) {
            rb->world_ = nullptr;
            rb->body_ = nullptr;
        }
}

bool PhysicsWorldImpl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    return collide(layerOf(a), layerOf(b));
}

Collider2D* PhysicsWorldImpl::lookup(std::uint64_t id) const {
    auto it = std::lower_bound(colliders.begin(), colliders.end(), id,
                               [](const Entry& e, std::uint64_t v) { return e.id < v; });
    return it != colliders.end() && it->id == id ? it->collider : nullptr;
}

void PhysicsWorldImpl::compact() {
    if (removed == 0) return;
    std::erase_if(colliders, [](const Entry& e) { return e.collider == nullptr; });
    std::erase(bodies, nullptr);
    removed = 0;
}

void PhysicsWorldImpl::sync() {
    compact();
    for (auto* rb : bodies) syncBody(*rb);
    // Only colliders whose object moved (or that changed) need work; a still field costs one compare each.
    bool all = anyDirty || refilterAll;
    anyDirty = false;
    const std::uint64_t epoch = GameObject::transformEpoch();
    const bool anythingMoved = epoch != syncedEpoch;
    syncedEpoch = epoch;
    movedStatics.clear();
    if (all || anythingMoved)
        for (auto& e : colliders) {
            if (!all && e.object->transformVersion() == e.version) continue;
            Collider2D& c = *e.collider;
            // A switched-off cell of a moving field: most colliders of a scrolling or turning field
            // are these, and all they need is to know they moved.
            if (!refilterAll && !c.dirty_ && c.lazy_ && !c.fixture_) {
                const std::uint32_t v = e.object->transformVersion();
                if (v != c.syncedVersion_) {
                    if (e.object->lossyScale() == c.syncedScale_)
                        syncLazy(c);
                    else
                        rebuildCollider(c);
                }
                e.version = c.syncedVersion_;
                continue;
            }
            if (plainStaticMove(c)) {
                movedStatics.push_back(&e);
                continue;
            }
            syncCollider(c);
            e.version = c.syncedVersion_;
        }
    moveStatics(movedStatics);
    for (auto* rb : bodies)
        if (rb->body_ && rb->massDirty_) applyMass(*rb);
    refilterAll = false;
}

// --- bodies -----------------------------------------------------------------------------------------

void PhysicsWorldImpl::syncBody(Rigidbody2D& rb) {
    GameObject& o = rb.gameObject();
    bool want = !rb.removed_ && o.activeInHierarchy();
    if (!want) {
        if (rb.body_) destroyBody(rb);
        return;
    }
    if (!rb.body_) {
        createBody(rb);
        return;
    }
    applySettings(rb);
    if (o.transformVersion() != rb.writtenVersion_) {
        // Game code moved the object: the body goes there.
        rb.body_->SetTransform(toB2(o.position().xy()), o.rotation() * kDeg2Rad);
        rb.body_->SetAwake(true);
        rb.writtenVersion_ = o.transformVersion();
    }
}

void PhysicsWorldImpl::createBody(Rigidbody2D& rb) {
    GameObject& o = rb.gameObject();
    b2BodyDef d;
    d.type = rb.isKinematic() ? b2_kinematicBody : b2_dynamicBody;
    d.position = toB2(o.position().xy());
    d.angle = o.rotation() * kDeg2Rad;
    d.linearVelocity = toB2(rb.velocity_);
    d.angularVelocity = rb.angularVelocity_ * kDeg2Rad;
    d.linearDamping = rb.linearDamping;
    d.angularDamping = rb.angularDamping;
    d.gravityScale = rb.gravityScale;
    d.fixedRotation = rb.freezeRotation;
    d.bullet = rb.continuous;
    d.userData.pointer = reinterpret_cast<std::uintptr_t>(&rb);
    rb.body_ = world.CreateBody(&d);
    if (rb.pendingForce_ != Vec2{}) rb.body_->ApplyForceToCenter(toB2(rb.pendingForce_), true);
    rb.pendingForce_ = {};
    rb.writtenVersion_ = o.transformVersion();
    rb.massDirty_ = true;
    // The object's colliders move from their static bodies onto this one.
    for (auto* c : o.getComponents<Collider2D>())
        if (c->world_) markDirty(*c);
}

void PhysicsWorldImpl::destroyBody(Rigidbody2D& rb) {
    rb.velocity_ = toVec(rb.body_->GetLinearVelocity());
    rb.angularVelocity_ = rb.body_->GetAngularVelocity() * kRad2Deg;
    for (auto* c : rb.gameObject().getComponents<Collider2D>()) {
        if (c->fixture_ && c->fixture_->GetBody() == rb.body_) c->fixture_ = nullptr; // freed with the body
        if (c->body_ == &rb) c->body_ = nullptr;
        markDirty(*c);
    }
    world.DestroyBody(rb.body_);
    rb.body_ = nullptr;
}

void PhysicsWorldImpl::applySettings(Rigidbody2D& rb) {
    b2Body* b = rb.body_;
    b2BodyType type = rb.isKinematic() ? b2_kinematicBody : b2_dynamicBody;
    if (b->GetType() != type) {
        b->SetType(type);
        rb.massDirty_ = true;
    }
    if (b->GetGravityScale() != rb.gravityScale) b->SetGravityScale(rb.gravityScale);
    if (b->GetLinearDamping() != rb.linearDamping) b->SetLinearDamping(rb.linearDamping);
    if (b->GetAngularDamping() != rb.angularDamping) b->SetAngularDamping(rb.angularDamping);
    if (b->IsFixedRotation() != rb.freezeRotation) {
        b->SetFixedRotation(rb.freezeRotation);
        rb.massDirty_ = true;
    }
    if (b->IsBullet() != rb.continuous) b->SetBullet(rb.continuous);
}

// The mass is the component's, whatever the size of the shapes: Box2D's computed mass data (density 1
// on solid shapes) gives the centre and the inertia's distribution, then everything is scaled.
void PhysicsWorldImpl::applyMass(Rigidbody2D& rb) {
    b2Body* b = rb.body_;
    rb.massDirty_ = false;
    if (b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    float m = rb.mass > 0 ? rb.mass : 1e-4f;
    bool solid = false;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) solid = solid || f->GetDensity() > 0;
    if (solid && md.mass > 0) {
        md.I *= m / md.mass;
        md.mass = m;
    } else {
        md.mass = m;
        md.center.SetZero();
        md.I = 0.125f * m; // a disc of radius 0.5
    }
    b->SetMassData(&md);
}

// --- colliders --------------------------------------------------------------------------------------

void PhysicsWorldImpl::syncCollider(Collider2D& c) {
    GameObject& o = c.gameObject();
    std::uint32_t v = o.transformVersion();
    if (refilterAll && c.fixture_ && !c.dirty_) c.fixture_->Refilter();
    if (!c.dirty_ && v == c.syncedVersion_) return;
    if (!c.dirty_ && c.lazy_ && !c.fixture_ && o.lossyScale() == c.syncedScale_) {
        syncLazy(c);
        return;
    }
    if (!c.dirty_ && c.fixture_ && o.lossyScale() == c.syncedScale_) {
        if (o.layer() != c.syncedLayer_) {
            c.syncedLayer_ = o.layer();
            c.fixture_->SetFilterData(layerFilter(c.syncedLayer_)); // refilters its contacts too
        }
        if (!c.body_) moveStatic(c);
        c.syncedVersion_ = v;
        return;
    }
    rebuildCollider(c);
}

void PhysicsWorldImpl::rebuildCollider(Collider2D& c) {
    GameObject& o = c.gameObject();
    bool want = c.enabled_ && o.activeInHierarchy();
    Rigidbody2D* rb = o.activeInHierarchy() ? liveBodyOf(o) : nullptr;
    if (rb && !rb->body_) rb = nullptr; // not built (cannot happen after syncBody, but stay safe)
    const bool wasBuilt = c.fixture_ != nullptr;
    destroyFixture(c);
    Vec3 scale = o.lossyScale();
    c.dirty_ = false;
    c.syncedVersion_ = o.transformVersion();
    c.syncedScale_ = scale;
    if (c.syncedLayer_ != o.layer()) lazyMaskDirty = true;
    c.syncedLayer_ = o.layer();
    // A static shape switched off (or switched on again after that) becomes lazy.
    if (!rb && o.activeInHierarchy() && (c.lazy_ || !c.enabled_)) {
        if (!c.lazy_) makeLazy(c);
        placeLazy(c);
        lazyMaskDirty = true;
        if (!c.enabled_)
            destroyOwnBody(c);
        else if (wasBuilt)
            buildStatic(c); // a changed shape that was in use stays in use
        return;
    }
    if (c.lazy_) leaveLazy(c);
    if (!want) {
        destroyOwnBody(c);
        return;
    }
    if (rb) {
        destroyOwnBody(c);
        c.body_ = rb;
        rb->massDirty_ = true;
        buildFixture(c, rb->body_);
    } else {
        buildStatic(c);
    }
}

void PhysicsWorldImpl::buildStatic(Collider2D& c) {
    if (!c.ownBody_) {
        b2BodyDef d;
        d.type = b2_staticBody;
        c.ownBody_ = world.CreateBody(&d);
    }
    moveStatic(c);
    buildFixture(c, c.ownBody_);
}

void PhysicsWorldImpl::buildFixture(Collider2D& c, b2Body* target) {
    ColliderShape s = c.shape(c.syncedScale_);
    b2CircleShape circle;
    b2PolygonShape box;
    b2FixtureDef fd;
    if (s.kind == ColliderShape::Kind::Circle) {
        circle.m_p = toB2(s.center);
        circle.m_radius = std::max(s.radius, kMinExtent);
        fd.shape = &circle;
    } else {
        box.SetAsBox(std::max(s.halfSize.x, kMinExtent), std::max(s.halfSize.y, kMinExtent), toB2(s.center), 0);
        fd.shape = &box;
    }
    fd.friction = c.friction;
    fd.restitution = c.bounciness;
    fd.restitutionThreshold = kRestitutionThreshold;
    fd.isSensor = c.trigger_;
    fd.density = c.trigger_ ? 0.f : 1.f;
    fd.userData.pointer = reinterpret_cast<std::uintptr_t>(&c);
    fd.filter = layerFilter(c.syncedLayer_);
    c.fixture_ = target->CreateFixture(&fd);
    ++owner.fixturesBuilt_;
}

// --- lazy static colliders --------------------------------------------------------------------------

namespace {
// How far a lazy collider may move before its box in the tree is redone.
constexpr float kLazyMargin = 0.5f;

b2AABB worldBox(const Collider2D& c, const GameObject& o) {
    ColliderShape s = c.shape(o.lossyScale());
    const Rotation2 turn = o.worldTurn();
    const float cs = turn.c, sn = turn.s;
    const Vec2 p = o.position().xy();
    const Vec2 centre{p.x + cs * s.center.x - sn * s.center.y, p.y + sn * s.center.x + cs * s.center.y};
    Vec2 half{s.radius, s.radius};
    if (s.kind == ColliderShape::Kind::Box)
        half = {std::fabs(cs) * s.halfSize.x + std::fabs(sn) * s.halfSize.y,
                std::fabs(sn) * s.halfSize.x + std::fabs(cs) * s.halfSize.y};
    b2AABB box;
    box.lowerBound = toB2(centre - half);
    box.upperBound = toB2(centre + half);
    return box;
}
} // namespace

void PhysicsWorldImpl::makeLazy(Collider2D& c) {
    c.lazy_ = true;
    b2AABB box = worldBox(c, c.gameObject());
    box.lowerBound -= b2Vec2(kLazyMargin, kLazyMargin);
    box.upperBound += b2Vec2(kLazyMargin, kLazyMargin);
    c.lazyProxy_ = lazyTree.CreateProxy(box, &c);
    c.lazyLow_ = toVec(box.lowerBound);
    c.lazyHigh_ = toVec(box.upperBound);
}

void PhysicsWorldImpl::leaveLazy(Collider2D& c) {
    if (!c.lazy_) return;
    lazyTree.DestroyProxy(c.lazyProxy_);
    c.lazy_ = false;
    c.lazyProxy_ = -1;
    lazyMaskDirty = true;
}

// Keeps the collider's box in the tree around where it is now.
void PhysicsWorldImpl::placeLazy(Collider2D& c) {
    c.lazyStale_ = false;
    const b2AABB box = worldBox(c, c.gameObject());
    if (box.lowerBound.x >= c.lazyLow_.x && box.lowerBound.y >= c.lazyLow_.y && box.upperBound.x <= c.lazyHigh_.x &&
        box.upperBound.y <= c.lazyHigh_.y)
        return;
    b2AABB fat = box;
    fat.lowerBound -= b2Vec2(kLazyMargin, kLazyMargin);
    fat.upperBound += b2Vec2(kLazyMargin, kLazyMargin);
    lazyTree.MoveProxy(c.lazyProxy_, fat, b2Vec2_zero);
    c.lazyLow_ = toVec(fat.lowerBound);
    c.lazyHigh_ = toVec(fat.upperBound);
}

// An unbuilt lazy collider whose object moved: only its box follows.
void PhysicsWorldImpl::syncLazy(Collider2D& c) {
    GameObject& o = c.gameObject();
    if (o.layer() != c.syncedLayer_) {
        c.syncedLayer_ = o.layer();
        lazyMaskDirty = true;
    }
    markLazyMoved(c);
    c.syncedVersion_ = o.transformVersion();
}

// A scrolling field moves its switched-off cells every step; their boxes in the tree are only put
// right when something is about to look in the tree.
void PhysicsWorldImpl::markLazyMoved(Collider2D& c) {
    c.lazyStale_ = true;
    anyLazyStale = true;
}

void PhysicsWorldImpl::placeMovedLazy() {
    if (!anyLazyStale) return;
    anyLazyStale = false;
    for (const Entry& e : colliders)
        if (Collider2D* c = e.collider; c && c->lazy_ && c->lazyStale_) placeLazy(*c);
}

std::uint32_t PhysicsWorldImpl::lazyWanted() {
    if (lazyMaskDirty) {
        lazyMaskDirty = false;
        lazyWantedMask = 0;
        for (const Entry& e : colliders)
            if (e.collider && e.collider->lazy_ && e.collider->enabled_ && e.collider->syncedLayer_ >= 0)
                lazyWantedMask |= 1u << (e.collider->syncedLayer_ & 31);
    }
    return lazyWantedMask;
}

// Builds every switched-on lazy collider on `layerMask` whose box meets `box`.
void PhysicsWorldImpl::buildNear(const b2AABB& box, std::uint32_t layerMask) {
    if ((lazyWanted() & layerMask) == 0) return;
    placeMovedLazy();
    struct Finder {
        const b2DynamicTree* tree;
        std::vector<Collider2D*>* out;
        bool QueryCallback(int id) {
            out->push_back(static_cast<Collider2D*>(tree->GetUserData(id)));
            return true;
        }
    } finder{&lazyTree, &lazyFound};
    lazyFound.clear();
    lazyTree.Query(&finder, box);
    // Built in id order, so the world's contents never depend on the tree's inner order.
    std::sort(lazyFound.begin(), lazyFound.end(), [](Collider2D* a, Collider2D* b) { return a->id() < b->id(); });
    for (Collider2D* c : lazyFound)
        if (c->enabled_ && !c->fixture_ && !c->dirty_ && ((layerMask >> (c->syncedLayer_ & 31)) & 1u)) buildStatic(*c);
}

// Before a step: whatever a moving body could touch during it must be in the world.
void PhysicsWorldImpl::buildNearBodies() {
    const std::uint32_t wanted = lazyWanted();
    if (wanted == 0) return;
    for (Rigidbody2D* rb : bodies) {
        b2Body* b = rb ? rb->body_ : nullptr;
        if (!b || !b->IsAwake() || !b->IsEnabled() || b->GetType() == b2_staticBody) continue;
        std::uint32_t mask = 0;
        b2AABB box;
        bool any = false;
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            mask |= matrix[layerOf(f) & 31];
            const b2AABB& a = f->GetAABB(0);
            if (any)
                box.Combine(a);
            else
                box = a;
            any = true;
        }
        if (!any || (mask & wanted) == 0) continue;
        const b2Vec2 v = b->GetLinearVelocity();
        const float reach = 0.5f + 2 * kFixedStep * std::max(std::fabs(v.x), std::fabs(v.y));
        box.lowerBound -= b2Vec2(reach, reach);
        box.upperBound += b2Vec2(reach, reach);
        buildNear(box, mask & wanted);
    }
}

void PhysicsWorldImpl::destroyFixture(Collider2D& c) {
    if (c.fixture_) {
        c.fixture_->GetBody()->DestroyFixture(c.fixture_);
        c.fixture_ = nullptr;
        if (c.body_) c.body_->massDirty_ = true;
    }
    c.body_ = nullptr;
}

void PhysicsWorldImpl::destroyOwnBody(Collider2D& c) {
    if (!c.ownBody_) return;
    if (c.fixture_ && c.fixture_->GetBody() == c.ownBody_) c.fixture_ = nullptr;
    world.DestroyBody(c.ownBody_);
    c.ownBody_ = nullptr;
}

void PhysicsWorldImpl::markDirty(Collider2D& c) {
    c.dirty_ = true;
    anyDirty = true;
}

void PhysicsWorldImpl::moveStatic(Collider2D& c) {
    const GameObject& o = c.gameObject();
    c.ownBody_->SetTransform(toB2(o.position().xy()), o.rotation() * kDeg2Rad);
    ++owner.staticMoves_;
}

// A static collider whose object moved and changed nothing else: only its body has to follow.
bool PhysicsWorldImpl::plainStaticMove(const Collider2D& c) const {
    const GameObject& o = c.gameObject();
    return !refilterAll && !c.dirty_ && c.fixture_ && !c.body_ && c.ownBody_ &&
           o.transformVersion() != c.syncedVersion_ && o.layer() == c.syncedLayer_ && o.lossyScale() == c.syncedScale_;
}

void PhysicsWorldImpl::moveStatics(std::vector<Entry*>& moved) {
    if (moved.empty()) return;
    if (!shiftTogether(moved))
        for (Entry* e : moved) moveStatic(*e->collider);
    for (Entry* e : moved) {
        e->collider->syncedVersion_ = e->object->transformVersion();
        e->version = e->collider->syncedVersion_;
        if (e->collider->lazy_) markLazyMoved(*e->collider);
    }
}

// A scrolling field moves hundreds of static colliders by the same step. Moving each body on its own
// costs a broad-phase reinsertion every few steps for every shape; instead the whole world shifts by
// that step (Box2D translates its tree in one pass) and the few bodies that did not move are put back.
// Returns false when the moved colliders do not share one translation, or too few of them do: `moved`
// then still needs moving one by one. On success, `moved` keeps only the colliders left to move alone.
bool PhysicsWorldImpl::shiftTogether(std::vector<Entry*>& moved) {
    constexpr std::size_t kMinShared = 64;
    constexpr float kSame = 1e-4f; // world units: far below anything the game can tell apart
    if (moved.size() < kMinShared) return false;
    auto target = [](const Entry* e) { return toB2(e->object->position().xy()); };
    auto angle = [](const Entry* e) { return e->object->rotation() * kDeg2Rad; };
    const b2Body* first = moved.front()->collider->ownBody_;
    const b2Vec2 step = target(moved.front()) - first->GetPosition();
    auto shares = [&](const Entry* e) {
        const b2Body* b = e->collider->ownBody_;
        const b2Vec2 d = target(e) - b->GetPosition() - step;
        return std::fabs(d.x) <= kSame && std::fabs(d.y) <= kSame && angle(e) == b->GetAngle();
    };
    // Shared movers first, in their original order; the rest after them.
    auto rest = std::stable_partition(moved.begin(), moved.end(), shares);
    const std::size_t shared = std::size_t(rest - moved.begin());
    const std::size_t others = std::size_t(world.GetBodyCount()) - shared;
    if (shared < kMinShared || others >= shared) return false;

    // Everything that must stay where it is: every body but the shared movers.
    for (Entry* e : hx::spanOf(moved.begin(), rest)) e->collider->ownBody_->GetUserData().pointer = 1;
    kept.clear();
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        if (b->GetUserData().pointer != 1) kept.push_back({b, b->GetPosition(), b->GetAngle()});
    world.ShiftOrigin(-step);
    for (const Kept& k : kept) k.body->SetTransform(k.position, k.angle);
    for (Entry* e : hx::spanOf(moved.begin(), rest)) {
        b2Body* b = e->collider->ownBody_;
        b->GetUserData().pointer = 0;
        // Rounding leaves each body within a hair of its object; correct the rare one that drifts.
        const b2Vec2 d = target(e) - b->GetPosition();
        if (std::fabs(d.x) > kSame || std::fabs(d.y) > kSame) moveStatic(*e->collider);
    }
    ++owner.sharedShifts_;
    for (Entry* e : hx::spanOf(rest, moved.end())) moveStatic(*e->collider);
    return true;
}

// --- after the step ---------------------------------------------------------------------------------

void PhysicsWorldImpl::writeBack() {
    // When nothing else moved since the last sync and no moved body carries children, the only
    // transforms changed here are the bodies' own, which Box2D already has: the next sync need not
    // look at every collider for them.
    const bool untouched = GameObject::transformEpoch() == syncedEpoch;
    bool carriers = false;
    for (auto* rb : bodies) {
        if (!rb || !rb->body_) continue;
        GameObject& o = rb->gameObject();
        const b2Vec2& p = rb->body_->GetPosition();
        o.setPosition({p.x, p.y, o.position().z});
        if (!rb->freezeRotation) o.setRotation(rb->body_->GetAngle() * kRad2Deg);
        rb->writtenVersion_ = o.transformVersion();
        carriers = carriers || o.childCount() > 0;
    }
    if (untouched && !carriers) syncedEpoch = GameObject::transformEpoch();
}

} // namespace hx
