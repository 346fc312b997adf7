// The end of a ball's flight: the contact rules, the stop, the search for a free cell, the snap into
// it, the wobble of the balls around it, and the border check of a round field.
#include <algorithm>
#include <cmath>

#include "balls/BallLinks.h"
#include "balls/ball.h"
#include "balls/bouncer.h"
#include "board/Grid.h"
#include "board/LockLevelRounded.h"
#include "board/creatorBall.h"
#include "core/Layers.h"
#include "core/ModeGame.h"
#include "core/ObjectNames.h"
#include "core/SoundBase.h"
#include "core/Tags.h"
#include "level/LevelData.h"
#include "platform/Assert.h"
#include "platform/Engine.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "play/mainscript.h"

namespace {

constexpr float kWobbleReach = 0.5f;
constexpr std::size_t kMaxWobbling = 50;
constexpr float kBorderReach = 0.1f;

const unsigned kCellMask = hx::Physics2D::layerMask(Layers::Mesh);
const unsigned kBallMask = hx::Physics2D::layerMask(Layers::Ball);

// The round field turns when a ball settles in it, by how far off-centre the ball came to rest.
void turnRoundField(hx::Vec3 direction, hx::Vec3 ballPos) {
    if (LockLevelRounded* field = LockLevelRounded::Instance) field->Rotate(direction, ballPos);
}

} // namespace

void ball::resetBox(hx::GameObject& o) {
    if (auto* box = o.getComponent<hx::BoxCollider2D>()) {
        box->setOffset({0, 0});
        box->setSize({0.5f, 0.5f});
    }
}

void ball::onTriggerEnter(hx::Collider2D& other) {
    contactRules(other.gameObject());
}

void ball::onCollisionEnter(const hx::Collision2D& collision) {
    if (collision.gameObject) contactRules(*collision.gameObject);
}

void ball::contactRules(hx::GameObject& other) {
    hx::GameObject& self = gameObject();
    const std::string& me = self.name();
    const std::string& name = other.name();
    if (ObjectNames::contains(name, ObjectNames::BallPrefix) && setTarget &&
        !ObjectNames::contains(me, ObjectNames::BugPrefix)) {
        ball* hit = other.getComponent<ball>();
        if (hit && hit->enabled()) return; // another launcher or flying ball does not stop this one
        if (other.tag() == Tags::BlackHole && BallLinks::state() == GameState::Playing) {
            if (SoundBase::Instance) BallLinks::playOnce(SoundBase::Instance->black_hole);
            swallowedBy(other);
            return;
        }
        if (!fireBall) {
            StopBall(true);
            return;
        }
        const std::string& tag = other.tag();
        if (ObjectNames::contains(tag, Tags::Animal) || ObjectNames::contains(tag, Tags::Empty) ||
            ObjectNames::contains(tag, Tags::CenterBall))
            return;
        // A placed ball has two shapes, and both report the touch: the one ball costs one unit, once.
        if (hit && hit->Destroyed()) return;
        if (--fireBallLimit >= 1) {
            DestroySingle(other, 0);
        } else {
            StopBall(true);
            startRoutine(DestroyCor(fireballArray, 1e-12f)); // the fire ball's own burst
        }
        return;
    }
    if (ObjectNames::startsWith(name, ObjectNames::BallPrefix) && setTarget &&
        ObjectNames::startsWith(me, ObjectNames::BugPrefix)) {
        if (other.tag() == self.tag()) self.engine().destroy(other);
        return;
    }
    if (name == ObjectNames::TopBorder && setTarget && LevelData::mode != ModeGame::Rounded && !findMesh) {
        StopBall(true);
        if (fireBall) startRoutine(DestroyCor(fireballArray, 1e-12f));
    }
}

// A black hole swallows the ball: it bursts where it is, takes no cell, and its turn is resolved as a
// shot that burst nothing. (Left to search a cell, a burst ball would sit unseen in the field for its
// last second, holding up the balls around it; a fire ball would fly on unseen, bursting balls.)
void ball::swallowedBy(hx::GameObject& hole) {
    hx::GameObject& self = gameObject();
    DestroySingle(self, 0);
    StopBall(false);
    self.setPosition({hole.position().x, hole.position().y, self.position().z});
    if (auto* c = BallLinks::controller()) c->checkBall = self.ref();
}

void ball::StopBall(bool pulltoMesh) {
    hx::GameObject& o = gameObject();
    launched = true;
    mainscript::lastBall = o.position();
    if (creatorBall::Instance) creatorBall::Instance->EnableGridColliders();
    target = {0, 0, 0};
    setTarget = false;
    if (auto* body = hx::Physics2D::rigidbody(o)) body->setVelocity({0, 0});
    findMesh = true;
    ball::resetBox(o);
    auto* sprite = o.getComponent<hx::SpriteRenderer>();
    if (sprite && !boosts.empty() && sprite->sprite == boosts[0]) DestroyAround();
    if (pulltoMesh) startRoutine(pullToMesh());
}

bool ball::takeFreeCell(float radius, hx::Vec3 centre, hx::GameObject*& chosen) {
    bool found = false;
    for (hx::GameObject* cell : BallLinks::shapesNear(centre.xy(), radius, kCellMask)) {
        Grid* grid = cell->getComponent<Grid>();
        if (!grid) {
            // Something on the cell layer that is no cell: the ball bursts, the search goes on.
            DestroySingle(gameObject(), 0);
            continue;
        }
        if (grid->Busy()) continue;
        findMesh = false;
        stopedBall = true;
        found = true;
        if (meshPos.y <= cell->position().y) { // the highest free cell wins; of equals, the later
            meshPos = cell->position();
            chosen = cell;
        }
    }
    return found;
}

hx::Routine ball::pullToMesh() {
    hx::GameObject& o = gameObject();
    hx::ObjectRef busyMesh;
    float searchRadius = ball::kSearchStep;
    while (findMesh) {
        const hx::Vec3 centerPoint = o.position();
        hx::GameObject* chosen = nullptr;
        takeFreeCell(ball::kSearchInner, centerPoint, chosen);
        if (findMesh) takeFreeCell(searchRadius, centerPoint, chosen);
        if (chosen) busyMesh = chosen->ref();
        if (hx::GameObject* cell = busyMesh.get()) {
            Grid* grid = cell->getComponent<Grid>();
            HX_ASSERT(!grid->Busy() || grid->Busy() == &o, "a ball takes a free cell or the one it already holds");
            grid->Busy(&o);
            if (auto* move = o.getComponent<bouncer>()) move->offset = grid->offset;
            if (LevelData::mode == ModeGame::Rounded) turnRoundField(o.position(), o.position());
        }
        if (hx::GameObject* balls = Meshes.get()) o.setParent(balls, true);
        hx::Physics2D::removeRigidbody(o);
        co_await hx::NextPhysicsStep{};
        dropTarget = o.position();
        if (findMesh) searchRadius += ball::kSearchStep;
        co_await hx::NextPhysicsStep{};
    }
    if (hx::GameObject* cell = busyMesh.get(); cell && !destroyed) {
        HX_ASSERT(cell->getComponent<Grid>()->Busy() == &o, "a ball that came to rest is held by its cell");
        HX_ASSERT(NotSorting || mesh.get() == cell, "a ball that came to rest knows its cell");
    }
    if (auto* c = BallLinks::controller()) {
        c->connectNearBallsAfterShot();
        if (busyMesh) {
            c->animTable.clear();
            PlayHitAnim(o.position(), 0.15f);
        }
    }
    if (creatorBall::Instance) creatorBall::Instance->OffGridColliders();
    co_await hx::WaitSeconds{0.5f};
}

void ball::fixedUpdate() {
    mainscript* c = BallLinks::controller();
    if ((c && c->gameOver) || !stopedBall) return;
    hx::GameObject& o = gameObject();
    o.setPosition(meshPos);
    stopedBall = false;
    if (!newBall) return;
    newBall = false;
    // A ball that burst on its way in (a colour ball, a fire ball at its limit) is no field ball.
    o.setLayer(destroyed ? Layers::Default : Layers::Ball);
    if (c) c->checkBall = o.ref();
    setEnabled(false);
}

void ball::PlayHitAnim(hx::Vec3 newBallPos, float force) {
    mainscript* c = BallLinks::controller();
    if (!c) return;
    hx::GameObject& self = gameObject();
    const std::vector<hx::GameObject*> near = BallLinks::shapesNear(self.position().xy(), kWobbleReach, kBallMask);
    // Keep handles: starting a wobble may spread through the cluster before this loop goes on.
    std::vector<hx::ObjectRef> refs;
    for (auto* r : near) refs.push_back(r->ref());
    for (auto& ref : refs) {
        hx::GameObject* r = ref.get();
        if (!r || r == &self || c->animTable.contains(ref) || c->animTable.size() >= kMaxWobbling) continue;
        if (auto* other = r->getComponent<ball>()) other->PlayHitAnimCorStart(newBallPos, force);
    }
    // The ball's own shapes count as its first result: it then wobbles around itself, which leaves it
    // where it is (the newly placed ball never moves). It joins the table only while there is room.
    if (refs.empty() || c->animTable.contains(self.ref()) || c->animTable.size() >= kMaxWobbling) return;
    const bool selfFound = std::find(near.begin(), near.end(), &self) != near.end();
    if (hx::GameObject* first = selfFound ? &self : refs.front().get()) PlayHitAnimCorStart(first->position(), 0);
}

void ball::PlayHitAnimCorStart(hx::Vec3 newBallPos, float force) {
    if (animStarted) return;
    startRoutine(PlayHitAnimCor(newBallPos, force));
    PlayHitAnim(newBallPos, 0.15f);
}

hx::Routine ball::PlayHitAnimCor(hx::Vec3 newBallPos, float force) {
    hx::GameObject& b = gameObject();
    hx::Engine& e = b.engine();
    animStarted = true;
    if (auto* c = BallLinks::controller()) c->animTable.insert(b.ref());
    if (b.tag() == Tags::CenterBall) co_return; // the centre ball never wobbles
    co_await hx::NextPhysicsStep{};

    const hx::Vec2 away = (b.position() - newBallPos).xy();
    const float f = 1.f / away.length() + force;
    if (!b.parent()) {
        animStarted = false;
        co_return;
    }
    // The push is worked out in the field's own frame, which turns on a round field.
    const hx::GameObject* field = b.parent()->parent();
    const hx::Vec2 u = hx::rotateDeg(away, field ? -field->rotation() : 0.f);
    const float ul = u.length();
    const hx::Vec3 S = b.localPosition();
    const hx::Vec3 T = S + hx::Vec3{u.x / ul, u.y / ul, 0} * (f / 10);
    const float k = f * 5;
    const bool moves = std::isfinite(T.x) && std::isfinite(T.y);

    for (int phase = 0; moves && phase < 2; ++phase) {
        const hx::Vec3 from = phase == 0 ? S : b.localPosition();
        const hx::Vec3 to = phase == 0 ? T : S;
        const double startTime = e.time();
        float t = 0;
        do {
            t = float(e.time() - startTime) * k;
            if (falling) co_return; // a ball that falls stops wobbling where it is
            b.setLocalPosition(hx::Vec3::lerp(from, to, t));
            co_await hx::EndOfFrame{};
        } while (t < 1);
    }
    b.setLocalPosition(S);
    animStarted = false;
}

void ball::CheckBallCrossedBorder() {
    const unsigned mask = hx::Physics2D::layerMask(Layers::Bottom) | hx::Physics2D::layerMask(Layers::Launcher);
    if (!BallLinks::shapesNear(gameObject().position().xy(), kBorderReach, mask).empty())
        DestroySingle(gameObject(), 0);
}
