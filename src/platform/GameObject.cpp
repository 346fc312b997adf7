/*
 * Keeps the object tree: each object's transform, its active state and its components. Local
 * transform values are the source; world values are a cache that setters mark dirty for the whole
 * subtree and that readers refill through updateWorld(). Active state is pushed the other way, at
 * once, by refreshActive(), which walks down the tree and tells the engine about each behaviour.
 * Objects that are not live only record their flags and links, without hooks or events.
 */
#include "platform/GameObject.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/Compat.h"
#include "platform/Engine.h"
#include "platform/RoutineScheduler.h"

namespace hx {

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    // Layers run from 0 to 31; anything outside, such as 32 or -1, becomes layer 0.
    if (layer < 0 || layer > 31) layer = 0;
    if (layer_ == layer) return;
    layer_ = layer;
    ++transformVersion_;
    ++transformEpoch_; // colliders pick up layer changes with transform changes
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (!live_) return;
    engine_->events().add(active ? "shown" : "hidden", {{"object", name_}});
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

// Stops where the result is unchanged, because the children depend only on this object's state and
// theirs cannot have changed either. Switching on goes from the object down to its children;
// switching off reverses that, so children go quiet before their parent.
void GameObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    engine_->activeCount_ += now ? 1 : -1;
    if (now) {
        for (auto& c : components_) c->onActiveChanged(true);
        // Runs after every component has heard onActiveChanged(true). The flag is read again for
        // each behaviour because an earlier one may have switched this object off.
        for (auto& c : components_)
            if (auto* b = c->asBehaviour())
                if (activeInHierarchy_) engine_->behaviourActivated(*b);
        // Walks a copy of the list, since a hook may reparent a child and change children_ during
        // the loop. The current flag is passed, not true, for the same reason as above.
        for (auto* child : std::vector<GameObject*>(children_)) child->refreshActive(activeInHierarchy_);
    } else {
        for (auto* child : std::vector<GameObject*>(children_)) child->refreshActive(false);
        for (auto& c : components_)
            if (auto* b = c->asBehaviour()) engine_->behaviourDeactivated(*b);
        // Routines stop after the behaviours are deactivated and before the components hear of the
        // change.
        engine_->scheduler().stopAllOfObject(this);
        for (auto& c : components_) c->onActiveChanged(false);
    }
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return; // would make a cycle
    // World values must be read before the link changes; afterwards they would be worked out from
    // the new parent.
    Vec3 pos = position();
    float rot = rotation();
    Vec3 scale = lossyScale();
    if (parent_) parent_->removeChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        // Solves for local values that give the old world values under the new parent: world scale
        // 2 under a parent of scale 4 becomes 0.5, and 90 degrees under 30 becomes 60. A parent
        // scale of nearly zero is divided by as 1. Without worldPositionStays the local values are
        // kept and the object moves with its new parent.
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        auto safe = [](float v) { return std::abs(v) < 1e-9f ? 1.f : v; };
        localRotation_ = rot - (parent_ ? parent_->rotation() : 0.f);
        localScale_ = {scale.x / safe(ps.x), scale.y / safe(ps.y), scale.z / safe(ps.z)};
        localPosition_ = parent_ ? parent_->inverseTransformPoint(pos) : pos;
    }
    markTransformDirty();
    if (live_) refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::removeChild(GameObject* child) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
}

int GameObject::siblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

void GameObject::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::find(s.begin(), s.end(), this));
    // Clamped after the removal, so the limit is the number of other children: among four
    // siblings, index 9 becomes 3, the last place.
    index = std::clamp(index, 0, int(s.size()));
    s.insert(s.begin() + index, this);
}

// Walks one name per level: "A/B" takes the first child A, then the first B under it. It does not
// go back to try a second A. Children awaiting destruction are passed over, and an empty path
// gives null.
GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto* c : at->children_)
            if (c->name_ == part && !c->destroyPending_) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return at == this ? nullptr : const_cast<GameObject*>(at);
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

void GameObject::markTransformDirty() {
    // The epoch is only ever compared for equality: one bump covers the whole subtree.
    ++transformEpoch_;
    // Descends even into parts already dirty, so that transformVersion_ rises for each object
    // below on every change.
    struct Subtree {
        static void mark(GameObject& o) {
            ++o.transformVersion_;
            o.worldDirty_ = true;
            for (auto* c : o.children_) mark(*c);
        }
    };
    Subtree::mark(*this);
}

void GameObject::updateWorld() const {
    if (!worldDirty_) return;
    // Scales, then turns, then moves: under a parent at (10,0) with scale 2 and a half turn, local
    // (1,0) becomes (2,0), then (-2,0), then world (8,0). Turns affect x and y only. The parent is
    // refreshed first because its cached fields are read directly.
    if (parent_) {
        parent_->updateWorld();
        Vec3 ps = parent_->worldScale_;
        Vec2 scaled{localPosition_.x * ps.x, localPosition_.y * ps.y};
        Vec2 r = parent_->worldTurn().apply(scaled);
        worldPosition_ = {parent_->worldPosition_.x + r.x, parent_->worldPosition_.y + r.y,
                          parent_->worldPosition_.z + localPosition_.z * ps.z};
        worldRotation_ = parent_->worldRotation_ + localRotation_;
        worldScale_ = Vec3::scale(ps, localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldDirty_ = false;
}

void GameObject::setLocalPosition(Vec3 p) {
    // Setting the same value leaves the versions and the epoch alone, so nothing is recomputed for
    // it.
    if (p == localPosition_) return;
    localPosition_ = p;
    markTransformDirty();
}

void GameObject::setLocalRotation(float degrees) {
    if (degrees == localRotation_) return;
    localRotation_ = degrees;
    markTransformDirty();
}

void GameObject::setLocalScale(Vec3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    markTransformDirty();
}

Vec3 GameObject::position() const {
    updateWorld();
    return worldPosition_;
}
float GameObject::rotation() const {
    updateWorld();
    return worldRotation_;
}
// The scale alone needs no position or turn: a moved field asks it of every collider, most of which
// (switched-off cells) need nothing else. The product is the one updateWorld makes, to the bit.
Vec3 GameObject::lossyScale() const {
    // Refreshes the parent at most; this object stays dirty, so a later position() still does the
    // full update.
    if (!worldDirty_) return worldScale_;
    if (!parent_) return localScale_;
    parent_->updateWorld();
    return Vec3::scale(parent_->worldScale_, localScale_);
}

void GameObject::setPosition(Vec3 p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void GameObject::setRotation(float degrees) {
    setLocalRotation(parent_ ? degrees - parent_->rotation() : degrees);
}

// Holds one turn per object and remakes it only when the angle changes, so moving or scaling an
// object costs no new turn.
Rotation2 GameObject::worldTurn() const {
    updateWorld();
    // Keyed by the bits, not the value: -0 and +0 turn zeros differently, and a NaN is never reused.
    const auto bits = std::bit_cast<std::uint32_t>(worldRotation_);
    if (bits != turnBits_ || std::isnan(worldRotation_)) {
        worldTurn_ = Rotation2::ofDegrees(worldRotation_);
        turnBits_ = bits;
    }
    return worldTurn_;
}

Vec3 GameObject::transformPoint(Vec3 local) const {
    const Rotation2 turn = worldTurn(); // brings the world transform up to date
    Vec2 r = turn.apply({local.x * worldScale_.x, local.y * worldScale_.y});
    return {worldPosition_.x + r.x, worldPosition_.y + r.y, worldPosition_.z + local.z * worldScale_.z};
}

// Undoes transformPoint in reverse order: move, turn, scale. With position (10,0), scale 2 and no
// turn, world (14,0) gives (2,0). The rotation() call also refreshes the cached position and scale
// read below.
Vec3 GameObject::inverseTransformPoint(Vec3 world) const {
    // The cached turn inverted is the turn by the opposite angle bit for bit; checked for every angle
    // below a million degrees, beyond which it is worked out afresh.
    const Rotation2 back = std::fabs(rotation()) < 1e6f ? worldTurn().inverse() : Rotation2::ofDegrees(-worldRotation_);
    auto safe = [](float v) { return std::abs(v) < 1e-9f ? 1.f : v; };
    Vec2 d = back.apply({world.x - worldPosition_.x, world.y - worldPosition_.y});
    return {d.x / safe(worldScale_.x), d.y / safe(worldScale_.y), (world.z - worldPosition_.z) / safe(worldScale_.z)};
}

// Gives the original only while its layout_ still equals the value held in originalLayout_;
// otherwise callers get null.
const GameObject* GameObject::sameLayoutOriginal() const {
    const GameObject* o = original_.get();
    return o && o != this && o->layout_ == originalLayout_ ? o : nullptr;
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // Owner and id are set before any hook runs, so onAttach and awake can use gameObject(). On an
    // inactive live object the behaviour is registered but not awoken here; refreshActive()
    // reports it once the object becomes active.
    c.takeOwner(this);
    components_.push_back(std::move(component));
    componentsChanged();
    if (live_) {
        c.onAttach();
        if (auto* b = c.asBehaviour()) {
            engine_->registerBehaviour(*b);
            if (activeInHierarchy_) engine_->awakeBehaviour(*b);
        }
    }
    return c;
}

// Compares ids, not addresses, because a new component may occupy the memory of a destroyed one
// while ids are not reused. Id 0 means the component was not attached.
bool holdsComponent(const ObjectRef& object, std::uint64_t componentId) {
    if (componentId == 0) return false;
    GameObject* o = object.get();
    if (!o) return false;
    for (const auto& c : o->components())
        if (c->componentId() == componentId) return true;
    return false;
}

} // namespace hx
