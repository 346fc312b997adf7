#include "platform/physics/ContactDispatcher.h"

#include <algorithm>
#include <utility>

#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorldImpl.h"

namespace hx {

namespace {
bool canReceive(const GameObject* o) {
    return o && !o->destroyPending() && o->activeInHierarchy();
}

bool hasBehaviour(const GameObject& o) {
    for (auto& c : o.components())
        if (c->asBehaviour()) return true;
    return false;
}

bool byPair(const auto& x, const auto& y) {
    return x.idA != y.idA ? x.idA < y.idA : x.idB < y.idB;
}
} // namespace

void ContactDispatcher::BeginContact(b2Contact* contact) {
    if (stepping_) record(contact, begins_);
}

void ContactDispatcher::record(b2Contact* contact, std::vector<Event>& out) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Event e;
    e.idA = colliderOf(fa)->id();
    e.idB = colliderOf(fb)->id();
    e.sensor = fa->IsSensor() || fb->IsSensor();
    e.velA = toVec(fa->GetBody()->GetLinearVelocity());
    e.velB = toVec(fb->GetBody()->GetLinearVelocity());
    if (!e.sensor) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        e.pointCount = std::min(contact->GetManifold()->pointCount, 2);
        e.normal = toVec(wm.normal);
        for (int i = 0; i < e.pointCount; ++i) e.points[i] = toVec(wm.points[i]);
    }
    if (e.idA > e.idB) {
        std::swap(e.idA, e.idB);
        std::swap(e.velA, e.velB);
        e.normal = -e.normal;
    }
    out.push_back(e);
}

void ContactDispatcher::collectStays(PhysicsWorldImpl& world) {
    stays_.clear();
    for (b2Contact* c = world.world.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) continue;
        const Collider2D* a = colliderOf(c->GetFixtureA());
        const Collider2D* b = colliderOf(c->GetFixtureB());
        if (!hasBehaviour(a->gameObject()) && !hasBehaviour(b->gameObject())) continue;
        std::uint64_t ia = a->id(), ib = b->id();
        std::pair<std::uint64_t, std::uint64_t> key{std::min(ia, ib), std::max(ia, ib)};
        if (std::binary_search(begunPairs_.begin(), begunPairs_.end(), key)) continue;
        record(c, stays_);
    }
    std::sort(stays_.begin(), stays_.end(), byPair<Event, Event>);
}

void ContactDispatcher::dispatch(PhysicsWorldImpl& world) {
    // Box2D reports begins in its own internal order; ours is by collider ids, which follow creation.
    std::stable_sort(begins_.begin(), begins_.end(), byPair<Event, Event>);
    begunPairs_.clear();
    for (auto& e : begins_)
        if (!e.sensor) begunPairs_.emplace_back(e.idA, e.idB);
    std::sort(begunPairs_.begin(), begunPairs_.end());

    for (auto& e : begins_) {
        Kind kind = e.sensor ? Kind::Trigger : Kind::Enter;
        deliver(world, e, kind, true);
        deliver(world, e, kind, false);
    }
    // Stays are gathered after the begin callbacks ran: they see the world those callbacks left.
    collectStays(world);
    for (auto& e : stays_) {
        deliver(world, e, Kind::Stay, true);
        deliver(world, e, Kind::Stay, false);
    }
}

// One side of an event: every behaviour of the receiving object, disabled ones included, as long as the
// object is alive, active and not about to be destroyed.
void ContactDispatcher::deliver(PhysicsWorldImpl& world, const Event& e, Kind kind, bool toA) {
    Collider2D* self = world.lookup(toA ? e.idA : e.idB);
    Collider2D* other = world.lookup(toA ? e.idB : e.idA);
    if (!self || !other) return;
    ObjectRef ref = self->object();
    ObjectRef otherRef = other->object();
    if (!canReceive(ref.get())) return;
    if (kind != Kind::Trigger) {
        collision_.gameObject = otherRef.get();
        collision_.collider = other;
        collision_.otherCollider = self;
        collision_.rigidbody = other->attachedRigidbody();
        collision_.relativeVelocity = toA ? e.velB - e.velA : e.velA - e.velB;
        Vec2 normal = toA ? -e.normal : e.normal; // towards the receiver
        collision_.contacts.clear();
        for (int i = 0; i < e.pointCount; ++i) collision_.contacts.push_back({e.points[i], normal});
    }
    for (std::size_t i = 0;; ++i) {
        GameObject* o = ref.get();
        if (!canReceive(o) || i >= o->components().size()) return;
        // The other party may have been destroyed by an earlier callback: it is still valid memory until
        // the end of the frame, but check the handle all the same.
        if (!otherRef.get() || world.lookup(toA ? e.idB : e.idA) != other) return;
        auto* b = o->components()[i]->asBehaviour();
        if (!b) continue;
        switch (kind) {
        case Kind::Trigger:
            b->onTriggerEnter(*other);
            break;
        case Kind::Enter:
            b->onCollisionEnter(collision_);
            break;
        case Kind::Stay:
            b->onCollisionStay(collision_);
            break;
        }
    }
}

} // namespace hx
