/*
 * Runs the Box2D world behind colliders and rigid bodies: it registers them, steps the simulation
 * and answers circle and line queries. The state is shared through one PhysicsWorldImpl. Changes
 * to colliders only raise flags, so the step and the queries call sync() first, then have lazily
 * kept shapes built where they are needed, before Box2D is asked. A step takes three calls in
 * order, and contact events gathered in the middle one are delivered in the last. Removal leaves a
 * null entry in a list instead of shifting it.
 */
#include "platform/physics/PhysicsWorld2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody2D.h"

namespace hx {

namespace {

bool onLayers(std::uint32_t mask, int layer) {
    // The range check comes first because shifting by a negative count or by 32 is undefined; such
    // a layer matches no mask, not even one with all bits set.
    return layer >= 0 && layer < 32 && (mask >> layer) & 1u;
}

// Exact overlap of a circle (world centre, radius) with a fixture's shape; touching counts.
bool overlaps(const b2Fixture* f, b2Vec2 center, float r) {
    // Shapes are stored in their body's frame, so the centre is moved there. The transform only
    // turns and shifts, so the radius holds unchanged.
    b2Vec2 p = b2MulT(f->GetBody()->GetTransform(), center);
    if (f->GetType() == b2Shape::e_circle) {
        auto* s = static_cast<const b2CircleShape*>(f->GetShape());
        float rr = r + s->m_radius;
        // Comparing squares saves a root: radii 1 and 0.5 with centres 1.5 apart give 2.25 <=
        // 2.25, a touch that counts.
        return b2DistanceSquared(p, s->m_p) <= rr * rr;
    }
    auto* s = static_cast<const b2PolygonShape*>(f->GetShape());
    bool inside = true;
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i < s->m_count; ++i) {
        b2Vec2 a = s->m_vertices[i], b = s->m_vertices[(i + 1) % s->m_count];
        // The normals point outwards and the polygon is convex, so being in front of a single edge
        // is enough to be outside.
        if (b2Dot(s->m_normals[i], p - a) > 0) inside = false;
        b2Vec2 ab = b - a;
        // t is where the nearest point lies along the edge, clamped to its ends; the tiny floor
        // avoids dividing by zero on an edge without length.
        float t = b2Clamp(b2Dot(p - a, ab) / std::max(b2Dot(ab, ab), 1e-12f), 0.f, 1.f);
        best = std::min(best, b2DistanceSquared(p, a + t * ab));
    }
    // The inside flag is needed for a circle deep within a shape: at the middle of a 10 by 10 box
    // best is 25, which radius 1 alone would miss.
    return inside || best <= r * r;
}

struct OverlapQuery : b2QueryCallback {
    b2Vec2 center;
    float radius;
    std::uint32_t mask;
    std::vector<Collider2D*>* out;
    bool ReportFixture(b2Fixture* f) override {
        if (onLayers(mask, layerOf(f)) && overlaps(f, center, radius)) out->push_back(colliderOf(f));
        // True keeps the query going; false would end it at this fixture.
        return true;
    }
};

struct RayQuery : b2RayCastCallback {
    std::uint32_t mask;
    float length;
    std::vector<RaycastHit2D>* out;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        // -1 makes Box2D carry on as if this fixture were not there, whereas 0 would end the ray.
        if (!onLayers(mask, layerOf(f))) return -1;
        out->push_back({colliderOf(f), toVec(point), toVec(normal), fraction * length, fraction});
        return 1; // keep going: we want every hit
    }
};

struct PointQuery : b2QueryCallback {
    b2Vec2 point;
    Vec2 normal;
    std::uint32_t mask;
    std::vector<RaycastHit2D>* out;
    bool ReportFixture(b2Fixture* f) override {
        if (!onLayers(mask, layerOf(f)) || !f->TestPoint(point)) return true;
        Collider2D* c = colliderOf(f);
        // The ray may already have reported this collider, for instance with the start on its
        // edge; the earlier hit is kept.
        for (auto& h : *out)
            if (h.collider == c) return true;
        out->push_back({c, toVec(point), normal, 0, 0});
        return true;
    }
};

} // namespace

PhysicsWorld2D::PhysicsWorld2D() : impl_(std::make_unique<PhysicsWorldImpl>(*this)) {}
PhysicsWorld2D::~PhysicsWorld2D() = default;

void PhysicsWorld2D::beforePhysicsStep(float) {
    // Pending changes must reach Box2D before the lazily kept shapes near moving bodies are built,
    // so that the step collides with up-to-date shapes.
    sync();
    impl_->buildNearBodies();
}

void PhysicsWorld2D::physicsStep(float dt) {
    // The listener records begins only between these two calls, so contacts that begin outside the
    // step raise no events. The 8 and 3 are Box2D's velocity and position iterations.
    impl_->contacts.beginStep();
    impl_->world.Step(dt, 8, 3);
    impl_->contacts.endStep();
}

void PhysicsWorld2D::afterPhysicsStep() {
    impl_->writeBack();
    // Callbacks run only now because Box2D is locked during Step, and bodies or fixtures can't be
    // created or destroyed then.
    impl_->contacts.dispatch(*impl_);
}

void PhysicsWorld2D::onSceneUnloaded() {
    // Undelivered events hold ids of colliders from the scene that is going away, so they are
    // dropped.
    impl_->contacts.clear();
    impl_->compact();
}

void PhysicsWorld2D::sync() {
    impl_->sync();
}

void PhysicsWorld2D::setGravity(Vec2 g) {
    impl_->world.SetGravity(toB2(g));
}
Vec2 PhysicsWorld2D::gravity() const {
    return toVec(impl_->world.GetGravity());
}

void PhysicsWorld2D::setLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    // Row x holds one bit per layer y. Both rows are written to keep the matrix symmetric: for
    // layers 3 and 5, bit 5 of row 3 and bit 3 of row 5 change together.
    auto set = [&](int x, int y) {
        if (collide)
            impl_->matrix[x] |= 1u << y;
        else
            impl_->matrix[x] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    // Only a flag is raised here; the filters of existing fixtures are not touched by this call.
    impl_->refilterAll = true;
}

bool PhysicsWorld2D::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return impl_->collide(a, b);
}

int PhysicsWorld2D::overlapCircle(Vec2 center, float radius, std::uint32_t layerMask, std::vector<Collider2D*>& out) {
    sync();
    out.clear();
    // A negative radius counts as 0, which leaves a test of the centre point alone.
    radius = std::max(radius, 0.f);
    OverlapQuery q;
    q.center = toB2(center);
    q.radius = radius;
    q.mask = layerMask;
    q.out = &out;
    b2AABB box;
    box.lowerBound = toB2(center - Vec2{radius, radius});
    box.upperBound = toB2(center + Vec2{radius, radius});
    // QueryAABB sees only what is in the Box2D world, so lazily kept shapes near the box must be
    // built before it runs.
    impl_->buildNear(box, layerMask);
    impl_->world.QueryAABB(&q, box);
    // The broad phase reports in an order of its own; sorting by id makes results repeatable.
    std::sort(out.begin(), out.end(), [](Collider2D* a, Collider2D* b) { return a->id() < b->id(); });
    return int(out.size());
}

void PhysicsWorld2D::overlapCircles(const std::vector<Vec2>& centres, float radius, std::uint32_t layerMask,
                                    std::vector<Collider2D*>& found, std::vector<std::size_t>& starts) {
    found.clear();
    // One leading 0 plus one end per centre: hit counts 2, 0 and 3 give starts 0, 2, 2, 5.
    starts.assign(1, 0);
    radius = std::max(radius, 0.f);
    // The preparation of one query each, in the same order: the lazily kept shapes near each circle are
    // built as that circle reaches them, so the world ends up as a run of single queries leaves it. One
    // sync is enough: building a lazy shape leaves nothing for a second one to do.
    sync();
    for (Vec2 c : centres) {
        b2AABB box;
        box.lowerBound = toB2(c - Vec2{radius, radius});
        box.upperBound = toB2(c + Vec2{radius, radius});
        impl_->buildNear(box, layerMask);
    }
    if (centres.empty()) return;

    // Every shape the broad phase holds on the mask (the fixtures of enabled bodies), with a box around
    // it. The broad phase only narrows a query down before the exact test; a box that holds the shape
    // with a margin narrows it down no less safely, so the answers are the same.
    struct Shape {
        b2AABB box;
        b2Vec2 centre;      // a circle's centre in the world
        float circleRadius; // negative for a polygon
        b2Fixture* fixture;
        bool upright;  // a polygon that is a box square to the world's axes: it fills `rect`
        b2AABB rect{}; // that box in the world
    };
    constexpr float kMargin = 1e-3f;
    // Static so that the capacity is kept between calls. The contents are rebuilt each time, as
    // the fixture pointers may not outlive this one.
    static thread_local std::vector<Shape> shapes;
    shapes.clear();
    b2AABB all;
    all.lowerBound.SetZero();
    all.upperBound.SetZero();
    float reachOut = 0; // the largest half extent of any shape's box
    for (b2Body* body = impl_->world.GetBodyList(); body; body = body->GetNext()) {
        // A disabled body has no proxies in the broad phase, so a single query would not find its
        // fixtures either.
        if (!body->IsEnabled()) continue;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            if (!onLayers(layerMask, layerOf(f))) continue;
            Shape shape;
            shape.fixture = f;
            shape.upright = false;
            f->GetShape()->ComputeAABB(&shape.box, body->GetTransform(), 0);
            shape.box.lowerBound -= b2Vec2(kMargin, kMargin);
            shape.box.upperBound += b2Vec2(kMargin, kMargin);
            if (f->GetType() == b2Shape::e_circle) {
                auto* c = static_cast<const b2CircleShape*>(f->GetShape());
                shape.centre = b2Mul(body->GetTransform(), c->m_p);
                shape.circleRadius = c->m_radius;
            } else {
                auto* p = static_cast<const b2PolygonShape*>(f->GetShape());
                const b2Transform& xf = body->GetTransform();
                // For a polygon this centre only feeds the rounding tolerance below.
                shape.centre = shape.box.GetCenter();
                shape.circleRadius = -1;
                // The comparisons are exact on purpose: the shortcut is for boxes with no rotation
                // at all, each normal lying along one axis. A box turned even slightly goes to the
                // exact test.
                shape.upright = p->m_count == 4 && xf.q.s == 0 && xf.q.c == 1;
                for (int i = 0; shape.upright && i < 4; ++i)
                    shape.upright = (p->m_normals[i].x == 0) != (p->m_normals[i].y == 0);
                if (shape.upright) {
                    shape.rect.lowerBound = shape.rect.upperBound = p->m_vertices[0];
                    for (int i = 1; i < 4; ++i) {
                        shape.rect.lowerBound = b2Min(shape.rect.lowerBound, p->m_vertices[i]);
                        shape.rect.upperBound = b2Max(shape.rect.upperBound, p->m_vertices[i]);
                    }
                    // With no rotation, adding the body's position is all it takes to bring the
                    // rectangle into the world.
                    shape.rect.lowerBound += xf.p;
                    shape.rect.upperBound += xf.p;
                }
            }
            // The first shape replaces the zero box; combining with it would stretch the grid to
            // the origin.
            if (shapes.empty())
                all = shape.box;
            else
                all.Combine(shape.box);
            const b2Vec2 half = shape.box.GetExtents();
            reachOut = std::max({reachOut, half.x, half.y});
            shapes.push_back(shape);
        }
    }

    // Binned by the centre of their box on a square grid; a circle looks at the bins its box, grown by
    // the largest half extent, covers.
    float cell = std::max(radius + reachOut, 0.05f);
    const b2Vec2 size = all.upperBound - all.lowerBound;
    // The cap keeps the conversion to int in range and limits an axis to 4097 bins.
    auto binsAcross = [&](float extent) { return std::max(1, int(std::min(extent / cell, 4096.f)) + 1); };
    // A few shapes spread far apart would need a huge, mostly empty grid, so cells double until it
    // fits. With 100 shapes the limit is 4496 bins: an area of 1000 by 1000 with cell 1 ends at
    // cell 16, 63 by 63 bins.
    while (!shapes.empty() && double(binsAcross(size.x)) * binsAcross(size.y) > 4.0 * double(shapes.size()) + 4096)
        cell *= 2;
    const int nx = shapes.empty() ? 1 : binsAcross(size.x), ny = shapes.empty() ? 1 : binsAcross(size.y);
    // Clamping sends positions beyond the grid to its border bins, so a circle outside still gets
    // valid indexes.
    auto binOf = [&](float v, float low, int n) { return std::clamp(int((v - low) / cell), 0, n - 1); };
    static thread_local std::vector<int> binStart, bin, fill;
    static thread_local std::vector<Shape> binned;
    binStart.assign(std::size_t(nx * ny) + 1, 0);
    bin.resize(shapes.size());
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const b2Vec2 mid = shapes[i].box.GetCenter();
        bin[i] = binOf(mid.y, all.lowerBound.y, ny) * nx + binOf(mid.x, all.lowerBound.x, nx);
        // Counting one slot ahead lets the running sum turn counts into starts: counts 2, 0, 1
        // become 0, 2, 2, 3, and bin b spans binStart[b] up to binStart[b + 1].
        ++binStart[std::size_t(bin[i]) + 1];
    }
    for (std::size_t b = 1; b < binStart.size(); ++b) binStart[b] += binStart[b - 1];
    // The copy moves on as shapes are placed, leaving binStart intact for the lookups.
    fill.assign(binStart.begin(), binStart.end() - 1);
    binned.resize(shapes.size());
    for (std::size_t i = 0; i < shapes.size(); ++i) binned[std::size_t(fill[std::size_t(bin[i])]++)] = shapes[i];

    for (Vec2 c : centres) {
        const std::size_t first = found.size();
        if (!shapes.empty()) {
            const b2Vec2 center = toB2(c);
            // A shape is binned by its box's centre alone, which can lie a half extent beyond the
            // circle's reach; without reachOut large shapes would be missed.
            const float look = radius + reachOut + kMargin;
            // Rounding apart, a test in world space tells clear cases; a close one takes the exact test.
            const float doubt = 1e-3f + 1e-5f * (std::fabs(center.x) + std::fabs(center.y));
            const int x0 = binOf(center.x - look, all.lowerBound.x, nx),
                      x1 = binOf(center.x + look, all.lowerBound.x, nx);
            const int y0 = binOf(center.y - look, all.lowerBound.y, ny),
                      y1 = binOf(center.y + look, all.lowerBound.y, ny);
            for (int y = y0; y <= y1; ++y) {
                const int row = y * nx;
                // Neighbouring bins of a row are adjacent in binned, so x0 to x1 is read as one
                // run.
                for (int k = binStart[std::size_t(row + x0)], end = binStart[std::size_t(row + x1 + 1)]; k < end; ++k) {
                    const Shape& s = binned[std::size_t(k)];
                    // The gap to the box along each axis, 0 where the centre lies within its span.
                    const float dx = std::max({s.box.lowerBound.x - center.x, center.x - s.box.upperBound.x, 0.f});
                    const float dy = std::max({s.box.lowerBound.y - center.y, center.y - s.box.upperBound.y, 0.f});
                    if (dx > radius || dy > radius) continue;
                    const float far = radius + doubt + 1e-5f * (std::fabs(s.centre.x) + std::fabs(s.centre.y));
                    if (dx * dx + dy * dy > far * far) continue; // the box, and so the shape, is out of reach
                    const float tolerance = doubt + 1e-5f * (std::fabs(s.centre.x) + std::fabs(s.centre.y));
                    // The squared distance from the centre to the shape, and how far the shape reaches out.
                    float d2 = 0, reach = 0;
                    bool clear = true;
                    if (s.circleRadius >= 0) {
                        reach = radius + s.circleRadius;
                        d2 = b2DistanceSquared(s.centre, center);
                    } else if (s.upright) {
                        reach = radius;
                        const float ex =
                            std::max({s.rect.lowerBound.x - center.x, center.x - s.rect.upperBound.x, 0.f});
                        const float ey =
                            std::max({s.rect.lowerBound.y - center.y, center.y - s.rect.upperBound.y, 0.f});
                        d2 = ex * ex + ey * ey;
                        // Inside, well away from the edges: a hit whatever the radius.
                        if (center.x > s.rect.lowerBound.x + tolerance && center.x < s.rect.upperBound.x - tolerance &&
                            center.y > s.rect.lowerBound.y + tolerance && center.y < s.rect.upperBound.y - tolerance)
                            reach = std::numeric_limits<float>::max();
                    } else {
                        // Other polygons have no cheap world-space distance here, so they go to
                        // the exact test.
                        clear = false;
                    }
                    bool hit;
                    // With reach 1.5 and tolerance 0.001, distances below 1.499 hit, those above
                    // 1.501 miss, and the band between takes the exact test. The reach > tolerance
                    // check matters because squaring a negative difference would turn a near miss
                    // into a hit.
                    if (clear && reach > tolerance && d2 < (reach - tolerance) * (reach - tolerance))
                        hit = true;
                    else if (clear && d2 > (reach + tolerance) * (reach + tolerance))
                        hit = false;
                    else
                        hit = overlaps(s.fixture, center, radius);
                    if (hit) found.push_back(colliderOf(s.fixture));
                }
            }
        }
        // Only this centre's slice is sorted. Its start is kept as an index because push_back may
        // move the list.
        std::sort(found.begin() + long(first), found.end(),
                  [](Collider2D* a, Collider2D* b) { return a->id() < b->id(); });
        // Pushed even when nothing was found, so that starts stays aligned with centres.
        starts.push_back(found.size());
    }
}

int PhysicsWorld2D::linecast(Vec2 a, Vec2 b, std::uint32_t layerMask, std::vector<RaycastHit2D>& out) {
    sync();
    out.clear();
    b2AABB reach;
    // The margin gives the box some thickness when the line is horizontal or vertical.
    reach.lowerBound = toB2(Vec2{std::min(a.x, b.x), std::min(a.y, b.y)} - Vec2{1e-3f, 1e-3f});
    reach.upperBound = toB2(Vec2{std::max(a.x, b.x), std::max(a.y, b.y)} + Vec2{1e-3f, 1e-3f});
    impl_->buildNear(reach, layerMask);
    Vec2 d = b - a;
    float length = d.length();
    // So short a segment has no usable direction, so only the point query below runs.
    if (length > 1e-6f) {
        RayQuery q;
        q.mask = layerMask;
        q.length = length;
        q.out = &out;
        impl_->world.RayCast(&q, toB2(a), toB2(b));
    }
    // Box2D does not report shapes the segment starts in; we do, at distance 0.
    PointQuery p;
    p.point = toB2(a);
    // With no surface struck, the normal points back along the line, or is zero when there is no
    // direction.
    p.normal = length > 1e-6f ? -(d / length) : Vec2{};
    p.mask = layerMask;
    p.out = &out;
    b2AABB box;
    // The small box only finds candidates; TestPoint decides.
    box.lowerBound = toB2(a - Vec2{1e-4f, 1e-4f});
    box.upperBound = toB2(a + Vec2{1e-4f, 1e-4f});
    impl_->world.QueryAABB(&p, box);
    std::sort(out.begin(), out.end(), [](const RaycastHit2D& x, const RaycastHit2D& y) {
        return x.distance != y.distance ? x.distance < y.distance : x.collider->id() < y.collider->id();
    });
    return int(out.size());
}

// --- registration -----------------------------------------------------------------------------------

void PhysicsWorld2D::add(Collider2D& c) {
    c.world_ = this;
    c.id_ = impl_->nextId++;
    // Ids only grow, so appending keeps the list sorted by id, which the binary search in remove()
    // relies on.
    impl_->colliders.push_back({c.id_, &c, &c.gameObject(), 0});
    impl_->markDirty(c);
}

void PhysicsWorld2D::remove(Collider2D& c) {
    impl_->leaveLazy(c);
    // The fixture goes before its body, since destroying a body frees its fixtures and would leave
    // fixture_ dangling.
    impl_->destroyFixture(c);
    impl_->destroyOwnBody(c);
    auto& v = impl_->colliders;
    auto it = std::lower_bound(v.begin(), v.end(), c.id_,
                               [](const PhysicsWorldImpl::Entry& e, std::uint64_t id) { return e.id < id; });
    if (it != v.end() && it->collider == &c) {
        // The entry is emptied, not erased, so the positions of the others stay put; removed
        // counts such holes.
        it->collider = nullptr;
        ++impl_->removed;
    }
    c.world_ = nullptr;
}

void PhysicsWorld2D::add(Rigidbody2D& rb) {
    rb.world_ = this;
    impl_->bodies.push_back(&rb);
}

void PhysicsWorld2D::remove(Rigidbody2D& rb) {
    if (rb.body_) impl_->destroyBody(rb);
    auto& v = impl_->bodies;
    // Bodies carry no sorted id, so this is a linear search.
    if (auto it = std::find(v.begin(), v.end(), &rb); it != v.end()) {
        *it = nullptr;
        ++impl_->removed;
    }
    rb.world_ = nullptr;
}

// Unlike remove(), this keeps the component in the list with world_ set, so addRigidbody() can
// revive it without registering it again.
void PhysicsWorld2D::removeBodyNow(Rigidbody2D& rb) {
    if (rb.body_) impl_->destroyBody(rb);
}

void PhysicsWorld2D::noteDirty() {
    // Just a flag for the world; the collider's own dirty_ tells which one changed.
    impl_->anyDirty = true;
}

void PhysicsWorld2D::refresh(Rigidbody2D& rb) {
    if (!rb.body_) return;
    impl_->applySettings(rb);
    // The mass is worked out again only when flagged, so other settings can change without that
    // cost.
    if (rb.massDirty_) impl_->applyMass(rb);
}

} // namespace hx
