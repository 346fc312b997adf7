// The ball's side of the sweep: its neighbour list, the anchored search that proves a ball hangs from
// the field's anchor or collects its whole detached group, the fall itself, the flight of a target
// ball of an animal level to the target counter, and the push-out of launcher balls after a win.
#include <algorithm>
#include <array>

#include "balls/BallClips.h"
#include "balls/BallLinks.h"
#include "balls/ball.h"
#include "board/Grid.h"
#include "core/FieldRules.h"
#include "core/GoalFlight.h"
#include "core/Layers.h"
#include "core/ModeGame.h"
#include "core/Tags.h"
#include "level/LevelData.h"
#include "platform/AnimationCurve.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "play/mainscript.h"

namespace {

constexpr float kNearReach = 0.5f;  // the circle the neighbour list is gathered in
constexpr std::size_t kMaxNear = 8; // the ball itself and up to seven others
constexpr float kLinkReach = 0.9f;  // neighbours farther apart do not touch
constexpr float kFallRadius = 0.3f;
constexpr int kKickLow = -2, kKickHigh = 2; // horizontal kick of a fall, the high bound excluded
constexpr float kPushDelay = 0.4f;

} // namespace

void ball::connectNearBalls() {
    static std::vector<hx::Collider2D*> found;
    hx::Physics2D::overlapCircleAll(gameObject().position().xy(), kNearReach, hx::Physics2D::layerMask(Layers::Ball),
                                    found);
    linkNear(found);
}

void ball::connectAllNearBalls(const std::vector<hx::GameObject*>& onBallLayer) {
    // One query per ball, asked together: nothing moves while the links are made.
    static std::vector<ball*> linked;
    static hx::Physics2D::CircleQueries queries;
    linked.clear();
    queries.clear();
    for (auto* o : onBallLayer)
        if (auto* b = o->getComponent<ball>()) {
            linked.push_back(b);
            queries.centres.push_back(o->position().xy());
        }
    queries.ask(kNearReach, hx::Physics2D::layerMask(Layers::Ball));
    for (std::size_t i = 0; i < linked.size(); ++i) linked[i]->linkNear(queries.answer(i));
}

void ball::linkNear(std::span<hx::Collider2D* const> found) {
    nearBalls.clear();
    // A ball brings its box and its circle: it is one neighbour, listed once. The objects listed so far
    // are kept beside the list, so the test compares pointers instead of resolving handles.
    std::array<const hx::GameObject*, kMaxNear> listed{};
    std::size_t count = 0;
    for (hx::Collider2D* shape : found) {
        if (count >= kMaxNear) break;
        hx::GameObject& o = shape->gameObject();
        if (std::find(listed.begin(), listed.begin() + long(count), &o) != listed.begin() + long(count)) continue;
        listed[count++] = &o;
        nearBalls.push_back(o.ref());
    }
    countNEarBalls = int(nearBalls.size());
}

bool ball::checkNearestBall(std::vector<hx::ObjectRef>& b) {
    // A search may visit the whole field and asks at every ball whether it is listed already: the
    // search's own list is indexed beside it (it only grows, or is emptied, during the search), the
    // controller's list of anchored balls through the controller's index.
    std::unordered_set<const hx::GameObject*> listed;
    for (const hx::ObjectRef& r : b)
        if (const hx::GameObject* o = r.get()) listed.insert(o);
    return checkNearestBall(b, listed);
}

bool ball::checkNearestBall(std::vector<hx::ObjectRef>& b, std::unordered_set<const hx::GameObject*>& listed) {
    hx::GameObject& X = gameObject();
    mainscript* c = BallLinks::controller();

    bool anchored = false;
    if (LevelData::mode != ModeGame::Rounded) {
        if (hx::GameObject* top = c ? c->TopBorder.get() : nullptr)
            anchored = FieldRules::hangsFromTop(top->position().y, X.position().y);
    } else {
        anchored = X.tag() == Tags::CenterBall;
    }
    if (anchored) {
        if (c) c->addToControlArray(b); // everything reached on the way hangs from here too
        b.clear();
        listed.clear();
        return true;
    }
    if (c && c->inControlArray(X)) {
        b.clear();
        listed.clear();
        return true;
    }

    b.push_back(X.ref());
    listed.insert(&X);
    // By index: the list is not rebuilt during a search, but it is read while deeper steps run.
    for (std::size_t i = 0; i < nearBalls.size(); ++i) {
        hx::GameObject* N = nearBalls[i].get();
        if (!N || N == &X || N->layer() != Layers::Ball) continue;
        const float d = BallLinks::planeDistance(X.position(), N->position());
        if (!(d > 0 && d <= kLinkReach) || listed.contains(N)) continue;
        if (c) c->arraycounter += 1;
        ball* next = N->getComponent<ball>();
        if (next && next->checkNearestBall(b, listed)) return true;
    }
    return false;
}

std::vector<hx::ObjectRef>& ball::addFrom(const std::vector<hx::ObjectRef>& b, std::vector<hx::ObjectRef>& b2) {
    for (const hx::ObjectRef& r : b) {
        hx::GameObject* o = r.get();
        if (o && !findInArray(b2, o)) b2.push_back(r);
    }
    return b2;
}

void ball::StartFall() {
    setEnabled(false);
    if (hx::GameObject* cell = mesh.get())
        if (Grid* grid = cell->getComponent<Grid>()) grid->Busy(nullptr);
    hx::GameObject& B = gameObject();
    // Objects are removed at the end of the frame: one already on its way out counts as gone and stays put.
    if (B.destroyPending()) return;
    hx::Engine& e = B.engine();

    if (LevelData::mode == ModeGame::Vertical && isTarget) {
        GoalFlight::createTargetStar(e, B.position());
    } else if (LevelData::mode == ModeGame::Animals && isTarget) {
        startRoutine(FlyToTarget());
    }

    setTarget = false;
    B.setParent(nullptr, true);
    B.setLayer(Layers::Falling);
    B.setTag(std::string(Tags::Ball));

    hx::Rigidbody2D* body = hx::Physics2D::rigidbody(B);
    if (!body) body = &hx::Physics2D::addRigidbody(B);
    body->setKinematic(false);
    body->setGravityScale(1);
    body->freezeRotation = false;
    const int kick = hx::Random::shared().range(kKickLow, kKickHigh);
    body->setVelocity(body->velocity() + hx::Vec2{float(kick), 0});

    if (auto* circle = B.getComponent<hx::CircleCollider2D>()) {
        circle->setEnabled(true);
        circle->setTrigger(false);
        circle->setRadius(kFallRadius);
    }
    falling = true;
}

hx::Routine ball::FlyToTarget() {
    hx::GameObject& B = gameObject();
    hx::Engine& e = B.engine();
    if (mainscript* c = BallLinks::controller())
        if (c->TargetCounter1() < c->TotalTargets) c->TargetCounter1(c->TargetCounter1() + 1);

    co_await GoalFlight::dipAndFly(e, B.ref());
}

void ball::PushBallAFterWin() {
    BallClips::stopIdle(gameObject());
    resetBox(gameObject());
    setTarget = true;
    target = {0, 0, 0};
    startRoutine(fallAfter(kPushDelay));
}

hx::Routine ball::fallAfter(float seconds) {
    co_await hx::WaitSeconds{seconds};
    StartFall();
}
